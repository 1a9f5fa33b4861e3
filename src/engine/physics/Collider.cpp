/*
 * Keeps a collider and the physics world in step: enabling registers it, disabling or destroying
 * it unregisters it. In between, object changes go to the world as Touch and changed settings as
 * Rebuild; both are skipped while world_ is null. Bounds come straight from the transform and the
 * settings, without asking the world.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
Collider::Collider(const Collider&) = default;

Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
    WatchObject();
    PhysicsWorld::Of(engine()).Register(*this);
}

void Collider::OnObjectChanged() {
    if (world_) world_->Touch(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->Rebuild(*this);
}

// `setting` refers to the subclass's own field, so a refused value leaves it untouched and an
// equal one causes no rebuild.
void Collider::SetLength(float& setting, float value, const char* owner, const char* name) {
    // NaN fails every comparison, so the negated test refuses it too.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        spdlog::warn("{}: {} {} needs to be a finite number >= 0; kept {}", owner, name, value, setting);
        return;
    }
    if (value == setting) return;
    setting = value;
    ShapeChanged();
}

// The bounding box's volume, which rounded shapes override with their own.
float Collider::Volume(const glm::vec3& scale) const {
    const glm::vec3 size = ShapeBounds(scale).size();
    return size.x * size.y * size.z;
}

glm::vec3 Collider::ShapeWorldPosition(const glm::vec3& scale) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ShapeOrigin(scale);
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    // Mirroring scales are negative; the absolute value keeps the half sizes positive.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const Bounds local = ShapeBounds(scale);
    const glm::quat q = t.rotation();
    // The columns are the local axes in world space: half sizes (1, 2, 3) turned 90 degrees about
    // z become (2, 1, 3).
    const glm::mat3 r = glm::mat3_cast(q);
    Bounds world;
    world.center = t.position() + q * (ShapeOrigin(scale) + local.center);
    // Each world half-size is the sum of the local half-sizes projected onto that axis.
    for (int axis = 0; axis < 3; ++axis)
        world.extents[axis] = std::abs(r[0][axis]) * local.extents.x + std::abs(r[1][axis]) * local.extents.y +
                              std::abs(r[2][axis]) * local.extents.z;
    return world;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_) return nullptr;
    // Flush pending work first, so that body_ is read after it.
    if (pending_) world_->Flush();
    return body_;
}

}  // namespace engine
