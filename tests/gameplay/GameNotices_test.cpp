// The game controller's notice operations reach its GameNotices, each the one of the same
// name; notices without a display or sounds still run their timers down; a controller without
// notices says nothing.

#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameplaySceneFixture.h"
#include "ui/widgets/BackAndForth.h"

using namespace velmora;

namespace {

// Drives the scene's notices through the game controller and compares what reaches the message and
// help labels, the show counters and the pending invokes. The table test inspects the controller's
// own notices, the lone test adds a second GameNotices object to the same scene, and the last one
// clears the controller's reference before calling it. The scene must be loaded first, because
// game(), notices() and ui() dereference what it built. The table's cases share one scene, so each
// ends by running its timers out and hiding both labels.
class GameNoticesTest : public GameplaySceneFixture {
protected:
    // A started run with nothing on the labels.
    void StartPlaying() {
        LoadGameplay(/*menuOpen=*/false);
        // Hiding comes after this wait, so text put up within the first 1.1 s of the run cannot
        // leak into a check.
        RunUntil(1.1);
        ui().HideMessageText();
        ui().HideHelpText();
    }
    void Step(double seconds) {
        const double end = engine.time().time + seconds;
        // The 1e-9 slack keeps rounding from costing an extra frame, and the guard ends the loop
        // if game time stands still. Step(0.0) runs no frame, so those cases check the state the
        // call itself left.
        for (int guard = 0; engine.time().time + 1e-9 < end && guard < 10000; ++guard) Frame();
    }
};

}  // namespace

TEST_F(GameNoticesTest, EachControllerOperationReachesTheNoticeOfItsName) {
    struct Case {
        const char* name;
        std::function<void(GameNotices&)> before;  // the notices' state the call meets
        std::function<void(GameController&)> call;
        double after;  // seconds of game time before the check
        std::function<void(GameNotices&)> check;
    };
    const auto nothing = [](GameNotices&) {};
    const std::vector<Case> cases = {
        {"ShowMessage", nothing, [](GameController& g) { g.ShowMessage("Hello"); }, 0.0,
         [this](GameNotices& n) {
             EXPECT_EQ(MessageText(), "Hello");
             EXPECT_TRUE(MessageShown());
             // No frame has run since the call, so this is the full count before any showing is
             // taken off.
             EXPECT_EQ(n.achLabelShowCount, 5);
         }},
        {"ShowMateAttackText", nothing, [](GameController& g) { g.ShowMateAttackText(); }, 0.0,
         [this](GameNotices& n) {
             EXPECT_EQ(MessageText(), "Your Mate Is Under Attack\nreturn home");
             EXPECT_EQ(n.achLabelShowCount, 5);
             EXPECT_EQ(n.helpLabelShowCount, 0);
         }},
        {"CallLabelAgain", [](GameNotices& n) { n.achLabelShowCount = 3; },
         [](GameController& g) { g.CallLabelAgain(true); }, 0.3,
         [this](GameNotices& n) {
             // The count was set to 3 and has gone down once within 0.3 s: 3 - 1 = 2. The hidden
             // help label tells this operation from its twin below.
             EXPECT_TRUE(MessageShown());
             EXPECT_FALSE(HelpShown());
             EXPECT_EQ(n.achLabelShowCount, 2);
         }},
        {"CallHelpLabelAgain", [](GameNotices& n) { n.helpLabelShowCount = 3; },
         [](GameController& g) { g.CallHelpLabelAgain(true); }, 0.3,
         [this](GameNotices& n) {
             EXPECT_TRUE(HelpShown());
             EXPECT_FALSE(MessageShown());
             EXPECT_EQ(n.helpLabelShowCount, 2);
         }},
        {"ShowLowEnergyLabel", nothing, [](GameController& g) { g.ShowLowEnergyLabel(); }, 0.0,
         [this](GameNotices& n) {
             EXPECT_TRUE(MessageShown());
             EXPECT_TRUE(n.IsInvoking(engine::InvokeName("HideLowEnergyLabel")));
         }},
        {"HideLowEnergyLabel",
         [this](GameNotices& n) {
             // With two showings left, the hide must take one off, 2 - 1 = 1, and queue the next
             // show because one remains.
             n.lowEnergyShowCount = 2;
             ui().ShowMessageText();
         },
         [](GameController& g) { g.HideLowEnergyLabel(); }, 0.0,
         [this](GameNotices& n) {
             EXPECT_FALSE(MessageShown());
             EXPECT_EQ(n.lowEnergyShowCount, 1);
             EXPECT_TRUE(n.IsInvoking(engine::InvokeName("ShowLowEnergyLabel")));
         }},
        {"HideMessageLabel",
         [this](GameNotices& n) {
             ui().ShowMessageText();
             // The object is made active and the component enabled, so the check can only pass if
             // the hide switches the component off.
             n.arrow->gameObject().SetActive(true);
             n.arrow->SetEnabled(true);
         },
         [](GameController& g) { g.HideMessageLabel(); }, 0.0,
         [this](GameNotices& n) {
             EXPECT_FALSE(MessageShown());
             EXPECT_FALSE(n.arrow->enabled());
         }},
        {"RemoveHelpLabel",
         [this](GameNotices&) {
             ui().ShowHelpText();
             // An empty action waits under the same name for 5 s. The check runs without a frame
             // in between, so it can only be gone because the direct call cancelled it.
             notices().Invoke(engine::InvokeName("RemoveHelpLabel"), 5.0f, [] {});
         },
         [](GameController& g) { g.RemoveHelpLabel(); }, 0.0,
         [this](GameNotices& n) {
             EXPECT_FALSE(HelpShown());
             EXPECT_FALSE(n.IsInvoking(engine::InvokeName("RemoveHelpLabel")));
         }},
    };
    StartPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(notices());
        c.call(game());
        Step(c.after);
        c.check(notices());
        // Let every blink and flash end before the next case.
        Step(3.0);
        // An invoke still waiting after those three seconds would otherwise fire during the next
        // case.
        notices().CancelInvoke();
        ui().HideMessageText();
        ui().HideHelpText();
    }
}

