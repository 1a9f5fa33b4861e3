/*
 * Turns a preset name into a filled-in settings value for a particle emitter. Settings holds no
 * state: each call starts from a default ParticleSettings, one case overwrites the fields that
 * matter to it, and the result is returned by value, so a caller can adjust its copy freely.
 * Fields a case leaves alone keep their defaults, so changing those defaults also changes the
 * presets that rely on them.
 */
#include "packages/effects/ParticlePresets.h"

namespace packages {

engine::ParticleSettings ParticlePresets::Settings(ParticlePreset preset) {
    using engine::ParticleBlend;
    using engine::ParticleShape;
    using engine::ParticleSpawn;
    engine::ParticleSettings s;
    switch (preset) {
        // A drop covers at least 16 * 1.2 = 19.2 units in its life, more than the spawn height of
        // 18. At most about 1200 * 1.5 = 1800 drops are alive, so the cap of 3000 leaves room for
        // a higher rate.
        case ParticlePreset::Rain:
            s.shape = ParticleShape::Streak;
            s.blend = ParticleBlend::Alpha;
            s.spawn = ParticleSpawn::AroundCamera;
            s.rate = 1200.0f;
            s.maxParticles = 3000;
            s.lifetimeMin = 1.2f, s.lifetimeMax = 1.5f;
            s.speedMin = 16.0f, s.speedMax = 20.0f;
            s.direction = {0, -1, 0};
            s.spread = 0.02f;
            s.wind = {1.5f, 0.0f, 0.5f};
            s.spawnRadius = 25.0f;
            s.spawnHeight = 18.0f;
            s.sizeStart = s.sizeEnd = 0.03f;
            s.colorStart = {0.75f, 0.8f, 0.9f, 0.45f};
            s.colorEnd = {0.75f, 0.8f, 0.9f, 0.35f};
            s.stretch = 0.05f;
            break;
        // The positive y gravity speeds the flames upwards. They shrink and reach alpha 0 at the
        // end of life, so they fade out instead of popping.
        case ParticlePreset::Fire:
            s.rate = 70.0f;
            s.maxParticles = 300;
            s.lifetimeMin = 0.6f, s.lifetimeMax = 1.0f;
            s.speedMin = 1.2f, s.speedMax = 2.2f;
            s.spread = 0.15f;
            s.gravity = {0.0f, 0.5f, 0.0f};
            s.spawnRadius = 0.3f;
            s.sizeStart = 0.7f, s.sizeEnd = 0.2f;
            s.colorStart = {1.0f, 0.75f, 0.25f, 0.9f};
            s.colorEnd = {0.9f, 0.15f, 0.02f, 0.0f};
            break;
        // With a rate of 0 the particles come from the burst alone. Drag slows them while gravity
        // pulls them down, and they triple in size as they fade.
        case ParticlePreset::Explosion:
            s.rate = 0.0f;
            s.burst = 160;
            s.duration = 0.1f;
            s.maxParticles = 400;
            s.lifetimeMin = 0.5f, s.lifetimeMax = 1.1f;
            s.speedMin = 3.0f, s.speedMax = 9.0f;
            s.spread = 1.0f;
            s.drag = 1.8f;
            s.gravity = {0.0f, -3.0f, 0.0f};
            s.spawnRadius = 0.2f;
            s.sizeStart = 0.6f, s.sizeEnd = 1.8f;
            s.colorStart = {1.0f, 0.9f, 0.5f, 1.0f};
            s.colorEnd = {0.6f, 0.15f, 0.05f, 0.0f};
            break;
        // Sparks live up to 0.2 seconds and a burst comes every 0.12, so two strikes can overlap:
        // 2 * 80 = 160 sparks, within the cap of 400.
        case ParticlePreset::Thunderbolt:
            s.shape = ParticleShape::Spark;
            s.spawn = ParticleSpawn::Bolt;
            s.rate = 0.0f;
            s.burst = 80;
            s.burstInterval = 0.12f;
            s.maxParticles = 400;
            s.lifetimeMin = 0.1f, s.lifetimeMax = 0.2f;
            s.speedMin = 0.0f, s.speedMax = 0.5f;
            s.spread = 1.0f;
            s.spawnRadius = 1.2f;  // how far the bolt zig-zags off the vertical
            s.spawnHeight = 25.0f;
            s.sizeStart = 0.6f, s.sizeEnd = 0.3f;
            s.colorStart = {0.85f, 0.9f, 1.0f, 1.0f};
            s.colorEnd = {0.5f, 0.6f, 1.0f, 0.0f};
            break;
        // About 90 * 1.4 = 126 particles at most are alive; raise the cap along with the rate or
        // lifetime.
        case ParticlePreset::FloorGlow:
            s.spawn = ParticleSpawn::Ring;
            s.rate = 90.0f;
            s.maxParticles = 300;
            s.lifetimeMin = 0.8f, s.lifetimeMax = 1.4f;
            s.speedMin = 0.4f, s.speedMax = 1.0f;
            s.spread = 0.1f;
            s.spawnRadius = 1.6f;
            s.sizeStart = 0.35f, s.sizeEnd = 0.1f;
            s.colorStart = {1.0f, 0.85f, 0.3f, 0.9f};
            s.colorEnd = {1.0f, 0.6f, 0.1f, 0.0f};
            break;
        case ParticlePreset::Hearts:
            s.shape = ParticleShape::Heart;
            s.blend = ParticleBlend::Alpha;
            s.rate = 8.0f;
            s.maxParticles = 60;
            s.lifetimeMin = 1.2f, s.lifetimeMax = 1.8f;
            s.speedMin = 0.6f, s.speedMax = 1.2f;
            s.spread = 0.3f;
            s.spawnRadius = 0.8f;
            s.sizeStart = 0.35f, s.sizeEnd = 0.5f;
            s.colorStart = {1.0f, 0.3f, 0.45f, 1.0f};
            s.colorEnd = {1.0f, 0.4f, 0.6f, 0.0f};
            break;
    }
    // A value that matches no case gets the plain defaults.
    return s;
}

}  // namespace packages
