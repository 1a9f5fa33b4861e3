#pragma once
// A box collider: `size` is the full edge lengths in the object's local axes, before scale.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size) { SetSize(size); }

    // --- settings ---
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);  // each edge >= 0, metres; anything else is refused

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    Bounds ShapeBounds(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};  // metres
};

}  // namespace engine
