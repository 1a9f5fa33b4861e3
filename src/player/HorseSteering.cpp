/*
 * Eases a horse's rotation part of the way toward a goal on each call. The part is a rate times
 * dt, capped at 1 so that a long frame cannot overshoot. FaceYawTowards makes its goal by
 * replacing the yaw alone, FollowSlope by tilting the up axis onto the normal a downward ray
 * finds. Nothing is kept between calls, so the turn goes on only while the caller repeats them.
 */
#include "player/HorseSteering.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace velmora {

namespace {
constexpr float kSameDirectionDot = 0.99999f;  // cosine above which two directions count as one
constexpr float kNoAxis = 1e-6f;               // length below which a cross product gives no axis
constexpr float kSameSpot = 1e-4f;             // metres: a target this close sideways gives no direction

// Both arguments must be unit vectors, since their dot product is used as a cosine. The clamp
// stops rounding from giving acos a value such as 1.0000001, which would yield NaN.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
    if (d > kSameDirectionDot) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 axis = glm::cross(from, to);
    // Opposite directions give no cross product, so an axis at right angles is made from x, or
    // from z when `from` itself lies along x.
    if (glm::length(axis) < kNoAxis) {
        axis = glm::cross(from, glm::vec3(1, 0, 0));
        if (glm::length(axis) < kNoAxis) axis = glm::cross(from, glm::vec3(0, 0, 1));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(axis));
}
}  // namespace

void HorseSteering::FaceYawTowards(engine::Transform& t, const glm::vec3& target, float dt) {
    const glm::vec3 to = target - t.position();
    if (glm::length(glm::vec2(to.x, to.z)) < kSameSpot) return;
    const glm::vec3 euler = engine::Transform::QuatToEuler(engine::Transform::LookRotation(to));
    const glm::vec3 current = t.eulerAngles();
    const glm::quat goal = engine::Transform::EulerToQuat(glm::vec3(current.x, euler.y, current.z));
    t.SetRotation(glm::slerp(t.rotation(), goal, std::min(kFaceTargetRate * dt, 1.0f)));
}

void HorseSteering::FollowSlope(engine::Engine& engine, engine::Transform& t, const engine::Collider& collider,
                                float dt) {
    const engine::Bounds b = collider.bounds();
    // extents.y is half the height: with 1 m the ray is 2 m long and ends 1 m below the body. A
    // horse higher than that keeps its tilt.
    auto hit = engine::PhysicsWorld::Of(engine).Raycast(b.center, glm::vec3(0.0f, -1.0f, 0.0f),
                                                        kSlopeRayLength * b.extents.y);
    if (!hit || !hit->collider) return;
    if (hit->collider->gameObject().CompareTag("Terrain")) {
        // The tilt is multiplied in front, so it acts in world space on top of the present
        // heading.
        const glm::quat goal = FromToRotation(t.up(), hit->normal) * t.rotation();
        t.SetRotation(glm::slerp(t.rotation(), goal, std::min(kSlopeRate * dt, 1.0f)));
    } else {
        t.SetLocalEulerAngles(glm::vec3(0.0f, t.localEulerAngles().y, 0.0f));
    }
}

}  // namespace velmora
