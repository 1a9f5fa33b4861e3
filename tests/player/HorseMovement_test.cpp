/*
 * Drives a horse through simulated scenes and checks how its state, clip, height, position and
 * heading answer to Move and to the flight, drink and look-at calls. The tests share the
 * HorseWorld fixture: BuildScene or PlayerBuilder supplies the horse, and Steps or Seconds
 * advances the world before results are read. Move has no effect until Release, so tests that
 * steer call it after the first steps. A held gait is a loop of Move and one step, and a zero
 * vector with the idle state lets go. Two parameterized suites cover the scale by stored currency
 * and the guarded state changes.
 */
#include <cmath>
#include <vector>

#include "HorseWorld.h"
#include "engine/physics/Rigidbody.h"
#include "world/sound/SoundKit.h"

using namespace velmora;

using PS = Constants::PlayerState;

namespace {
// The x part is zero, so this input moves the horse without turning it; tests that measure a
// straight path rely on that.
constexpr glm::vec2 kFull{0.0f, PlayerBuilder::kJoystickSpeed.y};  // full deflection straight ahead
constexpr glm::vec2 kWalk = 0.4f * kFull;                             // a gentle push ahead
}

// --- start-up ----------------------------------------------------------------------------------

struct LevelCase {
    int totalCurrency;
    float scale;
};

class HorseStartUp : public HorseWorld, public ::testing::WithParamInterface<LevelCase> {};

