#include "engine/math/Aabb.h"

namespace engine {

Aabb Aabb::Transformed(const glm::mat4& m) const {
    if (IsEmpty()) return {};
    // Centre moves with the matrix; the half sizes add up along each world axis through the
    // absolute values of the rotation-scale part (Arvo's method, no corner loop).
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 half(0.0f);
    for (int col = 0; col < 3; ++col)
        half += glm::abs(glm::vec3(m[col])) * e[col];
    return {c - half, c + half};
}

}  // namespace engine
