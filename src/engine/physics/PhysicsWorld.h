#pragma once
// The physics world of one engine, on Bullet: rigid bodies and colliders, one simulation step
// per fixed step (one Bullet step of exactly the fixed step, so runs repeat exactly), contact
// and trigger reports, and ray and sphere queries filtered by layer.
//
// Each step: pending colliders and bodies are built; transforms moved by code since the last
// step are pushed into the simulation; Bullet steps; the poses of moving bodies are written
// back to their transforms; then the contact reports go out. A pair of colliders is in
// contact while some contact point between them is at zero distance or deeper. Enter and Exit
// go once each per pair, to every component of both objects (the collider's object and, when
// it is another object, its body's object); a collider that is disabled or destroyed ends its
// contacts at once, reported to the objects that remain. Triggers also get OnTriggerStay once
// per step while the pair is awake.
//
// Pairs are filtered by the layer collision matrix (engine/Layers.h) as they form and again
// when an object's layer changes. Two colliders without bodies never pair; two solid colliders
// pair only if one of them is on a dynamic (non-kinematic) body.
//
// Queries see the colliders as of the last step or SyncTransforms(); colliders enabled since
// are included at their current pose. A ray that starts inside a convex shape (box, sphere,
// capsule) does not hit that shape.
//
// The sources split by job: PhysicsWorld.cpp (life, pairing, registration, the step),
// PhysicsBodies.cpp (building Bullet objects), PoseSync.cpp (poses in and out of the
// simulation), PhysicsContacts.cpp (manifolds to contact reports, kept by ContactTracker) and
// PhysicsQueries.cpp (rays and overlaps).

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/core/Ref.h"

struct btDbvtBroadphase;
struct btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btDbvtNode;
class btSphereShape;

namespace engine {

class Collider;
class Component;
class DynamicsWorld;
class Engine;
class GameObject;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // The engine's physics world, added on first use.
    static PhysicsWorld& Of(Engine& engine);

    // --- frame hook ---
    void FixedStep(Engine& engine, float stepSeconds) override;

    // --- settings ---
    glm::vec3 gravity() const;  // metres per second², (0, -9.81, 0) to start with
    void SetGravity(const glm::vec3& gravity);

    // --- queries ---
    // The nearest collider on `layerMask` that the ray meets within `maxDistance` metres
    // (infinity: the whole world). `direction` need not be unit length but must not be zero.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider the ray meets (its nearest point each), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders on `layerMask` whose shape reaches into the sphere (touching counts), in
    // the order they were enabled.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    // Pushes transforms moved by code into the simulation now, so queries see them.
    void SyncTransforms();

    // --- statistics ---
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t awakeBodyCount() const { return awake_.size(); }  // bodies that moved in the last step
    std::size_t contactCount() const { return contacts_.contacts().size(); }  // touching collider pairs
    int stepCount() const { return step_; }
    btDiscreteDynamicsWorld& bullet();

private:
    friend class Collider;
    friend class Rigidbody;
    struct PairFilter;
    struct ClosestRay;
    struct AllRays;
    struct SphereContacts;

    // --- registration, from the components ---
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Rebuild(Collider& collider);  // a setting changed: detach and attach again
    void Touch(Collider& collider);    // its object moved or changed layer: looked at in the next push
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void BodyTypeChanged(Rigidbody& body);  // kinematic flag: take it out and put it back
    void NoteAwake(Rigidbody& body);        // awake for the next step (woken, moved, still moving)
    void NoteMoved(Rigidbody& body);        // Bullet moved it in this step
    void NoteFrozenMoved(Rigidbody& body);  // a body held static: awake for the next step only

    // --- building ---
    void Flush();
    void Detach(Collider& collider);
    void Attach(Collider& collider);
    void BuildBody(Rigidbody& body);
    void ConfigureBody(Rigidbody& body);
    void MarkDirty(Rigidbody& body);
    void QueueAttach(Collider& collider);  // attach at the next flush (once)
    void PushBodyPose(Rigidbody& body);
    void PullBodyPose(Rigidbody& body);
    void AddBodyToWorld(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void PlaceTriggers(Rigidbody& body, bool awake);
    void Refilter(btCollisionObject& object);
    void RemoveObject(btCollisionObject* object);  // if it is in the world
    void MarkStaticMoved(Collider& collider);
    static Rigidbody* FindBody(const Collider& collider);

    // --- stepping ---
    void PushMoves();
    void WakeTouching(const std::vector<std::uint64_t>& movedColliders);
    void PrepareAwake(float stepSeconds);
    void WriteBack();
    void SettleKinematics();
    void CollectContacts(std::vector<ContactTracker::Event>& events);
    void Dispatch(const std::vector<ContactTracker::Event>& events);
    void Deliver(const ContactTracker::Event& event, bool sideA);
    void EndContactsOf(const Collider& collider);

    // --- filters, used from inside Bullet ---
    static Collider* ColliderAt(const btCollisionObject* object, int childIndex);
    static bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b);
    static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);
    static bool Accepts(const Collider& collider, LayerMask mask, QueryTriggers triggers);
    bool ValidRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float& length) const;

    // Bullet's world and its parts, in construction order.
    std::unique_ptr<btCollisionConfiguration> configuration_;
    // Our box against height field contacts, one per order of the pair; they outlive the dispatcher.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxOnGround_, groundUnderBox_;
    // Sphere and box trigger pairs on Bullet's sphere-box test, one per order; likewise.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBoxTrigger_, boxSphereTrigger_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
    std::vector<const btDbvtNode*> rayStack_;  // the ray walk's nodes still to visit (kept: no allocations)

    // Registered components. Each removes itself when disabled or destroyed, so the raw
    // pointers never outlive their targets.
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> pendingColliders_;  // to attach at the next flush
    std::vector<Collider*> touched_;           // to look at in the next push; nullptr where one left
    std::vector<Rigidbody*> pendingBodies_;    // to build at the next flush
    std::vector<Rigidbody*> awake_;         // bodies awake after the last step (or woken since)
    std::vector<Rigidbody*> writeBack_;     // bodies whose pose is written back after this step
    std::vector<Rigidbody*> kinematics_;    // kinematic bodies awake in this step
    std::vector<Collider*> movedStatics_;   // static colliders awake for one step after a move
    std::vector<Rigidbody*> nested_;        // dynamic bodies below another body
    std::vector<Rigidbody*> frozenMoved_;   // bodies held static, awake for one step after a move
    ContactTracker contacts_;               // touching pairs and their reports
    // The receiving components of each delivery in progress (a hook may end contacts, which
    // delivers inside a delivery): one list per depth, kept so a step allocates nothing.
    struct Receivers {
        std::vector<Component*> found;
        std::vector<Ref<Component>> refs;
    };
    std::deque<Receivers> receivers_;  // a deque: growing it keeps the outer levels in place
    std::size_t deliveryDepth_ = 0;
    std::uint64_t nextColliderId_ = 1;
    int step_ = 0;                          // physics steps taken
    bool flushing_ = false;
    bool stepping_ = false;                 // inside Bullet's step: no structural changes
};

}  // namespace engine