// The currency is stored before BuildScene because the horse derives its scale while starting. A
// total of 0 gives 0.2 and 8000 gives 0.3; 14000 and 40000 both give 0.375, which shows that the
// growth stops at a top level.
TEST_P(HorseStartUp, ScaleFollowsTheStoredLevel) {
    Controller::UpdateCurrency(GetParam().totalCurrency);
    BuildScene();
    Steps(1);
    EXPECT_NEAR(player->myScale, GetParam().scale, 1e-6f);
    EXPECT_NEAR(player->transform().localScale().x, GetParam().scale, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Levels, HorseStartUp,
                         ::testing::Values(LevelCase{0, 0.2f}, LevelCase{8000, 0.3f}, LevelCase{14000, 0.375f},
                                           LevelCase{40000, 0.375f}));

// The attack value of 250 must be stored before the scene is built, since the cap to 200 is
// applied during start-up. Calling UpdateDamageValue afterwards reads the same stored 250 and
// takes it whole.
TEST_F(HorseWorld, StartsIdleWithItsClipsListedAndItsDamageCapped) {
    Controller::SetAttack(250);
    BuildScene();
    Steps(1);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    ASSERT_EQ(player->animations.size(), 11u);
    EXPECT_EQ(player->animations[0], "Idle");
    EXPECT_EQ(player->animations[8], "Hover");
    EXPECT_EQ(player->damageValue, 200);
    EXPECT_FLOAT_EQ(player->groundedModelYPos, 0.0f);
    EXPECT_FALSE(player->isCameraRotationComplete);
    player->UpdateDamageValue();  // later refreshes are not capped
    EXPECT_EQ(player->damageValue, 250);
}

// Release is left out on purpose: until then Move must not even store its vector, otherwise the
// horse would set off by itself at the moment of release.
TEST_F(HorseWorld, MoveBeforeTheCameraReleasesTheHorseChangesNothing) {
    BuildScene();
    Steps(1);
    player->Move(kFull, PS::kPlayerRunning);
    Seconds(0.5f);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    EXPECT_EQ(player->movingVec, glm::vec2(0.0f));
    EXPECT_NEAR(Position().z, 0.0f, 0.05f);
}

// --- the state machine ---------------------------------------------------------------------------

enum class Op { Walk, Run, RunForced, Idle, IdleForced };

struct TransitionCase {
    PS from;
    Op op;
    PS to;
};

class HorseTransitions : public HorseWorld, public ::testing::WithParamInterface<TransitionCase> {};

// The starting state is written straight into the field, so a case does not depend on a legal
// route to it. One call follows, with no step in between, so the state read back is the work of
// that call alone.
TEST_P(HorseTransitions, GuardedByTheCurrentState) {
    BuildScene();
    Steps(1);
    player->state = GetParam().from;
    switch (GetParam().op) {
        case Op::Walk: player->Walk(); break;
        case Op::Run: player->Run(false); break;
        case Op::RunForced: player->Run(true); break;
        case Op::Idle: player->BecomeIdle(false); break;
        case Op::IdleForced: player->BecomeIdle(true); break;
    }
    EXPECT_EQ(player->state, GetParam().to);
}

// Three groups of states show up here. Idle, walking, running and taking damage give way to an
// ordinary request. Attacking, jumping up and breathing fire hold against one, though a forced
// request does break an attack. Dead holds even when forced, so nothing in this table revives the
// horse.
INSTANTIATE_TEST_SUITE_P(
    Table, HorseTransitions,
    ::testing::Values(TransitionCase{PS::kPlayerIdle, Op::Walk, PS::kPlayerWalking},
                      TransitionCase{PS::kPlayerRunning, Op::Walk, PS::kPlayerWalking},
                      TransitionCase{PS::kPlayerWalking, Op::Run, PS::kPlayerRunning},
                      TransitionCase{PS::kPlayerTakingDamage, Op::Idle, PS::kPlayerIdle},
                      TransitionCase{PS::kPlayerAttacking, Op::Walk, PS::kPlayerAttacking},
                      TransitionCase{PS::kPlayerAttacking, Op::Run, PS::kPlayerAttacking},
                      TransitionCase{PS::kPlayerAttacking, Op::Idle, PS::kPlayerAttacking},
                      TransitionCase{PS::kPlayerAttacking, Op::RunForced, PS::kPlayerRunning},
                      TransitionCase{PS::kPlayerAttacking, Op::IdleForced, PS::kPlayerIdle},
                      TransitionCase{PS::kPlayerJumpingUp, Op::Walk, PS::kPlayerJumpingUp},
                      TransitionCase{PS::kBreathFire, Op::Run, PS::kBreathFire},
                      TransitionCase{PS::kPlayerDead, Op::RunForced, PS::kPlayerDead},
                      TransitionCase{PS::kPlayerDead, Op::IdleForced, PS::kPlayerDead}));

// The return value tells callers whether the change happened: -1 means refused, and a positive
// number means accepted. Asking for the current state counts as refused, and the force flag
// overrides an attack but not death.
TEST_F(HorseWorld, SetStateAndAnimRefusesUnforcedAndDeadTransitions) {
    BuildScene();
    Steps(1);
    EXPECT_EQ(player->SetStateAndAnim(PS::kPlayerIdle, 0, false), -1.0f);  // same state
    player->state = PS::kPlayerAttacking;
    EXPECT_EQ(player->SetStateAndAnim(PS::kPlayerWalking, 1, false), -1.0f);
    EXPECT_GT(player->SetStateAndAnim(PS::kPlayerWalking, 1, true), 0.0f);
    EXPECT_EQ(player->state, PS::kPlayerWalking);
    player->state = PS::kPlayerDead;
    EXPECT_EQ(player->SetStateAndAnim(PS::kPlayerIdle, 0, true), -1.0f);
    EXPECT_EQ(player->state, PS::kPlayerDead);
}

// A howl leaves the state at idle, so the state alone cannot tell that movement is blocked;
// isHowling does. The vector is still kept during the howl, which is why movingVec.y is positive
// while the state stays put.
TEST_F(HorseWorld, MovementInputWhileHowlingIsStoredButChangesNoState) {
    BuildScene();
    Steps(1);
    Release();
    player->Howl();
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    EXPECT_GT(player->movingVec.y, 0.0f);
    Seconds(2.0f);  // half the howl clip has passed
    EXPECT_FALSE(player->isHowling);
}

// --- walking, running, releasing ---------------------------------------------------------------

TEST_F(HorseWorld, WalksAlongItsHeadingAndRunsInLowFlight) {
    BuildScene();
    Steps(1);
    Release();
    for (int i = 0; i < 50; ++i) {
        // Input is given again before every step, as a held joystick would do. The 50 steps make
        // up the 1.0 second used in the expected distance below.
        player->Move(kWalk, PS::kPlayerWalking);
        Steps(1);
    }
    EXPECT_EQ(player->state, PS::kPlayerWalking);
    EXPECT_EQ(Clip(), SlotName(1));
    // The product comes to 0.12 * kFull.y: 0.4 * 0.2 is 0.08, times 10 is 0.8, times 0.15 is 0.12.
    // Changing any of these factors in the movement code means changing this line too.
    const float walkSpeed = 0.4f * kFull.y * 0.2f * 10.0f * 0.15f;  // m/s at level 1, speed stat 10
    EXPECT_NEAR(Position().z, walkSpeed * 1.0f, 0.35f);
    EXPECT_NEAR(Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(ModelY(), 0.0f, 1e-3f);

    for (int i = 0; i < 50; ++i) {
        player->Move(kFull, PS::kPlayerRunning);
        Steps(1);
    }
    EXPECT_EQ(player->state, PS::kPlayerRunning);
    EXPECT_EQ(Clip(), SlotName(2));
    // Low flight shows in the model's own height, while high flight is checked through
    // Position().y. The two heights are separate, and a change to one should not be tested through
    // the other.
    EXPECT_NEAR(ModelY(), player->flyingModelYPos, 0.01f);

    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);  // the joystick is let go
    // The state flips inside the Move call, but the clip and the model height need time to follow,
    // so they are read a second later.
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    Seconds(1.0f);
    EXPECT_EQ(Clip(), SlotName(0));
    EXPECT_NEAR(ModelY(), player->groundedModelYPos, 0.01f);
}

TEST_F(HorseWorld, SteeringTurnsTheHorseAboutItsVerticalAxis) {
    BuildScene();
    Steps(1);
    Release();
    for (int i = 0; i < 50; ++i) {
        // A sideways push with no forward part still turns the horse.
        player->Move(glm::vec2(PlayerBuilder::kJoystickSpeed.x, 0.0f), PS::kPlayerWalking);
        Steps(1);
    }
    // This works out to 0.34 * kJoystickSpeed.x degrees per second, and the 50 steps again count
    // as one second. The check on forward().x after it fixes the direction: above 0.5 means the
    // heading has swung more than 30 degrees from +Z towards +X.
    const float degreesPerSecond = 2.0f * PlayerBuilder::kJoystickSpeed.x * 0.2f * 10.0f * 0.085f;
    EXPECT_NEAR(player->transform().eulerAngles().y, degreesPerSecond * 1.0f, 2.0f);
    EXPECT_GT(player->transform().forward().x, 0.5f);  // a push to the right turns right
}

// --- high flight -------------------------------------------------------------------------------

TEST_F(HorseWorld, HighFlightClimbsHoversDescendsAndLands) {
    BuildScene();
    Steps(1);
    Release();
    player->Move(kWalk, PS::kPlayerWalking);
    // High flight can be entered from running only by way of the current state, so the same call
    // is refused here and accepted after the running Move below.
    player->StartHighFly();  // walking: nothing
    EXPECT_FALSE(player->isHighFlying);

    player->Move(kFull, PS::kPlayerRunning);
    // Taken just before take-off, because the target altitude is this height plus 45 and stays
    // fixed for the rest of the flight.
    const float startY = Position().y;
    player->StartHighFly();
    EXPECT_TRUE(player->isHighFlying);
    EXPECT_TRUE(player->isInAir);
    EXPECT_NEAR(player->highFlyingYPos, startY + 45.0f, 1e-4f);
    for (int i = 0; i < 400; ++i) {
        player->Move(kFull, PS::kPlayerRunning);
        Steps(1);
    }
    EXPECT_NEAR(Position().y, startY + 45.0f, 0.2f);

    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);  // let go up there: hover
    // Letting go in the air gives the walking state instead of idle, with the hover clip in place
    // of the walk clip. Code that reads the state to tell whether the horse stands on the ground
    // must look at isInAir as well.
    EXPECT_EQ(player->state, PS::kPlayerWalking);
    Seconds(0.5f);
    EXPECT_EQ(Clip(), SlotName(8));
    EXPECT_NEAR(Position().y, startY + 45.0f, 0.2f);  // the height is held

    player->EndHighFly();
    Seconds(2.0f);
    const float midway = Position().y;
    EXPECT_LT(midway, startY + 44.0f);
    // EndHighFly only begins the descent. The horse counts as airborne until it touches down, so
    // isInAir must outlast the call.
    EXPECT_TRUE(player->isInAir);

    // Flying again during the descent climbs back to the same altitude.
    player->Move(kFull, PS::kPlayerRunning);
    player->StartHighFly();
    // The target must not be measured again from the current height. Starting from 30 above
    // startY, for example, that would give 75 instead of 45, and repeated calls would climb
    // without end.
    EXPECT_NEAR(player->highFlyingYPos, startY + 45.0f, 1e-4f);
    player->EndHighFly();
    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);

    // The loop leaves as soon as the horse lands. The bound of 1500 steps turns a horse that never
    // lands into a failed check on the next line instead of an endless test.
    for (int i = 0; i < 1500 && player->isInAir; ++i) Steps(1);
    EXPECT_FALSE(player->isInAir);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    EXPECT_NEAR(Position().y, 0.0f, 0.3f);
}

