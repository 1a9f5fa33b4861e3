#pragma once
// The game's particle effects, ready made: the settings a ParticleEmitter takes for each.

#include <cstdint>

#include "engine/graphics/ParticleEmitter.h"

namespace packages {

enum class ParticlePreset : std::uint8_t {
    Rain,         // streaks falling around the camera
    Fire,         // flames rising from a small disc
    Explosion,    // one burst flying out and fading
    Thunderbolt,  // sparks along a jagged line from the sky down, struck again and again
    FloorGlow,    // the invincibility glow rising from a ring on the ground
    Hearts,       // hearts floating up
};

class ParticlePresets {
public:
    ParticlePresets() = delete;

    static engine::ParticleSettings Settings(ParticlePreset preset);
};

}  // namespace packages
