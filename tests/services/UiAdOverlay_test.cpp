/*
 * Drives the ad overlay with frames of chosen length and checks its countdown, its close button
 * and its two events. The fixture lays a game button underneath and counts its clicks, which shows
 * whether the overlay keeps input from the game. Show subscribes before the next frame runs, so an
 * ad that finishes in its very first frame is still recorded.
 */
#include "support/UiTestKit.h"

#include "services/AdOverlay.h"

using velmora::AdOverlay;

namespace {

class UiAdOverlayTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject& hud = MakeCanvas("HUD");
        MakeButton("MenuButton", hud, {{100, 100}, {200, 100}}, &gameClicks);
    }
    AdOverlay& Show(float duration, float closableAfter) {
        AdOverlay& ad = AdOverlay::Show(engine, {"Rewarded Video", duration, closableAfter});
        ad.onFinished.Subscribe([this] { ++finished; });
        ad.onClosed.Subscribe([this](bool watched) { closed.push_back(watched); });
        return ad;
    }
    std::string Countdown() const {
        for (const auto& t : ui.VisibleTexts())
            if (t.objectName == "AdCountdown") return t.text;
        return "<none>";
    }
    int gameClicks = 0;
    int finished = 0;
    std::vector<bool> closed;
};

TEST_F(UiAdOverlayTest, CountsDownOnRealTimeAndOffersCloseLater) {
    Show(5.0f, 3.0f);
    engine.time().timeScale = 0.0f;  // shown over the paused in-game menu
    // A frame of no length lets the overlay appear without using up any of its time.
    Frame(0.0);
    EXPECT_EQ(Countdown(), "5");
    EXPECT_FALSE(ui.Click("AdCloseButton"));  // not offered yet
    Frame(1.5);
    EXPECT_EQ(Countdown(), "4");  // 3.5 s left shows as 4
    Frame(1.5);
    EXPECT_TRUE(ui.Click("AdCloseButton"));  // 3 s shown: closable, but not watched to the end
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_EQ(finished, 0);
    Frame();
    EXPECT_EQ(ui.FindWidget("AdOverlay"), nullptr);
    EXPECT_EQ(Countdown(), "<none>");
    EXPECT_TRUE(ui.Click("MenuButton"));
}

TEST_F(UiAdOverlayTest, WatchedToTheEndReportsSoOnceAndBlocksTheGameMeanwhile) {
    AdOverlay& ad = Show(2.0f, 2.0f);
    Frame(0.0);
    EXPECT_FALSE(ui.Click("MenuButton"));  // covered by the overlay
    // The middle of MenuButton, which starts at (100, 100) and measures 200 by 100.
    MouseClick({200, 150});
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(ui.pointerOverUi());  // the mouse rests on the overlay
    // 2.5 s in all, so there is a frame after the 2 s end in which a second onFinished would show
    // up.
    for (int i = 0; i < 5; ++i) Frame(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ad.finished());
    EXPECT_EQ(Countdown(), "");
    ad.Close();
    ad.Close();
    EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(UiAdOverlayTest, OverlayLostWithItsSceneStillReportsClosing) {
    AdOverlay& ad = Show(5.0f, 5.0f);
    Frame();
    // Destroyed without Close, as on a scene change; whoever waits for onClosed still gets its one
    // answer, false.
    engine.DestroyImmediate(ad.gameObject());
    EXPECT_EQ(closed, std::vector<bool>{false});

    AdOverlay& odd = Show(-3.0f, std::nanf(""));  // bad times: reported, taken as 0
    Frame();
    EXPECT_TRUE(odd.finished());
    EXPECT_TRUE(ui.Click("AdCloseButton"));
    EXPECT_EQ(closed, (std::vector<bool>{false, true}));
}

}  // namespace
