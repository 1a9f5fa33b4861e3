// The reduced horse fighting the game's own creatures in the real gameplay scene: its search
// sphere provokes and engages them (mates excepted), and its swing hits the living ones in
// reach, pays for a kill and sounds only when it hits. It stands well ahead of the scene's
// horse, out of that horse's searches and zone, on dry ground.

#include <gtest/gtest.h>

#include "data/Controller.h"
#include "enemies/CreatureFixture.h"
#include "SimpleHorse.h"

namespace {

using Orv::PlayerState;
using State = Constants::EnemyState;
using Type = Constants::EnemyType;

class SimplePlayerFight : public CreatureFixture {
protected:
    static constexpr float kSturdy = 100000.0f;  // health of a creature that survives any swing

    void SetUp() override {
        CreatureFixture::SetUp();
        ahead = DryGroundAhead();
        ASSERT_GT(ahead, 0.0f) << "no dry ground ahead of the scene's horse";
        simple = &simplehorse::Build(engine, Beside({0.0f, ahead}));
        Frame();
    }

    // The first distance ahead of the scene's horse, past its searches, where the ground 30 m
    // around is dry; 0 when there is none on the way.
    float DryGroundAhead() {
        const WorldLayout& layout = *GameplayScene::Layout();
        for (float d = horse().sphereRadius + 40.0f; d < 220.0f; d += 10.0f) {
            bool dry = true;
            for (float x = -30.0f; x <= 30.0f && dry; x += 10.0f)
                for (float y = -30.0f; y <= 30.0f && dry; y += 10.0f) {
                    const glm::vec3 p = Beside({x, d + y});
                    dry = layout.bounds().Contains(p.x, p.z) && !layout.IsUnderWater(p.x, p.z);
                }
            if (dry) return d;
        }
        return 0.0f;
    }

    // A hand-placed creature at (right, ahead) of the reduced horse.
    Enemy& Near(Type type, glm::vec2 at, bool provokable = false) {
        return HandPlaced(type, {at.x, ahead + at.y}, provokable);
    }
    Enemy& Sturdy(glm::vec2 at) {
        Enemy& e = Near(Type::kEnemyCompsagnathus, at);
        e.maxHealth = e.health = static_cast<int>(kSturdy);
        return e;
    }
    int Lost(const Enemy& e) const { return static_cast<int>(kSturdy) - e.health; }

    float ahead = 0.0f;
    Orv::Player* simple = nullptr;
};

TEST_F(SimplePlayerFight, CreaturesInTheSearchSphereAreProvokedAndNoLongerSafeButMatesAreLeftAlone) {
    const float r = simplehorse::kSphereRadius;
    Enemy& inside = Near(Type::kEnemyStag, {0.6f * r, 0.0f}, true);
    Enemy& calm = Near(Type::kEnemyStag, {-0.6f * r, 0.0f}, false);
    Enemy& mate = Near(Type::kEnemyStag, {0.0f, 0.6f * r}, true);
    mate.extra = Constants::ExtraType::kExtraMate;
    Enemy& outside = Near(Type::kEnemyStag, {0.0f, 2.5f * r}, true);
    Run(0.1);
    struct Case {
        const char* what;
        const Enemy& e;
        State state;
        bool safe;
    };
    const Case cases[] = {
        {"a provokable creature inside", inside, State::kEnemyRunning, false},
        {"a creature left alone inside", calm, State::kEnemyIdle, false},
        {"a mate inside", mate, State::kEnemyIdle, true},
        {"a creature outside", outside, State::kEnemyIdle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.e.State(), c.state);
        EXPECT_EQ(c.e.IsSafe(), c.safe);
    }

    simple->Die();
    Enemy& later = Near(Type::kEnemyStag, {0.0f, -0.6f * r}, true);
    Run(0.1);
    EXPECT_EQ(later.State(), State::kEnemyIdle) << "a dead horse provokes nobody";
    EXPECT_TRUE(later.IsSafe());
}

TEST_F(SimplePlayerFight, AttackHitsLivingCreaturesWithinThreeMetresAndSoundsOnlyOnAHit) {
    const float reach = Orv::Player::kAttackRadius;
    // A body in reach is no target: the swing is silent.
    Enemy& dead = Sturdy({0.0f, 0.5f * reach});
    dead.ApplyDamage(static_cast<int>(kSturdy));
    ASSERT_EQ(dead.State(), State::kEnemyDead);
    simple->Attack();
    EXPECT_EQ(simple->State(), PlayerState::kPlayerAttacking);
    EXPECT_FALSE(simple->attackSource->isPlaying()) << "a swing that hits nothing living is silent";
    Run(simplehorse::kAttackLength);
    ASSERT_EQ(simple->State(), PlayerState::kPlayerIdle);

    Enemy& near = Sturdy({0.6f * reach, 0.0f});
    Enemy& beyond = Sturdy({-(reach + 5.0f), 0.0f});
    simple->Attack();
    EXPECT_EQ(Lost(near), simple->DamageValue());
    EXPECT_EQ(Lost(beyond), 0);
    EXPECT_TRUE(simple->attackSource->isPlaying());

    // Pressed again mid-swing: only the type flips.
    const int type = Controller::GetPlayerAttackType();
    simple->Attack();
    EXPECT_EQ(Lost(near), simple->DamageValue());
    EXPECT_NE(Controller::GetPlayerAttackType(), type);
}

TEST_F(SimplePlayerFight, ASwingThatKillsPaysTheCreaturesRewardAndCountsTheKill) {
    Enemy& prey = Near(Type::kEnemyCompsagnathus, {0.0f, 0.5f * Orv::Player::kAttackRadius});
    prey.health = simple->DamageValue();  // one swing's worth
    const int currency = Controller::GetTotalCurrency();
    const int kills = Controller::GetKills(prey.typeNumber);
    simple->Attack();
    EXPECT_EQ(prey.State(), State::kEnemyDead);
    EXPECT_EQ(Controller::GetTotalCurrency(), currency + prey.rewardValue);
    EXPECT_EQ(Controller::GetKills(prey.typeNumber), kills + 1);
}

}  // namespace
