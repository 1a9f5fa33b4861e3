/*
 * Runs the horse, the game controller and the camera together, frame by frame, to check which of
 * them may move and when. The opening move holds the horse until isCameraRotationComplete is set.
 * After that the camera switches between two views, and a drag swings it about the horse, with
 * shouldRevert set until it has returned. Input is injected first and seen by the game in the
 * frames that follow. Tests of play therefore wait with UntilReleased or UntilPlaying before they
 * touch anything. The later tests call the camera's other movements directly.
 */
#include <cmath>

#include "HorseWorld.h"
#include "engine/input/Input.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "player/CameraLookAt.h"
#include "player/CameraMove.h"
#include "player/SmoothFollow.h"

using namespace velmora;

using PS = Constants::PlayerState;
using CS = Constants::CameraState;
using GS = Constants::GameState;

// The whole start of a run on the desktop: the controller starts play after 1 s and switches
// the camera on half a second later; the camera's opening move then releases the horse.
class RunStart : public HorseWorld {
protected:
    // The platform is chosen before the scene and the camera rig are built, so whatever they read
    // from it is already right. A derived fixture has to set phone before it calls this.
    void SetUp() override {
        HorseWorld::SetUp();
        if (phone) engine::Platform::Get().kind = engine::PlatformKind::Android;
        BuildScene();
        camera = &PlayerBuilder::BuildCameraRig(engine, *player);
        joystickObject = &engine.CreateObject("Joystick");
        joystick = &joystickObject->AddComponent<packages::VirtualJoystick>();
        joystick->speed = PlayerBuilder::kJoystickSpeed;
        joystickObject->SetActive(false);
        game->joystick = joystickObject;
    }

    // Frames until the opening move has released the horse (at most `limit` seconds).
    void UntilReleased(float limit = 30.0f) {
        // The limit is turned into a number of frames, so an opening move that never ends fails
        // the assertion below and does not hang the run.
        for (int i = 0; i < static_cast<int>(limit / kStep) && !player->isCameraRotationComplete; ++i) Steps(1);
        ASSERT_TRUE(player->isCameraRotationComplete);
    }

    // Frames until the horse is released and the run is being played (a phone loads longer).
    void UntilPlaying() {
        // The two waits are separate because the horse's release and the start of play are
        // separate events, and on a phone the release can come first.
        UntilReleased();
        for (int i = 0; i < 500 && game->state != GS::kGameStateStarted; ++i) Steps(1);
        ASSERT_EQ(game->state, GS::kGameStateStarted);
    }

    engine::Input& input() { return engine::Input::Of(engine); }

    bool phone = false;  // set before SetUp: the phone platform
    OrvCamera* camera = nullptr;
    engine::GameObject* joystickObject = nullptr;
    packages::VirtualJoystick* joystick = nullptr;
};

TEST_F(RunStart, TheHorseMovesOnlyOnceTheOpeningMoveHasEnded) {
    auto* look = camera->GetComponent<CameraLookAt>();
    // Shows that play had started while the horse was still held. Without it, the idle state seen
    // in the loop could be due to play not having begun.
    bool sawStartedWhileLocked = false;
    for (int i = 0; i < 1500 && !player->isCameraRotationComplete; ++i) {
        Steps(1);
        player->Move(glm::vec2(0.0f, 27.0f), PS::kPlayerRunning);  // the player pushes all along
        // The frame just run may have ended the opening move, in which case the push above was
        // allowed to work. The checks for a held horse no longer apply then.
        if (player->isCameraRotationComplete) break;
        EXPECT_EQ(player->state, PS::kPlayerIdle);
        EXPECT_EQ(camera->state, CS::kCameraStarting);
        if (game->state == GS::kGameStateStarted) sawStartedWhileLocked = true;
    }
    ASSERT_TRUE(player->isCameraRotationComplete);
    EXPECT_TRUE(sawStartedWhileLocked);
    EXPECT_EQ(camera->state, CS::kCameraBack);
    EXPECT_FALSE(camera->startingRotation);
    EXPECT_EQ(camera->transform().localPosition(), camera->targetPos);  // snapped into place
    EXPECT_FALSE(look->enabled());
    player->Move(glm::vec2(0.0f, 27.0f), PS::kPlayerRunning);
    EXPECT_EQ(player->state, PS::kPlayerRunning);
}

