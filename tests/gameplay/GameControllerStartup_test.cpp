// Start-up timeline, pausing and the joystick's way to the horse, on the real gameplay scene.

#include "engine/input/Input.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Light.h"
#include "engine/ui/Interface.h"
#include "packages/joystick/VirtualJoystick.h"
#include "gameplay/GameplaySceneFixture.h"
#include "ui/GameplayClickHandler.h"
#include "ui/QualityButton.h"
#include "engine/ui/Toggle.h"
#include "player/OrvCamera.h"
#include "player/OrvPlayer.h"

using namespace velmora;

using GameState = Constants::GameState;
using PlayerState = Constants::PlayerState;

namespace {

// Adds nothing to the scene fixture; it gives these tests their suite name and serves as the base
// of HeldStick.
class GameControllerStartup : public GameplaySceneFixture {};

// One platform's start of play, pinned between two moments 0.05 s on either side of it: desktop
// starts at about 1.0 s, phones at about 5.5 s.
struct TimelineCase {
    const char* name;
    engine::PlatformKind platform;
    double stillWaitingAt;  // game seconds after start-up
    double playingAt;
};

}  // namespace

// Follows the open menu through start-up: the check at half a second pauses the game, and the
// loading wait, which counts game time, stands still until the resume.
TEST_F(GameControllerStartup, OpenMenuPausesAtHalfASecondAndHoldsTheLoadingUntilResumed) {
    LoadGameplay(/*menuOpen=*/true);
    EXPECT_EQ(game().state, GameState::kGameStateNotStarted);
    // 0.45 and 0.55 enclose the half-second check, so a pause that came early or late would fail
    // one of the two.
    RunUntil(0.45);
    EXPECT_EQ(game().state, GameState::kGameStateNotStarted);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    RunUntil(0.55);
    EXPECT_EQ(game().state, GameState::kGameStatePaused);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);

    // Real time goes by; the loading sequence (1 s of game time) does not.
    Run(3.0);
    EXPECT_EQ(game().state, GameState::kGameStatePaused);
    ASSERT_NE(game().joystick.Get(), nullptr);
    EXPECT_FALSE(game().joystick->activeSelf()) << "the joystick appears only once loaded";

    // Resuming sets the started state at once, although the loading sequence still has about half
    // a second to go.
    game().PauseGame(false);
    EXPECT_EQ(game().state, GameState::kGameStateStarted);
    // The clock stopped near 0.5 s of the 1 s wait, so 0.6 s more carries the loading past its end
    // and brings out the joystick.
    Run(0.6);
    EXPECT_TRUE(game().joystick->activeSelf());
}

TEST_F(GameControllerStartup, PlayStartsAfterTheLoadingWaitAndOnPhonesAfterTheOpeningMessage) {
    const TimelineCase cases[] = {
        {"desktop", engine::PlatformKind::Desktop, 0.95, 1.05},
        {"android", engine::PlatformKind::Android, 5.45, 5.55},
        {"ios", engine::PlatformKind::IOS, 5.45, 5.55},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        // Set before the scene loads, so that start-up already runs under this platform and takes
        // its timeline.
        engine::Platform::Get().kind = c.platform;
        LoadGameplay(/*menuOpen=*/false);
        // The state is checked on both sides of the expected moment, for example 5.45 and 5.55 on
        // Android, so a wait that is too short fails as surely as one that is too long.
        RunUntil(c.stillWaitingAt);
        EXPECT_EQ(game().state, GameState::kGameStateNotStarted);
        EXPECT_FALSE(game().HasGameStarted());
        RunUntil(c.playingAt);
        EXPECT_EQ(game().state, GameState::kGameStateStarted);
        EXPECT_TRUE(game().CanInteract());
        EXPECT_TRUE(game().joystick->activeSelf());
        ASSERT_NE(game().miniMap.Get(), nullptr);
        EXPECT_TRUE(game().miniMap->activeSelf());
    }
}

