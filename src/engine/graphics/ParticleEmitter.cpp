#include "engine/graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/graphics/ParticleSystem.h"

namespace engine {

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings) : settings(settings) {}

void ParticleEmitter::Awake() {
    // The seed comes from the system once the emitter belongs to an engine.
    Reseed(ParticleSystem::Of(engine()).NextSeed());
}

void ParticleEmitter::OnEnable() {
    ParticleSystem::Of(engine()).Register(*this);
    registered_ = true;
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    Stop(true);
    if (!registered_) return;
    registered_ = false;
    if (auto* system = engine().GetSystem<ParticleSystem>()) system->Unregister(*this);
}

void ParticleEmitter::Reseed(std::uint64_t seed) { random_.Reseed(seed); }

void ParticleEmitter::Play() {
    emitting_ = true;
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
    sinceBurst_ = 0.0f;
    // The burst waits for the first Simulate, which knows where the camera is.
    burstPending_ = settings.burst > 0;
}

void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    burstPending_ = false;
    if (clear) Clear();
}

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Simulate(float dt, const glm::vec3& camera) {
    dt = std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f;
    const ParticleSettings& s = settings;

    // Age and move what is alive; the dead are swapped out.
    Aabb bounds;
    const float keep = std::clamp(1.0f - s.drag * dt, 0.0f, 1.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = p.velocity * keep + s.gravity * dt;
        p.position += (p.velocity + s.wind) * dt;
        bounds.Encapsulate(p.position);
        ++i;
    }

    // The box grows in the list's order, as one pass over the final list would grow it. New
    // particles only add to the end, unless a full emitter overwrote its oldest: then the
    // overwritten positions may no longer be in the list, so the box starts again.
    const std::size_t moved = particles_.size();
    overwrote_ = false;
    if (emitting_) Emit(dt, camera);
    if (overwrote_) bounds = Aabb{};
    for (std::size_t k = overwrote_ ? 0 : moved; k < particles_.size(); ++k) bounds.Encapsulate(particles_[k].position);
    particleBounds_ = bounds;
}

Aabb ParticleEmitter::reach() const {
    const ParticleSettings& s = settings;
    if (s.spawn == ParticleSpawn::AroundCamera) return {};
    const glm::vec3 origin = transform().position();
    Aabb box = particleBounds_;
    const glm::vec3 spread(s.spawnRadius);
    box.Encapsulate(Aabb{origin - spread, origin + spread});
    if (s.spawn == ParticleSpawn::Bolt) {
        box.Encapsulate(origin + glm::vec3(0.0f, s.spawnHeight, 0.0f));
        for (const glm::vec3& point : bolt_) box.Encapsulate(origin + point);
    }
    const float size = 0.6f * std::max(s.sizeStart, s.sizeEnd);  // half of the largest, with the 1.2 scatter
    return Aabb{box.min - glm::vec3(size), box.max + glm::vec3(size)};
}

void ParticleEmitter::Emit(float dt, const glm::vec3& camera) {
    const ParticleSettings& s = settings;
    if (burstPending_) {
        burstPending_ = false;
        Burst(camera);
    }
    playTime_ += dt;
    sinceBurst_ += dt;
    if (s.burst > 0 && s.burstInterval > 0.0f && sinceBurst_ >= s.burstInterval) {
        sinceBurst_ = std::fmod(sinceBurst_, s.burstInterval);
        Burst(camera);
    }
    if (s.rate > 0.0f) {
        emitDebt_ += s.rate * dt;
        const int count = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(count);
        Spawn(count, camera);
    }
    if (s.duration > 0.0f && playTime_ >= s.duration) emitting_ = false;
}

void ParticleEmitter::Burst(const glm::vec3& camera) {
    // Each burst of a bolt is a fresh bolt.
    if (settings.spawn == ParticleSpawn::Bolt) NewBolt();
    Spawn(settings.burst, camera);
}

void ParticleEmitter::Spawn(int count, const glm::vec3& camera) {
    const ParticleSettings& s = settings;
    const int cap = std::max(0, s.maxParticles);
    count = std::min(count, cap);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = BirthPosition(camera);
        p.velocity = BirthVelocity();
        p.lifetime = std::max(1e-3f, random_.Range(s.lifetimeMin, s.lifetimeMax));
        p.size = random_.Range(0.8f, 1.2f);
        if (static_cast<int>(particles_.size()) < cap) {
            particles_.push_back(p);
        } else {
            // Full: the oldest particle makes way.
            auto oldest = std::max_element(particles_.begin(), particles_.end(), [](const Particle& a, const Particle& b) {
                return a.age / a.lifetime < b.age / b.lifetime;
            });
            *oldest = p;
            overwrote_ = true;
        }
    }
}

glm::vec3 ParticleEmitter::BirthPosition(const glm::vec3& camera) {
    const ParticleSettings& s = settings;
    const glm::vec3 origin = transform().position();
    switch (s.spawn) {
        case ParticleSpawn::Point:
            return origin + random_.InsideUnitSphere() * s.spawnRadius;
        case ParticleSpawn::Ring: {
            const float a = random_.Range(0.0f, 6.2831853f);
            return origin + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * s.spawnRadius;
        }
        case ParticleSpawn::AroundCamera:
            return camera + glm::vec3(random_.Range(-s.spawnRadius, s.spawnRadius), s.spawnHeight,
                                      random_.Range(-s.spawnRadius, s.spawnRadius));
        case ParticleSpawn::Bolt: {
            if (bolt_.size() < 2) NewBolt();
            const float u = random_.Range(0.0f, static_cast<float>(bolt_.size() - 1));
            const std::size_t k = std::min(static_cast<std::size_t>(u), bolt_.size() - 2);
            const float f = u - static_cast<float>(k);
            return origin + glm::mix(bolt_[k], bolt_[k + 1], f);
        }
    }
    return origin;
}

glm::vec3 ParticleEmitter::BirthVelocity() {
    const ParticleSettings& s = settings;
    const float len = glm::length(s.direction);
    const glm::vec3 dir = len > 1e-6f ? s.direction / len : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::mix(dir, random_.OnUnitSphere(), std::clamp(s.spread, 0.0f, 1.0f));
    const float vl = glm::length(v);
    v = vl > 1e-6f ? v / vl : dir;
    return v * random_.Range(s.speedMin, s.speedMax);
}

void ParticleEmitter::NewBolt() {
    // A zig-zag from spawnHeight above the object down to it, in local offsets.
    constexpr int kSegments = 12;
    bolt_.clear();
    const float h = settings.spawnHeight;
    const float jag = settings.spawnRadius;
    glm::vec2 side(0.0f);
    for (int i = 0; i <= kSegments; ++i) {
        const float t = static_cast<float>(i) / kSegments;
        if (i > 0 && i < kSegments) side += random_.InsideUnitCircle() * jag;
        else side = glm::vec2(0.0f);
        // Pull back towards the vertical so the bolt ends where it should.
        bolt_.push_back(glm::vec3(side.x * (1.0f - t * t), h * (1.0f - t), side.y * (1.0f - t * t)));
    }
}

}  // namespace engine