// --- water and drinking ------------------------------------------------------------------------

TEST_F(HorseWorld, SwimsOnWaterAndWalksAgainOnLand) {
    // The start lies 4 units short of the shore so that the horse enters the water by walking, and
    // the change from land to water is tested rather than a spawn in the lake.
    BuildScene({kShoreX - 4.0f, 0.0f, 0.0f}, 90.0f);  // heading east, towards the lake
    Steps(1);
    Release();
    for (int i = 0; i < 200 && !player->isOnWater; ++i) {
        player->Move(kWalk, PS::kPlayerWalking);
        Steps(1);
    }
    ASSERT_TRUE(player->isOnWater);
    // The first loop stops at the first contact with water. These extra steps give the model time
    // to sink to swimming height and the swim clip time to take over, while the horse moves on
    // past the shore line.
    for (int i = 0; i < 50; ++i) {
        player->Move(kWalk, PS::kPlayerWalking);
        Steps(1);
    }
    EXPECT_GT(Position().x, kShoreX);
    EXPECT_EQ(player->targetModelYPos, player->swimmingYPos);
    EXPECT_NEAR(ModelY(), player->swimmingYPos, 0.01f);
    EXPECT_EQ(Clip(), SlotName(7));

    // Running on water is swimming: walking state, swim clip.
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_EQ(player->state, PS::kPlayerWalking);

    // Back to land, heading west.
    player->transform().SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    // A yaw of 270 faces -X. The limit is twice that of the way out, as the horse now has the
    // additional swim to cover, and the assertion after the loop catches a horse that never
    // reaches land.
    for (int i = 0; i < 400 && player->isOnWater; ++i) {
        player->Move(kWalk, PS::kPlayerWalking);
        Steps(1);
    }
    ASSERT_FALSE(player->isOnWater);
    Seconds(0.5f);
    EXPECT_EQ(player->targetModelYPos, player->groundedModelYPos);
    EXPECT_EQ(Clip(), SlotName(1));
}

