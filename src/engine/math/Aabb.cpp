#include "engine/math/Aabb.h"

#include <cmath>

namespace engine {

namespace {
// std::fabs clears the sign bit; glm::abs compares and branches on every element.
glm::vec3 Abs(const glm::vec4& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Aabb Aabb::Transformed(const glm::mat4& m) const {
    if (IsEmpty()) return {};
    // Centre moves with the matrix; the half sizes add up along each world axis through the
    // absolute values of the rotation-scale part (Arvo's method, no corner loop). Only x, y
    // and z, summed in the order a matrix-vector product sums them, so the centre lands to
    // the last bit where m * vec4(c, 1) puts it.
    const glm::vec3 c = center();
    const glm::vec3 e = extents();
    const glm::vec3 moved =
        (glm::vec3(m[0]) * c.x + glm::vec3(m[1]) * c.y) + (glm::vec3(m[2]) * c.z + glm::vec3(m[3]));
    const glm::vec3 half = (Abs(m[0]) * e.x + Abs(m[1]) * e.y) + Abs(m[2]) * e.z;
    return {moved - half, moved + half};
}

}  // namespace engine
