#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// User index of a Bullet object: which of ours its user pointer is.
constexpr int kBodyKind = 1;      // a Rigidbody's body
constexpr int kColliderKind = 2;  // a Collider's own object (static, or a trigger riding on a body)

// Contact points at or below this distance (metres) count as touching.
constexpr float kTouching = 0.0f;
// A touch already going on lasts while its closest point stays within this distance (metres):
// a round shape resting on or sliding over another opens gaps of micrometres from step to step,
// and each would otherwise end the touch and begin it again.
constexpr float kStillTouching = 0.01f;
// Bullet multiplies the two frictions of a pair; this gives the usual 0.6 per pair.
constexpr float kFriction = 0.7746f;
// The smallest radius a sphere query uses (metres): a point is tested as a tiny ball.
constexpr float kMinQueryRadius = 1e-4f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool LayersCollide(LayerMask a, LayerMask b) {
    for (int i = 0; i < Layers::kCount; ++i)
        if ((a & Layers::Bit(i)) && (Layers::CollisionMask(i) & b)) return true;
    return false;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// --- Bullet callbacks -----------------------------------------------------------------------

struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Whether a query may look at an object at all; the shape-level test comes with the hit.
static bool QueryMayHit(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers,
                        bool (*accepts)(const Collider&, LayerMask, QueryTriggers),
                        Collider* (*colliderAt)(const btCollisionObject*, int)) {
    if (!object) return false;
    if (object->getUserIndex() == kColliderKind) return accepts(*colliderAt(object, -1), mask, triggers);
    if (object->getUserIndex() != kBodyKind) return false;
    Collider* single = colliderAt(object, -1);
    return single ? accepts(*single, mask, triggers) : true;  // several shapes: decided per shape
}

struct PhysicsWorld::ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, &Accepts,
                           &ColliderAt);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_collisionObject, child);
        if (!c || !Accepts(*c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

struct PhysicsWorld::AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };
    AllRays(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, &Accepts,
                           &ColliderAt);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_collisionObject, child);
        if (!c || !Accepts(*c, mask, triggers)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == c; });
        if (it == hits.end()) hits.push_back({c, r.m_hitFraction, n});
        else if (r.m_hitFraction < it->fraction) *it = {c, r.m_hitFraction, n};
        return m_closestHitFraction;  // keep going: every hit counts
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Hit> hits;
};

struct PhysicsWorld::SphereContacts : btCollisionWorld::ContactResultCallback {
    SphereContacts(const btCollisionObject* q, LayerMask m, QueryTriggers t) : query(q), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, &Accepts,
                           &ColliderAt);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kTouching) return 0;  // near but apart
        const bool firstIsQuery = w0->getCollisionObject() == query;
        Collider* c = firstIsQuery ? ColliderAt(w1->getCollisionObject(), index1)
                                   : ColliderAt(w0->getCollisionObject(), index0);
        if (c && Accepts(*c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    const btCollisionObject* query;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;
};

// --- filters --------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderKind) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyKind) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    if (!rb->compound_) return rb->solids_.empty() ? nullptr : rb->solids_.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(rb->solids_.size())) return nullptr;
    return rb->solids_[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) {
    struct Side {
        const Rigidbody* body = nullptr;
        const Collider* single = nullptr;  // the collider, when the object is exactly one
        bool trigger = false;
    };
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
        const bool dynamicA = sa.body && !sa.body->isKinematic_;
        const bool dynamicB = sb.body && !sb.body->isKinematic_;
        if (!dynamicA && !dynamicB) return false;
    }
    if (sa.single && sb.single) return Layers::Collide(sa.single->gameObject().layer(), sb.single->gameObject().layer());
    auto mask = [](const Side& s) {
        if (s.single) return Layers::Bit(s.single->gameObject().layer());
        LayerMask m = 0;
        for (const Collider* c : s.body->solids_) m |= Layers::Bit(c->gameObject().layer());
        return m;
    };
    return LayersCollide(mask(sa), mask(sb));
}

bool PhysicsWorld::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return Layers::Collide(ca->gameObject().layer(), cb->gameObject().layer());
}

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
    if (!(mask & Layers::Bit(c.gameObject().layer()))) return false;
    return triggers == QueryTriggers::Collide || !c.isTrigger_;
}

// --- life -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      filter_(std::make_unique<PairFilter>()),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
    // Triggers on kinematic bodies meet static colliders; that is intended, not a warning.
    dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() |
                                    btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world_->setForceUpdateAllAabbs(false);              // sleeping and static objects keep theirs
    world_->setLatencyMotionStateInterpolation(false);  // poses of this step, not the previous one
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    queryObject_->setCollisionShape(querySphere_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The engine disables every component before its systems go; this only guards a world
    // dropped on its own.
    for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) Unregister(*rb);
    for (Collider* c : std::vector<Collider*>(colliders_)) Unregister(*c);
    world_.reset();
}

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
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_ && rb->useGravity_ && !rb->isKinematic_ && !rb->Frozen()) rb->Wake();
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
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
    if (c.touched_) touched_[c.touchSlot_] = nullptr;
    c.touched_ = false;
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;
    c.shape_.reset();
    EndContactsOf(c);
    c.id_ = 0;
}

