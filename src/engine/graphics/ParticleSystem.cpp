#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/VisibilitySystem.h"

namespace engine {

namespace {
// SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

ParticleSystem& ParticleSystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<ParticleSystem>()) return *existing;
    return engine.AddSystem(std::make_unique<ParticleSystem>());
}

void ParticleSystem::Register(ParticleEmitter& emitter) {
    if (std::find(emitters_.begin(), emitters_.end(), &emitter) == emitters_.end()) emitters_.push_back(&emitter);
}

void ParticleSystem::Unregister(ParticleEmitter& emitter) { std::erase(emitters_, &emitter); }

std::uint64_t ParticleSystem::NextSeed() { return Mix(Random::Shared().Seed() ^ Mix(seedsHandedOut_++)); }

void ParticleSystem::LateFrame(Engine& engine) {
    const float dt = engine.time().deltaTime;
    const Camera* camera = Camera::Main(engine);
    const glm::vec3 eye = camera ? camera->transform().position() : glm::vec3(0.0f);
    views_.clear();
    for (const Camera* c : VisibilitySystem::Of(engine).cameras())
        if (c->isActiveAndEnabled()) views_.push_back(c->frustum());
    // An emitter's simulation never enables or disables others, so the list holds still.
    for (ParticleEmitter* e : emitters_)
        if (e->isActiveAndEnabled() && Seen(*e)) e->Simulate(dt, eye);
}

// Without cameras (a test, a tool) every effect runs. An effect out of every view keeps its
// particles where they are and emits nothing until a camera turns to it: nothing seen changes.
bool ParticleSystem::Seen(const ParticleEmitter& emitter) const {
    if (views_.empty()) return true;
    const Aabb reach = emitter.reach();
    if (reach.IsEmpty()) return true;  // around the camera
    for (const Frustum& view : views_)
        if (view.Intersects(reach)) return true;
    return false;
}

std::size_t ParticleSystem::particleCount() const {
    std::size_t n = 0;
    for (const ParticleEmitter* e : emitters_) n += e->particles().size();
    return n;
}

}  // namespace engine
