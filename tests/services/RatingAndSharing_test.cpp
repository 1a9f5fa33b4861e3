// The rating prompt over counted launches, the alert dialog bridge and the share bridge, with
// a real settings file.

#include "support/TestDir.h"
#include "support/UiTestKit.h"

#include "engine/platform/StoredSettings.h"
#include "services/AlertDialog.h"
#include "services/OrvAlertView.h"
#include "services/RateNativeDialog.h"
#include "services/ShareBunch.h"
#include "services/ShareNotice.h"

using velmora::AlertDialog;
using velmora::OrvAlertView;
using velmora::RateNativeDialog;
using velmora::ShareBunch;

namespace {

// The settings store is a real file in a directory of the test's own, so counts and marks last
// over the simulated launches of one test but do not reach the next test.
class ServicesBridgeTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        store = engine::StoredSettings::Open(dir.Path() / "prefs.db", &error);
        ASSERT_TRUE(store) << error;
        engine::StoredSettings::SetCurrent(store.get());
        engine::Platform& p = engine::Platform::Get();
        p.kind = engine::PlatformKind::Android;
        // Reads the member at each call, so a test can go on or off line halfway by changing
        // online.
        p.internetReachable = [this] { return online; };
        p.openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        // The flag is static and outlives the engine's objects, so without this reset a test would
        // start as if its run had already been counted.
        RateNativeDialog::hasCheckedForPrompt = false;
    }
    void TearDown() override {
        UiTest::TearDown();
        // The current store is a plain pointer to the object this fixture owns, so it is cleared
        // before the fixture's members are destroyed.
        engine::StoredSettings::SetCurrent(nullptr);
        RateNativeDialog::hasCheckedForPrompt = false;
    }
    // One program run's gameplay scene: the rating component starts; true if it prompted.
    bool Launch(std::vector<int> launches, int every) {
        // Clearing the objects and the flag acts as a restart of the program, while the store
        // keeps its launch count. It also removes a dialog left open by the launch before, which
        // would otherwise be taken for a new prompt.
        engine.Clear();
        RateNativeDialog::hasCheckedForPrompt = false;
        return StartScene(std::move(launches), every);
    }
    // Another scene of the same run.
    bool StartScene(std::vector<int> launches, int every) {
        RateNativeDialog& rate = engine.CreateObject("RateNativeDialog").AddComponent<RateNativeDialog>();
        rate.appLaunchesToShowReview = std::move(launches);
        rate.reviewEveryAppLaunch = every;
        rate.rateTitle = "Enjoying it?";
        rate.rateMessage = "Rate us";
        rate.rateButtonTitle = "Rate Now";
        rate.rateRejectButtonTitle = "Not Now";
        // The fields have to be filled before this frame, because the component starts in it and a
        // dialog is looked for straight after.
        Frame();
        return engine.FindObjectOfType<AlertDialog>() != nullptr;
    }
    // The numbers returned count from 1 within this call. They equal the stored launch count only
    // when the store was empty at the start.
    std::vector<int> PromptedLaunches(std::vector<int> launches, int every, int upTo) {
        std::vector<int> prompted;
        for (int n = 1; n <= upTo; ++n)
            if (Launch(launches, every)) prompted.push_back(n);
        return prompted;
    }

    // Declared before store, so store is destroyed first and the file is let go before the
    // directory object ends.
    TestDir dir;
    std::unique_ptr<engine::StoredSettings> store;
    bool online = true;
    std::vector<std::string> opened;
};

struct LaunchCase {
    const char* what;
    std::vector<int> launches;
    int every;
    std::vector<int> prompted;  // of launches 1..20
};

class RatePromptTest : public ServicesBridgeTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(RatePromptTest, PromptsOnTheChosenLaunchesOnly) {
    const LaunchCase& c = GetParam();
    EXPECT_EQ(PromptedLaunches(c.launches, c.every, 20), c.prompted);
    // Launches that did not prompt are counted too, hence 20 in each case.
    EXPECT_EQ(store->GetInt(RateNativeDialog::appLaunchKey), 20);
}