TEST_F(HorseWorld, RunningOnWaterSwitchesTheMovementLoopToTheFlyingClip) {
    BuildScene({kShoreX + 20.0f, 0.5f, 0.0f});
    // Both clips are set between building and the first step, so that the horse already has them
    // when it starts.
    player->runningClip = SoundKit::Build("OrvPlayer.runningClip", 1);
    player->flyingClip = SoundKit::Build("OrvPlayer.flyingClip", 1);
    Seconds(0.5f);
    ASSERT_TRUE(player->isOnWater);
    Release();
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_EQ(player->state, PS::kPlayerWalking);
    ASSERT_TRUE(player->runningSource);
    // The sound follows the gait that was asked for, not the state that results: a running request
    // on water ends in the walking state yet selects the flying clip. A walking request then
    // switches back, and letting go stops the loop.
    EXPECT_EQ(player->runningSource->clip(), player->flyingClip);
    EXPECT_TRUE(player->runningSource->isPlaying());
    player->Move(kWalk, PS::kPlayerWalking);
    EXPECT_EQ(player->runningSource->clip(), player->runningClip);
    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);
    EXPECT_FALSE(player->runningSource->isPlaying());
}

// Drinking does not change the state; it only alters which clip idle shows. On water without
// drinking, idle uses slot 0, as the check after EndDrink proves.
TEST_F(HorseWorld, DrinkingShowsTheSwimClipOnlyWhileIdle) {
    BuildScene({kShoreX + 20.0f, 0.5f, 0.0f});
    Seconds(0.5f);
    ASSERT_TRUE(player->isOnWater);
    player->StartDrink();
    Seconds(0.5f);
    EXPECT_EQ(Clip(), SlotName(7));
    player->EndDrink();
    Seconds(0.5f);
    EXPECT_EQ(Clip(), SlotName(0));

    Release();
    player->StartDrink();
    player->Move(kWalk, PS::kPlayerWalking);
    // Walking does not cancel the drink, so on return to idle the clip must be chosen again from
    // the drinking flag. Without that the horse would fall back to slot 0.
    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);  // idle again while still drinking
    Seconds(0.5f);
    EXPECT_EQ(player->state, PS::kPlayerIdle);
    EXPECT_EQ(Clip(), SlotName(7));
}