void PhysicsWorld::Touch(Collider& c) {
    if (c.world_ != this || c.touched_) return;
    c.touched_ = true;
    c.touchSlot_ = touched_.size();
    touched_.push_back(&c);
}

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
    rb.dirty_ = true;
    if (!rb.pending_) {
        rb.pending_ = true;
        pendingBodies_.push_back(&rb);
    }
}

void PhysicsWorld::NoteAwake(Rigidbody& rb) {
    if (rb.awakeStep_ == step_) return;
    rb.awakeStep_ = step_;
    awake_.push_back(&rb);
}

void PhysicsWorld::NoteFrozenMoved(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    rb.body_->setActivationState(ACTIVE_TAG);
    if (std::find(frozenMoved_.begin(), frozenMoved_.end(), &rb) == frozenMoved_.end()) frozenMoved_.push_back(&rb);
}

void PhysicsWorld::NoteMoved(Rigidbody& rb) {
    rb.body_->setUserIndex3(step_);
    if (rb.listedStep_ == step_) return;
    rb.listedStep_ = step_;
    writeBack_.push_back(&rb);
}

// --- building -------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->world_ == c.world_) return rb;
    return nullptr;
}

void PhysicsWorld::Flush() {
    if (flushing_) return;
    flushing_ = true;
    std::vector<Rigidbody*> toBuild;
    while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
        std::vector<Rigidbody*> bodies;
        bodies.swap(pendingBodies_);
        for (Rigidbody* rb : bodies) {
            rb->pending_ = false;
            toBuild.push_back(rb);
            if (!rb->claimColliders_) continue;
            rb->claimColliders_ = false;
            // A new body takes over the colliders below it that have no nearer body.
            for (Collider* c : rb->gameObject().GetComponentsInChildren<Collider>()) {
                if (c->world_ != this || c->body_ == rb || FindBody(*c) != rb) continue;
                Detach(*c);
                QueueAttach(*c);
            }
        }
        std::vector<Collider*> colliders;
        colliders.swap(pendingColliders_);
        for (Collider* c : colliders) {
            c->pending_ = false;
            if (c->world_ == this) Attach(*c);
        }
        for (Rigidbody* rb : toBuild)
            if (rb->world_ == this && rb->dirty_ && !rb->pending_) BuildBody(*rb);
        toBuild.clear();
    }
    flushing_ = false;
}

void PhysicsWorld::Detach(Collider& c) {
    if (Rigidbody* rb = c.body_) {
        std::erase(rb->triggers_, &c);
        if (std::find(rb->solids_.begin(), rb->solids_.end(), &c) != rb->solids_.end()) {
            std::erase(rb->solids_, &c);
            // The body's shape refers to this collider's shape: out of the world until rebuilt.
            RemoveBodyFromWorld(*rb);
            MarkDirty(*rb);
        }
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }
    RemoveObject(c.object_.get());
    c.object_.reset();
    std::erase(movedStatics_, &c);
}

void PhysicsWorld::RemoveObject(btCollisionObject* object) {
    if (object && object->getBroadphaseHandle()) world_->removeCollisionObject(object);
}