TEST_F(RunStart, TheJoystickDrivesTheHorseOnlyWhilePlayIsStarted) {
    Seconds(0.5f);  // loading: the joystick is hidden and the state is not started
    // Shown by hand, so that a hidden joystick is not the reason the key has no effect.
    game->joystick->SetActive(true);
    input().InjectKey(engine::Key::W, true);
    Seconds(0.3f);
    EXPECT_EQ(game->state, GS::kGameStateNotStarted);
    EXPECT_FALSE(game->isUsingControls);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    input().InjectKey(engine::Key::W, false);

    UntilReleased();
    ASSERT_EQ(game->state, GS::kGameStateStarted);
    input().InjectKey(engine::Key::W, true);  // straight ahead at full deflection: run
    Seconds(0.5f);
    EXPECT_TRUE(game->isUsingControls);
    EXPECT_EQ(player->state, PS::kPlayerRunning);
    // Taken while the horse is running, as the place it must keep during the pause.
    const float z = Position().z;
    EXPECT_GT(z, 1.0f);

    game->PauseGame(true);
    input().InjectKey(engine::Key::W, false);  // let go while paused: heard all the same
    Seconds(0.5f);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    EXPECT_FALSE(game->isUsingControls);
    EXPECT_NEAR(Position().z, z, 0.01f);  // nothing moves while paused
    game->PauseGame(false);
    Seconds(2.0f);  // what speed it had dies away
    // The resting place is measured only after the remaining speed has gone. A horse still driven
    // by the old input would leave it during the next second.
    const float settled = Position().z;
    Seconds(1.0f);
    EXPECT_NEAR(Position().z, settled, 0.05f) << "the horse does not run on once play resumes";
}

// Far from its place behind the horse the opening move only moves the camera (the look-at
// companion aims it meanwhile); it starts turning it toward the view from behind once near.
TEST_F(HorseWorld, TheOpeningMoveTurnsTheCameraOnlyOnceItIsNear) {
    BuildScene();
    OrvCamera& camera = PlayerBuilder::BuildCameraRig(engine, *player);
    camera.GetComponent<CameraLookAt>()->SetEnabled(false);  // the camera's own turning alone
    camera.SetEnabled(true);
    engine::Transform& t = camera.transform();
    const glm::quat aimed = t.localRotation();
    // The start must lie well outside the turning distance of 25, or the loop below would have no
    // far frames to check.
    ASSERT_GT(glm::distance(t.localPosition(), camera.targetPos), 50.0f);
    int farFrames = 0;
    while (glm::distance(t.localPosition(), camera.targetPos) > 25.0f && farFrames < 1000) {
        Steps(1);
        // The step that crosses the distance may already turn the camera, so it is left out of the
        // check.
        if (glm::distance(t.localPosition(), camera.targetPos) <= 25.0f) break;
        ++farFrames;
        // The dot product of two unit quaternions is 1 or -1 when they are the same rotation,
        // hence the absolute value. This limit allows about 0.16 degrees.
        ASSERT_GT(std::abs(glm::dot(t.localRotation(), aimed)), 1.0f - 1e-6f) << "turned while far, frame " << farFrames;
    }
    EXPECT_GT(farFrames, 10);
    Steps(10);
    // Falling below this limit takes a turn of about 1.6 degrees, well above rounding.
    EXPECT_LT(std::abs(glm::dot(t.localRotation(), aimed)), 1.0f - 1e-4f) << "near: it turns";
}

