#pragma once
// A capsule collider: a cylinder with half-sphere ends along `direction`. `height` is the full
// length from end to end (never less than the diameter).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis direction = Axis::Y);

    // --- settings ---
    float radius() const { return radius_; }
    void SetRadius(float radius);  // >= 0, metres
    float height() const { return height_; }
    void SetHeight(float height);  // >= 0, metres
    Axis direction() const { return direction_; }
    void SetDirection(Axis direction);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    Bounds ShapeBounds(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    // Scaled radius and half the distance between the two end-sphere centres.
    void Scaled(const glm::vec3& scale, float& radius, float& halfLength) const;

    float radius_ = 0.5f;  // metres
    float height_ = 2.0f;  // metres, end to end
    Axis direction_ = Axis::Y;
};

}  // namespace engine