void PhysicsWorld::Attach(Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    if (!c.shape_ || c.builtScale_ != scale) {
        c.shape_ = c.BuildShape(scale);
        c.builtScale_ = scale;
        if (c.shape_) c.shape_->setUserPointer(&c);
    }
    c.syncedLayer_ = c.gameObject().layer();
    if (!c.shape_) return;  // nothing to simulate; stays registered for a later change
    if (Rigidbody* rb = FindBody(c)) {
        c.body_ = rb;
        if (c.isTrigger_) rb->triggers_.push_back(&c);
        else rb->solids_.push_back(&c);
        RemoveBodyFromWorld(*rb);
        MarkDirty(*rb);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(kColliderKind);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setFriction(kFriction);
    // Restitutions multiply: fixed colliders pass the body's own bounciness on unchanged.
    object->setRestitution(1.0f);
    object->setWorldTransform(ToBt(c.ShapeWorldPosition(scale), t.rotation()));
    world_->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    c.object_ = std::move(object);
    c.syncedVersion_ = t.version();
    MarkStaticMoved(c);
}

void PhysicsWorld::MarkStaticMoved(Collider& c) {
    if (!c.object_) return;
    c.object_->setActivationState(ACTIVE_TAG);
    if (std::find(movedStatics_.begin(), movedStatics_.end(), &c) == movedStatics_.end()) movedStatics_.push_back(&c);
}

void PhysicsWorld::BuildBody(Rigidbody& rb) {
    RemoveBodyFromWorld(rb);
    rb.dirty_ = false;
    const Transform& t = rb.transform();
    const glm::vec3 objectPosition = t.position();
    const glm::quat objectRotation = t.rotation();
    const glm::quat toLocal = glm::inverse(objectRotation);
    const unsigned version = t.version();

    // Each shape's pose relative to the body's object.
    for (auto* list : {&rb.solids_, &rb.triggers_})
        for (Collider* c : *list) {
            const Transform& ct = c->transform();
            const glm::quat rotation = ct.rotation();
            c->relPosition_ = toLocal * (c->ShapeWorldPosition(c->builtScale_) - objectPosition);
            c->relRotation_ = glm::normalize(toLocal * rotation);
            c->syncedVersion_ = ct.version();
            c->syncedLayer_ = c->gameObject().layer();
        }

    // One shape is the body's shape; several make a compound around their centre of mass.
    btCollisionShape* shape = nullptr;
    rb.compound_.reset();
    if (rb.solids_.size() == 1) {
        Collider& only = *rb.solids_.front();
        rb.comPosition_ = only.relPosition_;
        rb.comRotation_ = only.relRotation_;
        only.childIndex_ = 0;
        shape = only.shape_.get();
    } else {
        glm::vec3 weighted(0.0f);
        float total = 0.0f;
        for (Collider* c : rb.solids_) {
            const float v = std::max(c->Volume(c->builtScale_), 1e-9f);
            weighted += c->relPosition_ * v;
            total += v;
        }
        rb.comPosition_ = total > 0.0f ? weighted / total : glm::vec3(0.0f);
        rb.comRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        rb.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.solids_.size()));
        int index = 0;
        for (Collider* c : rb.solids_) {
            rb.compound_->addChildShape(ToBt(c->relPosition_ - rb.comPosition_, c->relRotation_), c->shape_.get());
            c->childIndex_ = index++;
        }
        shape = rb.compound_.get();
    }
    for (Collider* c : rb.triggers_) c->childIndex_ = -1;

    if (!rb.body_) {
        rb.CreateBody(*shape);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kBodyKind);
    } else {
        rb.body_->setCollisionShape(shape);
    }
    ConfigureBody(rb);
    const btTransform pose = ToBt(objectPosition + objectRotation * rb.comPosition_,
                                  glm::normalize(objectRotation * rb.comRotation_));
    rb.body_->setWorldTransform(pose);
    rb.body_->setInterpolationWorldTransform(pose);
    rb.pinnedPosition_ = ToGlm(pose.getOrigin());
    rb.syncedVersion_ = version;

    // Trigger shapes ride on the body as objects of their own.
    for (Collider* c : rb.triggers_) {
        if (!c->object_) {
            c->object_ = std::make_unique<btCollisionObject>();
            c->object_->setUserPointer(c);
            c->object_->setUserIndex(kColliderKind);
            c->object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        c->object_->setCollisionShape(c->shape_.get());
    }

    // Below another body: its pose must survive that body's write-back.
    std::erase(nested_, &rb);
    if (!rb.isKinematic_)
        for (const GameObject* o = rb.gameObject().parent(); o; o = o->parent())
            if (Rigidbody* up = o->GetComponent<Rigidbody>(); up && up->world_ == this) {
                nested_.push_back(&rb);
                break;
            }

    AddBodyToWorld(rb);
    rb.Wake();
}