// --- slopes and facing -------------------------------------------------------------------------

TEST_F(HorseWorld, StandsUprightAtOnceOnAnythingButTerrain) {
    // The deck has no Terrain tag and a box for its collider. The horse is built directly on it
    // because BuildScene would bring its own ground.
    engine::GameObject& deck = engine.CreateObject("Deck");
    deck.transform().SetPosition({0.0f, -0.5f, 0.0f});
    deck.AddComponent<engine::BoxCollider>(glm::vec3(50.0f, 1.0f, 50.0f));
    HorseSettings settings;
    player = &PlayerBuilder::BuildHorse(engine, models, nullptr, settings);
    Steps(1);
    player->transform().SetLocalEulerAngles({15.0f, 30.0f, 10.0f});
    // One step must remove pitch and roll completely while the yaw of 30 survives, in contrast to
    // the gradual tilt on terrain.
    Steps(1);
    const glm::vec3 e = player->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-3f);
}

TEST_F(HorseWorld, TiltsGraduallyToTheTerrainSlope) {
    // A ramp rising 1 in 3 towards +Z.
    const int n = 11;
    // Heights are stored row by row, with z choosing the row. Row 5 has height 50/3, and the ramp
    // is lowered by just that much, so its surface passes through the origin, where the horse is
    // placed 0.05 above it.
    std::vector<float> heights(static_cast<std::size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) heights[static_cast<std::size_t>(z * n + x)] = static_cast<float>(z) * 10.0f / 3.0f;
    engine::GameObject& ramp = engine.CreateObject("Ramp");
    ramp.SetTag("Terrain");
    ramp.transform().SetPosition({-50.0f, -50.0f / 3.0f, -50.0f});
    ramp.AddComponent<engine::TerrainCollider>(n, n, heights, 10.0f);
    HorseSettings settings;
    settings.position = {0.0f, 0.05f, 0.0f};
    player = &PlayerBuilder::BuildHorse(engine, models, nullptr, settings);
    const glm::vec3 normal = glm::normalize(glm::vec3(0.0f, 3.0f, -1.0f));
    // The ramp rises along (0, 1, 3), to which (0, 3, -1) is perpendicular, so the full tilt is
    // about 18.4 degrees. After three steps more than half of that, about 9.2 degrees, must
    // remain.
    const float full = glm::degrees(std::acos(glm::dot(glm::vec3(0, 1, 0), normal)));

    Steps(3);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    const float early = glm::degrees(std::acos(glm::clamp(glm::dot(player->transform().up(), normal), -1.0f, 1.0f)));
    EXPECT_GT(early, 0.5f * full);  // still mostly upright
    Seconds(3.0f);
    const float late = glm::degrees(std::acos(glm::clamp(glm::dot(player->transform().up(), normal), -1.0f, 1.0f)));
    EXPECT_LT(late, 1.0f);  // leaning with the slope
}

