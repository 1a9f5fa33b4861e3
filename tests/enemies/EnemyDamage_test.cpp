// Hits, rewards, death, the limp body and removal, on the real gameplay scene.

#include <gtest/gtest.h>

#include "data/Controller.h"
#include "enemies/CreatureFixture.h"
#include "enemies/EnemyRenderer.h"
#include "engine/animation/Animation.h"
#include "engine/core/Layers.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "packages/energybars/EnergyBar.h"

namespace {

using Type = Constants::EnemyType;
using State = Constants::EnemyState;

// Notes what the books say at the moment the creature it sits on turns into a dead body
// (its layer becomes "EnemyDead"), to tell whether the rewards came before the death.
class DeathProbe : public engine::Component {
public:
    void Awake() override { WatchObject(); }
    void OnObjectChanged() override {
        // The object can change for other reasons than death, hence the layer test. The latch
        // keeps the first reading, since a later change would overwrite it with balances that no
        // longer show the order of events.
        if (sawDeath || gameObject().layer() != engine::Layers::NameToLayer("EnemyDead")) return;
        sawDeath = true;
        currencyAtDeath = Controller::GetCurrency();
        apShownAtDeath = GameController::SharedController()->collectedCurrency;
    }
    bool sawDeath = false;
    // Both figures start at -1, so a probe that never fired can't pass for one that read a balance
    // of zero.
    int currencyAtDeath = -1;
    int apShownAtDeath = -1;
};

using EnemyDamageTest = CreatureFixture;

TEST_F(EnemyDamageTest, AKillPaysTheRewardsFirstThenDiesAndRefillsTheHorse) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {4.0f, 14.0f});
    // Attached before any hit, so that it is already watching when the layer changes inside
    // ApplyDamage.
    auto& probe = stag.gameObject().AddComponent<DeathProbe>();
    // The bar needs room to rise, or the refill after the kill couldn't be seen.
    ui().ReduceHealth(100);
    const float bitten = Energy();
    const int currency = Controller::GetCurrency();
    const int kills = Controller::GetKills(stag.typeNumber);

    // The return value means "this hit killed it", not "this hit landed". That is why a hit that
    // takes 55 gives false and must leave the currency alone.
    EXPECT_FALSE(stag.ApplyDamage(55));  // 80 -> 25
    EXPECT_EQ(Controller::GetCurrency(), currency);
    EXPECT_TRUE(stag.ApplyDamage(25));   // 25 -> 0: the kill

    EXPECT_EQ(Controller::GetCurrency(), currency + stag.rewardValue);
    EXPECT_EQ(Controller::GetKills(stag.typeNumber), kills + 1);
    // Compared with the reward itself and not with a difference, which relies on the run having
    // collected nothing so far.
    EXPECT_EQ(game().collectedCurrency, stag.rewardValue);
    ASSERT_TRUE(probe.sawDeath);
    // The probe read the balance when the layer changed. Had the creature died first, the probe
    // would hold the old currency without the reward.
    EXPECT_EQ(probe.currencyAtDeath, currency + stag.rewardValue) << "the creature died before it paid";
    EXPECT_EQ(probe.apShownAtDeath, stag.rewardValue);
    EXPECT_EQ(stag.State(), State::kEnemyDead);
    EXPECT_GT(Energy(), bitten) << "a kill in a fight refills the horse's energy";
    // The bar is hidden and, at 0 %, red (its colour is set after the death).
    EXPECT_FALSE(stag.energyBar->isShown());
    EXPECT_EQ(stag.energyBar->fillColor(), packages::EnergyBar::kRed);
    EXPECT_TRUE(stag.model->GetComponent<engine::Animation>()->IsPlaying(stag.deathAnimName));
}

