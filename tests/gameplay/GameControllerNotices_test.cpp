// Notices, alerts and the start-of-run hint on the real gameplay scene's labels.

#include <vector>

#include "gameplay/GameplaySceneFixture.h"
#include "player/OrvPlayer.h"
#include "ui/widgets/BackAndForth.h"

using namespace velmora;

using GameState = Constants::GameState;

namespace {

// The hints by run, as tested below: this one for runs 1 to 6, the family hint for 7 to 9, and the
// last for run 10 while members are still missing.
const char* const kMiniMapHint = "Use the Mini Map\nM = Family Members\nB = Bosses";
const char* const kFamilyHint = "You must learn to use\nyour family to win the game";
const char* const kFindFamily = "Find all 4 Members of your Family";

// Tests start a run, trigger a notice through game(), then sample whether a label is visible at
// set times after `from`. Those times are game time and only move forward, so samples must be
// listed in rising order.
class GameControllerNotices : public GameplaySceneFixture {
protected:
    // A started run with nothing on the labels.
    void StartPlaying() {
        LoadGameplay(/*menuOpen=*/false);
        RunUntil(1.1);
        ASSERT_EQ(game().state, GameState::kGameStateStarted);
        // Both labels are cleared so that whatever a test sees afterwards comes from its own call.
        ui().HideMessageText();
        ui().HideHelpText();
        from = engine.time().time;
    }
    // Runs to `seconds` after `from`.
    void At(double seconds) {
        const double end = from + seconds;
        // The 1e-9 keeps rounding from costing an extra frame when the end is already reached. The
        // guard ends the loop if game time stands still, as it does during a pause.
        for (int guard = 0; engine.time().time + 1e-9 < end && guard < 10000; ++guard) Frame();
    }
    // Shown or hidden at each sample time after `from`.
    void ExpectShown(bool (GameControllerNotices::*shown)(), const std::vector<std::pair<double, bool>>& samples) {
        // The member pointer picks the label, MessageShown or HelpShown, so one sampler serves
        // both.
        for (const auto& [t, expected] : samples) {
            At(t);
            EXPECT_EQ((this->*shown)(), expected) << "at " << t << " s";
        }
    }
    // Zero point of the sample times; a test moves it to time a new notice from its own start.
    double from = 0.0;
};

}  // namespace

// Steps 0, 2 and 4 show the text and 1 and 3 hide it, so it is gone after 5 x 0.25 = 1.25 seconds.
// Samples sit mid-step: 0.375 falls in step 1, hidden. The one at 3.0 proves it does not come
// back.
TEST_F(GameControllerNotices, LevelUpNoticeBlinksFiveStepsOfAQuarterSecond) {
    StartPlaying();
    game().ShowAchNotification("Level Up", 5);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(MessageText(), "Level Up");
    ExpectShown(&GameControllerNotices::MessageShown, {{0.125, true},
                                                       {0.375, false},
                                                       {0.625, true},
                                                       {0.875, false},
                                                       {1.125, true},
                                                       {1.375, false},
                                                       {3.0, false}});
    // The step counter must be back at 0 when the blinking ends.
    EXPECT_EQ(notices().achLabelShowCount, 0);
}

TEST_F(GameControllerNotices, OneStepNoticeIsGoneAfterAQuarterSecond) {
    StartPlaying();
    game().ShowAchNotification("Boss Defeated", 1);
    ExpectShown(&GameControllerNotices::MessageShown, {{0.1, true}, {0.3, false}, {1.5, false}});
    EXPECT_EQ(notices().achLabelShowCount, 0);
}

// Same five-step rhythm as the level-up notice, but on the help label; the message label must stay
// untouched.
TEST_F(GameControllerNotices, TaskNoticeBlinksOnTheHelpLabel) {
    StartPlaying();
    game().ShowTaskText("Task Complete");
    EXPECT_EQ(HelpText(), "Task Complete");
    ExpectShown(&GameControllerNotices::HelpShown,
                {{0.1, true}, {0.4, false}, {0.6, true}, {0.9, false}, {1.1, true}, {1.4, false}});
    EXPECT_FALSE(MessageShown());
}

TEST_F(GameControllerNotices, BlinkingStopsWhileThePauseHoldsGameTime) {
    StartPlaying();
    game().ShowAchNotification("Level Up", 5);
    At(0.125);
    game().PauseGame(true);
    // Run is used for the wait because At counts game time, which the pause holds.
    Run(2.0);
    EXPECT_TRUE(MessageShown()) << "no step is taken while paused";
    game().PauseGame(false);
    // Sets the zero point so that the 0.125 seconds before the pause still count. The sample at
    // 0.375 then comes 0.25 seconds after play resumes, inside the hidden second step.
    from = engine.time().time - 0.125;
    ExpectShown(&GameControllerNotices::MessageShown, {{0.375, false}, {0.625, true}, {1.5, false}});
}