// The first target is kept until it is released by the same collider. MakeLookAt returns false for
// a second one, and StopLookAt with a collider that is not the target does nothing, so an enemy
// dropping out cannot clear another's claim.
TEST_F(HorseWorld, LooksAtTheFirstEnemyThatEngagesIt) {
    BuildScene();
    engine::GameObject& first = engine.CreateObject("First");
    first.transform().SetPosition({20.0f, 0.0f, 0.0f});
    auto& a = first.AddComponent<engine::BoxCollider>();
    engine::GameObject& second = engine.CreateObject("Second");
    auto& b = second.AddComponent<engine::BoxCollider>();
    Steps(1);
    EXPECT_TRUE(player->MakeLookAt(&a));
    EXPECT_FALSE(player->MakeLookAt(&b));
    player->StopLookAt(&b);
    EXPECT_EQ(player->rotationTargetEnemy.Get(), &a);
    Seconds(2.0f);
    EXPECT_GT(player->transform().forward().x, 0.99f);  // turned to face +X
    player->StopLookAt(&a);
    EXPECT_FALSE(player->rotationTargetEnemy);
}

// The horse turns to its target only while standing, attacking or being hit; walking and
// running it keeps the heading the player steers.
TEST_F(HorseWorld, TurnsToItsTargetOnlyWhileIdleAttackingOrHit) {
    BuildScene();
    engine::GameObject& enemy = engine.CreateObject("Enemy");
    enemy.transform().SetPosition({20.0f, 0.0f, 0.0f});  // to the right; the horse faces +Z
    auto& collider = enemy.AddComponent<engine::BoxCollider>();
    Steps(1);
    ASSERT_TRUE(player->MakeLookAt(&collider));
    const struct {
        PS state;
        bool turns;
    } cases[] = {
        {PS::kPlayerIdle, true},      {PS::kPlayerAttacking, true}, {PS::kPlayerTakingDamage, true},
        {PS::kPlayerWalking, false},  {PS::kPlayerRunning, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Constants::Name(c.state));
        // Each case starts facing +Z again; otherwise the turn made in an earlier case would carry
        // over into the next.
        player->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The change is forced because the list goes from attacking to taking damage and on to
        // walking, and an attack holds against ordinary requests.
        player->SetStateAndAnim(c.state, 0, true);
        Seconds(1.0f);
        // A full second has passed, so the state is confirmed before the heading is judged; a
        // horse that had drifted into another state would test the wrong rule. The empty movingVec
        // rules out steering as the cause of a turn.
        ASSERT_EQ(player->state, c.state);
        ASSERT_EQ(player->movingVec, glm::vec2(0.0f)) << "no steering";
        // Above 0.9 means at least 64 degrees of the 90 towards the enemy; above 0.999 in the
        // other branch allows less than 3 degrees of drift.
        if (c.turns) EXPECT_GT(player->transform().forward().x, 0.9f);
        else EXPECT_GT(player->transform().forward().z, 0.999f);
    }
}

// Each axis is clamped by itself: x goes from 25 to 10, z from -8 to -5, and the height of 1 is
// left alone. No step runs between placing the horse and reading it, so the comparison can be
// exact.
TEST_F(HorseWorld, CheckLimitsClampsIntoTheWorldRectangle) {
    BuildScene();
    Steps(1);
    player->xDownLimit = -10.0f, player->xUpLimit = 10.0f, player->zDownLimit = -5.0f, player->zUpLimit = 5.0f;
    player->transform().SetPosition({25.0f, 1.0f, -8.0f});
    player->CheckLimits();
    EXPECT_EQ(Position(), glm::vec3(10.0f, 1.0f, -5.0f));
}