void PhysicsWorld::ConfigureBody(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    const int kinds = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
    if (rb.isKinematic_ || rb.Frozen()) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() & ~kinds) | (rb.isKinematic_ ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                                  : btCollisionObject::CF_STATIC_OBJECT));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        b.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~kinds);
        b.setMassProps(rb.mass_, inertia);
        b.updateInertiaTensor();
    }
    // No gyroscopic term: Bullet adds it past the angular factors, turning frozen axes.
    b.setFlags(b.getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT));
    if (rb.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world_->getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setDamping(0.0f, 0.0f);  // drag is applied per step, Unity-style
    b.setFriction(kFriction);
    b.setRestitution(rb.bounciness_);
    rb.ApplyFactors();
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& rb) {
    if (rb.inWorld_ || !rb.body_) return;
    world_->addRigidBody(rb.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.inWorld_ = true;
    for (Collider* c : rb.triggers_)
        if (c->object_ && !c->object_->getBroadphaseHandle())
            world_->addCollisionObject(c->object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    PlaceTriggers(rb, true);
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    world_->removeRigidBody(rb.body_.get());
    for (Collider* c : rb.triggers_) RemoveObject(c->object_.get());
    rb.inWorld_ = false;
}

// Moves the body's triggers to its pose and gives them its activity.
void PhysicsWorld::PlaceTriggers(Rigidbody& rb, bool awake) {
    if (rb.triggers_.empty() || !rb.inWorld_) return;
    const Transform& t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    for (Collider* c : rb.triggers_) {
        btCollisionObject* o = c->object_.get();
        if (!o || !o->getBroadphaseHandle()) continue;
        o->setWorldTransform(ToBt(p + q * c->relPosition_, glm::normalize(q * c->relRotation_)));
        world_->updateSingleAabb(o);
        o->setActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
        if (awake && stepping_) o->setUserIndex3(step_);
    }
}

void PhysicsWorld::Refilter(btCollisionObject& object) {
    if (object.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&object);
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld::PushBodyPose(Rigidbody& rb) {
    const Transform& t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    const btTransform pose = ToBt(p + q * rb.comPosition_, glm::normalize(q * rb.comRotation_));
    btRigidBody& b = *rb.body_;
    b.setWorldTransform(pose);
    if (rb.isKinematic_) {
        rb.movedByCode_ = true;  // Bullet reads the pose and derives the pushing velocity
    } else {
        b.setInterpolationWorldTransform(pose);
        rb.pinnedPosition_ = ToGlm(pose.getOrigin());
    }
    world_->updateSingleAabb(&b);
    rb.Wake();
    PlaceTriggers(rb, true);
}

void PhysicsWorld::PullBodyPose(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    if (rb.Pinned()) {
        btTransform pose = b.getWorldTransform();
        pose.setOrigin(ToBt(rb.pinnedPosition_));
        b.setWorldTransform(pose);
        b.setInterpolationWorldTransform(pose);
        b.setLinearVelocity(btVector3(0, 0, 0));
    }
    const btTransform& pose = b.getWorldTransform();
    const glm::quat bodyRotation = ToGlm(pose.getRotation());
    const glm::quat objectRotation = glm::normalize(bodyRotation * glm::inverse(rb.comRotation_));
    const glm::vec3 objectPosition = ToGlm(pose.getOrigin()) - objectRotation * rb.comPosition_;
    rb.transform().SetPositionAndRotation(objectPosition, objectRotation);
}

// Transforms moved by code since the last step go into the simulation; layer changes refilter.
void PhysicsWorld::PushMoves() {
    std::vector<Collider*> rebuild;     // resized, or moved out from under their body
    std::vector<std::uint64_t> moved;   // colliders that do not move by themselves, moved by code
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (!rb.inWorld_ || rb.dirty_) continue;
        const Transform& t = rb.transform();
        const unsigned version = t.version();
        bool push = version != rb.syncedVersion_;
        bool refilter = false;
        const std::size_t rebuildsBefore = rebuild.size();
        std::optional<glm::quat> toLocal;  // into the body's frame, worked out once when needed
        for (auto* list : {&rb.solids_, &rb.triggers_})
            for (Collider* c : *list) {
                if (const int layer = c->gameObject().layer(); layer != c->syncedLayer_) {
                    c->syncedLayer_ = layer;
                    refilter = true;
                }
                const Transform& ct = c->transform();
                const unsigned colliderVersion = ct.version();
                if (colliderVersion == c->syncedVersion_) continue;
                c->syncedVersion_ = colliderVersion;
                if (!ct.IsChildOf(t) || glm::abs(ct.lossyScale()) != c->builtScale_) {
                    rebuild.push_back(c);
                    continue;
                }
                if (&ct == &t) continue;
                if (!toLocal) toLocal = glm::inverse(t.rotation());
                const glm::vec3 relPosition = *toLocal * (c->ShapeWorldPosition(c->builtScale_) - t.position());
                const glm::quat relRotation = glm::normalize(*toLocal * ct.rotation());
                if (relPosition == c->relPosition_ && relRotation == c->relRotation_) continue;
                c->relPosition_ = relPosition;
                c->relRotation_ = relRotation;
                push = true;  // wakes the body and places its triggers
                if (c->isTrigger_) continue;
                if (rb.compound_) {
                    rb.compound_->updateChildTransform(c->childIndex_, ToBt(relPosition - rb.comPosition_, relRotation),
                                                       true);
                } else {
                    rb.comPosition_ = relPosition;  // the only shape: the body frame follows it
                    rb.comRotation_ = relRotation;
                }
            }
        if (rebuild.size() != rebuildsBefore) continue;  // rebuilt from scratch below
        if (refilter) {
            Refilter(*rb.body_);
            for (Collider* c : rb.triggers_)
                if (c->object_) Refilter(*c->object_);
            rb.Wake();
        }
        if (push) {
            PushBodyPose(rb);
            rb.syncedVersion_ = version;
            if (rb.Frozen() || rb.isKinematic_)
                for (Collider* c : rb.solids_) moved.push_back(c->id_);
        }
    }
    // Colliders without a body move only when code moves them, which touches them; those on a
    // body were seen above, and those waiting to attach take their pose when they do.
    for (Collider* touched : touched_) {
        if (!touched) continue;
        Collider& c = *touched;
        c.touched_ = false;
        if (c.body_ || !c.object_) continue;
        if (const int layer = c.gameObject().layer(); layer != c.syncedLayer_) {
            c.syncedLayer_ = layer;
            Refilter(*c.object_);
            MarkStaticMoved(c);
        }
        const Transform& t = c.transform();
        const unsigned version = t.version();
        if (version == c.syncedVersion_) continue;
        c.syncedVersion_ = version;
        const glm::vec3 scale = glm::abs(t.lossyScale());
        if (scale != c.builtScale_ || FindBody(c)) {  // resized, or moved in under a body
            rebuild.push_back(&c);
            continue;
        }
        c.object_->setWorldTransform(ToBt(c.ShapeWorldPosition(scale), t.rotation()));
        world_->updateSingleAabb(c.object_.get());
        MarkStaticMoved(c);
        moved.push_back(c.id_);
    }
    touched_.clear();
    for (Collider* c : rebuild) Rebuild(*c);
    WakeTouching(moved);
}

// Bodies resting on something that code moved away wake up, so they fall.
void PhysicsWorld::WakeTouching(const std::vector<std::uint64_t>& moved) {
    if (moved.empty()) return;
    auto isMoved = [&](std::uint64_t id) { return std::find(moved.begin(), moved.end(), id) != moved.end(); };
    for (const Contact& k : contacts_) {
        const bool a = isMoved(k.a), b = isMoved(k.b);
        if (a == b) continue;
        if (Collider* other = (a ? k.colliderB : k.colliderA).Get(); other && other->body_ && other->body_->inWorld_ &&
                                                                        !other->body_->isKinematic_)
            other->body_->Wake();
    }
}

void PhysicsWorld::PrepareAwake(float stepSeconds) {
    std::vector<Rigidbody*> candidates;
    candidates.swap(awake_);
    for (Rigidbody* rb : candidates) {
        if (!rb->inWorld_) continue;
        btRigidBody& b = *rb->body_;
        if (!b.isActive()) {
            PlaceTriggers(*rb, false);
            continue;
        }
        b.setUserIndex3(step_);
        for (Collider* c : rb->triggers_)
            if (c->object_) {
                c->object_->setActivationState(ACTIVE_TAG);
                c->object_->setUserIndex3(step_);
            }
        if (rb->isKinematic_) {
            kinematics_.push_back(rb);
            continue;
        }
        // Unity-style drag: v *= 1 / (1 + drag × dt), every step.
        if (rb->drag_ > 0.0f) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb->drag_ * stepSeconds)));
        if (rb->angularDrag_ > 0.0f)
            b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb->angularDrag_ * stepSeconds)));
        rb->snapshotStep_ = step_;
        rb->preStepVelocity_ = ToGlm(b.getLinearVelocity());
        rb->preStepAngular_ = ToGlm(b.getAngularVelocity());
        if (rb->listedStep_ != step_) {
            rb->listedStep_ = step_;
            writeBack_.push_back(rb);
        }
    }
    for (Collider* c : movedStatics_) c->object_->setUserIndex3(step_);
    for (Rigidbody* rb : frozenMoved_) {
        rb->body_->setUserIndex3(step_);
        for (Collider* c : rb->triggers_)
            if (c->object_) c->object_->setUserIndex3(step_);
    }
}

