/*
 * Checks that transforming an axis-aligned box gives the tightest box around its moved corners.
 * One test compares Transformed with a brute-force reference over varied poses, within a small
 * tolerance. The other shrinks the box to a point and demands exact equality with the matrix
 * product.
 */
#include "engine/math/Aabb.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Aabb;

// The box around the eight corners, each moved by `m`: what Transformed must equal.
Aabb AroundMovedCorners(const Aabb& box, const glm::mat4& m) {
    Aabb out;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the max or min end on x, y and z: i = 5 takes max x, min
        // y, max z.
        const glm::vec3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                               i & 4 ? box.max.z : box.min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

// Each call multiplies on the right, so a point is scaled first, then rotated, then moved.
glm::mat4 Pose(const glm::vec3& position, const glm::vec3& axis, float degrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(degrees), axis);
    return glm::scale(m, scale);
}

TEST(Aabb, TransformedHoldsTheMovedCornersExactly) {
    struct Case {
        const char* what;
        Aabb box;
        glm::mat4 m;
    };
    const Aabb box{{-1.0f, 0.0f, -2.0f}, {3.0f, 1.5f, 0.5f}};
    // For the quarter turn about y, x takes the old z and z the negated old x, so the result spans
    // x from -2 to 0.5 and z from -3 to 1. Mirroring swaps which corner supplies min and max.
    const Case cases[] = {
        {"unmoved", box, glm::mat4(1.0f)},
        {"moved", box, Pose({10, -4, 7}, {0, 1, 0}, 0, {1, 1, 1})},
        {"a quarter turn", box, Pose({0, 0, 0}, {0, 1, 0}, 90, {1, 1, 1})},
        {"turned on a slant", box, Pose({5, 2, -3}, {1, 1, 0.3f}, 37, {1, 1, 1})},
        {"scaled unevenly", box, Pose({1, 1, 1}, {0, 0, 1}, 20, {2, 0.5f, 3})},
        {"mirrored", box, Pose({0, 0, 0}, {0, 1, 0}, 45, {-1, 1, -2})},
        {"flat box", Aabb{{0, 0, 0}, {2, 0, 2}}, Pose({0, 3, 0}, {1, 0, 0}, 30, {1, 1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Aabb got = c.box.Transformed(c.m);
        const Aabb want = AroundMovedCorners(c.box, c.m);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(got.min[axis], want.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(got.max[axis], want.max[axis], 1e-4f) << "axis " << axis;
        }
    }
    // An empty box must stay empty rather than turn into a real one.
    EXPECT_TRUE(Aabb{}.Transformed(Pose({1, 2, 3}, {0, 1, 0}, 10, {2, 2, 2})).IsEmpty());
}

TEST(Aabb, ATransformedPointLandsWhereTheMatrixPutsIt) {
    // To the last bit: world boxes made from cached matrices must not drift from points
    // moved by the same matrix, or what is seen would depend on how the box was made.
    const glm::vec3 points[] = {{0.1f, 0.2f, 0.3f}, {-17.3f, 4.1f, 9.9f}, {1e3f, -2.5e2f, 3.7f}, {0.7f, -0.3f, 1e-3f}};
    const glm::mat4 matrices[] = {
        Pose({12.34f, -5.6f, 7.89f}, {0.3f, 1, 0.2f}, 33.3f, {1.1f, 0.9f, 1.3f}),
        Pose({-0.001f, 1e4f, 3.3f}, {1, 0, 0.7f}, 171.0f, {0.37f, 2.9f, 0.11f}),
        Pose({7, 7, 7}, {0.5f, -1, 0.25f}, -61.0f, {-1.7f, 1, 1}),
    };
    for (const glm::mat4& m : matrices)
        for (const glm::vec3& p : points) {
            const glm::vec3 want(m * glm::vec4(p, 1.0f));
            const Aabb got = Aabb{p, p}.Transformed(m);
            // No tolerance here on purpose: a rewrite of Transformed that is equal in algebra but
            // rounds differently would fail.
            EXPECT_EQ(got.min, want);
            EXPECT_EQ(got.max, want);
        }
}

}  // namespace