TEST_F(GameControllerStartup, CameraIsSwitchedOnHalfASecondAfterLoadingAndTheHorseBodyStopsTipping) {
    LoadGameplay(/*menuOpen=*/false);
    engine::Camera* camera = engine::Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<OrvCamera>();
    ASSERT_NE(follow, nullptr);
    auto* body = game().player->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Loading locks all three rotation axes and freezes no position axis.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX);
    // The body was given a lock on the X axis alone as a marker. It must survive to 0.95 and be
    // replaced by 1.05, which places the change at the end of loading.
    RunUntil(0.95);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotationX);
    RunUntil(1.05);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    // Loading ends at about 1.0 s and the camera waits another half second, so its follow
    // component is still off at 1.4 and on at 1.6.
    RunUntil(1.4);
    EXPECT_FALSE(follow->enabled());
    RunUntil(1.6);
    EXPECT_TRUE(follow->enabled());
}

TEST_F(GameControllerStartup, JoystickMovesReachTheHorseOnlyWhileStartedAndItsReleaseAlways) {
    LoadGameplay(/*menuOpen=*/false);
    OrvPlayer& horse = *game().player;
    horse.isCameraRotationComplete = true;  // as after the camera's opening move

    // The two moves sit on either side of the pace boundary: 0.5 already runs, 0.49 still walks.
    packages::MovingJoystick run{{0.0f, 0.5f}, {0.0f, 13.5f}};
    packages::MovingJoystick walk{{0.0f, 0.49f}, {0.0f, 13.2f}};

    for (GameState notPlaying : {GameState::kGameStateNotStarted, GameState::kGameStatePaused,
                                 GameState::kGameStateWaiting, GameState::kGameStateEnded}) {
        SCOPED_TRACE(std::string(Constants::Name(notPlaying)));
        // The state is written by hand, because no game time has passed in this test and the
        // timeline has not moved it.
        game().state = notPlaying;
        game().On_JoystickMoveStart(run);
        game().On_JoystickMove(run);
        EXPECT_FALSE(game().isUsingControls);
        EXPECT_EQ(horse.state, PlayerState::kPlayerIdle);
        // A release is heard in every state: a horse driven before play stopped stands.
        game().state = GameState::kGameStateStarted;
        // Gets the horse walking first, so that the release in the stopped state has a movement to
        // end. On a horse already idle the checks below would pass without it.
        game().On_JoystickMoveStart(walk);
        ASSERT_EQ(horse.state, PlayerState::kPlayerWalking);
        game().state = notPlaying;
        game().On_JoystickMoveEnd(run);
        EXPECT_FALSE(game().isUsingControls);
        EXPECT_EQ(horse.state, PlayerState::kPlayerIdle);
        // The direction must be cleared along with the state, or the horse would keep a leftover
        // movement.
        EXPECT_EQ(horse.movingVec, glm::vec2(0.0f));
    }

    game().state = GameState::kGameStateStarted;
    game().On_JoystickMoveStart(run);
    EXPECT_TRUE(game().isUsingControls);
    EXPECT_EQ(horse.state, PlayerState::kPlayerRunning);
    game().On_JoystickMoveEnd(run);
    EXPECT_FALSE(game().isUsingControls);
    Run(1.0);
    game().On_JoystickMoveStart(walk);
    EXPECT_EQ(horse.state, PlayerState::kPlayerWalking);
}

TEST_F(GameControllerStartup, HeldMovementKeyDrivesTheHorseThroughTheOnScreenJoystick) {
    LoadGameplay(/*menuOpen=*/false);
    auto& input = engine::Input::Of(engine);
    // Pressed while the joystick is still hidden and kept down. The joystick appears at about 1.0
    // s and takes up the held key without a fresh press.
    input.InjectKey(engine::Key::W, true);
    RunUntil(0.5);
    EXPECT_FALSE(game().isUsingControls) << "the joystick is hidden while loading";
    RunUntil(1.2);
    EXPECT_TRUE(game().isUsingControls);
    input.InjectKey(engine::Key::W, false);
    Run(0.1);
    EXPECT_FALSE(game().isUsingControls);
}