TEST_F(EnemyDamageTest, TwoKillingHitsInOneFramePayOnce) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {-4.0f, 14.0f});
    const int currency = Controller::GetCurrency();
    const int kills = Controller::GetKills(stag.typeNumber);
    EXPECT_TRUE(stag.ApplyDamage(200));
    // No frame runs between the hits, so the first one must mark the creature dead before it
    // returns. If the death waited for the next frame, the reward would be paid twice.
    EXPECT_FALSE(stag.ApplyDamage(200)) << "the second hit finds the creature dead";
    EXPECT_EQ(Controller::GetCurrency(), currency + stag.rewardValue);
    EXPECT_EQ(Controller::GetKills(stag.typeNumber), kills + 1);
    EXPECT_EQ(game().collectedCurrency, stag.rewardValue);
}

TEST_F(EnemyDamageTest, TheBarTurnsYellowAtThirtyPercentAndRedAtTen) {
    struct Case {
        int healthLeft;  // of 80
        glm::vec4 colour;
    };
    // Both thresholds include their own value: 24 of 80 is exactly 30 % and already yellow, and 8
    // of 80 is exactly 10 % and already red. One point more, 31.25 % or 11.25 %, keeps the earlier
    // colour.
    const Case cases[] = {
        {80, packages::EnergyBar::kGreen},
        {25, packages::EnergyBar::kGreen},   // 31 %
        {24, packages::EnergyBar::kYellow},  // 30 %
        {9, packages::EnergyBar::kYellow},   // 11 %
        {8, packages::EnergyBar::kRed},      // 10 %
        {1, packages::EnergyBar::kRed},
    };
    Enemy& stag = HandPlaced(Type::kEnemyStag, {0.0f, 16.0f});
    ASSERT_EQ(stag.maxHealth, 80);
    for (const Case& c : cases) {
        // Each row starts again from full health, so the damage is simply 80 minus what should be
        // left. The first row is a hit of 0, which must not kill.
        stag.Reset();
        stag.Init();
        EXPECT_FALSE(stag.ApplyDamage(80 - c.healthLeft));
        EXPECT_EQ(stag.energyBar->value(), static_cast<float>(c.healthLeft));
        EXPECT_EQ(stag.energyBar->fillColor(), c.colour) << c.healthLeft << " of 80 left";
    }
    // The colour only ever changes by these thresholds: healing back above 30 % keeps it.
    stag.Reset();
    stag.Init();
    // This leaves 20 of 80, or 25 %, which turns the bar yellow. Health is then written directly
    // as 70, and a hit of 1 leaves 69, about 86 %. The bar is updated but crosses no threshold, so
    // it stays yellow.
    stag.ApplyDamage(60);
    stag.health = 70;
    stag.ApplyDamage(1);
    EXPECT_EQ(stag.energyBar->fillColor(), packages::EnergyBar::kYellow);
}

TEST_F(EnemyDamageTest, ADeadCreatureGoesLimpAndStaysDownWhereItFell) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {3.0f, 12.0f});
    Run(1.0);
    ASSERT_TRUE(stag.ApplyDamage(500));
    const float clip = stag.model->GetComponent<engine::Animation>()->State(stag.deathAnimName)->length();
    // The body goes limp after a share of the death clip. With a clip of 2 s and a multiplier of
    // 0.5 that is after 1 s, and this waits 1.2 s.
    Run(clip * stag.ragdollEnableDelayMultiplier + 0.2);
    EXPECT_EQ(stag.GetComponent<engine::Rigidbody>(), nullptr) << "the limp body replaces the rigid body";
    EXPECT_FALSE(stag.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(stag.model->GetComponent<engine::Animation>()->isPlaying());
    // Measured only once the body is limp, so that movement during the death clip doesn't count.
    const glm::vec3 lying = stag.transform().position();
    Run(4.0);
    EXPECT_EQ(stag.State(), State::kEnemyDead);
    EXPECT_TRUE(stag.gameObject().activeInHierarchy()) << "on screen the body stays";
    EXPECT_NEAR(glm::distance(stag.transform().position(), lying), 0.0f, 1e-3f);
    EXPECT_EQ(stag.gameObject().layer(), engine::Layers::NameToLayer("EnemyDead"));
}