// An interval of 0 turns the repeating prompt off. In the second case launch 10 is both listed and
// a multiple of 5 and still prompts once; in the third, 21 would be next but lies past the 20
// launches.
INSTANTIATE_TEST_SUITE_P(Launches, RatePromptTest,
                         ::testing::Values(LaunchCase{"listed", {3, 10}, 0, {3, 10}},
                                           LaunchCase{"listed_and_every_fifth", {3, 10}, 5, {3, 5, 10, 15, 20}},
                                           LaunchCase{"every_seventh", {}, 7, {7, 14}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ServicesBridgeTest, AcceptingStoresTheMarkOpensTheStoreOverHttpsAndEndsThePrompts) {
    // Uses up launches 1 and 2, so the next one is the listed third.
    EXPECT_EQ(PromptedLaunches({3, 10}, 0, 2), std::vector<int>{});
    ASSERT_TRUE(Launch({3, 10}, 0));
    ASSERT_TRUE(ui.Click("AlertPositiveButton"));
    Frame();
    EXPECT_EQ(store->GetInt(RateNativeDialog::hasRateKey), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                               engine::Platform::Get().packageIdentifier});
    EXPECT_EQ(engine.FindObjectOfType<AlertDialog>(), nullptr);
    // An interval of 1 would choose each of these ten launches, so only the stored mark can keep
    // them quiet.
    EXPECT_EQ(PromptedLaunches({3, 10}, 1, 10), std::vector<int>{});
}

TEST_F(ServicesBridgeTest, RefusingChangesNothingSoTheNextChosenLaunchAsksAgain) {
    PromptedLaunches({3, 4}, 0, 2);
    ASSERT_TRUE(Launch({3, 4}, 0));
    ASSERT_TRUE(ui.Click("AlertNegativeButton"));
    Frame();
    // Checks that the key is absent, not merely 0: refusing writes nothing, so launch 4, also
    // listed, prompts again.
    EXPECT_FALSE(store->HasKey(RateNativeDialog::hasRateKey));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Launch({3, 4}, 0));
}

TEST_F(ServicesBridgeTest, ALaunchWithoutANetworkIsNotCountedUntilALaterSceneHasOne) {
    online = false;
    EXPECT_FALSE(Launch({1}, 0));
    EXPECT_EQ(RateNativeDialog::GetAppLaunchCount(), 0);
    // The flag staying false is what lets a later scene of the same run try again; setting it
    // while offline would lose the launch.
    EXPECT_FALSE(RateNativeDialog::hasCheckedForPrompt);
    online = true;
    EXPECT_TRUE(StartScene({1}, 0));  // the same run, a later scene: now counted
    EXPECT_EQ(RateNativeDialog::GetAppLaunchCount(), 1);
    StartScene({2}, 0);  // once per run
    EXPECT_EQ(RateNativeDialog::GetAppLaunchCount(), 1);
}

