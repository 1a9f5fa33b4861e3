#pragma once
// A particle effect on a scene object, made to its settings (the game keeps a table of ready
// ones: rain, fire, explosions and so on), simulated on the CPU on game time by the
// ParticleSystem and drawn by the renderer as camera-facing quads in one instanced draw per
// blend mode. Each emitter draws from its own random sequence, seeded from the shared seed and
// the order emitters were made in, so a run with the same seed looks the same and particles
// never disturb the game's own random draws.
//
// An emitter plays while its object is active: enabling starts it (when playOnEnable),
// disabling clears it, which is how the game shows and hides its effect objects.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Aabb.h"

namespace engine {

enum class ParticleShape : std::uint8_t { Disc, Streak, Heart, Spark };
enum class ParticleBlend : std::uint8_t { Alpha, Additive };
enum class ParticleSpawn : std::uint8_t {
    Point,        // at the object, scattered by spawnRadius
    Ring,         // on a horizontal circle of spawnRadius around the object
    AroundCamera, // in a spawnRadius square spawnHeight above the main camera (rain)
    Bolt,         // along a jagged line from spawnHeight above the object down to it
};

// How an effect looks and moves; a copy lives on every emitter and may be tuned there.
struct ParticleSettings {
    ParticleShape shape = ParticleShape::Disc;
    ParticleBlend blend = ParticleBlend::Additive;
    ParticleSpawn spawn = ParticleSpawn::Point;
    float rate = 50.0f;            // particles per second while playing
    int burst = 0;                 // particles at once when it starts playing
    float burstInterval = 0.0f;    // seconds between repeated bursts; 0: one burst
    float duration = 0.0f;         // seconds it emits after Play; 0: until stopped
    int maxParticles = 2000;       // alive at once; the oldest make way
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // seconds
    float speedMin = 1.0f, speedMax = 1.0f;        // metres per second at birth
    glm::vec3 direction{0, 1, 0};  // mean direction of birth velocity (world space)
    float spread = 0.3f;           // 0: along direction, 1: any direction
    glm::vec3 gravity{0.0f};       // metres per second², world
    float drag = 0.0f;             // fraction of velocity lost per second
    glm::vec3 wind{0.0f};          // metres per second added to every particle
    float spawnRadius = 0.0f;      // metres
    float spawnHeight = 0.0f;      // metres
    float sizeStart = 0.5f, sizeEnd = 0.5f;  // metres across, over the lifetime
    glm::vec4 colorStart{1.0f}, colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float stretch = 0.0f;          // streaks: seconds of motion a streak spans
};

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};  // metres per second
    float age = 0.0f;          // seconds
    float lifetime = 1.0f;     // seconds
    float size = 1.0f;         // metres, at birth × the settings' curve
};

class ParticleEmitter : public Cloneable<ParticleEmitter> {
public:
    explicit ParticleEmitter(const ParticleSettings& settings = {});
    // A copy takes the settings, starts with no particles and draws its own seed.
    ParticleEmitter(const ParticleEmitter&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- operations ---
    void Play();               // starts emitting (again): a new burst, the duration from now
    void Stop(bool clear = false);  // stops emitting; living particles finish unless cleared
    void Clear();
    // Advances by `dt` game seconds; `camera` places camera-following effects.
    void Simulate(float dt, const glm::vec3& camera);

    // --- state ---
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // World box holding the living particles (as of the last Simulate, with their size) and
    // where new ones are born; empty for an effect placed around the camera, which is always
    // in view. The ParticleSystem leaves an effect no camera sees as it is.
    Aabb reach() const;
    std::uint64_t seed() const { return random_.Seed(); }
    void Reseed(std::uint64_t seed);  // the same seed replays the same effect

    // --- settings ---
    ParticleSettings settings;
    bool playOnEnable = true;

private:
    void Emit(float dt, const glm::vec3& camera);  // bursts and the rate's new particles
    void Burst(const glm::vec3& camera);
    void Spawn(int count, const glm::vec3& camera);
    glm::vec3 BirthPosition(const glm::vec3& camera);
    glm::vec3 BirthVelocity();
    void NewBolt();

    RunState<Random> random_{Random(0)};
    RunState<std::vector<Particle>> particles_;
    RunState<Aabb> particleBounds_;  // particle positions after the last Simulate
    RunState<std::vector<glm::vec3>> bolt_;  // the current jagged line, local offsets from the top
    RunState<bool> emitting_{false};
    RunState<bool> burstPending_{false};  // Play asked for a burst; the next Simulate spawns it
    RunState<bool> registered_{false};
    RunState<float> playTime_{0.0f};      // seconds since Play
    RunState<float> emitDebt_{0.0f};      // fractional particles owed to the rate
    RunState<float> sinceBurst_{0.0f};    // seconds since the last burst
    RunState<bool> overwrote_{false};     // this Simulate's spawning replaced a living particle
};

}  // namespace engine
