#include "engine/math/Rotations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Degrees between two directions.
float Degrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(Rotations, FromToTurnsOneDirectionOntoTheOther) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {"same", {0, 1, 0}, {0, 3, 0}},
        {"a slope", {0, 1, 0}, {0.3f, 1.0f, -0.2f}},
        {"a right angle", {1, 0, 0}, {0, 0, 2}},
        {"opposite, up", {0, 1, 0}, {0, -1, 0}},
        {"opposite, along x", {1, 0, 0}, {-5, 0, 0}},  // the first guess of an axis fails here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat q = engine::FromTo(c.from, c.to);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_LT(Degrees(q * c.from, c.to), 0.05f);
    }
}

TEST(Rotations, NlerpBlendsTheShortWayAndClampsItsWeight) {
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::vec3 x(1, 0, 0);
    EXPECT_LT(Degrees(engine::Nlerp(a, b, 0.5f) * x, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) * x), 0.05f);
    // -b is the same rotation: the blend must not swing the long way round through 180°.
    EXPECT_LT(Degrees(engine::Nlerp(a, -b, 0.5f) * x, engine::Nlerp(a, b, 0.5f) * x), 0.05f);
    EXPECT_LT(Degrees(engine::Nlerp(a, b, 7.0f) * x, b * x), 0.05f);   // past 1: b
    EXPECT_LT(Degrees(engine::Nlerp(a, b, -3.0f) * x, x), 0.05f);      // below 0: a
}

}  // namespace