void PhysicsWorld::WriteBack() {
    // Parents before children, so a child's world pose is not moved by its parent's.
    if (writeBack_.size() > 1) {
        std::vector<std::pair<int, Rigidbody*>> order;
        order.reserve(writeBack_.size());
        for (Rigidbody* rb : writeBack_) order.emplace_back(Depth(rb->transform()), rb);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t i = 0; i < order.size(); ++i) writeBack_[i] = order[i].second;
    }
    for (Rigidbody* rb : writeBack_)
        if (rb->inWorld_) PullBodyPose(*rb);
    // A resting body below a moved one keeps its own world pose.
    for (Rigidbody* rb : nested_)
        if (rb->inWorld_ && rb->listedStep_ != step_ && rb->transform().version() != rb->syncedVersion_) {
            PullBodyPose(*rb);
            rb->syncedVersion_ = rb->transform().version();
            for (Collider* c : rb->solids_) c->syncedVersion_ = c->transform().version();
        }
    for (Rigidbody* rb : writeBack_) {
        if (!rb->inWorld_) continue;
        rb->syncedVersion_ = rb->transform().version();
        for (auto* list : {&rb->solids_, &rb->triggers_})
            for (Collider* c : *list) c->syncedVersion_ = c->transform().version();
        const bool awake = rb->body_->isActive();
        PlaceTriggers(*rb, awake);
        if (awake) NoteAwake(*rb);
    }
    writeBack_.clear();
}

