#pragma once
// A sphere collider. Its radius grows with the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) { SetRadius(radius); }

    // --- settings ---
    float radius() const { return radius_; }
    void SetRadius(float radius);  // >= 0, metres; anything else is refused

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    Bounds ShapeBounds(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;

    float radius_ = 0.5f;  // metres
};

}  // namespace engine
