/*
 * Derives the Bullet shape, bounds and volume of a sphere from one scaled radius, so the three
 * agree at any scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;  // metres
}  // namespace

void SphereCollider::SetRadius(float radius) { SetLength(radius_, radius, "SphereCollider", "radius"); }

float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5. The lower limit keeps a zero radius or scale from
    // producing a sphere without size or volume.
    return std::max(radius_ * std::max({scale.x, scale.y, scale.z}), kMinRadius);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

Bounds SphereCollider::ShapeBounds(const glm::vec3& scale) const {
    return {glm::vec3(0.0f), glm::vec3(ScaledRadius(scale))};
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float r = ScaledRadius(scale);
    return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

}  // namespace engine
