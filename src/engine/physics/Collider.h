#pragma once
// Base of every collision shape placed on a scene object. A collider below an object with a
// Rigidbody (on the same object or an ancestor; the nearest one wins) moves with that body as
// one of its shapes; a collider without a body is static (moving its transform moves it). A
// trigger reports OnTriggerEnter/Stay/Exit instead of colliding; triggers between two static
// colliders report nothing. The collider's layer is its own object's layer.
//
// Shapes take the object's world scale (absolute values) when they are built; they are
// rebuilt when a setting or the scale changes.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // --- lifecycle (called by the engine) ---
    void OnEnable() override;
    void OnDisable() override;
    void OnObjectChanged() override;

    // --- settings ---
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local axes (scaled with it).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // --- state ---
    // The world-space box around the shape, from the object's current pose and the settings.
    Bounds bounds() const;
    // The body this collider moves with; nullptr for a static collider or one not simulated
    // (disabled, or on an inactive object).
    Rigidbody* attachedRigidbody() const;

protected:
    Collider();
    // Copies the settings only; the copy is not simulated until it is enabled on an object.
    Collider(const Collider&);

    // The Bullet shape for the object's absolute world scale `scale`, centred on ShapeOrigin;
    // nullptr when the settings describe no shape (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
    // Where the shape's origin sits relative to the object's origin, in object axes, scaled.
    virtual glm::vec3 ShapeOrigin(const glm::vec3& scale) const { return center_ * scale; }
    // The box around the shape relative to ShapeOrigin, in object axes, scaled.
    virtual Bounds ShapeBounds(const glm::vec3& scale) const = 0;
    // Cubic metres, weighting this shape in its body's centre of mass.
    virtual float Volume(const glm::vec3& scale) const;
    // A setting that shapes the collider changed: rebuilt before the next physics step or query.
    void ShapeChanged();
    // Sets a size setting (metres) to `value` when it is finite and >= 0, else logs
    // "<owner>: <name> ... kept" and keeps it; a change rebuilds the shape.
    void SetLength(float& setting, float value, const char* owner, const char* name);

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // Pose of the object (position, rotation) times the shape origin, world space.
    glm::vec3 ShapeWorldPosition(const glm::vec3& scale) const;

    // Settings (copied).
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

    // Simulation state, owned by the physics world while the collider is enabled (not copied).
    RunState<PhysicsWorld*> world_{nullptr};  // set while registered (enabled on an active object)
    RunState<std::uint64_t> id_{0};           // registration number, unique per world; 0 when not registered
    RunState<std::size_t> slot_{0};           // index in the world's collider list
    RunState<bool> pending_{false};           // waiting to be (re)attached at the next flush
    RunState<bool> touched_{false};           // moved or changed layer since the last push, listed at touchSlot_
    RunState<std::size_t> touchSlot_{0};      // index in the world's touched list
    RunState<std::unique_ptr<btCollisionShape>> shape_;    // built shape, user pointer = this
    RunState<std::unique_ptr<btCollisionObject>> object_;  // own collision object: static, or a trigger on a body
    RunState<Rigidbody*> body_{nullptr};      // attached body while attached
    RunState<int> childIndex_{-1};            // index among the body's solid shapes; -1 when not one
    RunState<glm::vec3> builtScale_{glm::vec3(0.0f)};     // scale the shape was built for
    RunState<glm::vec3> relPosition_{glm::vec3(0.0f)};    // shape pose relative to the body's object (attached only)
    RunState<glm::quat> relRotation_{glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    RunState<unsigned> syncedVersion_{0};     // transform version last pushed (static), or version
                                              // relative to the body's transform (attached)
    RunState<int> syncedLayer_{0};            // layer the collision filtering last saw
};

}  // namespace engine
