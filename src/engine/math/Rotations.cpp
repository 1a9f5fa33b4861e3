/*
 * Blends and builds rotation quaternions, covering the cases where two quaternions have opposite
 * signs or two directions leave no usable cross product.
 */
#include "engine/math/Rotations.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 f = glm::normalize(from), u = glm::normalize(to);
    const float c = glm::dot(f, u);
    if (c > 0.99999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (c < -0.99999f) {
        // Opposite directions have no usable cross product, so take any axis across f; when f lies
        // along x, z is crossed instead.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 0, 1), f);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(f, u)));
}

}  // namespace engine