TEST_F(EnemyDamageTest, ACreatureWithoutADeathClipShowsItsDeathEffectAndVanishes) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {-3.0f, 12.0f});
    Enemy& plain = HandPlaced(Type::kEnemyStag, {3.0f, 12.0f});
    // The effect starts inactive, so finding it active after the hit shows that the death switched
    // it on.
    engine::GameObject& effect = engine.CreateObject("DieEffect", &stag.gameObject());
    effect.SetActive(false);
    stag.dieEffect = &effect;
    // A name the animation doesn't hold leads both stags down the path without a clip. They then
    // differ only in having a death effect, which is what decides whether the creature vanishes.
    stag.deathAnimName = plain.deathAnimName = "NoSuchClip";
    Run(0.5);
    ASSERT_TRUE(stag.ApplyDamage(500));
    ASSERT_TRUE(plain.ApplyDamage(500));
    EXPECT_TRUE(effect.activeSelf());
    // The collider and the effect change within the killing call, while the renderer stays on
    // until kRendererOffDelay has passed.
    EXPECT_TRUE(stag.GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(stag.enemyRenderer->enabled());
    Run(Enemy::kRendererOffDelay + 0.1);
    // The body's renderer goes off; out of every camera's sight, the creature is taken away.
    EXPECT_FALSE(stag.gameObject().activeSelf());
    EXPECT_TRUE(plain.gameObject().activeSelf()) << "without clip or effect it just stands dead";
    EXPECT_EQ(plain.State(), State::kEnemyDead);
}

TEST_F(EnemyDamageTest, ADeadCreatureNoCameraSeesIsRemovedEvenIfItNeverLeftTheScreen) {
    // Far behind the horse, where the camera behind it does not look.
    Enemy& unseen = Pooled(Type::kEnemyCompsagnathus, {0.0f, -120.0f});
    Enemy& seen = Pooled(Type::kEnemyCompsagnathus, {2.0f, 14.0f});
    Run(1.0);
    // This is the point of the case: a creature that was never visible can't leave the screen, so
    // its removal has to come from the repeated check. The visible one serves as the contrast.
    ASSERT_FALSE(unseen.IsVisible());
    ASSERT_TRUE(seen.IsVisible());
    ASSERT_TRUE(unseen.ApplyDamage(500));
    ASSERT_TRUE(seen.ApplyDamage(500));
    // Allows for a death just after a check: one full interval until the next, then the removal
    // delay, and half a second to spare.
    EXPECT_TRUE(RunFor(Enemy::kAttackerCheckInterval + Enemy::kUnseenRemovalDelay + 0.5,
                       [&] { return !unseen.gameObject().activeSelf(); }))
        << "a body nobody sees was left in the world";
    Run(6.0);
    EXPECT_TRUE(seen.gameObject().activeSelf()) << "a body on screen stays until it leaves the screen";
    // Leaving the screen takes it away at once.
    engine::Camera::Main(engine)->SetEnabled(false);
    // Two frames, so that the lost visibility can be noticed in one and acted on by the next.
    Frame();
    Frame();
    EXPECT_FALSE(seen.gameObject().activeSelf());
}