TEST_F(RunStart, ADragSwingsTheCameraOnlyInPlayAndItReturnsWhenLetGo) {
    UntilReleased();
    // A local position, so the horse's own travel does not count as a swing of the camera.
    const glm::vec3 home = camera->transform().localPosition();

    game->PauseGame(true);
    input().InjectMouseButton(engine::MouseButton::Left, true);
    for (int i = 0; i < 10; ++i) {
        input().InjectMouseMotion(20.0f, 0.0f);
        Steps(1);
    }
    EXPECT_FALSE(camera->shouldRevert);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), home), 1e-3f);

    // The button is still down from the pause. The same held drag starts to swing the camera once
    // play goes on, without a new press.
    game->PauseGame(false);
    for (int i = 0; i < 10; ++i) {
        input().InjectMouseMotion(20.0f, 0.0f);
        Steps(1);
    }
    EXPECT_TRUE(camera->shouldRevert);
    EXPECT_GT(glm::distance(camera->transform().localPosition(), home), 1.0f);

    // Letting go starts the return. It is gradual, so the test gives it 4 s and then accepts a
    // small remaining distance.
    input().InjectMouseButton(engine::MouseButton::Left, false);
    Seconds(4.0f);
    EXPECT_FALSE(camera->shouldRevert);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), home), 0.05f);
}

TEST_F(RunStart, ASwungCameraStaysWhileTheJoystickIsHeld) {
    UntilReleased();
    const glm::vec3 home = camera->transform().localPosition();
    input().InjectMouseButton(engine::MouseButton::Left, true);
    for (int i = 0; i < 10; ++i) {
        input().InjectMouseMotion(20.0f, 0.0f);
        Steps(1);
    }
    input().InjectMouseButton(engine::MouseButton::Left, false);
    // The flag is set directly, before the next frame runs, so the camera never gets a frame in
    // which both the button and the joystick are free.
    game->isUsingControls = true;  // the joystick is held
    Seconds(1.0f);
    EXPECT_TRUE(camera->shouldRevert);
    EXPECT_GT(glm::distance(camera->transform().localPosition(), home), 1.0f);
}

TEST_F(RunStart, ViewSwitchesIgnorePressesWhileMovingAndSnapAtTheEnd) {
    camera->SwitchCamera();  // still in the opening move: ignored
    Steps(1);
    UntilReleased();
    // Had the early press been kept for later, the camera would now be on its way to the other
    // view.
    EXPECT_EQ(camera->state, CS::kCameraBack);

    camera->SwitchCamera();
    // The press takes effect at once, before any frame: state says that a change is under way and
    // targetState where it leads.
    EXPECT_EQ(camera->state, CS::kCameraRotating);
    EXPECT_EQ(camera->targetState, CS::kCameraTop);
    Steps(5);
    camera->SwitchCamera();  // during the change: ignored
    EXPECT_EQ(camera->targetState, CS::kCameraTop);
    // The cap on the frames makes a change that never ends fail at the assertion below.
    for (int i = 0; i < 1000 && camera->state == CS::kCameraRotating; ++i) Steps(1);
    ASSERT_EQ(camera->state, CS::kCameraTop);
    // Compared exactly, because the end of a change sets the position outright and does not merely
    // come close.
    EXPECT_EQ(camera->transform().localPosition(), camera->topTargetPos);
    const glm::vec3 e = camera->transform().localEulerAngles();
    // The angle is read back from the stored rotation, so it needs a tolerance where the position
    // does not.
    EXPECT_NEAR(e.x, camera->topTargetRotation.x, 1e-3f);
    // The offsets are taken again, so a swing now returns to the view from above.
    EXPECT_EQ(camera->posDiff, camera->topTargetPos - camera->target->localPosition());

    // From the top the next press leads back behind the horse, so two presses make a full round.
    camera->SwitchCamera();
    for (int i = 0; i < 1000 && camera->state == CS::kCameraRotating; ++i) Steps(1);
    EXPECT_EQ(camera->state, CS::kCameraBack);
    EXPECT_EQ(camera->transform().localPosition(), camera->targetPos);
}

// --- dragging on a phone, and drags the interface takes ---------------------------------------------

// A drag of 50 pixels to the right, by mouse on the desktop or by one finger on a phone.
enum class Drag { Mouse, Finger };

