// The reduced horse on a real physics world: its level-set scale and damage, walking and
// running under the joystick, swimming in the lake, a swing at nothing, taking a hit and
// dying. Its fight with real creatures is in SimplePlayerFight_test.

#include <gtest/gtest.h>

#include <string>

#include "HorseWorld.h"
#include "player/OrvSimplePlayer.h"
#include "SimpleHorse.h"

namespace {

using Orv::PlayerState;

// Fixture for the reduced horse alone on the ground of HorseWorld. Each test builds its own horse,
// because the level or the starting place has to be settled first.
class SimplePlayerTest : public HorseWorld {
protected:
    static constexpr float kAttackLength = simplehorse::kAttackLength;
    static constexpr float kHitLength = simplehorse::kHitLength;

    // Lays the ground before placing the horse on it. The horse starts on the next frame, so
    // callers step the world at least once before they check what starting sets up.
    Orv::Player& Build(glm::vec3 position = {0.0f, 0.0f, 0.0f}, float yaw = 0.0f) {
        BuildGround();
        simple = &simplehorse::Build(engine, position, yaw);
        return *simple;
    }

    // Reads through `simple`, so it needs a horse built earlier in the same test.
    std::string Leading() { return simplehorse::LeadingClip(*simple->model); }

    Orv::Player* simple = nullptr;
};

TEST_F(SimplePlayerTest, ScaleAndDamageFollowTheLevelUpToTheirCaps) {
    struct Case {
        int level;
        float scale;
        int damage;
    };
    // The damage column follows 70 + 7 * level: level 18 gives 196, while level 19 would give 203
    // and is held at 200. The scale gains 0.05 for each level above the first and stops at 1.3,
    // which level 7 reaches exactly.
    const Case cases[] = {{1, 1.0f, 77}, {2, 1.05f, 84}, {7, 1.3f, 119}, {12, 1.3f, 154}, {18, 1.3f, 196}, {19, 1.3f, 200}, {30, 1.3f, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // UpdateCurrency adds to the total, so the row passes the difference from what is already
        // there. Level 7 needs 6000; coming from level 2 with 1000, it adds 5000.
        Controller::UpdateCurrency((c.level - 1) * 1000 - Controller::GetTotalCurrency());
        ASSERT_EQ(Controller::GetLevel(), c.level);
        Orv::Player& p = Build();
        Steps(1);
        EXPECT_NEAR(p.myScale, c.scale, 1e-5f);
        EXPECT_NEAR(p.transform().localScale().x, c.scale, 1e-5f);
        EXPECT_EQ(p.DamageValue(), c.damage);
        // Removes this row's horse and ground so that the next row builds on an empty world; `p`
        // and `simple` must not be used after it.
        engine.Clear();
    }
}

TEST_F(SimplePlayerTest, JoystickWalksAndRunsForwardAndSwimsInTheLake) {
    // Two metres from the shore line, with a yaw of 90 degrees so that pushing the stick forward
    // moves the horse along +x.
    Orv::Player& p = Build({kShoreX + 2.0f, 0.0f, 0.0f}, 90.0f);
    Steps(2);
    p.Move({0.0f, 1.0f}, PlayerState::kPlayerRunning);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle) << "held until the camera's opening move ends";

    p.CameraRotationComplete();
    p.Move({0.0f, 1.0f}, PlayerState::kPlayerWalking);
    Steps(20);
    EXPECT_EQ(p.State(), PlayerState::kPlayerWalking);
    EXPECT_EQ(Leading(), "Walk");
    EXPECT_TRUE(p.runningSource->isPlaying()) << "the movement loop plays while walking";
    const float speedStat = static_cast<float>(Controller::GetSpeed());
    // The forward part is the stick's y times the speed stat times 0.03; with the stick fully
    // forward the first factor is 1.
    EXPECT_NEAR(p.movingVec.y, 1.0f * speedStat * 0.03f, 1e-5f);

    p.Move({0.0f, 1.0f}, PlayerState::kPlayerRunning);
    const float x0 = p.transform().position().x;
    Seconds(1.0f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerRunning);
    EXPECT_EQ(Leading(), "Run");
    EXPECT_GT(p.transform().position().x - x0, 0.5f * p.movingVec.y) << "runs east, the way it faces";

    // Into the lake: swimming clip, still in the running state; out again: running clip.
    for (int i = 0; i < 3000 && !p.isOnWater; ++i) Steps(1);
    // The loop above gives up after 3000 steps, so a horse that never gets wet fails here instead
    // of hanging the test.
    ASSERT_TRUE(p.isOnWater) << "never reached the water at x " << p.transform().position().x;
    Steps(20);
    // Swimming changes only the clip: the state stays the one the joystick asked for.
    EXPECT_EQ(p.State(), PlayerState::kPlayerRunning);
    EXPECT_EQ(Leading(), "Swim");

    p.Move({0.0f, 0.0f}, PlayerState::kPlayerIdle);
    Steps(20);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle);
    EXPECT_EQ(Leading(), "Idle");
    EXPECT_FALSE(p.runningSource->isPlaying());
}