// The movement keys walk, and run with Ctrl held; the gamepad stick walks or runs by how far
// it is pushed. The turn keys turn at one rate at either pace.
TEST_F(GameControllerStartup, KeysWalkAndRunWithCtrlWhileTheStickRunsWhenPushedFurther) {
    using engine::Key;
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    OrvPlayer& horse = *game().player;
    horse.isCameraRotationComplete = true;  // as after the camera's opening move
    auto& input = engine::Input::Of(engine);
    auto* stick = game().joystick->GetComponentInChildren<packages::VirtualJoystick>(true);
    ASSERT_NE(stick, nullptr);
    // The steps build on one another: a row lists just the keys that change, and the others stay
    // as earlier rows left them. In the second row W is still down from the first, so adding Ctrl
    // makes the horse run.
    const struct {
        const char* what;
        std::vector<std::pair<Key, bool>> keys;
        float stickY;  // the gamepad's left stick, forward
        PlayerState gait;
    } steps[] = {
        {"W walks", {{Key::W, true}}, 0.0f, PlayerState::kPlayerWalking},
        {"W with Ctrl runs", {{Key::LeftCtrl, true}}, 0.0f, PlayerState::kPlayerRunning},
        {"Ctrl let go: walks again", {{Key::LeftCtrl, false}}, 0.0f, PlayerState::kPlayerWalking},
        {"the right Ctrl runs too", {{Key::RightCtrl, true}}, 0.0f, PlayerState::kPlayerRunning},
        {"Ctrl alone moves nothing", {{Key::W, false}}, 0.0f, PlayerState::kPlayerIdle},
        {"stick pushed half way walks", {{Key::RightCtrl, false}}, 0.5f, PlayerState::kPlayerWalking},
        {"stick pushed all the way runs", {}, 1.0f, PlayerState::kPlayerRunning},
        {"stick let go", {}, 0.0f, PlayerState::kPlayerIdle},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        for (const auto& [key, down] : s.keys) input.InjectKey(key, down);
        // Sent in every step, so a row with 0.0 also lets go of a stick pushed by the row before.
        input.InjectGamepadAxis(engine::GamepadAxis::LeftY, s.stickY);
        Run(0.2);
        EXPECT_EQ(horse.state, s.gait);
    }

    input.InjectKey(Key::W, true);
    input.InjectKey(Key::D, true);
    Run(0.2);
    ASSERT_EQ(horse.state, PlayerState::kPlayerWalking);
    // A copy of the walking movement, taken before Ctrl goes down, since horse.movingVec changes
    // with the pace.
    const glm::vec2 walking = horse.movingVec;
    input.InjectKey(Key::LeftCtrl, true);
    Run(0.2);
    ASSERT_EQ(horse.state, PlayerState::kPlayerRunning);
    EXPECT_GT(walking.x, 0.0f);
    // The sideways part is the turn and must be equal at both paces, while the forward part more
    // than doubles when running. Scaling the whole vector for the run would break this line.
    EXPECT_FLOAT_EQ(horse.movingVec.x, walking.x);
    EXPECT_GT(horse.movingVec.y, 2.0f * walking.y);
    for (Key key : {Key::W, Key::D, Key::LeftCtrl}) input.InjectKey(key, false);
}

// The first controller keeps both shared pointers, the SharedController instance and the current
// ProgressAnnouncer, when a second one is added and again when that one is destroyed.
TEST_F(GameControllerStartup, SecondControllerLeavesTheSharedInstanceAlone) {
    LoadGameplay();
    GameController* first = GameController::SharedController();
    engine::GameObject& another = engine.CreateObject("Another");
    auto& second = another.AddComponent<GameController>();
    EXPECT_EQ(GameController::SharedController(), first);
    EXPECT_NE(&second, first);
    EXPECT_EQ(ProgressAnnouncer::Current(), first);

    // The extra one going away does not take the running scene's controller with it.
    engine.Destroy(another);
    // The removal gets a frame to run its course, so the pointers are checked after the second
    // controller has gone.
    Frame();
    EXPECT_EQ(GameController::SharedController(), first);
    EXPECT_EQ(ProgressAnnouncer::Current(), first);
    EXPECT_TRUE(first->isActiveAndEnabled());
}