// Each test runs once by mouse on the desktop and once by finger on a phone. Begin, MoveBy and End
// hide the difference, so both pointers are held to the same results.
class CameraDrag : public RunStart, public ::testing::WithParamInterface<Drag> {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which reads the flag to choose the platform.
        if (GetParam() == Drag::Finger) phone = true;
        RunStart::SetUp();
    }
    // The press gets a frame of its own, so the place where the drag began is known before any
    // movement arrives.
    void Begin(glm::vec2 at) {
        if (GetParam() == Drag::Mouse) {
            input().InjectMousePosition(at);
            input().InjectMouseButton(engine::MouseButton::Left, true);
        } else {
            input().InjectTouch(0, engine::TouchPhase::Began, at);
        }
        Steps(1);
        pointer = at;
    }
    // The mouse reports a distance and a touch reports a place. The running pointer position is
    // kept so that both describe the same drag.
    void MoveBy(float dx) {
        pointer.x += dx;
        if (GetParam() == Drag::Mouse) input().InjectMouseMotion(dx, 0.0f);
        else input().InjectTouch(0, engine::TouchPhase::Moved, pointer);
        Steps(1);
    }
    // A finger has to be lifted at the place it last reached, which is why the pointer position is
    // kept up to date.
    void End() {
        if (GetParam() == Drag::Mouse) input().InjectMouseButton(engine::MouseButton::Left, false);
        else input().InjectTouch(0, engine::TouchPhase::Ended, pointer);
        Steps(1);
    }
    // Camera position relative to the orbit centre, in world axes.
    glm::vec3 Offset() const { return camera->transform().position() - camera->target->position(); }

    glm::vec2 pointer{0.0f};
};

TEST_P(CameraDrag, TurnsAboutTheUpAxisByTwiceTheSpeedPerPixelBothWays) {
    UntilPlaying();
    const glm::vec3 before = Offset();
    Begin({900.0f, 500.0f});
    EXPECT_LT(glm::distance(Offset(), before), 1e-3f);  // pressing alone turns nothing
    MoveBy(50.0f);
    // For 50 pixels this is 100 times the camera's speed, in degrees. The same figure is expected
    // from mouse and finger.
    const float degrees = 2.0f * camera->speed * 50.0f;
    const glm::vec3 expected = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * before;
    // The expected offset is the old one turned about the up axis, so this also shows that height
    // and distance from the horse have not changed.
    EXPECT_LT(glm::distance(Offset(), expected), 1e-2f);
    EXPECT_TRUE(camera->shouldRevert);

    Seconds(1.0f);  // held still: it neither turns nor returns
    EXPECT_LT(glm::distance(Offset(), expected), 1e-2f);
    End();
    // Only the release lets the camera go home. The second before it, with the pointer held still,
    // left the swing as it was.
    Seconds(4.0f);
    EXPECT_FALSE(camera->shouldRevert);
    EXPECT_LT(glm::distance(Offset(), before), 0.06f);
}

