/*
 * Owns the Bullet world and drives one fixed step of it. Components that register are only listed
 * and queued; their Bullet objects are brought up to date when SyncTransforms flushes the queues
 * before a step. Bullet calls back into ShouldPair and ChildShapesCollide to decide what may
 * touch, finding our components through the user pointers on its objects and shapes. The lists
 * hold raw pointers, so a component must be taken out of each of them when it unregisters. Hooks
 * for the contacts of a step run at its very end, when stepping_ is off again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/HeightfieldBoxAlgorithm.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereBoxTriggerFunc.h"

// The world's life, its pairing rules, registration of the components and the step itself;
// building bodies, syncing poses, contacts and queries each have their own source.

namespace engine {

namespace {

// True if some layer in a collides with some layer in b. With a holding layers 0 and 3, it is
// enough that the collision mask of layer 3 shares one bit with b.
bool LayersCollide(LayerMask a, LayerMask b) {
    for (int i = 0; i < Layers::kCount; ++i)
        if ((a & Layers::Bit(i)) && (Layers::CollisionMask(i) & b)) return true;
    return false;
}

}  // namespace

// --- pairing, asked from inside Bullet ------------------------------------------------------

struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    // Asked when two broadphase boxes overlap; a refused pair is never cached, so it gets no
    // manifold and reports no contact.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// The collider behind an object, or behind one child of a compound body. A compound asked with -1
// gives null, which callers read as several shapes to be decided one by one. Child numbers index
// solids_, so its order must match that of the compound's children.
Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderKind) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyKind) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    if (!rb->compound_) return rb->solids_.empty() ? nullptr : rb->solids_.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(rb->solids_.size())) return nullptr;
    return rb->solids_[static_cast<std::size_t>(childIndex)];
}

// Decides by what the two sides are first, then by layer. The answer for a compound is coarse: it
// may pair because one of its children matches, and ChildShapesCollide then sorts out the
// children.
bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) {
    struct Side {
        const Rigidbody* body = nullptr;
        const Collider* single = nullptr;  // the collider, when the object is exactly one
        bool trigger = false;
    };
    // Fills in one side and returns false for an object that is neither a body nor a collider. A
    // static collider ends up with a null body.
    auto describe = [](const btCollisionObject* o, Side& s) {
        if (!o) return false;
        if (o->getUserIndex() == kBodyKind) {
            s.body = static_cast<const Rigidbody*>(o->getUserPointer());
            if (!s.body->compound_ && !s.body->solids_.empty()) s.single = s.body->solids_.front();
            return true;
        }
        if (o->getUserIndex() == kColliderKind) {
            s.single = static_cast<const Collider*>(o->getUserPointer());
            s.body = s.single->body_;
            s.trigger = s.single->isTrigger_;
            return true;
        }
        return false;
    };
    Side sa, sb;
    if (!describe(a, sa) || !describe(b, sb)) return false;  // not ours (query objects never pair)
    if (sa.body && sa.body == sb.body) return false;           // a body's own trigger
    if (sa.trigger || sb.trigger) {
        if (!sa.body && !sb.body) return false;  // two static colliders report nothing
    } else {
        // Solid pairs need at least one dynamic body: kinematic against static or kinematic is
        // refused here, while a trigger pair needs only a body on either side.
        const bool dynamicA = sa.body && !sa.body->isKinematic_;
        const bool dynamicB = sb.body && !sb.body->isKinematic_;
        if (!dynamicA && !dynamicB) return false;
    }
    if (sa.single && sb.single) return Layers::Collide(sa.single->gameObject().layer(), sb.single->gameObject().layer());
    auto mask = [](const Side& s) {
        if (s.single) return Layers::Bit(s.single->gameObject().layer());
        LayerMask m = 0;
        // A body without solids leaves the mask at 0, which collides with nothing.
        for (const Collider* c : s.body->solids_) m |= Layers::Bit(c->gameObject().layer());
        return m;
    };
    return LayersCollide(mask(sa), mask(sb));
}

// The layer test for single shapes inside compounds. A shape that carries no collider is let
// through, as there is no layer to judge it by.
bool PhysicsWorld::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return Layers::Collide(ca->gameObject().layer(), cb->gameObject().layer());
}

// --- life -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : EngineSystem(SystemOrder::Physics),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>()),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
    // Triggers on kinematic bodies meet static colliders; that is intended, not a warning.
    dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() |
                                    btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    // Bullet looks up the algorithm by the ordered pair of shape types, so each order is
    // registered with its own function, built with the opposite flag. The dispatcher keeps plain
    // pointers to them, so the members must live as long as it is in use.
    boxOnGround_ = std::make_unique<HeightfieldBoxAlgorithm::CreateFunc>(*configuration_, false);
    groundUnderBox_ = std::make_unique<HeightfieldBoxAlgorithm::CreateFunc>(*configuration_, true);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, boxOnGround_.get());
    dispatcher_->registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, groundUnderBox_.get());
    sphereBoxTrigger_ = std::make_unique<SphereBoxTriggerFunc>(*configuration_, false);
    boxSphereTrigger_ = std::make_unique<SphereBoxTriggerFunc>(*configuration_, true);
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBoxTrigger_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphereTrigger_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world_->setForceUpdateAllAabbs(false);              // sleeping and static objects keep theirs
    world_->setLatencyMotionStateInterpolation(false);  // poses of this step, not the previous one
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // These two are globals of Bullet, shared by all worlds in the process; the function set here
    // is static and uses no world state.
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    // One sphere and one object serve all overlap queries, which set the radius and position anew
    // each time.
    queryObject_->setCollisionShape(querySphere_.get());
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *world_; }

PhysicsWorld::~PhysicsWorld() {
    // The engine disables every component before its systems go; this only guards a world
    // dropped on its own.
    for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) Unregister(*rb);
    // Both loops walk a copy because Unregister shrinks the list itself. Bodies go first and queue
    // their colliders again; this loop then takes those out of the queue.
    for (Collider* c : std::vector<Collider*>(colliders_)) Unregister(*c);
    // The world refers to the dispatcher, broadphase and solver, so it is destroyed while they
    // still exist.
    world_.reset();
}

// Finds the engine's physics world, or adds one on first use.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>()) return *w;
    return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(world_->getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) {
        spdlog::warn("PhysicsWorld::SetGravity: gravity ({}, {}, {}) is not a finite vector; kept", g.x, g.y, g.z);
        return;
    }
    world_->setGravity(ToBt(g));
    // A sleeping body would not notice the new gravity, so those that feel it are woken.
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_ && rb->useGravity_ && !rb->isKinematic_ && !rb->Frozen()) rb->Wake();
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    // Registering again gives a new id, so contacts from an earlier registration are not taken for
    // new ones.
    c.id_ = nextColliderId_++;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    QueueAttach(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    if (c.pending_) std::erase(pendingColliders_, &c);
    c.pending_ = false;
    // The entry is nulled and not erased, since erasing would shift the others and make their
    // touchSlot_ wrong. Code that walks touched_ has to skip nulls.
    if (c.touched_) touched_[c.touchSlot_] = nullptr;
    c.touched_ = false;
    // Removal without shifting: with five colliders and slot 2 leaving, the one in slot 4 moves to
    // 2 and its slot_ is updated. If c is itself the last, it is assigned to itself and popped.
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;
    c.shape_.reset();
    // Runs exit hooks straight away. The collider has left the lists by now, but its id_ must
    // still be set, as the contacts are looked up by it.
    EndContactsOf(c);
    c.id_ = 0;
}

void PhysicsWorld::Touch(Collider& c) {
    if (c.world_ != this || c.touched_) return;
    c.touched_ = true;
    c.touchSlot_ = touched_.size();
    touched_.push_back(&c);
}

// Makes the shape anew while the collider stays registered: unlike Unregister, this does not call
// EndContactsOf or clear id_.
void PhysicsWorld::Rebuild(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    c.shape_.reset();
    QueueAttach(c);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.slot_ = bodies_.size();
    bodies_.push_back(&rb);
    // Asks for colliders to be gathered when the queued body is handled; nothing is built here.
    rb.claimColliders_ = true;
    MarkDirty(rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.world_ != this) return;
    RemoveBodyFromWorld(rb);
    // Its colliders stay: they join the next body up, or become static.
    for (auto* list : {&rb.solids_, &rb.triggers_})
        for (Collider* c : *list) {
            RemoveObject(c->object_.get());
            c->object_.reset();
            c->body_ = nullptr;
            c->childIndex_ = -1;
            QueueAttach(*c);
        }
    rb.solids_.clear();
    rb.triggers_.clear();
    if (rb.pending_) std::erase(pendingBodies_, &rb);
    // Any of these lists may still hold the body, and a pointer left behind would outlive it.
    std::erase(awake_, &rb);
    std::erase(writeBack_, &rb);
    std::erase(kinematics_, &rb);
    std::erase(nested_, &rb);
    std::erase(frozenMoved_, &rb);
    Rigidbody* last = bodies_.back();
    bodies_[rb.slot_] = last;
    last->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.pending_ = rb.dirty_ = rb.claimColliders_ = false;
    rb.world_ = nullptr;
    // Last, after the body has left the Bullet world and its colliders no longer refer to it.
    rb.ReleaseBody();
}

void PhysicsWorld::BodyTypeChanged(Rigidbody& rb) {
    if (rb.world_ == this) MarkDirty(rb);
}

void PhysicsWorld::QueueAttach(Collider& c) {
    if (c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    // Set even when the body is already queued; pending_ only keeps it from being listed twice.
    rb.dirty_ = true;
    if (!rb.pending_) {
        rb.pending_ = true;
        pendingBodies_.push_back(&rb);
    }
}

void PhysicsWorld::NoteAwake(Rigidbody& rb) {
    // The step number serves as the mark, so a body is listed once per step and no flag needs
    // resetting.
    if (rb.awakeStep_ == step_) return;
    rb.awakeStep_ = step_;
    awake_.push_back(&rb);
}

void PhysicsWorld::NoteFrozenMoved(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    // Made active so the coming step looks at its contacts; FixedStep puts it back to sleep
    // afterwards.
    rb.body_->setActivationState(ACTIVE_TAG);
    if (std::find(frozenMoved_.begin(), frozenMoved_.end(), &rb) == frozenMoved_.end()) frozenMoved_.push_back(&rb);
}

void PhysicsWorld::NoteMoved(Rigidbody& rb) {
    // Stamped on every call, as CollectContacts reads this to know the object took part; the list
    // below takes the body once per step.
    rb.body_->setUserIndex3(step_);
    if (rb.listedStep_ == step_) return;
    rb.listedStep_ = step_;
    writeBack_.push_back(&rb);
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(Engine&, float stepSeconds) {
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(stepSeconds > 0.0f) || !std::isfinite(stepSeconds)) return;
    SyncTransforms();
    // Advanced after the sync and before PrepareAwake, so stamps made from here on belong to this
    // step.
    ++step_;
    stepping_ = true;
    PrepareAwake(stepSeconds);
    // The length is also given as Bullet's fixed step, with one substep at most: 0.02 s runs as
    // exactly one step of 0.02 s with nothing left over to interpolate.
    world_->stepSimulation(stepSeconds, 1, stepSeconds);
    WriteBack();
    SettleKinematics();
    std::vector<ContactTracker::Event> events;
    CollectContacts(events);
    // Moved statics were awake for this step only. They go back to sleep after the contacts are
    // read, and each must still have its own object here.
    for (Collider* c : movedStatics_) c->object_->setActivationState(ISLAND_SLEEPING);
    movedStatics_.clear();
    for (Rigidbody* rb : frozenMoved_) {
        rb->body_->setActivationState(ISLAND_SLEEPING);
        PlaceTriggers(*rb, false);
    }
    frozenMoved_.clear();
    stepping_ = false;
    // Hooks may add, move or remove components, so they run once the step's lists are cleared and
    // stepping_ is false.
    Dispatch(events);
}

void PhysicsWorld::SyncTransforms() {
    // Flushed first so that queued components exist before moves are pushed, and again so that
    // anything queued by the push is handled before returning.
    Flush();
    PushMoves();
    Flush();
}

}  // namespace engine