// A kinematic body stays awake for one step after it last moved (its velocity returns to 0).
void PhysicsWorld::SettleKinematics() {
    for (Rigidbody* rb : kinematics_) {
        if (!rb->inWorld_) continue;
        if (rb->movedByCode_) {
            rb->movedByCode_ = false;
            NoteAwake(*rb);
            continue;
        }
        btRigidBody& b = *rb->body_;
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setActivationState(ISLAND_SLEEPING);
        PlaceTriggers(*rb, false);
    }
    kinematics_.clear();
}

namespace {

// The object a side reports as its own: its body's object, if it has a body.
GameObject& ReportObject(const Collider& c, const Rigidbody* body) {
    return body ? body->gameObject() : c.gameObject();
}

}  // namespace

void PhysicsWorld::CollectContacts(std::vector<Event>& events) {
    struct Found {
        Collider* a;
        Collider* b;
        float distance;
        btVector3 point;
        btVector3 normal;  // from b towards a
    };
    std::vector<Found> found;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex3() != step_ && o1->getUserIndex3() != step_) continue;  // both asleep: unchanged
        int best = -1;
        float bestDistance = kStillTouching;  // new touches are told apart in the merge below
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const float d = m->getContactPoint(j).getDistance();
            if (d <= bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        if (best < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        Collider* c0 = ColliderAt(o0, pt.m_index0);
        Collider* c1 = ColliderAt(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        // A static collider moved into a resting body wakes it.
        for (const auto& [body, other] : {std::pair{o0, o1}, std::pair{o1, o0}})
            if (body->getUserIndex() == kBodyKind && !body->isActive() && other->isStaticObject() &&
                other->getUserIndex3() == step_) {
                auto* rb = static_cast<Rigidbody*>(body->getUserPointer());
                if (!rb->isKinematic_ && !rb->Frozen()) rb->Wake();
            }
        const btVector3 middle = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        if (c0->id_ < c1->id_) found.push_back({c0, c1, bestDistance, middle, pt.m_normalWorldOnB});
        else found.push_back({c1, c0, bestDistance, middle, -pt.m_normalWorldOnB});
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.a->id_ != y.a->id_) return x.a->id_ < y.a->id_;
        if (x.b->id_ != y.b->id_) return x.b->id_ < y.b->id_;
        return x.distance < y.distance;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& x, const Found& y) { return x.a == y.a && x.b == y.b; }),
                found.end());

    auto stamped = [this](const Collider* c) {
        const btCollisionObject* o = nullptr;
        if (c->object_) o = c->object_.get();
        else if (c->body_ && c->body_->inWorld_) o = c->body_->body_.get();
        return o && o->getUserIndex3() == step_;
    };
    auto velocityAt = [this](const Collider& c, const btVector3& p) {
        const Rigidbody* rb = c.body_;
        if (!rb || !rb->body_) return btVector3(0, 0, 0);
        const btRigidBody& b = *rb->body_;
        btVector3 v(0, 0, 0), w(0, 0, 0);
        if (rb->isKinematic_) {
            v = b.getLinearVelocity();
            w = b.getAngularVelocity();
        } else if (rb->snapshotStep_ == step_) {
            v = ToBt(rb->preStepVelocity_);
            w = ToBt(rb->preStepAngular_);
        }
        return v + w.cross(p - b.getCenterOfMassPosition());
    };
    auto begin = [&](const Found& f) {
        Contact k;
        k.a = f.a->id_;
        k.b = f.b->id_;
        k.colliderA.Reset(f.a);
        k.colliderB.Reset(f.b);
        GameObject& objectA = ReportObject(*f.a, f.a->body_);
        GameObject& objectB = ReportObject(*f.b, f.b->body_);
        k.objectA.Reset(&objectA);
        k.objectB.Reset(&objectB);
        k.tagA = objectA.tag();
        k.tagB = objectB.tag();
        k.trigger = f.a->isTrigger_ || f.b->isTrigger_;
        k.point = ToGlm(f.point);
        k.normal = glm::normalize(ToGlm(f.normal));
        if (!k.trigger)
            k.relativeSpeed = std::abs((velocityAt(*f.a, f.point) - velocityAt(*f.b, f.point)).dot(f.normal.normalized()));
        return k;
    };

    std::vector<Contact> merged;
    merged.reserve(std::max(contacts_.size(), found.size()));
    std::size_t i = 0, j = 0;
    auto keyLess = [](std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
        return a1 != a2 ? a1 < a2 : b1 < b2;
    };
    std::vector<Event> enters, stays, exits;
    while (i < contacts_.size() || j < found.size()) {
        const bool takeOld = j == found.size() ||
                             (i < contacts_.size() &&
                              keyLess(contacts_[i].a, contacts_[i].b, found[j].a->id_, found[j].b->id_));
        const bool same = !takeOld && i < contacts_.size() && contacts_[i].a == found[j].a->id_ &&
                          contacts_[i].b == found[j].b->id_;
        if (takeOld) {
            Contact& old = contacts_[i++];
            const Collider* a = old.colliderA.Get();
            const Collider* b = old.colliderB.Get();
            if (a && b && a->world_ == this && b->world_ == this && !stamped(a) && !stamped(b)) {
                merged.push_back(std::move(old));  // both asleep: the contact stands
            } else {
                exits.push_back({EventKind::Exit, std::move(old)});
            }
            continue;
        }
        const Found& f = found[j++];
        if (!same && f.distance > kTouching) continue;  // near, but not yet touching
        if (same) {
            Contact& old = contacts_[i++];
            const bool trigger = f.a->isTrigger_ || f.b->isTrigger_;
            if (trigger != old.trigger) {  // the pair changed kind: one ends, the other begins
                exits.push_back({EventKind::Exit, std::move(old)});
                merged.push_back(begin(f));
                enters.push_back({EventKind::Enter, merged.back()});
                continue;
            }
            old.point = ToGlm(f.point);
            old.normal = glm::normalize(ToGlm(f.normal));
            merged.push_back(std::move(old));
            if (trigger) stays.push_back({EventKind::Stay, merged.back()});
            continue;
        }
        merged.push_back(begin(f));
        enters.push_back({EventKind::Enter, merged.back()});
    }
    contacts_.swap(merged);
    events.reserve(exits.size() + enters.size() + stays.size());
    for (auto* list : {&exits, &enters, &stays})
        for (Event& e : *list) events.push_back(std::move(e));
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(std::uint64_t a, std::uint64_t b) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(a, b),
                               [](const Contact& k, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                   return k.a != key.first ? k.a < key.first : k.b < key.second;
                               });
    return it != contacts_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
    // Handlers may end contacts (disabling or destroying colliders): each delivery looks the
    // contact up again, and a side hears Exit only after it heard Enter.
    for (Event& e : events) {
        switch (e.kind) {
        case EventKind::Exit:
            if (e.contact.enteredA) Deliver(e, true);
            if (e.contact.enteredB) Deliver(e, false);
            break;
        case EventKind::Enter:
            for (bool sideA : {true, false}) {
                Contact* k = FindContact(e.contact.a, e.contact.b);
                if (!k || k->colliderA != e.contact.colliderA || k->colliderB != e.contact.colliderB) break;
                (sideA ? k->enteredA : k->enteredB) = true;
                Deliver(e, sideA);
            }
            break;
        case EventKind::Stay:
            for (bool sideA : {true, false}) {
                const Contact* k = FindContact(e.contact.a, e.contact.b);
                if (!k || !(sideA ? k->enteredA : k->enteredB)) continue;
                Deliver(e, sideA);
            }
            break;
        }
    }
}