TEST_F(GameControllerNotices, LowLevelWarningFlashesSixTimesAndPlaysItsSound) {
    StartPlaying();
    game().SliderLessThan20("Water Level Low!");
    EXPECT_EQ(MessageText(), "Water Level Low!");
    EXPECT_TRUE(sounds().lowEnergySource->isPlaying());
    std::vector<std::pair<double, bool>> samples;
    // Each flash lasts a second, visible in the first half and hidden in the second: flash 2 is
    // sampled at 2.25 and 2.75. The last one is over by 6 seconds, and the sample at 8.0 confirms
    // it.
    for (int flash = 0; flash < 6; ++flash) {
        samples.push_back({flash + 0.25, true});
        samples.push_back({flash + 0.75, false});
    }
    samples.push_back({8.0, false});
    ExpectShown(&GameControllerNotices::MessageShown, samples);
    EXPECT_EQ(notices().lowEnergyShowCount, 0);
    // Showing and hiding are separate timed calls; one left pending could still change the label
    // after the warning is over.
    EXPECT_FALSE(notices().IsInvoking(engine::InvokeName("ShowLowEnergyLabel")));
    EXPECT_FALSE(notices().IsInvoking(engine::InvokeName("HideLowEnergyLabel")));
}

// A new tip does not cancel the older tip's hide timer. The first tip's timer, due at 2.0, takes
// away the second tip, which was meant to last until 4.0. The second's timer then removes the
// third at 4.0, though that one asked for ten seconds.
TEST_F(GameControllerNotices, TipHidesAfterItsDelayAndAnOlderTipHidesANewerMessage) {
    StartPlaying();
    game().ShowTipText("First tip", 2.0f);
    At(1.0);
    game().ShowTipText("Second tip", 3.0f);
    EXPECT_EQ(MessageText(), "Second tip");
    ExpectShown(&GameControllerNotices::MessageShown, {{1.9, true}, {2.1, false}});
    game().ShowTipText("Third", 10.0f);
    ExpectShown(&GameControllerNotices::MessageShown, {{3.9, true}, {4.1, false}});
}

// Unlike tips, a new answer restarts the hide timer. The press at 1.5 moves the end from 2.0 to
// 3.5, so the label is still up at 2.1 and gone at 3.6.
TEST_F(GameControllerNotices, HelpCallAnswersAndStaysTwoSecondsAfterTheLastPress) {
    StartPlaying();
    game().AnswerHelpCall(Constants::HelpState::kHelpOn);
    EXPECT_EQ(HelpText(), "Help is on the Way");
    EXPECT_TRUE(sounds().callSource->isPlaying());
    At(1.5);
    game().AnswerHelpCall(Constants::HelpState::kHelpNoFamily);
    EXPECT_EQ(HelpText(), "You don't have any Family yet");
    ExpectShown(&GameControllerNotices::HelpShown, {{2.1, true}, {3.4, true}, {3.6, false}});
}

TEST_F(GameControllerNotices, HelpCallWithoutAnEnemyOrFromADeadHorseDoesNothing) {
    StartPlaying();
    game().AskForHelp();  // nothing roams the island yet
    game().AnswerHelpCall(Constants::HelpState::kHelpNoEnemy);
    EXPECT_FALSE(HelpShown());
    EXPECT_FALSE(sounds().callSource->isPlaying());
    // With no answer given, no removal of the label may be scheduled either.
    EXPECT_FALSE(notices().IsInvoking(engine::InvokeName("RemoveHelpLabel")));

    // The state is set by hand; kHelpOn, which answers a living horse above, must now do nothing.
    game().player->state = Constants::PlayerState::kPlayerDead;
    game().AnswerHelpCall(Constants::HelpState::kHelpOn);
    EXPECT_FALSE(HelpShown());
    EXPECT_FALSE(sounds().callSource->isPlaying());
}

TEST_F(GameControllerNotices, AlertsPlayTheirSoundAndBlinkTheirText) {
    struct Case {
        // Pointers to the alert method and to its clip let one loop call and check all five
        // alerts.
        void (GameController::*alert)();
        const char* text;
        SoundManager::Clip SoundManager::*clip;
        // For the five-step alerts 1.1 lies in step 4, from 1.0 to 1.25. The win notice runs far
        // longer: still visible at 9.6, checked as gone at 10.1.
        double lastShownAt;  // inside the last visible step
        double goneAfter;
    } cases[] = {
        {&GameController::ShowFamilyAlert, "You found a\nfamily member!!", &SoundManager::familyClip, 1.1, 1.25},
        {&GameController::ShowBossAlert, "Boss Defeated", &SoundManager::bossClip, 1.1, 1.25},
        {&GameController::ShowSuperBossAlert, "Super Boss Defeated", &SoundManager::bossClip, 1.1, 1.25},
        {&GameController::ShowEnemyClanAlert, "Enemy Clan Defeated", &SoundManager::bossClip, 1.1, 1.25},
        {&GameController::ShowGameWon, "You Won The Game!!!!", &SoundManager::gameWonClip, 9.6, 10.0},
    };
    StartPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Three alerts share bossClip, so the check is for one more play than before, not for a
        // fixed total.
        const int before = OneShotsOf(sounds().*c.clip);
        (game().*c.alert)();
        EXPECT_EQ(OneShotsOf(sounds().*c.clip), before + 1);
        EXPECT_EQ(MessageText(), c.text);
        from = engine.time().time;
        ExpectShown(&GameControllerNotices::MessageShown, {{c.lastShownAt, true}, {c.goneAfter + 0.1, false}});
        At(c.goneAfter + 3.0);  // let the one-shot end
    }
}