// Covers the plain rule of PauseGame: true gives paused with the clock at 0, false gives started
// with the clock at 1. The ended state is written by hand here and resumes to started; a run that
// ended through SliderEmpty goes back to ended instead.
TEST_F(GameControllerStartup, PauseAndResumeSetStateAndTimeScaleFromAnyState) {
    const struct {
        GameState from;
        bool pause;
        GameState to;
        float timeScale;
    } cases[] = {
        {GameState::kGameStateNotStarted, true, GameState::kGameStatePaused, 0.0f},
        {GameState::kGameStateStarted, true, GameState::kGameStatePaused, 0.0f},
        {GameState::kGameStateEnded, true, GameState::kGameStatePaused, 0.0f},
        {GameState::kGameStatePaused, false, GameState::kGameStateStarted, 1.0f},
        {GameState::kGameStateNotStarted, false, GameState::kGameStateStarted, 1.0f},
        {GameState::kGameStateEnded, false, GameState::kGameStateStarted, 1.0f},
    };
    LoadGameplay(/*menuOpen=*/false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Constants::Name(c.from)) + (c.pause ? " paused" : " resumed"));
        game().state = c.from;
        // Starts the clock at the opposite of the expected value, so a PauseGame that left it
        // alone would fail.
        engine.time().timeScale = c.pause ? 1.0f : 0.0f;
        game().PauseGame(c.pause);
        EXPECT_EQ(game().state, c.to);
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.timeScale);
    }
}