TEST_P(CameraDrag, ADragThatBeganOnTheInterfaceDoesNotTurnTheCamera) {
    UntilPlaying();
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& panel = engine.CreateObject("Panel", &canvas);
    panel.AddComponent<engine::ui::RectTransform>().Place({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {400.0f, 400.0f});
    panel.AddComponent<engine::ui::Panel>();
    Steps(1);

    const glm::vec3 before = Offset();
    Begin({100.0f, 100.0f});  // on the panel
    // Makes sure the interface really took the press, since the checks below would otherwise say
    // nothing about it. The mouse has a pointer number of its own, while the first finger is 0.
    ASSERT_TRUE(engine::ui::Interface::Of(engine).IsPointerConsumed(
        GetParam() == Drag::Mouse ? engine::ui::Interface::kMousePointer : 0));
    for (int i = 0; i < 5; ++i) MoveBy(40.0f);  // out over the world, still held
    EXPECT_LT(glm::distance(Offset(), before), 1e-3f);
    EXPECT_FALSE(camera->shouldRevert);
    // Ends the drag the interface owns. What follows must be a new press, because ownership is
    // settled where a press begins.
    End();

    Begin({900.0f, 500.0f});  // the same drag begun over the world turns it
    MoveBy(40.0f);
    EXPECT_GT(glm::distance(Offset(), before), 1.0f);
}

TEST_P(CameraDrag, NoTurnWhileTheJoystickIsHeld) {
    UntilPlaying();
    const glm::vec3 before = Offset();
    // Set before the press, so the drag is ignored from its first frame. As nothing was swung,
    // shouldRevert stays false and there is nothing to undo.
    game->isUsingControls = true;
    Begin({900.0f, 500.0f});
    MoveBy(50.0f);
    EXPECT_LT(glm::distance(Offset(), before), 1e-3f);
    EXPECT_FALSE(camera->shouldRevert);
}

// The naming function makes the runs appear as Mouse and Finger, not as 0 and 1.
INSTANTIATE_TEST_SUITE_P(Pointers, CameraDrag, ::testing::Values(Drag::Mouse, Drag::Finger),
                         [](const auto& info) { return info.param == Drag::Mouse ? "Mouse" : "Finger"; });

// A swung camera on a phone: two fingers, or none, bring it back while the joystick is let go.
class PhoneCamera : public RunStart {
protected:
    void SetUp() override {
        phone = true;
        RunStart::SetUp();
    }
    // Drags finger 0 by 60 pixels, from 900 to 960, and leaves it on the screen. Each test then
    // decides how the hold ends.
    void Swing() {
        input().InjectTouch(0, engine::TouchPhase::Began, {900.0f, 500.0f});
        Steps(1);
        input().InjectTouch(0, engine::TouchPhase::Moved, {960.0f, 500.0f});
        Steps(1);
        ASSERT_TRUE(camera->shouldRevert);
    }
};

TEST_F(PhoneCamera, ASecondFingerBringsTheCameraBack) {
    UntilPlaying();
    const glm::vec3 home = camera->transform().localPosition();
    Swing();
    // Finger 0 stays down and goes another 140 pixels, from 960 to 1100. The camera still has to
    // come home, so two fingers count as letting go and not as a drag.
    input().InjectTouch(1, engine::TouchPhase::Began, {300.0f, 300.0f});
    Steps(1);
    input().InjectTouch(0, engine::TouchPhase::Moved, {1100.0f, 500.0f});  // two fingers: no turn
    Seconds(4.0f);
    EXPECT_FALSE(camera->shouldRevert);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), home), 0.05f);
}

TEST_F(PhoneCamera, LiftingTheFingerBringsItBackUnlessTheJoystickIsHeld) {
    UntilPlaying();
    const glm::vec3 home = camera->transform().localPosition();
    Swing();
    input().InjectTouch(0, engine::TouchPhase::Ended, {960.0f, 500.0f});
    // Set after the finger is lifted but before a frame runs, so the return has no chance to
    // begin.
    game->isUsingControls = true;
    Seconds(1.0f);
    EXPECT_TRUE(camera->shouldRevert);
    EXPECT_GT(glm::distance(camera->transform().localPosition(), home), 1.0f);
    // Clearing the flag is enough. The return starts without any new touch.
    game->isUsingControls = false;
    Seconds(4.0f);
    EXPECT_FALSE(camera->shouldRevert);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), home), 0.05f);
}

// --- the scene's own camera bindings --------------------------------------------------------------

TEST_F(HorseWorld, ADetachedCameraStaysPutAndKeepsItsOffsetToTheHorse) {
    BuildScene();
    OrvCamera& camera = PlayerBuilder::BuildCameraRig(engine, *player);
    Steps(1);
    // Kept in world space, because the parent is about to change and a local position would then
    // mean something else.
    const glm::vec3 where = camera.transform().position();
    camera.DeAttachCamera();
    // The camera becomes a sibling of the horse. Their local positions now share one space, which
    // is what makes the difference checked below a valid offset.
    EXPECT_EQ(camera.transform().parent(), player->transform().parent());
    EXPECT_LT(glm::distance(camera.transform().position(), where), 1e-4f);
    ASSERT_EQ(camera.target.Get(), &player->transform());  // the target's parent: the horse
    EXPECT_LT(glm::distance(camera.posDiff, camera.transform().localPosition() - player->transform().localPosition()),
              1e-4f);
}

