#pragma once
// What the physics world's sources share about its Bullet objects: which of ours an object's
// user pointer is.

#include <cmath>

#include <glm/glm.hpp>

namespace engine {

// User index of a Bullet object: which of ours its user pointer is.
constexpr int kBodyKind = 1;      // a Rigidbody's body
constexpr int kColliderKind = 2;  // a Collider's own object (static, or a trigger riding on a body)

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine
