#pragma once
// The six planes bounding what a camera sees, taken from its view-projection matrix (OpenGL
// clip space, depth -1..1). The visibility pass and the renderer's culling share this test, so
// "seen" means the same thing to both.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/math/Aabb.h"

namespace engine {

class Frustum {
public:
    enum Side { Left, Right, Bottom, Top, Near, Far };

    // A frustum that contains everything (all planes zero).
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);

    // A box is out only when it lies wholly behind one plane. Near the frustum's edges this
    // may keep a box that is just outside a corner; it never drops one that is inside.
    bool Intersects(const Aabb& box) const;  // false for an empty box
    // Where a box lies: Outside exactly when Intersects is false; Inside when every corner is
    // inside every plane, so every box within it intersects too; Crossing otherwise.
    enum class Containment { Outside, Crossing, Inside };
    Containment Classify(const Aabb& box) const;
    bool Contains(const glm::vec3& point) const;

    // (normal, d) with the unit normal pointing inwards: dot(normal, p) + d >= 0 inside.
    const glm::vec4& plane(Side side) const { return planes_[side]; }

private:
    std::array<glm::vec4, 6> planes_{};
    // The same planes a component to an array, for testing all of them at once: lanes 6 and
    // 7 hold a plane of zeros, which keeps everything. The arithmetic per plane is that of
    // plane(), term for term, so the answers are the same to the last bit.
    struct Lanes {
        alignas(16) float x[8]{};
        alignas(16) float y[8]{};
        alignas(16) float z[8]{};
        alignas(16) float w[8]{};
        // All ones where the normal's component is >= 0: the box's max is furthest along it.
        alignas(16) std::int32_t maxX[8]{-1, -1, -1, -1, -1, -1, -1, -1};
        alignas(16) std::int32_t maxY[8]{-1, -1, -1, -1, -1, -1, -1, -1};
        alignas(16) std::int32_t maxZ[8]{-1, -1, -1, -1, -1, -1, -1, -1};
    };
    Lanes lanes_;
};

}  // namespace engine