void PhysicsWorld::Deliver(const Event& e, bool sideA) {
    const Contact& k = e.contact;
    const Ref<Collider>& selfRef = sideA ? k.colliderA : k.colliderB;
    const Ref<Collider>& otherRef = sideA ? k.colliderB : k.colliderA;
    Collider* self = selfRef.Get();
    GameObject* receivers[2] = {self ? &self->gameObject() : nullptr, (sideA ? k.objectA : k.objectB).Get()};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    Collision collision;
    collision.collider = otherRef;
    collision.gameObject = sideA ? k.objectB : k.objectA;
    collision.tag = sideA ? &k.tagB : &k.tagA;
    collision.relativeSpeed = k.relativeSpeed;
    collision.point = k.point;
    collision.normal = sideA ? k.normal : -k.normal;
    for (GameObject* object : receivers) {
        if (!object || object->isDestroyed() || !object->activeInHierarchy()) continue;
        std::vector<Ref<Component>> components;
        for (Component* c : object->GetComponents<Component>()) components.emplace_back(c);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            if (k.trigger) {
                Collider* other = otherRef.Get();
                if (!other) return;  // nothing left to name as the other collider
                if (e.kind == EventKind::Enter) c->OnTriggerEnter(*other);
                else if (e.kind == EventKind::Stay) c->OnTriggerStay(*other);
                else c->OnTriggerExit(*other);
            } else if (e.kind == EventKind::Enter) {
                c->OnCollisionEnter(collision);
            } else if (e.kind == EventKind::Exit) {
                c->OnCollisionExit(collision);
            }
        }
    }
}

