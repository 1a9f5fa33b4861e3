/*
 * Flush drains the queues of pending bodies and colliders in rounds until both are empty. Attach
 * gives a collider with no body above it a static object of its own; otherwise it lists the
 * collider with the nearest body and takes that body out of the world. BuildBody then derives the
 * shape, centre of mass and pose from the listed colliders and puts the body back. Detach undoes
 * an attachment. Bullet holds raw pointers throughout, so objects leave the world before their
 * shapes are replaced or freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsObjects.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Turning registered colliders and bodies into Bullet objects, and taking them out again.

namespace {

// Bullet multiplies the two frictions of a pair; this gives the usual 0.6 per pair.
constexpr float kFriction = 0.7746f;

}  // namespace

// Walks up from the collider's own object, so the nearest body wins; a body registered in a
// different world is passed over.
Rigidbody* PhysicsWorld::FindBody(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->world_ == c.world_) return rb;
    return nullptr;
}

void PhysicsWorld::Flush() {
    // A nested call returns at once; the outer loop picks up whatever was queued meanwhile.
    if (flushing_) return;
    flushing_ = true;
    std::vector<Rigidbody*> toBuild;
    while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
        std::vector<Rigidbody*> bodies;
        // Swapping the queue out lets the work below queue more entries without disturbing this
        // iteration.
        bodies.swap(pendingBodies_);
        for (Rigidbody* rb : bodies) {
            rb->pending_ = false;
            toBuild.push_back(rb);
            if (!rb->claimColliders_) continue;
            rb->claimColliders_ = false;
            // A new body takes over the colliders below it that have no nearer body.
            for (Collider* c : rb->gameObject().GetComponentsInChildren<Collider>()) {
                // With bodies on both a root and its child, FindBody gives the child's colliders
                // to the child, so the root leaves them alone here.
                if (c->world_ != this || c->body_ == rb || FindBody(*c) != rb) continue;
                // Detach needs body_ to still name the old owner, so that the collider leaves that
                // body's lists before it is attached again.
                Detach(*c);
                QueueAttach(*c);
            }
        }
        std::vector<Collider*> colliders;
        colliders.swap(pendingColliders_);
        for (Collider* c : colliders) {
            c->pending_ = false;
            // The collider may have left this world while it waited; its pending mark is cleared
            // either way.
            if (c->world_ == this) Attach(*c);
        }
        // Bodies come after colliders so their lists are filled first. One that was queued again
        // in this round is left for the next, which avoids building it twice.
        for (Rigidbody* rb : toBuild)
            if (rb->world_ == this && rb->dirty_ && !rb->pending_) BuildBody(*rb);
        toBuild.clear();
    }
    flushing_ = false;
}

void PhysicsWorld::Detach(Collider& c) {
    if (Rigidbody* rb = c.body_) {
        // A trigger has its own Bullet object, so losing one does not force the body to be
        // rebuilt; losing a solid does.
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
    // The list holds raw pointers, so a detached collider must not stay in it.
    std::erase(movedStatics_, &c);
}

void PhysicsWorld::RemoveObject(btCollisionObject* object) {
    // An object has a broadphase handle only while it is in a world, so null and already removed
    // objects pass through harmlessly.
    if (object && object->getBroadphaseHandle()) world_->removeCollisionObject(object);
}

void PhysicsWorld::Attach(Collider& c) {
    const Transform& t = c.transform();
    // Mirroring is dropped: a scale of -2 builds the same shape as 2.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The shape is reused while the scale is exactly equal. Replacing it frees the old one, so no
    // Bullet object may still be using it at this point.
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
        // The body's lists no longer match what Bullet has, so it stays out of the world until
        // BuildBody runs.
        RemoveBodyFromWorld(*rb);
        MarkDirty(*rb);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(kColliderKind);
    // The no-response flag lets a trigger report overlaps without pushing anything.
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
    world_->WakeFixed(*c.object_);
    // Keeps each collider in the list once, however often it moves.
    if (std::find(movedStatics_.begin(), movedStatics_.end(), &c) == movedStatics_.end()) movedStatics_.push_back(&c);
}

void PhysicsWorld::BuildBody(Rigidbody& rb) {
    RemoveBodyFromWorld(rb);
    rb.dirty_ = false;
    const Transform& t = rb.transform();
    const glm::vec3 objectPosition = t.position();
    const glm::quat objectRotation = t.rotation();
    // World poses are brought into the object's frame. For an object at (10, 0, 0) turned 90°
    // about Y, a shape at (10, 0, -2) gets the relative position (2, 0, 0).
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
    // The body may still point at the old compound, but it is out of the world and gets its new
    // shape below before it returns.
    rb.compound_.reset();
    if (rb.solids_.size() == 1) {
        Collider& only = *rb.solids_.front();
        // A lone shape needs no compound: the body's frame becomes the shape's own, and its offset
        // from the object is kept as the centre of mass pose.
        rb.comPosition_ = only.relPosition_;
        rb.comRotation_ = only.relRotation_;
        only.childIndex_ = 0;
        shape = only.shape_.get();
    } else {
        glm::vec3 weighted(0.0f);
        float total = 0.0f;
        for (Collider* c : rb.solids_) {
            // Volume stands in for mass, with a floor so that flat shapes still count. Volumes 1
            // and 3 at x = 0 and 4 put the centre at 12 / 4 = 3, and the children at -3 and 1.
            const float v = std::max(c->Volume(c->builtScale_), 1e-9f);
            weighted += c->relPosition_ * v;
            total += v;
        }
        // With no solids the total is zero: the compound is empty and the body sits at the
        // object's origin.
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
        // The same btRigidBody is kept across rebuilds; only its shape is exchanged.
        rb.body_->setCollisionShape(shape);
    }
    // Must follow the shape assignment, because the inertia is computed from the body's current
    // shape.
    ConfigureBody(rb);
    // Bullet's pose is that of the centre of mass, not of the object: an unrotated object at (0,
    // 5, 0) with its centre at (3, 0, 0) gives (3, 5, 0).
    const btTransform pose = ToBt(objectPosition + objectRotation * rb.comPosition_,
                                  glm::normalize(objectRotation * rb.comRotation_));
    rb.body_->setWorldTransform(pose);
    // The interpolation pose is set too, or Bullet would blend from the old place.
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
    // The erase above keeps the entry unique and also drops a body that has become kinematic or
    // lost its parent body.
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
        // Set after the mass, because setMassProps changes the static flag itself: zero mass would
        // leave a kinematic body marked static as well.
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
        // Bullet's addRigidBody applies world gravity unless the disable flag is set, so the zero
        // gravity below needs that flag to last.
        b.setGravity(world_->getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setDamping(0.0f, 0.0f);  // drag is applied per step: v *= 1 / (1 + drag × dt)
    b.setFriction(kFriction);
    b.setRestitution(rb.bounciness_);
    rb.ApplyFactors();
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& rb) {
    if (rb.inWorld_ || !rb.body_) return;
    // The filters are given explicitly because Bullet would otherwise put static and kinematic
    // bodies in its static group.
    world_->addRigidBody(rb.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.inWorld_ = true;
    for (Collider* c : rb.triggers_)
        if (c->object_ && !c->object_->getBroadphaseHandle())
            world_->addCollisionObject(c->object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Comes last, since PlaceTriggers skips bodies not marked as in the world and triggers without
    // a broadphase handle.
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
        // Relative poses are measured from the object, so its transform is used here, not Bullet's
        // centre of mass pose.
        o->setWorldTransform(ToBt(p + q * c->relPosition_, glm::normalize(q * c->relRotation_)));
        // The object was moved by hand, so its broadphase box has to be brought up to date as
        // well.
        world_->updateSingleAabb(o);
        o->setActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
        if (awake && stepping_) o->setUserIndex3(step_);
    }
}

void PhysicsWorld::Refilter(btCollisionObject& object) {
    // Recreates the broadphase proxy with the same group and mask, which drops its existing pairs
    // so that they are filtered afresh.
    if (object.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&object);
}

}  // namespace engine
