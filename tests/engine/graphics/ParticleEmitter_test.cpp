#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/math/Aabb.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct ReachCase {
    std::string name;
    ParticleSettings settings;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

ParticleSettings Settings(float rate, int burst, float burstInterval, int maxParticles, float lifetimeMax, float speed) {
    ParticleSettings s;
    s.spawn = ParticleSpawn::Point;
    s.spawnRadius = 0.0f;  // births at the object itself
    s.sizeStart = s.sizeEnd = 0.0f;  // no padding: the reach is the particles' own box
    s.rate = rate;
    s.burst = burst;
    s.burstInterval = burstInterval;
    s.maxParticles = maxParticles;
    s.lifetimeMin = 0.1f;
    s.lifetimeMax = lifetimeMax;
    s.speedMin = 0.5f * speed;
    s.speedMax = speed;
    s.spread = 1.0f;
    s.gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    return s;
}

class ParticleReachTest : public EngineFixture, public ::testing::WithParamInterface<ReachCase> {};

// The reach is what keeps an effect out of view from being simulated, so it must hold every
// living particle, and be no larger than they and the birth point make it. The emitter's object
// jumps from side to side after each step, so particles just born at the old place are only
// inside the box if the box counts them (a burst's particles die before the next burst).
TEST_P(ParticleReachTest, HoldsExactlyTheLivingParticlesAndTheBirthPoint) {
    GameObject& object = engine.CreateObject("effect");
    auto& emitter = object.AddComponent<ParticleEmitter>(GetParam().settings);
    emitter.Play();
    std::size_t most = 0;
    for (int step = 0; step < 240; ++step) {
        emitter.Simulate(1.0f / 60.0f, glm::vec3(0.0f));
        const float side = step % 2 == 0 ? 300.0f : -300.0f;
        object.transform().SetPosition(glm::vec3(side, 0.01f * static_cast<float>(step), 0.0f));
        Aabb expected;
        for (const Particle& p : emitter.particles()) expected.Encapsulate(p.position);
        expected.Encapsulate(object.transform().position());
        const Aabb reach = emitter.reach();
        ASSERT_EQ(reach.min, expected.min) << "step " << step;
        ASSERT_EQ(reach.max, expected.max) << "step " << step;
        most = std::max(most, emitter.particles().size());
    }
    EXPECT_GT(most, 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Emitters, ParticleReachTest,
    ::testing::Values(ReachCase{"BornAndDying", Settings(200.0f, 0, 0.0f, 2000, 0.5f, 4.0f)},
                      ReachCase{"FullOldestOverwritten", Settings(600.0f, 0, 0.0f, 40, 5.0f, 20.0f)},
                      ReachCase{"RepeatedBursts", Settings(0.0f, 30, 0.25f, 2000, 0.1f, 8.0f)},
                      ReachCase{"FullBursts", Settings(0.0f, 25, 0.1f, 30, 3.0f, 12.0f)}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

}  // namespace
