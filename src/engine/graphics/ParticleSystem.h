#pragma once
// Runs every enabled ParticleEmitter once per frame, after everything has moved (LateFrame),
// on game time, so a paused game holds its effects. An effect no enabled camera's view reaches
// waits as it is until one does (a fire behind the horse costs nothing). Camera-following effects (rain) are placed
// around the main camera's position of that frame. Runs headless too; drawing is the
// renderer's.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Frustum.h"

namespace engine {

class Engine;
class ParticleEmitter;

class ParticleSystem final : public EngineSystem {
public:
    ParticleSystem() : EngineSystem(SystemOrder::Particles) {}
    static ParticleSystem& Of(Engine& engine);

    void LateFrame(Engine& engine) override;

    // --- registration (by the emitters) ---
    void Register(ParticleEmitter& emitter);
    void Unregister(ParticleEmitter& emitter);
    // A fresh seed for the next emitter: the shared seed mixed with how many came before.
    std::uint64_t NextSeed();

    // --- queries ---
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }  // enabled ones
    std::size_t particleCount() const;

private:
    bool Seen(const ParticleEmitter& emitter) const;

    std::vector<ParticleEmitter*> emitters_;
    std::vector<Frustum> views_;  // enabled cameras' views this frame
    std::uint64_t seedsHandedOut_ = 0;
};

}  // namespace engine
