#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Rays and sphere overlaps against the colliders, filtered by layer and trigger choice.

namespace {

// The smallest radius a sphere query uses (metres): a point is tested as a tiny ball.
constexpr float kMinQueryRadius = 1e-4f;
// How far past the nearest hit so far a ray walk still looks into the tree at rest (metres):
// every shape lies inside its leaf's box, so a hit as near or nearer lies in a box that begins
// before it; this covers the rounding of the hit's distance against the box's.
constexpr btScalar kReachSlack = 0.01f;

}  // namespace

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

// A ray against an object that is one box is worked out here, exactly (the slab method), and
// the box is left out of Bullet's own test: a general convex cast that costs as much as all the
// rest of a short ray (the sea is a box under every creature's slope probe). As in Bullet's
// test, a ray that starts inside the box does not meet it. False when the object is not one
// box (Bullet tests it); otherwise `fraction` (0..1 along the ray, negative for no hit) and the
// world normal of the face met.
static bool RayAgainstLoneBox(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                              btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform inverse = object.getWorldTransform().inverse();
    const btVector3 a = inverse * from, d = inverse * to - a;
    fraction = -1.0f;
    btScalar enter = 0.0f, leave = 1.0f;
    int axis = -1;
    btScalar side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return true;  // alongside, outside this slab
            continue;
        }
        const btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
        const btScalar nearT = std::min(t1, t2), farT = std::max(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            axis = i;
            side = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, farT);
        if (enter > leave) return true;
    }
    if (axis < 0) return true;  // starts inside
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = object.getWorldTransform().getBasis() * local;
    return true;
}

// Bullet's ray test over the world (btCollisionWorld::rayTest), walked here: the broadphase's
// two trees, the moving one first, each node's second child before its first; every node
// through Bullet's own box test with the numbers Bullet's ray callback sets up; each leaf handed
// to the result as Bullet hands it. The same leaves in the same order give the same hits, to
// the bit; what goes is the per-node overhead and the virtual calls of Bullet's walk, where a
// short ray spends most of its time.
//
// `shortenAtRest`: only the nearest hit counts (the result's Nearest(), a fraction of the ray,
// is the nearest so far), and the tree at rest holds every object inside its leaf's box. Then
// the walk of that tree looks along the ray only as far as the nearest hit so far (and a
// little further, for ties and rounding): a leaf whose box begins beyond it cannot hold a hit
// that would count. A slope probe meets the ground a short way down and leaves the rest of its
// length unwalked. The moving tree is walked whole: its boxes were set before the step moved
// the bodies in them.
template <class Result>
static void WalkRay(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack,
                    const btVector3& from, const btVector3& to, Result& result, bool shortenAtRest) {
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        signs[i] = inverse[i] < btScalar(0.0);
    }
    const btScalar lambdaMax = direction.dot(to - from);
    btScalar reach = lambdaMax;  // metres along the ray a node's box must begin within
    auto meets = [&](const btDbvtNode* node) {
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar near = btScalar(1.0);
        return btRayAabb2(from, inverse, signs, bounds, near, btScalar(0.0), reach);
    };
    for (int set = 0; set < 2; ++set) {
        const btDbvt& tree = broadphase.m_sets[set];
        const bool shorten = shortenAtRest && set == btDbvtBroadphase::FIXED_SET;
        auto shortened = [&] { return std::min(lambdaMax, result.Nearest() * lambdaMax + kReachSlack); };
        if (shorten) reach = shortened();
        // Only nodes the ray meets are stacked: they come off in Bullet's order all the same.
        stack.clear();
        if (tree.m_root && meets(tree.m_root)) stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (node->isinternal()) {
                if (meets(node->childs[0])) stack.push_back(node->childs[0]);
                if (meets(node->childs[1])) stack.push_back(node->childs[1]);
                continue;
            }
            if (result.m_closestHitFraction == btScalar(0.0)) continue;  // nothing can be nearer
            if (shorten && reach < lambdaMax && !meets(node)) continue;  // stacked before a nearer hit
            auto* object = static_cast<btCollisionObject*>(static_cast<btDbvtProxy*>(node->data)->m_clientObject);
            if (result.needsCollision(object->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                                object->getWorldTransform(), result);
            if (shorten) reach = shortened();  // a box is found by needsCollision
        }
    }
}

struct PhysicsWorld::ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(LayerMask m, QueryTriggers t, const btVector3& f, const btVector3& e)
        : mask(m), triggers(t), from(f), to(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!QueryMayHit(object, mask, triggers, &Accepts, &ColliderAt)) return false;
        btScalar f = 0.0f;
        btVector3 n;
        if (!RayAgainstLoneBox(*object, from, to, f, n)) return true;
        if (f >= 0.0f && (!boxCollider || f < boxFraction)) {
            boxCollider = ColliderAt(object, -1);
            boxObject = object;
            boxFraction = f;
            boxNormal = n;
        }
        return false;
    }
    // The nearest hit so far, as a fraction of the ray (1: none).
    btScalar Nearest() const { return boxCollider ? std::min(m_closestHitFraction, boxFraction) : m_closestHitFraction; }
    // Takes the nearest box met in the broadphase walk when it is nearer than Bullet's hit.
    void Finish() {
        if (!boxCollider || (collider && m_closestHitFraction <= boxFraction)) return;
        m_closestHitFraction = boxFraction;
        m_collisionObject = boxObject;
        collider = boxCollider;
        normal = boxNormal;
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
    btVector3 from, to;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    // The nearest box met by RayAgainstLoneBox (needsCollision is const to Bullet).
    mutable Collider* boxCollider = nullptr;
    mutable const btCollisionObject* boxObject = nullptr;
    mutable btScalar boxFraction = 1.0f;
    mutable btVector3 boxNormal{0, 0, 0};
};

struct PhysicsWorld::AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };
    AllRays(LayerMask m, QueryTriggers t, const btVector3& f, const btVector3& e)
        : mask(m), triggers(t), from(f), to(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!QueryMayHit(object, mask, triggers, &Accepts, &ColliderAt)) return false;
        btScalar f = 0.0f;
        btVector3 n;
        if (!RayAgainstLoneBox(*object, from, to, f, n)) return true;
        if (f >= 0.0f)
            if (Collider* c = ColliderAt(object, -1)) boxHits.push_back({c, f, n});
        return false;
    }
    btScalar Nearest() const { return btScalar(1.0); }  // every hit counts
    // Adds the boxes met in the broadphase walk (each is one collider, met once).
    void Finish() { hits.insert(hits.end(), boxHits.begin(), boxHits.end()); }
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
    btVector3 from, to;
    std::vector<Hit> hits;
    mutable std::vector<Hit> boxHits;  // needsCollision is const to Bullet
};

struct PhysicsWorld::SphereContacts : btCollisionWorld::ContactResultCallback {
    SphereContacts(const btCollisionObject* q, LayerMask m, QueryTriggers t) : query(q), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, &Accepts,
                           &ColliderAt);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > ContactTracker::kTouching) return 0;  // near but apart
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

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
    if (!(mask & Layers::Bit(c.gameObject().layer()))) return false;
    return triggers == QueryTriggers::Collide || !c.isTrigger_;
}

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
    ClosestRay result(layerMask, triggers, from, to);
    WalkRay(*broadphase_, rayStack_, from, to, result, world_->RestingBoxesHold());
    result.Finish();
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
    AllRays result(layerMask, triggers, from, to);
    WalkRay(*broadphase_, rayStack_, from, to, result, false);
    result.Finish();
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