void PhysicsWorld::EndContactsOf(const Collider& collider) {
    const std::uint64_t id = collider.id_;
    if (id == 0) return;
    std::vector<Event> exits;
    auto ends = std::stable_partition(contacts_.begin(), contacts_.end(),
                                      [id](const Contact& k) { return k.a != id && k.b != id; });
    for (auto it = ends; it != contacts_.end(); ++it) exits.push_back({EventKind::Exit, std::move(*it)});
    contacts_.erase(ends, contacts_.end());
    Dispatch(exits);
}

void PhysicsWorld::FixedStep(Engine&, float stepSeconds) {
    if (!(stepSeconds > 0.0f) || !std::isfinite(stepSeconds)) return;
    SyncTransforms();
    ++step_;
    stepping_ = true;
    PrepareAwake(stepSeconds);
    world_->stepSimulation(stepSeconds, 1, stepSeconds);
    WriteBack();
    SettleKinematics();
    std::vector<Event> events;
    CollectContacts(events);
    for (Collider* c : movedStatics_) c->object_->setActivationState(ISLAND_SLEEPING);
    movedStatics_.clear();
    for (Rigidbody* rb : frozenMoved_) {
        rb->body_->setActivationState(ISLAND_SLEEPING);
        PlaceTriggers(*rb, false);
    }
    frozenMoved_.clear();
    stepping_ = false;
    Dispatch(events);
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    PushMoves();
    Flush();
}

// --- queries --------------------------------------------------------------------------------

bool PhysicsWorld::ValidRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            float& length) const {
    if (!Finite(origin) || !Finite(direction) || glm::dot(direction, direction) < 1e-12f || std::isnan(maxDistance)) {
        spdlog::warn("PhysicsWorld: ray from ({}, {}, {}) along ({}, {}, {}) is not a usable ray; it hits nothing",
                     origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        return false;
    }
    if (maxDistance < 0.0f) spdlog::warn("PhysicsWorld: ray length {} is negative; it hits nothing", maxDistance);
    if (maxDistance <= 0.0f) return false;
    length = maxDistance;
    if (!std::isfinite(maxDistance)) {
        // Long enough to leave everything there is: to the far corner of the world's box.
        btVector3 lo, hi;
        broadphase_->getBroadphaseAabb(lo, hi);
        float far = 0.0f;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 c(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z());
            far = std::max(far, glm::length(c - origin));
        }
        length = std::isfinite(far) ? far + 1.0f : 1e5f;
    }
    return true;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    Flush();  // the world's extent decides how far an endless ray goes
    float length = 0.0f;
    if (!ValidRay(origin, direction, maxDistance, length)) return std::nullopt;
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    ClosestRay result(layerMask, triggers);
    world_->rayTest(from, to, result);
    if (!result.collider) return std::nullopt;
    RaycastHit hit;
    hit.point = ToGlm(from.lerp(to, result.m_closestHitFraction));
    hit.normal = glm::normalize(ToGlm(result.normal));
    hit.distance = result.m_closestHitFraction * length;
    hit.collider = result.collider;
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    Flush();  // the world's extent decides how far an endless ray goes
    float length = 0.0f;
    if (!ValidRay(origin, direction, maxDistance, length)) return {};
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    AllRays result(layerMask, triggers);
    world_->rayTest(from, to, result);
    std::stable_sort(result.hits.begin(), result.hits.end(),
                     [](const AllRays::Hit& x, const AllRays::Hit& y) { return x.fraction < y.fraction; });
    std::vector<RaycastHit> hits;
    hits.reserve(result.hits.size());
    for (const AllRays::Hit& h : result.hits) {
        RaycastHit hit;
        hit.point = ToGlm(from.lerp(to, h.fraction));
        hit.normal = glm::normalize(ToGlm(h.normal));
        hit.distance = h.fraction * length;
        hit.collider = h.collider;
        hits.push_back(hit);
    }
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask,
                                                   QueryTriggers triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        spdlog::warn("PhysicsWorld::OverlapSphere: centre ({}, {}, {}) radius {} is not a usable sphere; nothing found",
                     center.x, center.y, center.z, radius);
        return {};
    }
    Flush();
    querySphere_->setUnscaledRadius(std::max(radius, kMinQueryRadius));
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereContacts result(queryObject_.get(), layerMask, triggers);
    world_->contactTest(queryObject_.get(), result);
    std::sort(result.found.begin(), result.found.end(), [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
    return result.found;
}

}  // namespace engine
