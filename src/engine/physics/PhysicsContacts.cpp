/*
 * Reads the closest point of each manifold that had an object stamped in this step, hands those
 * touches to contacts_ with callbacks that look at live bodies, and calls the components' hooks
 * for the events that come out. The stamp is user index 3: equal to step_ means the object took
 * part in this step. FixedStep collects first and dispatches only when the step is over.
 * EndContactsOf delivers at once instead, so a hook that takes a collider out of the world can
 * lead back into Deliver while an outer delivery is still running.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/Rigidbody.h"

// Contacts after a step: Bullet's manifolds read into touches for the tracker, and its events
// delivered to the components of the objects involved.

namespace engine {

namespace {

// The object a side reports as its own: its body's object, if it has a body.
GameObject& ReportObject(const Collider& c, const Rigidbody* body) {
    return body ? body->gameObject() : c.gameObject();
}

}  // namespace

void PhysicsWorld::CollectContacts(std::vector<ContactTracker::Event>& events) {
    std::vector<ContactTracker::Touch> found;
    const int manifolds = dispatcher_->getNumManifolds();
    found.reserve(static_cast<std::size_t>(manifolds));  // at most one per manifold
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex3() != step_ && o1->getUserIndex3() != step_) continue;  // both asleep: unchanged
        // Finds the deepest point, the one with the smallest distance: of -0.01, -0.03 and -0.02
        // the second is taken, and on a tie the later one. If no point lies within kStillTouching,
        // best stays -1 and the manifold gives no touch.
        int best = -1;
        float bestDistance = ContactTracker::kStillTouching;  // new touches are told apart by the tracker
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const float d = m->getContactPoint(j).getDistance();
            if (d <= bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        if (best < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        // The point's index picks the child shape, so on a compound body the touch names the one
        // collider that was hit.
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
        ContactTracker::Touch t;
        // Bullet may list a pair either way round, so the lower id becomes side A and the pair
        // keeps one key. With ids 7 and 3, collider 3 is A and the normal is flipped below.
        const bool inOrder = c0->id_ < c1->id_;
        t.colliderA = inOrder ? c0 : c1;
        t.colliderB = inOrder ? c1 : c0;
        t.a = t.colliderA->id_;
        t.b = t.colliderB->id_;
        t.distance = bestDistance;
        t.trigger = c0->isTrigger_ || c1->isTrigger_;
        t.point = ToGlm(middle);
        // Bullet's normal points from its second body to its first; after the flip it points from
        // colliderB towards colliderA.
        t.normal = ToGlm(inOrder ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
        found.push_back(t);
    }

    // Whether Bullet looked at the collider in this step (awake, or moved).
    auto stamped = [this](const Collider* c) {
        const btCollisionObject* o = nullptr;
        // A collider with its own object, such as a trigger riding on a body, is judged by that
        // object's stamp and not by the body's.
        if (c->object_) o = c->object_.get();
        else if (c->body_ && c->body_->inWorld_) o = c->body_->body_.get();
        return o && o->getUserIndex3() == step_;
    };
    // Answers whether an old contact holds without a fresh touch: both colliders must still be in
    // this world and unstamped, because CollectContacts skips manifolds whose two sides are at
    // rest.
    auto stands = [&](const Contact& k) {
        const Collider* a = k.colliderA.Get();
        const Collider* b = k.colliderB.Get();
        return a && b && a->world_ == this && b->world_ == this && !stamped(a) && !stamped(b);  // both asleep
    };
    // Velocity of the body at a world point. The solver has already changed a dynamic body's
    // velocity by now, so the snapshot from before the step is used; without one from this step it
    // counts as still.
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
    auto begin = [&](const ContactTracker::Touch& t, Contact& k) {
        k.colliderA.Reset(t.colliderA);
        k.colliderB.Reset(t.colliderB);
        GameObject& objectA = ReportObject(*t.colliderA, t.colliderA->body_);
        GameObject& objectB = ReportObject(*t.colliderB, t.colliderB->body_);
        k.objectA.Reset(&objectA);
        k.objectB.Reset(&objectB);
        k.tagA = objectA.tag();
        k.tagB = objectB.tag();
        if (!k.trigger) {
            const btVector3 point = ToBt(t.point);
            const btVector3 normal = ToBt(t.normal);
            // Only the part along the normal counts: closing at 3 m/s while sliding at 4 m/s gives
            // 3, not 5.
            k.relativeSpeed = std::abs(
                (velocityAt(*t.colliderA, point) - velocityAt(*t.colliderB, point)).dot(normal.normalized()));
        }
    };
    contacts_.Update(std::move(found), stands, begin, events);
}

void PhysicsWorld::Dispatch(const std::vector<ContactTracker::Event>& events) {
    contacts_.Dispatch(events, [this](const ContactTracker::Event& e, bool sideA) { Deliver(e, sideA); });
}

void PhysicsWorld::Deliver(const ContactTracker::Event& e, bool sideA) {
    using EventKind = ContactTracker::EventKind;
    const Contact& k = e.contact;
    const Ref<Collider>& selfRef = sideA ? k.colliderA : k.colliderB;
    const Ref<Collider>& otherRef = sideA ? k.colliderB : k.colliderA;
    Collider* self = selfRef.Get();
    // Both the collider's own object and the object reported for its side are told; when they are
    // the same one, it is told once.
    GameObject* receivers[2] = {self ? &self->gameObject() : nullptr, (sideA ? k.objectA : k.objectB).Get()};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    Collision collision;  // told to solid pairs only: a trigger's hooks take the other collider
    if (!k.trigger) {
        collision.collider = otherRef;
        collision.gameObject = sideA ? k.objectB : k.objectA;
        // Points into the event's contact, so it is good only as long as the event is.
        collision.tag = sideA ? &k.tagB : &k.tagA;
        collision.relativeSpeed = k.relativeSpeed;
        collision.point = k.point;
        collision.normal = sideA ? k.normal : -k.normal;
    }
    // Each nesting level has its own lists, so a delivery started by a hook does not overwrite the
    // one being walked.
    if (receivers_.size() <= deliveryDepth_) receivers_.resize(deliveryDepth_ + 1);
    Receivers& listed = receivers_[deliveryDepth_];
    ++deliveryDepth_;
    // Lowers the depth on every way out, the early return below included.
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{deliveryDepth_};
    for (GameObject* object : receivers) {
        if (!object || object->isDestroyed() || !object->activeInHierarchy()) continue;
        // Who hears it is settled first: components a hook adds hear the next report.
        object->GetComponents(listed.found);
        listed.refs.assign(listed.found.begin(), listed.found.end());
        for (const Ref<Component>& ref : listed.refs) {
            Component* c = ref.Get();
            // An earlier hook may have destroyed this component.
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
                // Solid pairs hear only Enter and Exit; a Stay event falls through without a call.
                c->OnCollisionExit(collision);
            }
        }
    }
}

// Contacts are found by id_, so this must run before the id is cleared.
void PhysicsWorld::EndContactsOf(const Collider& collider) {
    contacts_.End(collider.id_, [this](const ContactTracker::Event& e, bool sideA) { Deliver(e, sideA); });
}

}  // namespace engine