TEST_F(SimplePlayerTest, ASwingAtNothingIsSilentAndEndsAtIdle) {
    Orv::Player& p = Build();
    Steps(2);
    // The attack clip plays, no sound, back to idle after 0.83 of the clip.
    const int typeBefore = Controller::GetPlayerAttackType();
    // The press flips the type at once, so the checks below read the new type, and that one also
    // names the clip that plays.
    p.Attack();
    EXPECT_NE(Controller::GetPlayerAttackType(), typeBefore) << "every press flips the attack type";
    EXPECT_FALSE(p.attackSource->isPlaying()) << "an attack that hits nothing is silent";
    Seconds(0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerAttacking);
    EXPECT_EQ(Leading(), Controller::GetPlayerAttackType() == 1 ? "Attack1" : "Attack0");
    // The clip lasts 1 s, so the swing ends at 0.83 s. The checks fall at 0.4 and 0.8 s, still
    // attacking, and at 0.86 s, back at idle.
    Seconds(0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerAttacking);
    Seconds(0.06f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle);
}

TEST_F(SimplePlayerTest, DamageIsTakenOnlyWhenIdleAndDeathIsFinal) {
    Orv::Player& p = Build();
    Steps(2);
    p.CameraRotationComplete();
    p.Move({0.0f, 1.0f}, PlayerState::kPlayerWalking);
    p.TakeDamage();
    EXPECT_EQ(p.State(), PlayerState::kPlayerWalking) << "only an idle horse takes a hit";

    p.Move({0.0f, 0.0f}, PlayerState::kPlayerIdle);
    p.TakeDamage();
    Seconds(0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerTakingDamage);
    EXPECT_EQ(Leading(), "Hit");
    // Brings the time since the hit to 0.62 s: past the 0.6 s clip but short of the return to idle
    // at 0.65 s. The next wait ends at 0.68 s.
    Seconds(kHitLength + 0.02f - 0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerTakingDamage) << "idle comes 0.05 s after the clip";
    Seconds(0.06f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle);

    p.Move({0.0f, 1.0f}, PlayerState::kPlayerRunning);
    Steps(10);
    // Counted before dying, so that the extra source can be seen to come and later to go.
    const int sources = static_cast<int>(p.gameObject().GetComponents<engine::AudioSource>().size());
    p.Die();
    EXPECT_EQ(p.State(), PlayerState::kPlayerDead);
    EXPECT_FALSE(p.runningSource->isPlaying());
    EXPECT_NEAR(glm::length(p.myRigidbody->velocity()), 0.0f, 1e-4f);
    EXPECT_EQ(static_cast<int>(p.gameObject().GetComponents<engine::AudioSource>().size()), sources + 1)
        << "the death cry gets a source of its own";
    Seconds(0.4f);
    EXPECT_EQ(Leading(), "Death");

    struct Try {
        const char* name;
        void (Orv::Player::*call)();
    };
    // Each of these would change the state of a living horse in the right circumstances; a dead
    // one has to ignore them.
    const Try tries[] = {{"walk", &Orv::Player::Walk}, {"run", &Orv::Player::Run}, {"attack", &Orv::Player::Attack},
                         {"hit", &Orv::Player::TakeDamage}};
    for (const Try& t : tries) {
        SCOPED_TRACE(t.name);
        (p.*t.call)();
        EXPECT_EQ(p.State(), PlayerState::kPlayerDead);
    }
    p.BecomeIdle(true);
    EXPECT_EQ(p.State(), PlayerState::kPlayerDead) << "forcing overrides all but death";
    EXPECT_FALSE(p.CanTakeDamage());
    // Now 1.4 s after the death, well past the 0.8 s tone that SimpleHorse gives as the death
    // clip.
    Seconds(1.0f);
    EXPECT_EQ(static_cast<int>(p.gameObject().GetComponents<engine::AudioSource>().size()), sources)
        << "the death cry's source goes after the clip";
}

}  // namespace
