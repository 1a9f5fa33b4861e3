/*
 * Keeps the body's settings in plain fields and carries them over to a Bullet body when there is
 * one. Registration hands the object to the physics world, which owns the simulation state and
 * builds the Bullet body later, at a flush. Methods that need an up-to-date body go through
 * Simulated(), which runs that flush first and may still yield nullptr, so settings survive
 * without a body while velocities and forces are dropped. Changes between dynamic, kinematic and
 * fully frozen are left to the world. Changes that should set a resting body moving end in Wake().
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Linear factor of a body whose every position axis is frozen while it may still turn. A zero
// factor would make Bullet skip its contacts with static colliders (it would turn through
// them); this small one keeps them, and the world puts the position back after each step.
constexpr float kPinnedFactor = 1e-3f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether `v` is finite; logs what was ignored otherwise.
bool Usable(const glm::vec3& v, const char* what, const GameObject& object) {
    if (Finite(v)) return true;
    spdlog::warn("Rigidbody on '{}': {} ({}, {}, {}) is not finite; ignored", object.name(), what, v.x, v.y, v.z);
    return false;
}
}  // namespace

// Tells Bullet where a body starts (and where a kinematic one is now), and tells the world
// which bodies moved in a step.
class Rigidbody::MotionState : public btMotionState {
public:
    explicit MotionState(Rigidbody& owner) : owner_(owner) {}
    void getWorldTransform(btTransform& pose) const override {
        // Bullet's frame sits at the centre of mass, so the stored offset is turned with the
        // object and added. An unrotated object at (0, 2, 0) with an offset of (0, 0.5, 0) gives
        // (0, 2.5, 0). Normalising stops rounding in the product from reaching Bullet as a
        // rotation of other than unit length.
        const Transform& t = owner_.transform();
        const glm::quat q = t.rotation();
        pose = ToBt(t.position() + q * owner_.comPosition_, glm::normalize(q * owner_.comRotation_));
    }
    // The pose handed in is dropped on purpose: the transform is not written here, the world is
    // only told that this body moved.
    void setWorldTransform(const btTransform&) override {
        if (owner_.world_) owner_.world_->NoteMoved(owner_);
    }

private:
    Rigidbody& owner_;
};

Rigidbody::Rigidbody() = default;
Rigidbody::Rigidbody(const Rigidbody&) = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).Register(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

// --- settings -------------------------------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; infinity passes the first test and falls to the second.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        spdlog::warn("Rigidbody on '{}': mass {} is not a positive number; kept {}", gameObject().name(), kilograms, mass_);
        return;
    }
    mass_ = kilograms;
    // Without a simulated body the new mass simply waits in mass_, which CreateBody reads.
    if (btRigidBody* b = Simulated(); b && !isKinematic_) {
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        b->setMassProps(mass_, inertia);
        // setMassProps changes only the inertia in the body's own axes; the world-space tensor
        // used for torques has to be recomputed from it.
        b->updateInertiaTensor();
        // Must follow setMassProps, because setGravity multiplies by the body's current mass: 10
        // m/s² on 2 kg is stored as 20 N.
        if (useGravity_) b->setGravity(world_->bullet().getGravity());  // Bullet keeps gravity as a force
    }
}

void Rigidbody::SetBounciness(float share) {
    if (!(share >= 0.0f && share <= 1.0f)) {
        spdlog::warn("Rigidbody on '{}': bounciness {} is not between 0 and 1; kept {}", gameObject().name(), share,
                     bounciness_);
        return;
    }
    bounciness_ = share;
    if (body_) body_->setRestitution(share);
}

void Rigidbody::SetDrag(float perSecond) {
    if (!(perSecond >= 0.0f) || !std::isfinite(perSecond)) {
        spdlog::warn("Rigidbody on '{}': drag {} is not a number >= 0; kept {}", gameObject().name(), perSecond, drag_);
        return;
    }
    // Only stored: Bullet's own damping is not set here.
    drag_ = perSecond;
}

void Rigidbody::SetAngularDrag(float perSecond) {
    if (!(perSecond >= 0.0f) || !std::isfinite(perSecond)) {
        spdlog::warn("Rigidbody on '{}': angular drag {} is not a number >= 0; kept {}", gameObject().name(), perSecond,
                     angularDrag_);
        return;
    }
    angularDrag_ = perSecond;
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (btRigidBody* b = Simulated()) {
        if (use) {
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(world_->bullet().getGravity());
        } else {
            // The flag matters as much as the zero: without it Bullet would give the body the
            // world's gravity again when it is added to the world.
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise hang where it is after gravity is switched on.
        Wake();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (world_) world_->BodyTypeChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Read before constraints_ changes, so that the two states can be compared below.
    const bool wasFrozen = Frozen();
    // Stray bits are masked off because Frozen() tests for equality with FreezeAll.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    if (world_ && wasFrozen != Frozen()) {
        world_->BodyTypeChanged(*this);  // into or out of the static hold
        return;
    }
    if (btRigidBody* b = Simulated()) {
        // The hold position is taken afresh on each such change, so a body pinned now stays where
        // it is now and not where an earlier pin held it.
        pinnedPosition_ = ToGlm(b->getCenterOfMassPosition());
        ApplyFactors();
        Wake();
    }
}

bool Rigidbody::Pinned() const {
    return HasAll(constraints_, RigidbodyConstraints::FreezePosition) &&
           !HasAll(constraints_, RigidbodyConstraints::FreezeRotation);
}

// A kinematic body does not count as frozen whatever its constraints, since its transform already
// decides where it is.
bool Rigidbody::Frozen() const { return !isKinematic_ && constraints_ == RigidbodyConstraints::FreezeAll; }

glm::vec3 Rigidbody::FreeLinearAxes() const {
    using C = RigidbodyConstraints;
    return {HasAll(constraints_, C::FreezePositionX) ? 0.0f : 1.0f, HasAll(constraints_, C::FreezePositionY) ? 0.0f : 1.0f,
            HasAll(constraints_, C::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 Rigidbody::FreeAngularAxes() const {
    using C = RigidbodyConstraints;
    return {HasAll(constraints_, C::FreezeRotationX) ? 0.0f : 1.0f, HasAll(constraints_, C::FreezeRotationY) ? 0.0f : 1.0f,
            HasAll(constraints_, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Needs an existing body_, which it dereferences unchecked. Factors scale only later impulses and
// forces, so speed already present on a frozen axis is removed separately: with Y frozen, (3, -2,
// 0) becomes (3, 0, 0). That step uses the true 0 or 1 axes and not kPinnedFactor, so a pinned
// body loses its linear velocity entirely.
void Rigidbody::ApplyFactors() {
    btRigidBody& b = *body_;
    const glm::vec3 linear = FreeLinearAxes();
    const glm::vec3 angular = FreeAngularAxes();
    b.setLinearFactor(Pinned() ? btVector3(kPinnedFactor, kPinnedFactor, kPinnedFactor) : ToBt(linear));
    b.setAngularFactor(ToBt(angular));
    b.setLinearVelocity(b.getLinearVelocity() * ToBt(linear));
    b.setAngularVelocity(b.getAngularVelocity() * ToBt(angular));
}

// --- motion ---------------------------------------------------------------------------------

btRigidBody* Rigidbody::Simulated() const {
    // Although const, this can make the world build or rebuild the body, so fetch the pointer anew
    // for each operation instead of keeping it. inWorld_ is read after the flush because the flush
    // may change it.
    if (!world_) return nullptr;
    if (pending_ || dirty_) world_->Flush();
    return inWorld_ ? body_.get() : nullptr;
}

void Rigidbody::CreateBody(btCollisionShape& shape) {
    // The motion state comes first, and comPosition_ and comRotation_ must already be set: Bullet
    // asks for the starting pose while the body is being constructed. No inertia is passed, so it
    // starts at zero, and the body cannot be turned by torques until setMassProps supplies one.
    motion_ = std::make_unique<MotionState>(*this);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), &shape);
    body_ = std::make_unique<btRigidBody>(info);
    ApplyContinuousCollision();
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuousCollision_ = on;
    ApplyContinuousCollision();
}

void Rigidbody::ApplyContinuousCollision() {
    if (!body_) return;
    if (!continuousCollision_) {
        // A threshold of zero is how Bullet is told not to sweep the body.
        body_->setCcdMotionThreshold(0.0f);
        body_->setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Sweep once a step moves the body more than its thinnest half, with a sphere inside it.
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // A shape measuring 2 × 0.4 × 1 m has halves 1, 0.2 and 0.5, so it is swept once it moves over
    // 0.2 m in a step, with a sphere of radius 0.18. The floor of 0.01 keeps a very thin shape
    // from reaching zero, which would switch the sweep off.
    const float radius = std::max(0.01f, static_cast<float>(std::min({half.x(), half.y(), half.z()})));
    body_->setCcdMotionThreshold(radius);
    body_->setCcdSweptSphereRadius(radius * 0.9f);
}

void Rigidbody::ReleaseBody() {
    // The body goes first because it points to the shape and the motion state. It must already be
    // out of the Bullet world, as nothing here removes it.
    body_.reset();
    compound_.reset();
    motion_.reset();
    inWorld_ = false;
}

void Rigidbody::Wake() {
    if (!body_ || !world_) return;
    // A fully frozen body is held as a static one and has no sleep to end, so the world is told to
    // deal with it instead.
    if (Frozen()) {
        world_->NoteFrozenMoved(*this);
        return;
    }
    // Forced, because Bullet otherwise ignores the call for kinematic bodies.
    body_->activate(true);
    world_->NoteAwake(*this);
}

glm::vec3 Rigidbody::velocity() const {
    const btRigidBody* b = Simulated();
    return b ? ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!Usable(v, "velocity", gameObject())) return;
    btRigidBody* b = Simulated();
    if (!b || isKinematic_ || Frozen()) return;
    // Bullet does not apply its factors to a velocity set directly, so the frozen axes are zeroed
    // here.
    b->setLinearVelocity(ToBt(v * FreeLinearAxes()));
    Wake();
}

glm::vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = Simulated();
    return b ? ToGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Usable(w, "angular velocity", gameObject())) return;
    btRigidBody* b = Simulated();
    if (!b || isKinematic_ || Frozen()) return;
    b->setAngularVelocity(ToBt(w * FreeAngularAxes()));
    Wake();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (const btRigidBody* b = Simulated()) return ToGlm(b->getCenterOfMassPosition());
    // Without a body this uses the last known offset, which is zero, the object's own position, if
    // none was ever worked out.
    return transform().position() + transform().rotation() * comPosition_;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Usable(force, "force", gameObject())) return;
    btRigidBody* b = Simulated();
    if (!b || isKinematic_ || Frozen()) return;
    Wake();  // Bullet leaves a sleeping body asleep under forces
    // For a free 2 kg body and a vector of length 10: Force accelerates it by 5 m/s² and
    // Acceleration by 10 m/s² over the next step, while Impulse adds 5 m/s and VelocityChange 10
    // m/s at once.
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + ToBt(force * FreeLinearAxes()));
        break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // Only the rotation is applied, so the object's scale does not change the strength.
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Finite(force) || !Finite(worldPoint)) {
        spdlog::warn("Rigidbody on '{}': force at a position is not finite; ignored", gameObject().name());
        return;
    }
    btRigidBody* b = Simulated();
    if (!b || isKinematic_ || Frozen()) return;
    Wake();
    const btVector3 arm = ToBt(worldPoint) - b->getCenterOfMassPosition();
    // As impulses: Bullet's continuous torque would leak into frozen rotation axes.
    const float step = engine().time().fixedDeltaTime;
    // Each mode is turned into an impulse. With a step of 0.02 s, a Force of 100 N becomes 2 N·s,
    // so calling this once per step gives a steady push. A VelocityChange of 3 m/s on 2 kg becomes
    // 6 N·s.
    switch (mode) {
    case ForceMode::Force: b->applyImpulse(ToBt(force * step), arm); break;
    case ForceMode::Acceleration: b->applyImpulse(ToBt(force * mass_ * step), arm); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * mass_), arm); break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Usable(torque, "torque", gameObject())) return;
    btRigidBody* b = Simulated();
    if (!b || isKinematic_ || Frozen()) return;
    Wake();
    // A torque acts over the next step; it is applied as that step's impulse now because
    // Bullet's continuous torque leaks through the inertia into frozen rotation axes.
    const glm::vec3 free = FreeAngularAxes();
    const float step = engine().time().fixedDeltaTime;
    switch (mode) {
    case ForceMode::Force: b->applyTorqueImpulse(ToBt(torque * step)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
    // This mode and Acceleration bypass the inertia, so every shape gains the same spin, and the
    // frozen axes have to be masked by hand. An Acceleration of 5 rad/s² over 0.02 s adds 0.1
    // rad/s.
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque * free)); break;
    case ForceMode::Acceleration: b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque * free * step)); break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Simulated();
    if (!b) return;
    // Motion and waiting forces are cleared before the state changes, so the body is at rest when
    // something wakes it; a force added earlier in the same step is lost.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Simulated()) Wake();
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Simulated();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
