// Particle effects simulated headless: the presets' behaviour, determinism, and how they
// follow the game's clock, its camera and their object's active state.

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/core/Random.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem.h"
#include "packages/effects/ParticlePresets.h"
#include "support/EngineFixture.h"

namespace {

using engine::ParticleEmitter;
using packages::ParticlePreset;
using packages::ParticlePresets;

// Runs particle emitters without drawing anything and checks their particles directly. Emitter
// puts a preset on a new object, Run and Frame move the clock, and the tests read the living
// particles together with the settings they should obey. Expected numbers come mostly from those
// settings, so a preset can be retuned without touching most checks. What the emitters do also
// depends on state around them: the time scale, the main camera, the active flag of their object
// and the shared random seed.
class RenderParticlesTest : public EngineFixture {
protected:
    ParticleEmitter& Emitter(ParticlePreset preset, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject& o = engine.CreateObject("Effect");
        // Placed before the emitter is added, so that no particle can start from the origin. The
        // returned reference is valid only as long as the object lives.
        o.transform().SetPosition(at);
        return o.AddComponent<ParticleEmitter>(ParticlePresets::Settings(preset));
    }
};

TEST_F(RenderParticlesTest, EveryPresetEmitsWhileActiveAndClearsWhenHidden) {
    for (ParticlePreset preset : {ParticlePreset::Rain, ParticlePreset::Fire, ParticlePreset::Explosion,
                                  ParticlePreset::Thunderbolt, ParticlePreset::FloorGlow, ParticlePreset::Hearts}) {
        SCOPED_TRACE(static_cast<int>(preset));
        ParticleEmitter& e = Emitter(preset);
        Run(0.3);
        EXPECT_GT(e.particles().size(), 0u);
        EXPECT_LE(static_cast<int>(e.particles().size()), e.settings.maxParticles);
        // No frame runs between hiding and the check, so the particles must go within this call.
        e.gameObject().SetActive(false);
        EXPECT_TRUE(e.particles().empty()) << "hiding the effect object ends it at once";
        e.gameObject().SetActive(true);
        Frame();
        EXPECT_TRUE(e.isEmitting()) << "showing it again starts over";
        // Destroyed at once, not at the end of a frame, so each preset runs alone and the emitter
        // list is already empty at the final check.
        engine.DestroyImmediate(e.gameObject());
    }
    EXPECT_EQ(engine::ParticleSystem::Of(engine).emitters().size(), 0u);
}

TEST_F(RenderParticlesTest, SameSeedSameParticlesAndTheGamesRandomIsLeftAlone) {
    // Each run has an engine and clock of its own but seeds the one shared generator. After 20
    // frames, a third of a second, it takes one number from that generator to show whether the
    // particles used it up.
    const auto run = [](std::uint64_t seed, std::uint64_t* sharedDrawAfter) {
        engine::Random::SetShared(seed);
        engine::ManualClock clock;
        engine::Engine e{clock};
        engine::GameObject& o = e.CreateObject("Fire");
        auto& emitter = o.AddComponent<ParticleEmitter>(ParticlePresets::Settings(ParticlePreset::Fire));
        for (int i = 0; i < 20; ++i) {
            clock.Advance(1.0 / 60.0);
            e.Frame();
        }
        *sharedDrawAfter = static_cast<std::uint64_t>(engine::Random::Shared().Range(0, 1 << 30));
        std::vector<glm::vec3> positions;
        for (const auto& p : emitter.particles()) positions.push_back(p.position);
        return positions;
    };
    std::uint64_t drawA = 0, drawB = 0, drawC = 0;
    const auto a = run(42, &drawA);
    const auto b = run(42, &drawB);
    const auto c = run(43, &drawC);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Another seed gives other particles, so their own sequence still depends on the shared seed.
    EXPECT_NE(a, c);
    // Seeds again and takes the very first number. Had the emitter drawn from the shared
    // generator, drawA would be a later number in the sequence.
    engine::Random::SetShared(42);
    EXPECT_EQ(drawA, static_cast<std::uint64_t>(engine::Random::Shared().Range(0, 1 << 30)))
        << "particles draw from their own sequence, not the game's";
}

TEST_F(RenderParticlesTest, RainFallsAroundTheMainCameraWhereverItFlies) {
    engine::GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition({500.0f, 80.0f, -300.0f});
    // Its object stays at the origin, hundreds of units from the camera, so rain that fell around
    // the object would fail every bound on x below.
    ParticleEmitter& rain = Emitter(ParticlePreset::Rain, {0.0f, 0.0f, 0.0f});
    Run(0.5);
    ASSERT_GT(rain.particles().size(), 100u);
    // The 5 extra units leave room for sideways drift after a drop has spawned.
    const float reach = rain.settings.spawnRadius + 5.0f;
    for (const auto& p : rain.particles()) {
        EXPECT_LT(std::abs(p.position.x - 500.0f), reach);
        EXPECT_LT(std::abs(p.position.z + 300.0f), reach);
        EXPECT_LT(p.position.y, 80.0f + rain.settings.spawnHeight + 0.01f);
        EXPECT_LT(p.velocity.y, 0.0f) << "rain falls";
    }
}

// Rain follows the camera and always runs; a fire out of every view waits as it is (no new
// particles, none moving) until the camera turns to it, and the one it turned from then waits.
TEST_F(RenderParticlesTest, AnEffectNoCameraSeesWaitsUntilOneTurnsToIt) {
    engine::GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition({0.0f, 2.0f, 0.0f});
    cam.transform().SetForward({0.0f, 0.0f, 1.0f});
    // The camera looks along +z, so the first fire is 30 units in front and the second 30 behind.
    // The rain's object is behind as well, yet it must run.
    ParticleEmitter& ahead = Emitter(ParticlePreset::Fire, {0.0f, 0.0f, 30.0f});
    ParticleEmitter& behind = Emitter(ParticlePreset::Fire, {0.0f, 0.0f, -30.0f});
    ParticleEmitter& rain = Emitter(ParticlePreset::Rain, {0.0f, 0.0f, -500.0f});
    Run(0.5);
    EXPECT_GT(ahead.particles().size(), 0u);
    EXPECT_TRUE(behind.particles().empty());
    EXPECT_GT(rain.particles().size(), 0u);

    cam.transform().SetForward({0.0f, 0.0f, -1.0f});
    // A copy, so the later state can be compared with it. Positions must match exactly, since a
    // waiting effect does not move at all.
    const std::vector<engine::Particle> held = ahead.particles();
    Run(0.5);
    EXPECT_GT(behind.particles().size(), 0u);
    ASSERT_EQ(ahead.particles().size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(ahead.particles()[i].position, held[i].position);
}

TEST_F(RenderParticlesTest, AnExplosionIsOneBurstThatBurnsOut) {
    ParticleEmitter& boom = Emitter(ParticlePreset::Explosion, {3.0f, 1.0f, 2.0f});
    Frame();
    // The whole burst comes out in the first frame, so the count is exact before any particle can
    // die.
    EXPECT_EQ(static_cast<int>(boom.particles().size()), boom.settings.burst);
    Run(0.5);
    EXPECT_FALSE(boom.isEmitting());
    EXPECT_LE(static_cast<int>(boom.particles().size()), boom.settings.burst) << "no second burst";
    Run(1.5);
    EXPECT_TRUE(boom.particles().empty());
    // Not alive means that it neither emits nor has particles left; Play must still be able to
    // start it again from here.
    EXPECT_FALSE(boom.isAlive());
    boom.Play();
    Frame();
    EXPECT_EQ(static_cast<int>(boom.particles().size()), boom.settings.burst) << "Play sets it off again";
}

TEST_F(RenderParticlesTest, PausedGameTimeHoldsEveryParticleStill) {
    ParticleEmitter& fire = Emitter(ParticlePreset::Fire);
    Run(0.3);
    const auto before = fire.particles();
    ASSERT_FALSE(before.empty());
    // The clock goes on for a full second, but scaled time stands still, so nothing may spawn,
    // move or die.
    engine.time().timeScale = 0.0f;
    Run(1.0);
    ASSERT_EQ(fire.particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fire.particles()[i].position, before[i].position);
}

TEST_F(RenderParticlesTest, StopLetsLivingParticlesFinishAndTheCapHolds) {
    ParticleEmitter& glow = Emitter(ParticlePreset::FloorGlow);
    // Lowered before the first frame, far enough that a second of emission fills it and the count
    // settles at exactly 25.
    glow.settings.maxParticles = 25;
    Run(1.0);
    EXPECT_EQ(glow.particles().size(), 25u) << "the oldest make way for new ones";
    glow.Stop();
    // One frame after Stop there must still be particles: it ends the spawning, not the ones
    // already out.
    Frame();
    EXPECT_GT(glow.particles().size(), 0u);
    Run(2.0);
    EXPECT_TRUE(glow.particles().empty());
    for (const auto& p : glow.particles()) EXPECT_LE(p.age, p.lifetime);
}

TEST_F(RenderParticlesTest, ShapedSpawnsPutParticlesWhereTheEffectBelongs) {
    ParticleEmitter& glow = Emitter(ParticlePreset::FloorGlow, {10.0f, 0.0f, 10.0f});
    // High enough that a single short frame spawns some: 1/60 s at 1000 a second is about 16.
    glow.settings.rate = 1000.0f;
    // Without speed the particles stay where they spawned, so their distance from the object is
    // the spawn radius itself. The height is left out of that distance.
    glow.settings.speedMin = glow.settings.speedMax = 0.0f;
    Frame();
    ASSERT_FALSE(glow.particles().empty());
    for (const auto& p : glow.particles())
        EXPECT_NEAR(glm::length(glm::vec2(p.position.x - 10.0f, p.position.z - 10.0f)), glow.settings.spawnRadius, 1e-3f)
            << "the floor glow rings its object";

    ParticleEmitter& bolt = Emitter(ParticlePreset::Thunderbolt, {-5.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_FALSE(bolt.particles().empty());
    // Starts reversed, so the first particle sets both ends.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& p : bolt.particles()) {
        lowest = std::min(lowest, p.position.y);
        highest = std::max(highest, p.position.y);
    }
    EXPECT_LT(lowest, 3.0f);
    EXPECT_GT(highest, bolt.settings.spawnHeight - 4.0f) << "the bolt reaches from the sky to the ground";
}

}  // namespace
