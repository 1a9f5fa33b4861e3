/*
 * Flies an effect at a target in fixed time steps and checks its path, its arrival and its end.
 * The fixture leaves the spell at the origin and the target 10 units along +Z; at speed 5 a 0.1 s
 * frame covers 0.5 units. The tests watch the spell through a Ref, because the fixture's
 * references dangle once it is destroyed.
 */
#include <gtest/gtest.h>

#include "packages/effects/VisualEffect.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace packages;

namespace {
class VisualEffectTest : public EngineFixture {
protected:
    GameObject& horse = engine.CreateObject("horse");
    GameObject& spell = engine.CreateObject("spell");
    VisualEffect& effect = spell.AddComponent<VisualEffect>();
    int arrivals = 0;
    void SetUp() override {
        horse.transform().SetPosition({0.0f, 0.0f, 10.0f});
        effect.SetTarget(&horse.transform());
        effect.speed = 5.0f;
        effect.onArrive.Subscribe([this] { ++arrivals; });
    }
};
}  // namespace

TEST_F(VisualEffectTest, FliesToTheTargetAndArrivesOnce) {
    const Ref<GameObject> alive(spell);
    Frame(0.1);  // 0.5 m
    EXPECT_NEAR(spell.transform().position().z, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(spell.transform().forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    horse.transform().SetPosition({5.0f, 0.0f, 0.5f});  // the target moves: the effect turns
    Frame(0.1);
    EXPECT_NEAR(spell.transform().position().x, 0.5f, 1e-4f);
    Run(0.8, 0.1);  // 4.5 m to go at 0.5 m a frame
    EXPECT_EQ(arrivals, 0);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(effect.hasArrived());
    // Eight frames covered 4.0 of the 4.5 units, so 0.5 remain; two more frames leave one to
    // spare.
    Run(0.2, 0.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(alive);  // destroyed on arrival
    EXPECT_EQ(horse.transform().position(), glm::vec3(5.0f, 0.0f, 0.5f));
}

TEST_F(VisualEffectTest, KeepsFlyingStraightWhenTheTargetIsGone) {
    effect.destroyOnArrive = false;
    effect.lifetime = 1.0f;
    const Ref<GameObject> alive(spell);
    Frame(0.1);
    engine.DestroyImmediate(horse);
    Frame(0.1);
    // The second 0.5 units continue along the last heading, with no target left to steer by.
    EXPECT_NEAR(spell.transform().position().z, 1.0f, 1e-4f);
    EXPECT_EQ(arrivals, 0);
    Run(1.0, 0.1);
    EXPECT_FALSE(alive);  // its lifetime ran out
}
