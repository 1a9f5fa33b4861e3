#pragma once
// An axis-aligned box in some space (a mesh's local space, or the world), given by its two
// corners. The empty box (the default) has min above max and contains nothing; growing it by
// a point makes a box of that single point.

#include <limits>

#include <glm/glm.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};

    static Aabb FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
        return {center - glm::abs(extents), center + glm::abs(extents)};
    }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }  // half the size along each axis
    glm::vec3 size() const { return max - min; }

    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Aabb& other) {
        if (other.IsEmpty()) return;
        Encapsulate(other.min);
        Encapsulate(other.max);
    }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Aabb& o) const {
        return !IsEmpty() && !o.IsEmpty() && min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y &&
               max.y >= o.min.y && min.z <= o.max.z && max.z >= o.min.z;
    }
    // The smallest box holding this box after `m` (any affine matrix) is applied to it.
    Aabb Transformed(const glm::mat4& m) const;

    bool operator==(const Aabb&) const = default;
};

}  // namespace engine
