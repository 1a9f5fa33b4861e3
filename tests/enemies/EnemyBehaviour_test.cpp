// Provocation, the chase and its bites, flight, the horse's zone, placement on the ground and
// the water rules, on the real gameplay scene.

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/CreatureFixture.h"
#include "enemies/PhysicalIdleMovement.h"
#include "engine/animation/Animation.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"

namespace {

using Type = Constants::EnemyType;
using State = Constants::EnemyState;

using EnemyBehaviourTest = CreatureFixture;

// Bite timings are taken from the clip the creature really plays, so they scale with it instead of
// being fixed seconds. Both lookups are used unchecked, so the creature needs an Animation
// component that holds its attackAnimName.
float AttackClipLength(Enemy& enemy) {
    return enemy.model->GetComponent<engine::Animation>()->State(enemy.attackAnimName)->length();
}

TEST_F(EnemyBehaviourTest, AProvokedAttackerChasesAndBitesOnItsTimerForHalfItsDamage) {
    struct Case {
        int damageValue;
        int biteCost;  // damageValue / 2, fraction dropped
    };
    // The odd value is the telling one: 5 / 2 must cost 2, not 2.5 or 3, while 8 / 2 = 4 would
    // pass under any rounding.
    for (const Case c : {Case{8, 4}, Case{5, 2}}) {
        SCOPED_TRACE(c.damageValue);
        Enemy& comp = HandPlaced(Type::kEnemyCompsagnathus, {6.0f, 18.0f}, true);
        comp.damageValue = c.damageValue;
        // Called directly, so the chase doesn't depend on the horse's zone reaching the creature,
        // about 19 away (the root of 6² + 18²). The state has to change inside the call, since no
        // frame runs before it is checked.
        comp.Provoked(false);
        ASSERT_EQ(comp.State(), State::kEnemyRunning);
        const float start = DistanceToHorse(comp);
        // RunFor tests the state after each frame, so it returns as soon as the attack shows. The
        // bite times below are counted from here and are late by a frame at most.
        ASSERT_TRUE(RunFor(6.0, [&] { return comp.State() == State::kEnemyAttacking; })) << "it never caught up";
        EXPECT_LT(DistanceToHorse(comp), start);
        EXPECT_LE(DistanceToHorse(comp), comp.Reach());

        const double half = 0.5 * AttackClipLength(comp);
        const float before = Energy();
        // With a clip of 1 s, energy is read at 0.45, 0.55 and 1.05 s: before the first bite at
        // 0.5, after it, and after the second at 1.0. The 0.05 margins absorb frame steps.
        Run(half - 0.05);
        EXPECT_FLOAT_EQ(Energy(), before) << "no bite before half the attack clip";
        Run(0.1);
        EXPECT_FLOAT_EQ(Energy(), before - static_cast<float>(c.biteCost));
        Run(half);
        EXPECT_FLOAT_EQ(Energy(), before - 2.0f * static_cast<float>(c.biteCost));
        // The next case measures the same energy bar, so this attacker must stop biting before
        // another one is built.
        comp.ApplyDamage(1000);
        Run(1.0);
    }
}

TEST_F(EnemyBehaviourTest, AnAttackerLeftBehindByTwiceItsReachChasesAgain) {
    Enemy& comp = HandPlaced(Type::kEnemyCompsagnathus, {5.0f, 12.0f}, true);
    comp.Provoked(false);
    ASSERT_TRUE(RunFor(6.0, [&] { return comp.State() == State::kEnemyAttacking; }));
    // Between R and 2R it keeps attacking.
    const glm::vec3 horseAt = horse().transform().position();
    // The height is zeroed before normalising, which makes this a unit vector along the ground.
    // The factors below are then plain horizontal distances.
    const glm::vec3 away = glm::normalize(glm::vec3(comp.transform().position() - horseAt) * glm::vec3(1, 0, 1));
    // Beside is asked again for each move, so the distance counts from where the horse is now and
    // not from the earlier horseAt. With a reach of 2 the two moves give 3 and 5, on either side
    // of the limit of 4.
    comp.transform().SetPosition(Beside({0.0f, 0.0f}) + away * (1.5f * comp.Reach()));
    Frame();
    EXPECT_EQ(comp.State(), State::kEnemyAttacking);
    comp.transform().SetPosition(Beside({0.0f, 0.0f}) + away * (2.5f * comp.Reach()));
    Frame();
    EXPECT_EQ(comp.State(), State::kEnemyRunning);
}

TEST_F(EnemyBehaviourTest, ABiteOnADeadHorseCalmsTheCreature) {
    Enemy& comp = HandPlaced(Type::kEnemyCompsagnathus, {4.0f, 10.0f}, true);
    comp.Provoked(false);
    ASSERT_TRUE(RunFor(6.0, [&] { return comp.State() == State::kEnemyAttacking; }));
    // The horse dies only after the attack has begun, because it is the bite itself that must
    // notice the death. Energy is read after Die, so whatever Die does to the bar isn't mistaken
    // for a bite.
    horse().Die();
    const float energy = Energy();
    // A whole clip covers the bite due at half of it.
    Run(AttackClipLength(comp));
    EXPECT_EQ(comp.State(), State::kEnemyIdle);
    EXPECT_FLOAT_EQ(Energy(), energy);
}

TEST_F(EnemyBehaviourTest, AProvokedStagRunsAwayFromTheHorse) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {2.0f, 12.0f}, true);
    const float start = DistanceToHorse(stag);
    stag.Provoked(false);
    ASSERT_EQ(stag.State(), State::kEnemyRunning);
    Run(2.0);
    EXPECT_EQ(stag.State(), State::kEnemyRunning) << "a fleeing creature never bites";
    // Chasing and fleeing share the state kEnemyRunning, so only the distance tells them apart.
    // The stag starts about 12 away and must be more than 20 away after two seconds.
    EXPECT_GT(DistanceToHorse(stag), start + 8.0f);
    EXPECT_TRUE(stag.model->GetComponent<engine::Animation>()->IsPlaying(stag.runningAnimName));
}