TEST_F(GameNoticesTest, NoticesWithoutDisplayOrSoundStillRunTheirTimersDown) {
    LoadGameplay(/*menuOpen=*/false);
    // Nothing here hands this object a UI or sounds, while the scene's own notices stay with the
    // controller.
    auto& lone = engine.CreateObject("LoneNotices").AddComponent<GameNotices>();
    Frame();
    const std::vector<std::function<void()>> calls = {
        [&] { lone.ShowTipText("tip", 1.0f); },
        [&] { lone.ShowAchNotification("notice", 5); },
        [&] { lone.ShowTaskText("task"); },
        [&] { lone.ShowHelpAnswer(Constants::HelpState::kHelpOn); },
        [&] { lone.ShowBossAlert(); },
        [&] { lone.ShowLevelUp(); },
        [&] { lone.ShowGameWonAlert(); },
        [&] { lone.SliderLessThan20("low"); },
        [&] { lone.ShowStartingHint(); },
        [&] { lone.HideMessageLabel(); },
        [&] { lone.RemoveHelpLabel(); },
    };
    // The calls follow each other without a frame, so their timers and counts overlap. The 12 s
    // after them are about 720 frames of 1/60 s, well under the guard in Step.
    for (const auto& call : calls) call();
    Step(12.0);
    EXPECT_EQ(lone.achLabelShowCount, 0);
    EXPECT_EQ(lone.helpLabelShowCount, 0);
    EXPECT_EQ(lone.lowEnergyShowCount, 0);
    EXPECT_FALSE(lone.IsInvoking());
    EXPECT_FALSE(MessageShown()) << "the scene's labels are not these notices'";
    EXPECT_FALSE(HelpShown());
}

TEST_F(GameNoticesTest, ControllerWithoutNoticesSaysNothing) {
    StartPlaying();
    // Only the controller's reference goes; the labels and sounds stay in the scene, so anything
    // said by another path would still be seen. From here on notices() must not be used, as it
    // dereferences this reference.
    game().notices.Reset();
    GameController& g = game();
    g.ShowTipText("tip", 1.0f);
    g.HideMessageLabel();
    g.ShowAchNotification("notice", 5);
    g.ShowMessage("message");
    g.ShowMateAttackText();
    g.CallLabelAgain(true);
    g.ShowTaskNotification("task", 5);
    g.ShowTaskText("task");
    g.CallHelpLabelAgain(true);
    g.AnswerHelpCall(Constants::HelpState::kHelpOn);
    g.RemoveHelpLabel();
    g.ShowFamilyAlert();
    g.ShowBossAlert();
    g.ShowSuperBossAlert();
    g.ShowEnemyClanAlert();
    g.ShowGameWon();
    g.ShowGameWonAlert();
    g.SliderLessThan20("low");
    g.ShowLowEnergyLabel();
    g.HideLowEnergyLabel();
    g.ShowStartingHint();
    Controller::UpdateCurrency(1500);
    g.UpdateData(1500, Constants::EnemyType::kEnemyNone, Constants::ExtraType::kExtraNone);  // a level up
    g.SliderEmpty();  // the end of the run stops a warning there is none of
    // A queued notice would appear only in a later frame, so the checks wait instead of reading
    // the labels at once.
    Step(2.0);
    EXPECT_FALSE(HelpShown());
    // The text is checked as well, since a label can be written to while it is hidden.
    EXPECT_EQ(HelpText(), "");
    EXPECT_EQ(MessageText(), "");
    EXPECT_FALSE(sounds().callSource->isPlaying());
    EXPECT_EQ(OneShotsOf(sounds().bossClip), 0);
}