TEST_F(GameControllerStartup, ClosedMenuPanelLeavesTheGameRunningAtHalfASecond) {
    LoadGameplay(/*menuOpen=*/false);
    // 0.6 s is past the half-second menu check and before the end of loading at 1 s, so the state
    // is still not started and the clock must be running.
    RunUntil(0.6);
    EXPECT_EQ(game().state, GameState::kGameStateNotStarted);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

// ResetJoystick ends the drive although the key is still down. The hold is then ignored until the
// key has been up, and the next press counts as new.
TEST_F(GameControllerStartup, ResetJoystickEndsTheHeldDriveUntilTheKeyIsLetGo) {
    LoadGameplay(/*menuOpen=*/false);
    OrvPlayer& horse = *game().player;
    auto& input = engine::Input::Of(engine);
    RunUntil(1.1);
    horse.isCameraRotationComplete = true;  // as after the camera's opening move
    input.InjectKey(engine::Key::W, true);
    Run(0.2);
    ASSERT_TRUE(game().isUsingControls);
    ASSERT_NE(horse.state, Constants::PlayerState::kPlayerIdle);

    game().ResetJoystick();
    // W is still held during this time, so a reset that merely cleared the flag once would see the
    // horse driven again here.
    Run(0.2);
    EXPECT_FALSE(game().isUsingControls);
    EXPECT_EQ(horse.state, Constants::PlayerState::kPlayerIdle);
    input.InjectKey(engine::Key::W, false);
    // The released key needs some frames to be noticed; releasing and pressing without time
    // between them could pass for one long hold.
    Run(0.1);
    input.InjectKey(engine::Key::W, true);
    Run(0.2);
    EXPECT_TRUE(game().isUsingControls) << "a fresh press drives again";
    input.InjectKey(engine::Key::W, false);
}

TEST_F(GameControllerStartup, MenuPausesSilencesTheHorseAndBringsBackTheOpenFullMap) {
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    ASSERT_NE(game().fullMiniMap.Get(), nullptr);
    ASSERT_NE(game().menuUI.Get(), nullptr);
    ASSERT_NE(game().gameUI.Get(), nullptr);
    // A walk that no stick drives (nothing lets go when the menu hides the stick).
    OrvPlayer& horse = *game().player;
    horse.Walk();
    ASSERT_NE(horse.runningSource.Get(), nullptr);
    ASSERT_TRUE(horse.runningSource->isPlaying());
    // Tells the controller that the full map is open. The next line then hides the map object by
    // hand, so it can be active again later just because MenuPressed restored it.
    game().ShowingMap(true);
    game().fullMiniMap->SetActive(false);
    game().MenuPressed();
    EXPECT_EQ(game().state, GameState::kGameStatePaused);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_TRUE(game().menuUI->activeSelf());
    EXPECT_FALSE(game().gameUI->activeSelf());
    EXPECT_TRUE(game().fullMiniMap->activeSelf());
    EXPECT_FALSE(horse.runningSource->isPlaying()) << "the hoof beats stop under the menu";
}

// The stick held when play stops: the horse must not run on by itself once play goes on,
// whichever way play stopped. The menu hides the stick (its drive ends at once, and the held
// key must be let go before it drives again); the pause button leaves the stick on screen;
// the game-over panel ends the run under the held stick.
namespace {

// The ways play can stop under a held stick; StopPlay and ResumePlay turn them into input or
// calls.
enum class Stop { MenuByTab, PauseButton, GameOver };

// One way of stopping combined with whether the key is let go meanwhile, and the outcome expected
// once play goes on.
struct HeldStickCase {
    const char* name;
    Stop stop;
    bool letGoWhileStopped;
    bool drivenAfter;  // the horse walks on after play resumed, because the stick is still held
};

// GoogleTest finds this overload by argument lookup and prints the case by name in its messages,
// in place of the raw bytes of the struct.
void PrintTo(const HeldStickCase& c, std::ostream* os) { *os << c.name; }

// The base is an ordinary fixture without a parameter, so WithParamInterface is mixed in to
// provide GetParam for TEST_P.
class HeldStick : public GameControllerStartup, public ::testing::WithParamInterface<HeldStickCase> {
protected:
    // The frame between down and up lets the game see the key pressed; without it both changes
    // would fall in the same frame. The key is up again on return.
    void Tap(engine::Key key) {
        input().InjectKey(key, true);
        Frame();
        input().InjectKey(key, false);
        Frame();
    }
    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns a reference.
    GameplayClickHandler& Buttons() {
        auto* handler = engine.FindObjectOfType<GameplayClickHandler>();
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // Stops play in the way the case names, then gives it one more frame to take effect before the
    // key is touched again.
    void StopPlay() {
        switch (GetParam().stop) {
            case Stop::MenuByTab: Tap(engine::Key::Tab); break;
            case Stop::PauseButton: Buttons().PauseClicked(); break;
            case Stop::GameOver: game().SliderEmpty(); break;
        }
        Frame();
    }
    // The same Tab that opened the menu closes it, so this must follow StopPlay; called first, it
    // would open the menu. After a game over there is nothing to resume.
    void ResumePlay() {
        switch (GetParam().stop) {
            case Stop::MenuByTab: Tap(engine::Key::Tab); break;
            case Stop::PauseButton: Buttons().ResumeClicked(); break;
            case Stop::GameOver: break;  // the run is over
        }
    }
    engine::Input& input() { return engine::Input::Of(engine); }
};

}  // namespace

TEST_P(HeldStick, TheHorseStopsWhenTheStickIsLetGoInAnyState) {
    const HeldStickCase& c = GetParam();
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    OrvPlayer& horse = *game().player;
    horse.isCameraRotationComplete = true;  // as after the camera's opening move
    input().InjectKey(engine::Key::W, true);
    Run(0.3);
    ASSERT_TRUE(game().isUsingControls);
    ASSERT_EQ(horse.state, PlayerState::kPlayerWalking);

    StopPlay();
    // The release happens while play is stopped, which is the moment at which it could be missed.
    // In the other cases W stays down until the end of the test.
    if (c.letGoWhileStopped) {
        input().InjectKey(engine::Key::W, false);
        Run(0.2);
    }
    ResumePlay();
    // A finished run stays ended, so the started state is required just for the two kinds of stop
    // that can resume.
    if (c.stop != Stop::GameOver) {
        ASSERT_EQ(game().state, GameState::kGameStateStarted);
    }
    Run(2.0);  // what speed the horse had dies away
    const glm::vec3 resumedAt = horse.transform().position();
    Run(1.0);
    // Distance over the ground, from x and z alone, so the horse settling in height does not count
    // as moving.
    const float moved = glm::length(glm::vec2(horse.transform().position().x - resumedAt.x,
                                              horse.transform().position().z - resumedAt.z));
    EXPECT_EQ(game().isUsingControls, c.drivenAfter) << "the camera reads this to stay swung";
    if (c.drivenAfter) {
        EXPECT_EQ(horse.state, PlayerState::kPlayerWalking);
        EXPECT_GT(moved, 1.0f);
    } else {
        EXPECT_EQ(horse.movingVec, glm::vec2(0.0f));
        // Checked as neither walking nor running rather than as idle, because after a game over
        // the horse is dead.
        EXPECT_NE(horse.state, PlayerState::kPlayerWalking);
        EXPECT_NE(horse.state, PlayerState::kPlayerRunning);
        if (c.stop != Stop::GameOver) {
            EXPECT_LT(moved, 0.05f);
        }
    }
    input().InjectKey(engine::Key::W, false);
}

// The last argument names the test instances after the cases. GoogleTest accepts letters, digits
// and underscores there and needs the names to be unique, so keep spaces out of the name field.
INSTANTIATE_TEST_SUITE_P(
    Stops, HeldStick,
    ::testing::Values(HeldStickCase{"MenuLetGoInside", Stop::MenuByTab, true, false},
                      HeldStickCase{"MenuHeldThrough", Stop::MenuByTab, false, false},
                      HeldStickCase{"PauseLetGoWhilePaused", Stop::PauseButton, true, false},
                      HeldStickCase{"PauseHeldThrough", Stop::PauseButton, false, true},
                      HeldStickCase{"GameOverLetGoOnThePanel", Stop::GameOver, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The play button has two paths: from the not-started state it starts the loaded run in place, and
// from the other states tried here it loads the scene anew, which gives a new controller and one
// more counted run.
TEST_F(GameControllerStartup, PlayButtonStartsANotStartedRunAndReloadsOtherwise) {
    LoadGameplay();
    GameController* first = &game();
    game().AdventuresPlayClicked();
    EXPECT_EQ(game().state, GameState::kGameStateStarted);
    Frame();
    EXPECT_EQ(GameController::SharedController(), first) << "no reload from the not-started state";

    // The first load counted as run 1 and starting it in place added none. The three reloads then
    // have to give 2, 3 and 4.
    int runs = 1;
    for (GameState other : {GameState::kGameStateStarted, GameState::kGameStatePaused, GameState::kGameStateEnded}) {
        SCOPED_TRACE(std::string(Constants::Name(other)));
        GameController* before = &game();
        game().state = other;
        game().AdventuresPlayClicked();  // reloads
        Frame();
        Frame();
        // Has to hold before game() is used again, since the old controller went away with its
        // scene.
        ASSERT_NE(GameController::SharedController(), nullptr);
        EXPECT_NE(GameController::SharedController(), before);
        EXPECT_EQ(game().state, GameState::kGameStateNotStarted);
        EXPECT_EQ(Controller::GetGamePlayCount(), ++runs);
    }
}

TEST_F(GameControllerStartup, HomeGoesToTheMenuSceneAndUpgradesAsksForTheUpgradesPanel) {
    LoadGameplay();
    game().UpgradesPressed();
    // The scene change is carried out in the frame after the request, so the scene name is read
    // after it.
    Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "MenuScene");
    EXPECT_TRUE(Controller::shouldSwitchToUpgrades);
    // Both shared pointers must be emptied as the scene goes, or code in the menu scene would find
    // a controller that no longer exists.
    EXPECT_EQ(GameController::SharedController(), nullptr);
    EXPECT_EQ(ProgressAnnouncer::Current(), nullptr);
}

// Leaving from the paused in-game menu must not carry the stopped clock into the next scene,
// where nothing timed (loading, the half-second pause check) could ever run.
TEST_F(GameControllerStartup, LeavingThePausedMenuStartsTheNextSceneWithTheClockRunning) {
    const struct {
        const char* name;
        // A pointer to a member function, so that one loop can leave through three different
        // buttons.
        void (GameController::*leave)();
        const char* scene;
    } exits[] = {
        {"restart", &GameController::RestartPressed, "GamePlayScene"},
        {"home", &GameController::HomePressed, "MenuScene"},
        {"upgrades", &GameController::UpgradesPressed, "MenuScene"},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        engine.Clear();
        // Put back by hand, so that every exit starts from a running clock whatever the one before
        // it left behind.
        engine.time().timeScale = 1.0f;
        LoadGameplay(/*menuOpen=*/false);
        RunUntil(1.1);
        game().MenuPressed();
        // Proves that the clock really stood still before leaving; if it were running already, the
        // check after the load would say nothing.
        ASSERT_FLOAT_EQ(engine.time().timeScale, 0.0f);
        (game().*e.leave)();
        Frame();
        ASSERT_EQ(engine.scenes().activeSceneName(), e.scene);
        EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    }

    // The reloaded run goes through its loading as a first one does.
    engine.Clear();
    engine.time().timeScale = 1.0f;
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    game().MenuPressed();
    game().RestartPressed();
    Frame();
    // The menu has to be closed by hand in the reloaded scene, because the menuOpen argument
    // applied to the first load. An open menu would pause the run at half a second and the loading
    // would not finish.
    game().menuUITransform->gameObject().SetActive(false);
    startTime = engine.time().time;
    Run(1.1);
    EXPECT_EQ(game().state, GameState::kGameStateStarted);
    EXPECT_TRUE(game().joystick->activeSelf());
}

// A scene name nothing is registered under loads nothing, so the paused menu stays paused.
TEST_F(GameControllerStartup, LoadingAnUnknownSceneLeavesThePausedMenuPaused) {
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    game().MenuPressed();
    GameController* before = &game();
    // The clock must be left at 0 here, so LoadLevel cannot set it running before it is known that
    // a scene will load.
    game().LoadLevel("NoSuchScene");
    Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "GamePlayScene");
    EXPECT_EQ(GameController::SharedController(), before);
    EXPECT_EQ(game().state, GameState::kGameStatePaused);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
}

// Queues three kinds of timed notice and leaves before they are done. Calls that outlived the
// controller would run on a freed object.
TEST_F(GameControllerStartup, LeavingTheSceneDropsItsPendingNotices) {
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    game().ShowGameWonAlert();
    game().ShowTipText("A tip", 2.0f);
    game().SliderLessThan20("Water Level Low!");
    game().HomePressed();
    // Home and Upgrades both lead to the menu scene; this flag is what tells them apart there.
    EXPECT_FALSE(Controller::shouldSwitchToUpgrades);
    Frame();
    ASSERT_EQ(engine.scenes().activeSceneName(), "MenuScene");
    // Counts the whole scheduler, so a timed call that the menu scene queued on loading would fail
    // this as well.
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u) << "the controller's calls went with it";
    Run(3.0);  // nothing is left to call into the freed scene
}

// Soft shadows need high quality and a platform other than Android; the remaining cases have none.
// The same scene serves all of them, so the later ones also show that shadows which were on get
// switched off.
TEST_F(GameControllerStartup, QualityDecidesTheSunShadows) {
    struct Case {
        Constants::Quality quality;
        engine::PlatformKind platform;
        engine::LightShadows shadows;
    } cases[] = {
        {Constants::Quality::kQualityHigh, engine::PlatformKind::Desktop, engine::LightShadows::Soft},
        {Constants::Quality::kQualityHigh, engine::PlatformKind::IOS, engine::LightShadows::Soft},
        {Constants::Quality::kQualityHigh, engine::PlatformKind::Android, engine::LightShadows::None},
        {Constants::Quality::kQualityMedium, engine::PlatformKind::Desktop, engine::LightShadows::None},
        {Constants::Quality::kQualityLow, engine::PlatformKind::Desktop, engine::LightShadows::None},
    };
    LoadGameplay();
    ASSERT_NE(game().shadowsLight.Get(), nullptr);
    for (const Case& c : cases) {
        Controller::SetQuality(c.quality);
        engine::Platform::Get().kind = c.platform;
        // Quality and platform are both set before this call, which works out the shadows from
        // them.
        game().ChangeQuality(false);
        EXPECT_EQ(game().shadowsLight->shadows, c.shadows)
            << Constants::Name(c.quality) << " on " << engine::Platform::KindName(c.platform);
    }
}

// A stored 3 lies outside the known qualities. Start-up must replace it with high, stored as 0,
// and the screen size, the shadows and the menu's toggles must all agree with that.
TEST_F(GameControllerStartup, AStoredQualityPastLowStartsTheRunAtHighAndIsStoredAsHigh) {
    Controller::Init();
    // Written through SetValue with the bare key, since SetQuality takes one of the named
    // qualities.
    Controller::SetValue(Controller::qualityKey, 3);
    LoadGameplay();
    EXPECT_EQ(Controller::GetValue(Controller::qualityKey), 0);
    EXPECT_EQ(engine::Platform::Get().requested.width, Controller::originalWidth) << "full size";
    ASSERT_NE(game().shadowsLight.Get(), nullptr);
    EXPECT_EQ(game().shadowsLight->shadows, engine::LightShadows::Soft);
    QualityButton* quality = ui().qualityButton.Get();
    ASSERT_NE(quality, nullptr);
    EXPECT_TRUE(quality->highToggle->isOn());
    EXPECT_FALSE(quality->mediumToggle->isOn());
    EXPECT_FALSE(quality->lowToggle->isOn());
}

TEST_F(GameControllerStartup, EditScreenSwapsTheLayersAndTheMiniMap) {
    LoadGameplay(/*menuOpen=*/false);
    RunUntil(1.1);
    ASSERT_NE(game().defaultUI.Get(), nullptr);
    // The test makes its own edit layer and starts it inactive, so the swap to active is seen to
    // come from ShowEditScreen.
    engine::GameObject& editor = engine.CreateObject("editUI");
    editor.SetActive(false);
    game().editUI = engine::Ref<engine::GameObject>(editor);
    game().ShowEditScreen();
    EXPECT_FALSE(game().defaultUI->activeSelf());
    EXPECT_TRUE(game().editUI->activeSelf());
    EXPECT_FALSE(game().miniMap->activeSelf());
    // The skin chosen in the editor is on the horse once the editor closes.
    OrvPlayer& horse = *game().player;
    // The test switches between skins 0 and 1, so both must exist before mats is indexed.
    ASSERT_GE(horse.mats.size(), 2u);
    engine::Renderer* body = horse.myRenderer.mainRenderer.Get();
    ASSERT_NE(body, nullptr);
    // Picks a skin the horse is not wearing: 0 if the stored one is 1, otherwise 1.
    const int other = Controller::GetAvatarMatIndex() == 1 ? 0 : 1;
    Controller::SetAvatarMatIndex(other);
    // Choosing a skin stores the index and leaves the horse as it was. The new material must come
    // from HideEditScreen, so it has to differ up to here.
    ASSERT_NE(body->material(0), horse.mats[other].bodyMat);
    game().HideEditScreen();
    EXPECT_TRUE(game().defaultUI->activeSelf());
    EXPECT_FALSE(game().editUI->activeSelf());
    EXPECT_TRUE(game().miniMap->activeSelf());
    EXPECT_EQ(body->material(0), horse.mats[other].bodyMat);
}

// The back key quits the game, except when it ends the edit of a text field (the horse's name).
TEST_F(GameControllerStartup, EscapeQuitsUnlessItEndsATypedName) {
    LoadGameplay();
    auto& ui = engine::ui::Interface::Of(engine);
    auto& input = engine::Input::Of(engine);
    // Clicking the field gives it the keyboard, and while it holds that, Escape belongs to the
    // field.
    ASSERT_TRUE(ui.Click("nameField"));
    Frame();
    ASSERT_TRUE(ui.keyboardCaptured());
    input.InjectKey(engine::Key::Escape, true);
    Frame();
    // The key has to come up first, or the second Escape below would be the same long press and
    // not a new one.
    input.InjectKey(engine::Key::Escape, false);
    Frame();
    EXPECT_FALSE(ui.keyboardCaptured());
    EXPECT_FALSE(engine.quitRequested());

    input.InjectKey(engine::Key::Escape, true);
    Frame();
    // With no field holding the keyboard, the same key now reaches the game and asks the engine to
    // quit.
    EXPECT_TRUE(engine.quitRequested());
}