// The request goes through the announcer rather than the controller. The sample at 1.1 must fall
// in the first quarter-second step after the one-second delay, or it would hit a hidden one.
TEST_F(GameControllerNotices, WonGameIsAnnouncedOneSecondAfterTheStoreAsks) {
    StartPlaying();
    ProgressAnnouncer::Current()->ShowGameWonAlert();
    ExpectShown(&GameControllerNotices::MessageShown, {{0.9, false}, {1.1, true}});
    EXPECT_EQ(MessageText(), "You Won The Game!!!!");
}

// Ten calls in one loaded scene stand for ten runs, because the stored count carries over. Runs 1
// to 6 add 1 each and later ones add 2: run 7 finds 6 and leaves 8, run 10 finds 12 and leaves 14.
TEST_F(GameControllerNotices, StartingHintOverRunsOneToTen) {
    LoadGameplay();
    ASSERT_NE(notices().arrow.Get(), nullptr);
    const struct {
        int run;
        const char* hint;
        int countAfter;
    } runs[] = {
        {1, kMiniMapHint, 1}, {2, kMiniMapHint, 2},  {3, kMiniMapHint, 3},  {4, kMiniMapHint, 4},
        {5, kMiniMapHint, 5}, {6, kMiniMapHint, 6},  {7, kFamilyHint, 8},   {8, kFamilyHint, 10},
        {9, kFamilyHint, 12}, {10, kFindFamily, 14},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE("run " + std::to_string(r.run));
        ui().HideMessageText();
        // The arrow is switched off in both ways before each run, or the one left on by run 6
        // would fail the check in run 7.
        notices().arrow->gameObject().SetActive(false);
        notices().arrow->SetEnabled(false);
        game().ShowStartingHint();
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(MessageText(), r.hint);
        EXPECT_EQ(Controller::GetValue(Controller::initialMessageKey), r.countAfter);
        EXPECT_EQ(notices().arrow->enabled(), r.run <= 6) << "the arrow points at the map in the first runs";
    }
}

TEST_F(GameControllerNotices, StartingHintNamesTheBossesOnceTheFamilyIsFoundAndNothingWhenAllIsDone) {
    LoadGameplay();
    for (int member = 1; member <= 4; ++member) Controller::UnlockFamilyMember(member);
    // At 12 the hint asks for the family if members are missing; with all four found, the same
    // count must name the bosses.
    Controller::SetValue(Controller::initialMessageKey, 12);
    ui().HideMessageText();
    game().ShowStartingHint();
    EXPECT_EQ(MessageText(), "Defeat all the Bosses");

    for (int b = 1; b <= 6; ++b) {
        Controller::KillBoss(static_cast<Constants::EnemyBossType>(b));
        Controller::KillSuperBoss(static_cast<Constants::EnemyBossType>(b));
    }
    // Unless cancelled here, a hide call left by those announcements would still be pending at the
    // last check, which expects none because no hint was shown.
    notices().CancelInvoke(engine::InvokeName("HideMessageLabel"));  // the store's own announcements
    ui().HideMessageText();
    game().ShowStartingHint();
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(notices().IsInvoking(engine::InvokeName("HideMessageLabel")));
}

TEST_F(GameControllerNotices, PhoneRunShowsTheHintWhenPlayStartsAndTakesItAwayWithTheArrow) {
    // The platform is set before loading, so the whole run starts as a phone run.
    engine::Platform::Get().kind = engine::PlatformKind::Android;
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(5.45);
    // Compares the text rather than visibility, since another message may be on the label at this
    // moment. The hint is due between 5.45 and 5.55 seconds.
    EXPECT_NE(MessageText(), kMiniMapHint);
    RunUntil(5.55);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(MessageText(), kMiniMapHint);
    EXPECT_TRUE(notices().arrow->enabled());
    EXPECT_TRUE(notices().arrow->gameObject().activeSelf());
    // About five seconds after appearing, the hint is gone and the arrow is both disabled and
    // inactive.
    RunUntil(10.6);
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(notices().arrow->enabled());
    EXPECT_FALSE(notices().arrow->gameObject().activeSelf());
}

// Six seconds is past the moment the phone hint appears. The count is checked because showing a
// hint raises it, so 0 means none was shown, whatever else the label holds.
TEST_F(GameControllerNotices, DesktopRunShowsNoHint) {
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(6.0);
    EXPECT_EQ(Controller::GetValue(Controller::initialMessageKey), 0);
}