TEST_F(HorseWorld, FollowingALimbKeepsTheCameraAtItsOffsetLookingAtIt) {
    BuildScene();
    OrvCamera& camera = PlayerBuilder::BuildCameraRig(engine, *player);
    engine::GameObject& limb = engine.CreateObject("Limb");
    limb.transform().SetPosition({3.0f, 1.0f, 2.0f});
    Steps(1);
    camera.CheckForRagdollMovement();  // not following yet: nothing
    // Measured just before following begins, as this is the offset the camera has to keep from
    // then on.
    const glm::vec3 offset = camera.transform().position() - limb.transform().position();
    camera.SetupForRagdoll(&limb.transform());
    EXPECT_TRUE(camera.isIndependent);
    limb.transform().SetPosition({10.0f, -2.0f, 7.0f});
    // One direct call with no frame in between: the camera has to be in its place at once, not
    // glide there. The limb moved by (7, -3, 5), and the camera must move by the same.
    camera.CheckForRagdollMovement();
    EXPECT_LT(glm::distance(camera.transform().position(), limb.transform().position() + offset), 1e-3f);
    // The reversed offset points from the camera to the limb. A dot product above 0.9999 means
    // looking at it to within about 0.8 degrees.
    EXPECT_GT(glm::dot(camera.transform().forward(), glm::normalize(-offset)), 0.9999f);
}

struct StepCase {
    engine::PlatformKind platform;
    float degrees;  // about the world down axis
};

class CameraStep : public HorseWorld, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CameraStep, APreDefinedTurnIsOneStepAboutTheWorldDownAxis) {
    // Set before the scene is built, as in RunStart, so that the camera rig is made for the
    // platform under test.
    engine::Platform::Get().kind = GetParam().platform;
    BuildScene();
    OrvCamera& camera = PlayerBuilder::BuildCameraRig(engine, *player);
    Steps(1);
    const glm::vec3 before = camera.transform().position() - camera.target->position();
    // Called once by hand, so the difference from the offset before it is exactly one step.
    camera.CheckForPreDefinedRotation();
    // A positive angle about the down axis is a negative one about the up axis: 2.5 degrees here
    // equals -2.5 about up.
    const glm::vec3 expected = glm::angleAxis(glm::radians(GetParam().degrees), glm::vec3(0, -1, 0)) * before;
    EXPECT_LT(glm::distance(camera.transform().position() - camera.target->position(), expected), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Platforms, CameraStep,
                         ::testing::Values(StepCase{engine::PlatformKind::Desktop, 1.0f},
                                           StepCase{engine::PlatformKind::Android, 2.5f},
                                           StepCase{engine::PlatformKind::IOS, 2.5f}));

// --- the glide to a fixed pose -------------------------------------------------------------------

TEST_F(HorseWorld, CameraMoveGlidesThenHandsOverToTheSmoothFollow) {
    engine::GameObject& subject = engine.CreateObject("Subject");
    subject.transform().SetPosition({0.0f, 0.0f, 50.0f});
    engine::GameObject& cam = engine.CreateObject("Camera");
    auto& follow = cam.AddComponent<SmoothFollow>();
    follow.target = &subject.transform();
    // Both components place the same camera, so the follow stays off until the glide is done. It
    // is never switched on here, which leaves that to CameraMove.
    follow.SetEnabled(false);
    auto& move = cam.AddComponent<CameraMove>();
    move.targetPos = {0.0f, 10.0f, 20.0f};
    move.targetAngles = {20.0f, 0.0f, 0.0f};
    Seconds(0.5f);
    EXPECT_FALSE(move.IsAnimDone());
    EXPECT_FALSE(follow.enabled());
    // The glide is unfinished at 0.5 s and done by 1.1 s, and the follow has to be enabled by then
    // as well.
    Seconds(0.6f);
    EXPECT_TRUE(move.IsAnimDone());
    EXPECT_TRUE(follow.enabled());
    Seconds(5.0f);  // now it chases: behind the subject, looking at it
    const glm::vec3 p = cam.transform().position();
    // The subject is unrotated and so faces along positive z, which puts the place behind it at 50
    // minus the follow distance. It stands at height 0, so the camera's y is simply the follow
    // height.
    EXPECT_NEAR(p.z, 50.0f - follow.distance, 0.1f);
    EXPECT_NEAR(p.y, follow.height, 0.1f);
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::normalize(subject.transform().position() - p)), 0.999f);
}
