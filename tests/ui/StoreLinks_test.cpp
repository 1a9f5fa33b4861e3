// The store links of the rating and sharing buttons, per platform and store.

#include <gtest/gtest.h>

#include <string>

#include "data/Controller.h"
#include "engine/platform/Platform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "services/ShareBunch.h"
#include "services/ShareController.h"
#include "ui/GameplayClickHandler.h"

using namespace velmora;

namespace {

// One row of the table: the platform state to set up and the beginnings of the two links expected
// from it.
struct LinkCase {
    const char* name;
    engine::PlatformKind kind;
    bool amazon;
    const char* os;     // the operating-system text the iOS version is read from
    const char* rate;   // how the rate URL starts ("" for the empty text)
    const char* share;  // how the share URL starts
};

class StoreLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    // The Amazon flag and the platform are shared by the whole process, so they are put back here;
    // otherwise the last row's store would leak into later tests.
    void TearDown() override {
        Controller::isAmazon = false;
        engine::Platform::Get().ResetToDefaults();
    }
};

TEST_P(StoreLinks, PointAtTheRightStorePage) {
    const LinkCase& c = GetParam();
    engine::Platform::Get().kind = c.kind;
    engine::Platform::Get().operatingSystem = c.os;
    Controller::isAmazon = c.amazon;
    const std::string rate = GameplayClickHandler::GetRateURL();
    const std::string share = GameplayClickHandler::GetShareURL();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the link begins with the expected text.
    EXPECT_EQ(rate.rfind(c.rate, 0), 0u) << rate;
    EXPECT_EQ(share.rfind(c.share, 0), 0u) << share;
    // Any text begins with an empty prefix, so rows that expect no link need this separate check.
    if (std::string(c.rate).empty()) {
        EXPECT_TRUE(rate.empty());
    }
    if (std::string(c.share).empty()) {
        EXPECT_TRUE(share.empty());
    }
    // Exactly one blank between the message and the link.
    const std::string text = GameplayClickHandler::ShareText();
    EXPECT_EQ(text, std::string(Controller::shareMsg) + share);
    // The searched message ending is 17 characters long including its blank. Finding it exactly 17
    // before the link means that one blank, and not two, separates them.
    EXPECT_EQ(text.find("Free Free Free!! " + share), text.size() - share.size() - 17);
}

// The name in each row becomes the end of the test's name, so it must be unique and made of
// letters, digits or underscores. The two iOS versions differ in the rate link: 8.1 expects the
// plain app page and 6.1 the older review address, while both share the same page.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreLinks,
    ::testing::Values(
        LinkCase{"GooglePlay", engine::PlatformKind::Android, false, "Android", "market://details?id=com.velmora.game",
                 "https://play.google.com/store/apps/details?id=com.velmora.game"},
        LinkCase{"Amazon", engine::PlatformKind::Android, true, "Android", "amzn://apps/android?p=com.velmora.game.amazon",
                 "http://www.amazon.com/gp/mas/dl/android?com.velmora.game.amazon"},
        LinkCase{"ModernIos", engine::PlatformKind::IOS, false, "iPhone OS 8.1", "itms-apps://apps.apple.com/app/id6471000000",
                 "https://apps.apple.com/app/id6471000000"},
        LinkCase{"OldIos", engine::PlatformKind::IOS, false, "iPhone OS 6.1",
                 "itms-apps://apps.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=6471000000",
                 "https://apps.apple.com/app/id6471000000"},
        LinkCase{"UnreadableIos", engine::PlatformKind::IOS, false, "", "itms-apps://apps.apple.com/WebObjects/", "https://"},
        LinkCase{"Desktop", engine::PlatformKind::Desktop, false, "Linux", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The share button hands the text to the platform's share bridge: the Android bridge copies
// it to the clipboard; the desktop and iOS copy nothing.
TEST(ShareButton, ReachesTheSharingBridgeOfItsPlatformOnly) {
    // Declared before the engine that uses it, so it is destroyed after it.
    engine::ManualClock clock;
    engine::Engine engine(clock);
    engine.CreateObject("ShareBunch").AddComponent<ShareBunch>();
    engine.CreateObject("ShareController").AddComponent<ShareController>();
    GameplayClickHandler& click = engine.CreateObject("Buttons").AddComponent<GameplayClickHandler>();
    // One frame lets the new components start before the button is pressed.
    engine.Frame();
    engine::Platform& platform = engine::Platform::Get();
    for (const auto kind : {engine::PlatformKind::Desktop, engine::PlatformKind::IOS, engine::PlatformKind::Android}) {
        platform.kind = kind;
        // Cleared in each pass, so that text found afterwards can only come from this press.
        platform.clipboardText.clear();
        click.SharePressed();
        const bool android = kind == engine::PlatformKind::Android;
        EXPECT_EQ(platform.clipboardText, android ? GameplayClickHandler::ShareText() : "")
            << engine::Platform::KindName(kind);
    }
    // There is no fixture here to tidy up, so the objects are cleared and the shared platform
    // reset by hand.
    engine.Clear();
    platform.ResetToDefaults();
}