TEST_F(EnemyDamageTest, APooledCreatureHandedBackAfterGoingLimpComesBackWhole) {
    Enemy& comp = Pooled(Type::kEnemyCompsagnathus, {2.0f, 14.0f});
    ASSERT_TRUE(comp.ApplyDamage(500));
    const float clip = comp.model->GetComponent<engine::Animation>()->State(comp.deathAnimName)->length();
    // Waits until the rigid body is gone. Handed back any earlier, the creature would still be
    // whole and its rebuilding would go untested.
    Run(clip * comp.ragdollEnableDelayMultiplier + 0.2);
    ASSERT_EQ(comp.GetComponent<engine::Rigidbody>(), nullptr);
    engine::Camera* camera = engine::Camera::Main(engine);
    camera->SetEnabled(false);
    Frame();
    Frame();
    ASSERT_FALSE(comp.gameObject().activeSelf());
    // The camera must be back before the creature is placed again, because a living creature off
    // screen has its collider switched off and the check on it below would fail.
    camera->SetEnabled(true);
    // What the spawner does with a creature it gets back, and with one it places again.
    comp.Reset();
    EXPECT_EQ(comp.State(), State::kEnemyFree);
    EXPECT_EQ(comp.health, comp.maxHealth);
    const glm::vec3 spot = Beside({-3.0f, 16.0f});
    // Position, activation and Init come in this order because Init looks for the ground from
    // where the creature already is.
    comp.transform().SetPosition(glm::vec3(spot.x, 200.0f, spot.z));
    comp.gameObject().SetActive(true);
    comp.Init();
    ASSERT_EQ(comp.State(), State::kEnemyIdle);
    ASSERT_NE(comp.GetComponent<engine::Rigidbody>(), nullptr) << "it came back without a body";
    EXPECT_EQ(comp.gameObject().layer(), engine::Layers::NameToLayer("Enemy"));
    Run(1.0);
    EXPECT_TRUE(comp.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_NEAR(comp.transform().position().y, spot.y, 0.5f);
    // Only a killing hit on a living creature returns true, so the second life can be ended like
    // the first.
    EXPECT_TRUE(comp.ApplyDamage(500));
}

TEST_F(EnemyDamageTest, ALivingCreatureLeavingTheScreenIsPausedNotRemoved) {
    // Beyond the horse's zone, so that it stays idle.
    Enemy& stag = Pooled(Type::kEnemyStag, {0.0f, EnemyBuilder::kZoneRadius + 10.0f});
    Run(1.0);
    ASSERT_TRUE(stag.IsVisible());
    EXPECT_TRUE(stag.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(stag.GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(stag.energyBar->isShown());
    engine::Camera::Main(engine)->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_TRUE(stag.gameObject().activeSelf());
    // Off screen the creature is frozen, not taken away: collider off, body kinematic, bar hidden,
    // but the object still active.
    EXPECT_FALSE(stag.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(stag.GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(stag.energyBar->isShown());
    // A living creature refuses to be removed, even when nobody sees it.
    EXPECT_FALSE(stag.Remove());
}

TEST_F(EnemyDamageTest, APooledCreatureLeftFarBehindDiesSilentlyAndIsRemoved) {
    // Both stags stand 40 beyond the limit and behind the camera, so the only difference that
    // matters is that one is pooled and the other placed by hand.
    Enemy& far = Pooled(Type::kEnemyStag, {0.0f, -(Enemy::kFarDistance + 40.0f)});
    Enemy& handPlaced = HandPlaced(Type::kEnemyStag, {10.0f, -(Enemy::kFarDistance + 40.0f)});
    const int currency = Controller::GetCurrency();
    ASSERT_EQ(far.State(), State::kEnemyIdle);
    // Leaves time for two of the slower checks and then the delay before an unseen body goes.
    EXPECT_TRUE(RunFor(2.0 * Enemy::kOtherCheckInterval + Enemy::kUnseenRemovalDelay,
                       [&] { return !far.gameObject().activeSelf(); }));
    EXPECT_EQ(far.State(), State::kEnemyDead);
    EXPECT_EQ(Controller::GetCurrency(), currency) << "no reward for a creature nobody killed";
    EXPECT_EQ(handPlaced.State(), State::kEnemyIdle) << "hand-placed creatures stay where they were put";
}

TEST_F(EnemyDamageTest, CreatureSoundsFollowTheEffectsVolume) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {4.0f, 14.0f});
    // The creature takes up the volume event only after this delay, so a change raised sooner
    // could pass it by.
    Run(Enemy::kVolumeRegisterDelay + 0.1);
    sounds().AdjustVolume.Raise(0.25f);
    EXPECT_FLOAT_EQ(stag.deathSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(stag.attackSource->volume(), 0.25f);
    stag.ApplyDamage(500);  // the dead stop listening
    sounds().AdjustVolume.Raise(0.75f);
    // Still the first value: the 0.75 raised after the kill never reached it.
    EXPECT_FLOAT_EQ(stag.deathSource->volume(), 0.25f);
}

}  // namespace
