/*
 * Turns a radius, an end-to-end height and an axis into a Bullet shape, local bounds and a volume.
 * All three results start from Scaled, so they agree on the same dimensions. A setting that really
 * changes asks the base class for a rebuild through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;  // metres
}  // namespace

// A refused argument leaves that setting at its default.
CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction) {
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) { SetLength(radius_, radius, "CapsuleCollider", "radius"); }

void CapsuleCollider::SetHeight(float height) { SetLength(height_, height, "CapsuleCollider", "height"); }

void CapsuleCollider::SetDirection(Axis direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

// The larger cross-axis scale sets the radius, keeping the ends round. Radius 0.5, height 2 along
// Y and scale (1, 3, 2) give radius 1 and half length 3 - 1 = 2. A height below the diameter gives
// 0, a sphere.
void CapsuleCollider::Scaled(const glm::vec3& scale, float& radius, float& halfLength) const {
    const int axis = static_cast<int>(direction_);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = std::max(radius_ * across, kMinRadius);
    halfLength = std::max(height_ * along * 0.5f - radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    float radius = 0.0f, halfLength = 0.0f;
    Scaled(scale, radius, halfLength);
    switch (direction_) {
    // Bullet's capsule height runs between the sphere centres, not end to end.
    case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfLength);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfLength);
    case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(radius, 2.0f * halfLength);
}

Bounds CapsuleCollider::ShapeBounds(const glm::vec3& scale) const {
    float radius = 0.0f, halfLength = 0.0f;
    Scaled(scale, radius, halfLength);
    glm::vec3 extents(radius);
    extents[static_cast<int>(direction_)] += halfLength;
    return {glm::vec3(0.0f), extents};
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    float radius = 0.0f, halfLength = 0.0f;
    Scaled(scale, radius, halfLength);
    const float pi = glm::pi<float>();
    // The two half-sphere ends add up to one full sphere.
    return pi * radius * radius * (2.0f * halfLength) + 4.0f / 3.0f * pi * radius * radius * radius;
}

}  // namespace engine
