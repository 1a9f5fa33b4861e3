// The reduced horse on a real physics world: its level-set scale and damage, walking and
// running under the joystick, swimming in the lake, the melee swing against creatures on the
// enemy layer, taking a hit and dying.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "HorseWorld.h"
#include "player/MeleeTarget.h"
#include "player/OrvSimplePlayer.h"

namespace {

using Orv::PlayerState;

// A creature stand-in that counts what the horse does to it.
class Dummy : public engine::Component, public MeleeTarget {
public:
    bool IsAlive() const override { return alive; }
    bool IsMate() const override { return mate; }
    void ApplyDamage(int playerDamage) override { damage += playerDamage, ++hits; }
    bool CanProvoke() const override { return !provoked; }
    void Provoked(bool) override { provoked = true; }
    void SetSafe(bool s) override { safe = s; }

    bool alive = true, mate = false, provoked = false, safe = true;
    int damage = 0, hits = 0;
};

class SimplePlayerTest : public HorseWorld {
protected:
    // Clips of known lengths, one per slot: idle, walk, run, attack 1, attack 0, hit, death, swim.
    static constexpr const char* kClips[] = {"Idle", "Walk", "Run", "Attack1", "Attack0", "Hit", "Death", "Swim"};
    static constexpr float kAttackLength = 1.0f;
    static constexpr float kHitLength = 0.6f;

    Orv::Player::AudioClipPtr Tone(const char* name, float seconds = 0.5f) {
        return engine::AudioClip::FromFloat(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f),
                                            1, 8000);
    }

    Orv::Player& Build(glm::vec3 position = {0.0f, 0.0f, 0.0f}, float yaw = 0.0f) {
        BuildGround();
        engine::GameObject& horse = engine.CreateObject("Horse");
        horse.SetTag("Player");
        horse.transform().SetPosition(position + glm::vec3(0.0f, 0.6f, 0.0f));
        horse.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        horse.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f, engine::Axis::Z);
        auto& body = horse.AddComponent<engine::Rigidbody>();
        body.SetMass(100.0f);
        body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        engine::GameObject& model = engine.CreateObject("Model");
        model.transform().SetParent(&horse.transform(), false);
        auto& anim = model.AddComponent<engine::Animation>();
        for (const char* name : kClips) {
            const std::string n = name;
            const float length = n.starts_with("Attack") ? kAttackLength : n == "Hit" ? kHitLength : 1.0f;
            const engine::WrapMode wrap = n == "Idle" || n == "Walk" || n == "Run" || n == "Swim"
                                              ? engine::WrapMode::Loop
                                              : engine::WrapMode::Once;
            auto clip = std::make_shared<engine::AnimationClip>(n, length, wrap);
            clip->AddPositionKey("", 0.0f, glm::vec3(0.0f));
            anim.AddClip(clip);
        }
        auto& p = horse.AddComponent<Orv::Player>();
        p.model = &model;
        p.sphereRadius = 10.0f;
        p.enemyLayer = engine::Layers::GetMask({"Enemy"});
        p.attackingClip = {Tone("a0"), Tone("a1"), Tone("a2")};
        p.runningClip = Tone("run", 1.0f);
        p.deathClip = Tone("death", 0.8f);
        p.startingClip = {Tone("s0"), Tone("s1"), Tone("s2")};
        simple = &p;
        return p;
    }

    Dummy& Creature(glm::vec3 position) {
        engine::GameObject& o = engine.CreateObject("Creature");
        o.SetLayer(engine::Layers::NameToLayer("Enemy"));
        o.transform().SetPosition(position + glm::vec3(0.0f, 1.0f, 0.0f));
        o.AddComponent<engine::SphereCollider>(0.5f);
        return o.AddComponent<Dummy>();
    }

    std::string Leading() {
        auto* anim = simple->model->GetComponent<engine::Animation>();
        float best = 0.0f;
        std::string leader;
        for (int i = 0; i < anim->GetClipCount(); ++i) {
            const engine::AnimationState* s = anim->StateAt(i);
            if (s->enabled && s->weight > best) best = s->weight, leader = s->name();
        }
        return leader;
    }
    int PlayingSources() {
        int n = 0;
        for (auto* s : simple->gameObject().GetComponents<engine::AudioSource>()) n += s->isPlaying() ? 1 : 0;
        return n;
    }

    Orv::Player* simple = nullptr;
};

