#pragma once
// A simulated body: the object's pose is driven by the physics world. Every collider on the
// object and below it (down to the next Rigidbody) is one of its shapes. Poses synchronise
// both ways once per physics step: a transform moved by code since the last step is moved in
// the simulation first, then the simulation steps, then the body's pose is written back.
//
// A kinematic body is moved only by its transform and pushes dynamic bodies out of its way;
// velocities and forces do not move it. Constraints freeze world axes of position or rotation;
// a body frozen on every axis is held in place as a static one (it costs the simulation
// nothing), still moved by its transform and still reporting contacts.
// Drag: each step the velocity is multiplied by 1 / (1 + drag × step).

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Cloneable<Rigidbody> {
public:
    Rigidbody();
    // Copies the settings only; the copy is not simulated until it is enabled on an object.
    Rigidbody(const Rigidbody&);
    ~Rigidbody() override;
    static constexpr bool kOnePerObject = true;  // the object's colliders are one body's shapes

    // --- lifecycle (called by the engine) ---
    void OnEnable() override;
    void OnDisable() override;

    // --- settings ---
    float mass() const { return mass_; }
    void SetMass(float kilograms);  // must be > 0; anything else is refused with a message
    float drag() const { return drag_; }
    void SetDrag(float perSecond);  // >= 0
    // Share of the speed along the contact normal kept when the body bounces off something
    // fixed (0: no bounce, the default; 1: a full bounce). Between two bodies the shares multiply.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float share);  // 0..1
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);  // >= 0
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Continuous collision: a fast body is swept along its step instead of jumping to its new
    // place, so it cannot pass through thin or static geometry (a falling body through the
    // ground). Off by default; it costs a sweep whenever the body moves far in one step.
    bool continuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool on);

    // --- motion ---
    // Metres per second; frozen axes stay 0. Setting does nothing on a kinematic body.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // The centre of mass in world space (the mean of the shapes, weighted by volume).
    glm::vec3 worldCenterOfMass() const;

    // Forces act on the centre of mass; they wake a sleeping body. Ignored while kinematic.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, a force or velocity is
    // applied, or its transform is moved.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class PhysicsWorld;
    friend class Collider;
    class MotionState;

    // The Bullet body, building it first if the world has it pending; nullptr when not simulated.
    btRigidBody* Simulated() const;
    void ApplyFactors();  // constraints -> Bullet's linear and angular factors
    void Wake();
    void CreateBody(btCollisionShape& shape);  // the Bullet body with its motion state
    void ApplyContinuousCollision();
    void ReleaseBody();
    bool Pinned() const;  // every position axis frozen, some rotation free
    bool Frozen() const;  // every axis frozen (and not kinematic): held as a static body
    glm::vec3 FreeLinearAxes() const;   // 1 per free world axis, 0 per frozen one
    glm::vec3 FreeAngularAxes() const;

    // Settings (copied).
    float mass_ = 1.0f;          // kilograms
    float drag_ = 0.0f;          // per second
    float bounciness_ = 0.0f;    // 0..1
    float angularDrag_ = 0.05f;  // per second
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool continuousCollision_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Simulation state, owned by the physics world while the body is enabled (not copied).
    RunState<PhysicsWorld*> world_{nullptr};  // set while registered
    RunState<std::size_t> slot_{0};           // index in the world's body list
    RunState<bool> pending_{false};           // on the world's list to build at the next flush
    RunState<bool> dirty_{false};             // shapes or type changed: rebuild at the next flush
    RunState<bool> claimColliders_{false};    // new: take over the colliders below it at the next flush
    RunState<bool> inWorld_{false};           // the Bullet body is in the Bullet world
    RunState<std::unique_ptr<MotionState>> motion_;
    RunState<std::unique_ptr<btRigidBody>> body_;
    RunState<std::unique_ptr<btCompoundShape>> compound_;  // set when the body has several solid shapes
    RunState<std::vector<Collider*>> solids_;    // colliders making up the shape, in child order
    RunState<std::vector<Collider*>> triggers_;  // trigger colliders riding on this body
    RunState<glm::vec3> comPosition_{glm::vec3(0.0f)};      // Bullet body frame relative to the object: the centre of mass
    RunState<glm::quat> comRotation_{glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    RunState<glm::vec3> pinnedPosition_{glm::vec3(0.0f)};   // centre of mass held while every position axis is frozen
    RunState<unsigned> syncedVersion_{0};       // transform version after the last push or write-back
    RunState<int> awakeStep_{-1};               // step number when last known awake (for the step lists)
    RunState<int> listedStep_{-1};              // step number when last put on the write-back list
    RunState<bool> movedByCode_{false};         // transform moved since the last step (kinematic bodies)
    RunState<int> snapshotStep_{-1};            // step whose starting velocities are recorded below
    RunState<glm::vec3> preStepVelocity_{glm::vec3(0.0f)};  // velocities at the start of that step, for contact speeds
    RunState<glm::vec3> preStepAngular_{glm::vec3(0.0f)};
};

}  // namespace engine