TEST_F(ServicesBridgeTest, ResultTextsActLikeTheButtonTheyName) {
    // With an empty list and an interval of 0 this launch opens no dialog, so the texts below are
    // the only source of results.
    PromptedLaunches({}, 0, 1);  // the rating component listens
    OrvAlertView& view = OrvAlertView::sharedInstance(engine);
    std::vector<std::pair<int, int>> seen;
    view.AlertViewReturned.Subscribe([&](int tag, int index) { seen.emplace_back(tag, index); });
    // A text has to be a whole number, an underscore and a whole number, with nothing left over.
    // One that does not parse must reach no subscriber, not arrive as a tag or index of 0.
    for (const char* bad : {"888", "888_", "_-1", "888_-1x", "eight_-1", ""}) view.AlertViewTapped(bad);
    EXPECT_TRUE(seen.empty());
    view.AlertViewTapped("888_-2");
    // Tag 7 reaches the subscribers like any other, but the rating component acts only on 888. A
    // positive answer to some other dialog must not mark the app as rated.
    view.AlertViewTapped("7_-1");
    EXPECT_FALSE(RateNativeDialog::HasRatedApp());
    view.AlertViewTapped("888_-1");
    EXPECT_TRUE(RateNativeDialog::HasRatedApp());
    // Index -1 is the positive button and -2 the negative one, as in Android's own dialogs.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{888, -2}, {7, -1}, {888, -1}}));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ServicesBridgeTest, TheAlertDialogReportsEachButtonsCodeOnlyOnAndroid) {
    OrvAlertView& view = OrvAlertView::sharedInstance(engine);
    EXPECT_EQ(view.gameObject().name(), "OrvAlertView");
    std::vector<std::pair<int, int>> seen;
    view.AlertViewReturned.Subscribe([&](int tag, int index) { seen.emplace_back(tag, index); });
    view.ShowAlertViewCSAndroid("Title", "Message", "No", "Yes", "Later", 5);
    Frame();
    ASSERT_NE(view.openDialog(), nullptr);
    EXPECT_EQ(view.openDialog()->buttons().size(), 3u);
    ASSERT_TRUE(ui.Click("AlertNeutralButton"));
    // A dialog made from a list reports the position counted from 0, so the second entry, "Green",
    // gives 1 and not one of the negative button codes.
    view.ShowAlertViewCSAndroid("Pick", {"Red", "Green"}, 6);
    Frame();
    ASSERT_TRUE(ui.Click("AlertButton1"));
    Frame();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, -3}, {6, 1}}));

    engine::Platform::Get().kind = engine::PlatformKind::Desktop;
    view.ShowAlertViewCSAndroid("Title", "Message", "No", "Yes", 9);
    Frame();
    EXPECT_EQ(engine.FindObjectOfType<AlertDialog>(), nullptr);

    engine.CreateObject("Another").AddComponent<OrvAlertView>();  // a later scene's copy goes
    Frame();
    EXPECT_EQ(engine.FindObjectsOfType<OrvAlertView>().size(), 1u);
    // The instance from before the copy must survive, since its subscribers would be lost with it.
    EXPECT_EQ(&OrvAlertView::sharedInstance(engine), &view);
}

TEST_F(ServicesBridgeTest, SharingCopiesTheTextAndSaysSoForAWhile) {
    ShareBunch& bridge = engine.CreateObject("ShareBunch").AddComponent<ShareBunch>();
    engine.CreateObject("ShareBunch").AddComponent<ShareBunch>();  // a later scene's copy goes
    Frame();
    EXPECT_EQ(engine.FindObjectsOfType<ShareBunch>().size(), 1u);
    ASSERT_EQ(ShareBunch::GetInstance(), &bridge);
    engine.time().timeScale = 0.0f;  // the in-game menu is open
    bridge.ShareText("Come check out Velmora. https://example.invalid/x");
    EXPECT_EQ(engine::Platform::Get().clipboardText, "Come check out Velmora. https://example.invalid/x");
    Frame();
    // Matches the object name as well as the text, so the same words shown elsewhere do not count.
    auto noticeShown = [this] {
        for (const auto& t : ui.VisibleTexts())
            if (t.objectName == "ShareNoticeText" && t.text == ShareBunch::kCopiedNotice) return true;
        return false;
    };
    EXPECT_TRUE(noticeShown());
    // Twelve quarter seconds make 3 s of real time. Game time stands still here, so a notice timed
    // by it would never go away.
    for (int i = 0; i < 12; ++i) Frame(0.25);
    EXPECT_FALSE(noticeShown());

    // Replaces the platform's copy hook with one that fails, to reach the path where the text does
    // not get to the clipboard.
    engine::Platform::Get().copyToClipboard = [](const std::string&) { return false; };
    bridge.ShareText("lost");
    Frame();
    EXPECT_FALSE(noticeShown());  // nothing copied: no notice saying so
}

}  // namespace