TEST_F(SimplePlayerTest, ScaleAndDamageFollowTheLevelUpToTheirCaps) {
    struct Case {
        int level;
        float scale;
        int damage;
    };
    const Case cases[] = {{1, 1.0f, 77}, {2, 1.05f, 84}, {7, 1.3f, 119}, {12, 1.3f, 154}, {18, 1.3f, 196}, {19, 1.3f, 200}, {30, 1.3f, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Controller::UpdateCurrency((c.level - 1) * 1000 - Controller::GetTotalCurrency());
        ASSERT_EQ(Controller::GetLevel(), c.level);
        Orv::Player& p = Build();
        Steps(1);
        EXPECT_NEAR(p.myScale, c.scale, 1e-5f);
        EXPECT_NEAR(p.transform().localScale().x, c.scale, 1e-5f);
        EXPECT_EQ(p.DamageValue(), c.damage);
        engine.Clear();
    }
}

TEST_F(SimplePlayerTest, JoystickWalksAndRunsForwardAndSwimsInTheLake) {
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
    EXPECT_NEAR(p.movingVec.y, 1.0f * speedStat * 0.03f, 1e-5f);

    p.Move({0.0f, 1.0f}, PlayerState::kPlayerRunning);
    const float x0 = p.transform().position().x;
    Seconds(1.0f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerRunning);
    EXPECT_EQ(Leading(), "Run");
    EXPECT_GT(p.transform().position().x - x0, 0.5f * p.movingVec.y) << "runs east, the way it faces";

    // Into the lake: swimming clip, still in the running state; out again: running clip.
    for (int i = 0; i < 3000 && !p.isOnWater; ++i) Steps(1);
    ASSERT_TRUE(p.isOnWater) << "never reached the water at x " << p.transform().position().x;
    Steps(20);
    EXPECT_EQ(p.State(), PlayerState::kPlayerRunning);
    EXPECT_EQ(Leading(), "Swim");

    p.Move({0.0f, 0.0f}, PlayerState::kPlayerIdle);
    Steps(20);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle);
    EXPECT_EQ(Leading(), "Idle");
    EXPECT_FALSE(p.runningSource->isPlaying());
}

TEST_F(SimplePlayerTest, CreaturesInTheSearchSphereAreProvokedAndNoLongerSafeButMatesAreLeftAlone) {
    Orv::Player& p = Build();
    Dummy& inside = Creature({6.0f, 0.0f, 0.0f});
    Dummy& mate = Creature({0.0f, 0.0f, 6.0f});
    mate.mate = true;
    Dummy& outside = Creature({25.0f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_TRUE(inside.provoked);
    EXPECT_FALSE(inside.safe);
    EXPECT_FALSE(mate.provoked);
    EXPECT_TRUE(mate.safe);
    EXPECT_FALSE(outside.provoked);
    EXPECT_TRUE(outside.safe);

    p.Die();
    Dummy& later = Creature({-6.0f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_FALSE(later.provoked) << "a dead horse provokes nobody";
}

TEST_F(SimplePlayerTest, AttackHitsLivingCreaturesWithinThreeMetresAndSoundsOnlyOnAHit) {
    Orv::Player& p = Build();
    Steps(2);
    // A swing at nothing: the attack clip plays, no sound, back to idle after 0.83 of the clip.
    const int typeBefore = Controller::GetPlayerAttackType();
    p.Attack();
    EXPECT_NE(Controller::GetPlayerAttackType(), typeBefore) << "every press flips the attack type";
    EXPECT_FALSE(p.attackSource->isPlaying()) << "an attack that hits nothing is silent";
    Seconds(0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerAttacking);
    EXPECT_EQ(Leading(), Controller::GetPlayerAttackType() == 1 ? "Attack1" : "Attack0");
    Seconds(0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerAttacking);
    Seconds(0.06f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle);

    Dummy& near = Creature({2.5f, 0.0f, 0.0f});
    Dummy& dead = Creature({0.0f, 0.0f, 2.0f});
    dead.alive = false;
    Dummy& beyond = Creature({5.0f, 0.0f, 0.0f});
    Steps(2);
    p.Attack();
    EXPECT_EQ(near.hits, 1);
    EXPECT_EQ(near.damage, p.DamageValue());
    EXPECT_EQ(dead.hits, 0);
    EXPECT_EQ(beyond.hits, 0);
    EXPECT_TRUE(p.attackSource->isPlaying());

    // Pressed again mid-swing: only the type flips.
    const int type = Controller::GetPlayerAttackType();
    p.Attack();
    EXPECT_EQ(near.hits, 1);
    EXPECT_NE(Controller::GetPlayerAttackType(), type);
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
    Seconds(kHitLength + 0.02f - 0.4f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerTakingDamage) << "idle comes 0.05 s after the clip";
    Seconds(0.06f);
    EXPECT_EQ(p.State(), PlayerState::kPlayerIdle);

    p.Move({0.0f, 1.0f}, PlayerState::kPlayerRunning);
    Steps(10);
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
    Seconds(1.0f);
    EXPECT_EQ(static_cast<int>(p.gameObject().GetComponents<engine::AudioSource>().size()), sources)
        << "the death cry's source goes after the clip";
}

}  // namespace
