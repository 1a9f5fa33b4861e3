#include "engine/math/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm stores columns); clip-space inequalities -w <= x, y, z <= w.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_[Left] = r3 + r0;
    planes_[Right] = r3 - r0;
    planes_[Bottom] = r3 + r1;
    planes_[Top] = r3 - r1;
    planes_[Near] = r3 + r2;
    planes_[Far] = r3 - r2;
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Aabb& box) const {
    if (box.IsEmpty()) return false;
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane's normal; if even it is outside, all are.
        const glm::vec3 corner(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                               p.z >= 0.0f ? box.max.z : box.min.z);
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f) return false;
    }
    return true;
}

Frustum::Containment Frustum::Classify(const Aabb& box) const {
    if (box.IsEmpty()) return Containment::Outside;
    bool crossing = false;
    for (const glm::vec4& p : planes_) {
        // The same furthest corner as Intersects (so Outside agrees with it exactly), and the
        // nearest one: if even that is inside this plane, the whole box is.
        const glm::vec3 far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                            p.z >= 0.0f ? box.max.z : box.min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return Containment::Outside;
        const glm::vec3 near(p.x >= 0.0f ? box.min.x : box.max.x, p.y >= 0.0f ? box.min.y : box.max.y,
                             p.z >= 0.0f ? box.min.z : box.max.z);
        if (p.x * near.x + p.y * near.y + p.z * near.z + p.w < 0.0f) crossing = true;
    }
    return crossing ? Containment::Crossing : Containment::Inside;
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace engine
