#pragma once
// Small rotation helpers the game's creatures share when they lean onto a slope.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Normalised linear blend of two rotations by `t` (clamped to 0..1), the short way round.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t);

// The shortest rotation turning direction `from` onto direction `to` (neither need be unit
// length); half a turn about an axis across `from` when they point apart.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to);

}  // namespace engine