TEST_F(EnemyBehaviourTest, ProvokingFollowsTheCreaturesStateAndKind) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {-6.0f, 40.0f}, true);
    Enemy& calm = HandPlaced(Type::kEnemyStag, {6.0f, 40.0f}, false);
    // CanProvoke only answers whether provoking is allowed. Provoked doesn't ask it, as the direct
    // call on the calm stag shows, so a caller that wants the permission respected has to check it
    // first.
    EXPECT_TRUE(stag.CanProvoke());
    EXPECT_FALSE(calm.CanProvoke()) << "a hand-placed creature needs leave to be provoked";
    stag.ApplyDamage(1000);
    stag.Provoked(true);
    EXPECT_EQ(stag.State(), State::kEnemyDead) << "nothing wakes the dead";
    calm.Provoked(false);
    EXPECT_EQ(calm.State(), State::kEnemyRunning) << "a direct call provokes regardless";
    calm.Provoked(false);
    EXPECT_EQ(calm.State(), State::kEnemyRunning);
}

TEST_F(EnemyBehaviourTest, TheHorsesZoneProvokesTheCreaturesItReaches) {
    struct Case {
        const char* what;
        bool provokable;
        Constants::ExtraType extra;
        State expected;
        bool engaged;  // isSafe cleared
    };
    // State and safety are separate results. The creature left alone stays idle yet still counts
    // as engaged, while a mate is neither roused nor engaged, even though it may be provoked.
    const Case cases[] = {
        {"a creature that may be provoked", true, Constants::ExtraType::kExtraNone, State::kEnemyRunning, true},
        {"a creature left alone", false, Constants::ExtraType::kExtraNone, State::kEnemyIdle, true},
        {"a mate", true, Constants::ExtraType::kExtraMate, State::kEnemyIdle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Out of the zone's reach first, then brought in.
        Enemy& stag = HandPlaced(Type::kEnemyStag, {0.0f, EnemyBuilder::kZoneRadius + 15.0f}, c.provokable);
        // Set while the stag is still outside the zone, so that it already counts when the zone
        // first touches it.
        stag.extra = c.extra;
        Run(0.5);
        ASSERT_EQ(stag.State(), State::kEnemyIdle);
        // Moving the stag instead of the horse makes the zone's edge cross it at a known moment.
        // The short run afterwards gives physics some frames to report the contact.
        stag.transform().SetPosition(Beside({0.0f, 0.6f * EnemyBuilder::kZoneRadius}));
        Run(0.2);
        EXPECT_EQ(stag.State(), c.expected);
        EXPECT_EQ(stag.IsSafe(), !c.engaged);
        // Every case uses the same spot, so the last stag is killed before the next one is brought
        // in.
        stag.ApplyDamage(1000);
    }
}

TEST_F(EnemyBehaviourTest, APooledCreatureCalmsDownWhenTheZoneLeavesIt) {
    // Nothing calls Provoked here and no option allows it: a pooled creature is roused by the zone
    // alone.
    Enemy& stag = Pooled(Type::kEnemyStag, {0.0f, 0.6f * EnemyBuilder::kZoneRadius});
    ASSERT_TRUE(RunFor(1.0, [&] { return stag.State() == State::kEnemyRunning; }));
    // This is 20 beyond the radius, so the zone has to let go of the stag. Both the state and the
    // safe flag must go back.
    stag.transform().SetPosition(Beside({0.0f, EnemyBuilder::kZoneRadius + 20.0f}));
    Run(0.2);
    EXPECT_EQ(stag.State(), State::kEnemyIdle);
    EXPECT_TRUE(stag.IsSafe());
}

TEST_F(EnemyBehaviourTest, AnIdleCreaturePatrolsBetweenItsEndsWhileOnScreen) {
    // The stag is kept 12 outside the zone, because being provoked would take it out of the idle
    // state that the patrol belongs to.
    Enemy& stag = Pooled(Type::kEnemyStag, {0.0f, EnemyBuilder::kZoneRadius + 12.0f});
    auto* patrol = stag.GetComponent<PhysicalIdleMovement>();
    ASSERT_NE(patrol, nullptr);
    const glm::vec3 start = stag.transform().position();
    EXPECT_NEAR(glm::distance(patrol->targetPos1, patrol->targetPos2), 2.0f * patrol->moveDistance, 1e-3f);
    // It walks towards the first end and turns back once nearer than 10 to it.
    ASSERT_TRUE(RunFor(3.0, [&] { return patrol->targetPos == patrol->targetPos2; })) << "it never turned";
    EXPECT_EQ(stag.State(), State::kEnemyIdle);
    // The turn comes before the end is reached, so the stag is checked to be near the first end,
    // not on it.
    EXPECT_LT(glm::distance(stag.transform().position(), patrol->targetPos1), PhysicalIdleMovement::minCheckDistance);
    // Shows that it really walked, and that the target wasn't merely swapped while it stood in
    // place.
    EXPECT_GT(glm::distance(stag.transform().position(), start), 3.0f);
    // The way back gets twice the time, since it leads from near one end to near the other.
    ASSERT_TRUE(RunFor(6.0, [&] { return patrol->targetPos == patrol->targetPos1; })) << "it never turned again";
    EXPECT_LT(glm::distance(stag.transform().position(), patrol->targetPos2), PhysicalIdleMovement::minCheckDistance);
    // Off screen it stands still.
    engine::Camera::Main(engine)->SetEnabled(false);
    // Losing the camera takes some frames to reach canMove. Taking the paused position before that
    // would count the last steps as movement.
    Run(0.1);
    EXPECT_FALSE(patrol->canMove);
    const glm::vec3 paused = stag.transform().position();
    Run(1.0);
    EXPECT_NEAR(glm::distance(stag.transform().position(), paused), 0.0f, 1e-3f);
}

// The lake the demo run swims in, south-east of the start.
constexpr glm::vec2 kLake{146.0f, -291.0f};

TEST_F(EnemyBehaviourTest, APlacedCreatureLandsOnGroundItMayStandOn) {
    // These two checks guard the table below: if the world changes and either point is no longer
    // lake or land, the test stops here instead of blaming the placement. The y of these pairs is
    // the world's z.
    ASSERT_TRUE(GameplayScene::Layout()->IsUnderWater(kLake.x, kLake.y));
    const glm::vec2 land{30.0f, -20.0f};
    ASSERT_FALSE(GameplayScene::Layout()->IsUnderWater(land.x, land.y));
    struct Case {
        const char* what;
        Type type;
        glm::vec2 at;
        bool lands;
    };
    const Case cases[] = {
        {"a stag on land", Type::kEnemyStag, land, true},
        {"a stag over water", Type::kEnemyStag, kLake, false},
        {"a compsagnathus over water", Type::kEnemyCompsagnathus, kLake, true},
        {"a fish over land", Type::kEnemyFish, land, false},
        {"a fish over water", Type::kEnemyFish, kLake, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds the same creature and changes only its type, before Init, because Init
        // is where the ground is judged against the type. Hence the false, which keeps PooledAt
        // from calling Init itself.
        Enemy& enemy = PooledAt(Type::kEnemyCompsagnathus, c.at, false);
        enemy.type = c.type;
        enemy.Init();
        EXPECT_EQ(enemy.State(), c.lands ? State::kEnemyIdle : State::kEnemyDead);
        // PooledAt has already made the creature active, so an inactive one here means that Init
        // turned the place down.
        EXPECT_EQ(enemy.gameObject().activeSelf(), c.lands);
        if (c.lands) {
            const float surface = GameplayScene::Layout()->SurfaceHeight(c.at.x, c.at.y);
            EXPECT_NEAR(enemy.transform().position().y, surface, 0.5f) << "dropped from 200 onto the ground";
        }
    }
}

TEST_F(EnemyBehaviourTest, APlacementThatFindsNoGroundHandsTheCreatureBack) {
    Enemy& enemy = PooledAt(Type::kEnemyStag, {20.0f, -20.0f}, false);
    // An empty layer mask matches no collider, so the search for ground fails even above solid
    // land. It has to be set before Init, which does the search.
    enemy.placementLayers = 0;  // nothing counts as ground
    enemy.Init();
    EXPECT_EQ(enemy.State(), State::kEnemyDead);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
}

TEST_F(EnemyBehaviourTest, ARunningStagSwimsOnWaterAndRunsAgainOnLand) {
    Enemy& stag = HandPlaced(Type::kEnemyStag, {0.0f, EnemyBuilder::kZoneRadius + 15.0f}, true);
    auto* anim = stag.model->GetComponent<engine::Animation>();
    ASSERT_FALSE(stag.swimAnimName.empty());
    ASSERT_TRUE(anim->HasClip(stag.swimAnimName));
    // The collision keeps a pointer to the tag, not a copy, so the string must outlive each
    // handler call below.
    const std::string waterTag = "Water";
    engine::Collision water;
    water.tag = &waterTag;
    stag.OnCollisionEnter(water);  // an idle creature on water keeps its clip
    EXPECT_TRUE(stag.isOnWater);
    EXPECT_FALSE(anim->IsPlaying(stag.swimAnimName));
    // Provoked picks the clip from isOnWater, which the earlier contact set although the idle stag
    // didn't react to it.
    stag.Provoked(false);
    EXPECT_TRUE(anim->IsPlaying(stag.swimAnimName)) << "provoked on water, it swims";
    stag.OnCollisionExit(water);
    EXPECT_FALSE(stag.isOnWater);
    EXPECT_EQ(stag.State(), State::kEnemyRunning) << "only fish and cerebus turn back at the shore";
    EXPECT_TRUE(anim->IsPlaying(stag.runningAnimName));
    // The same contact that left the idle stag's clip alone changes it at once now, because the
    // stag is running.
    stag.OnCollisionEnter(water);
    EXPECT_TRUE(anim->IsPlaying(stag.swimAnimName));
}

TEST_F(EnemyBehaviourTest, AFishLeavingTheWaterTurnsBackIntoIt) {
    Enemy& fish = PooledAt(Type::kEnemyCompsagnathus, kLake, false);
    // Retyped before Init, so that it is placed by the fish's rule, which accepts the lake.
    fish.type = Type::kEnemyFish;
    fish.Init();
    ASSERT_EQ(fish.State(), State::kEnemyIdle);
    fish.Provoked(false);
    // Taken after Provoked and just before the fish leaves the water, so that only the forced turn
    // is measured.
    const glm::vec3 facing = fish.transform().forward();
    engine::Collision water;
    const std::string waterTag = "Water";
    water.tag = &waterTag;
    fish.OnCollisionExit(water);
    EXPECT_EQ(fish.State(), State::kEnemeyChangingForcedDirection);
    EXPECT_TRUE(RunFor(3.0, [&] { return fish.State() == State::kEnemyRunning; })) << "it never finished turning";
    // For unit vectors, a dot product of -1 is a full half-turn. Below -0.9 means within about 26
    // degrees of it.
    EXPECT_LT(glm::dot(fish.transform().forward(), facing), -0.9f);
}

}  // namespace
