#pragma once
// Small value types shared by the physics layer: bounds, ray hits, force modes, the
// rigid-body constraint flags and the trigger choice of queries.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Layers.h"

namespace engine {

class Collider;

// Every layer but "Ignore Raycast": what a ray tests when no mask is given.
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << Layers::kIgnoreRaycast);

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size along each axis, metres

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        const glm::vec3 d = glm::abs(o.center - center);
        const glm::vec3 r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
};

// What a ray met first (or, from RaycastAll, each collider it met).
struct RaycastHit {
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // surface normal there, unit length, facing the ray's origin side
    float distance = 0.0f;   // metres from the ray's origin
    Collider* collider = nullptr;  // valid until that collider is destroyed; do not keep
};

// How AddForce / AddTorque treat their vector.
enum class ForceMode {
    Force,           // newtons (newton-metres), spread over the next physics step
    Acceleration,    // metres per second², mass ignored, over the next step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, mass ignored
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// Axes of a rigid body that the simulation may not change; world axes.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

// The long axis of a capsule, in the collider's own axes.
enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace engine
