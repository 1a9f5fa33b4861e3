/*
 * Carries poses both ways between transforms and Bullet, telling what moved by comparing each
 * transform's version counter with the last one synced. Ahead of a step, PushMoves sends in what
 * code changed, and PrepareAwake then turns awake_ into that step's work lists. After the step,
 * WriteBack and SettleKinematics use up those lists and note the bodies that stay awake for the
 * next one. Every pose written to a transform must be followed by recording its new version, or
 * the next PushMoves would take the simulation's own motion for a move made by code.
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

// Poses between transforms and the simulation: pushed in before a step, written back after.

namespace {

// Counts the ancestors: 0 for a root, 1 for its child. WriteBack sorts by it.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// Bullet's body frame sits at comPosition_ and comRotation_ within the object, so the pose is
// composed with them. An object at (10, 0, 0) turned 90° about y with comPosition_ (1, 0, 0) puts
// the body at (10, 0, -1).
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
        // Start and end pose are made equal, so the jump is not read as motion. A kinematic body
        // keeps its old interpolation pose on purpose: Bullet divides the difference by the step,
        // so 0.1 m in 0.02 s pushes at 5 m/s.
        b.setInterpolationWorldTransform(pose);
        // The pin moves along, otherwise PullBodyPose would put a pinned body back where it was
        // before the move.
        rb.pinnedPosition_ = ToGlm(pose.getOrigin());
    }
    world_->updateSingleAabb(&b);
    rb.Wake();
    PlaceTriggers(rb, true);
}

// The inverse of PushBodyPose: the rotation offset comes off first, because the position offset is
// turned by the object's rotation, not the body's. In the example there, (10, 0, -1) gives back
// (10, 0, 0).
void PhysicsWorld::PullBodyPose(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    // A pinned body may still turn: only the origin is restored and the linear velocity cleared,
    // while the rotation from the step stays.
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
        // Skipped without touching syncedVersion_, so a move made meanwhile still shows as a
        // difference.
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
                // Sizes are compared without sign, so mirroring from 2 to -2 needs no rebuild.
                if (!ct.IsChildOf(t) || glm::abs(ct.lossyScale()) != c->builtScale_) {
                    rebuild.push_back(c);
                    continue;
                }
                if (&ct == &t) continue;
                if (!toLocal) toLocal = glm::inverse(t.rotation());
                // The offset is turned into the body's frame but not divided by its scale, so it
                // stays in world units. A child merely carried along by its body normally gets the
                // same values as before and stops at the comparison below.
                const glm::vec3 relPosition = *toLocal * (c->ShapeWorldPosition(c->builtScale_) - t.position());
                const glm::quat relRotation = glm::normalize(*toLocal * ct.rotation());
                if (relPosition == c->relPosition_ && relRotation == c->relRotation_) continue;
                c->relPosition_ = relPosition;
                c->relRotation_ = relRotation;
                push = true;  // wakes the body and places its triggers
                if (c->isTrigger_) continue;
                if (rb.compound_) {
                    // Child shapes are placed from the centre of mass, not the object's origin.
                    // The final argument makes the compound recompute its bounds.
                    rb.compound_->updateChildTransform(c->childIndex_, ToBt(relPosition - rb.comPosition_, relRotation),
                                                       true);
                } else {
                    rb.comPosition_ = relPosition;  // the only shape: the body frame follows it
                    rb.comRotation_ = relRotation;
                }
            }
        if (rebuild.size() != rebuildsBefore) continue;  // rebuilt from scratch below
        if (refilter) {
            // The solids share the body's one Bullet object, while each trigger has its own and is
            // refiltered separately.
            Refilter(*rb.body_);
            for (Collider* c : rb.triggers_)
                if (c->object_) Refilter(*c->object_);
            rb.Wake();
        }
        if (push) {
            PushBodyPose(rb);
            rb.syncedVersion_ = version;
            // These bodies are not pushed about by contacts, so whatever rests on them has to be
            // woken through WakeTouching.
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
    // Done after both walks, since detaching and attaching can change the lists being walked.
    for (Collider* c : rebuild) Rebuild(*c);
    WakeTouching(moved);
}

// Bodies resting on something that code moved away wake up, so they fall.
void PhysicsWorld::WakeTouching(const std::vector<std::uint64_t>& moved) {
    // Works from the pairs still recorded as touching. If floor 3 moved and crate 7 did not, the
    // crate's body wakes; when both or neither moved, the pair is passed over.
    if (moved.empty()) return;
    auto isMoved = [&](std::uint64_t id) { return std::find(moved.begin(), moved.end(), id) != moved.end(); };
    for (const Contact& k : contacts_.contacts()) {
        const bool a = isMoved(k.a), b = isMoved(k.b);
        if (a == b) continue;
        if (Collider* other = (a ? k.colliderB : k.colliderA).Get(); other && other->body_ && other->body_->inWorld_ &&
                                                                        !other->body_->isKinematic_)
            other->body_->Wake();
    }
}

void PhysicsWorld::PrepareAwake(float stepSeconds) {
    std::vector<Rigidbody*> candidates;
    // Emptying awake_ here lets it collect the next step's bodies from scratch: one that is not
    // noted again drops out.
    candidates.swap(awake_);
    for (Rigidbody* rb : candidates) {
        if (!rb->inWorld_) continue;
        btRigidBody& b = *rb->body_;
        if (!b.isActive()) {
            PlaceTriggers(*rb, false);
            continue;
        }
        // The stamp marks the object as awake in this step, and goes stale by itself once step_
        // moves on.
        b.setUserIndex3(step_);
        for (Collider* c : rb->triggers_)
            if (c->object_) {
                c->object_->setActivationState(ACTIVE_TAG);
                c->object_->setUserIndex3(step_);
            }
        // Kinematic bodies get their pose from code, so they skip drag and the snapshot and are
        // not listed here for write-back.
        if (rb->isKinematic_) {
            kinematics_.push_back(rb);
            continue;
        }
        // Drag: v *= 1 / (1 + drag × dt), every step.
        if (rb->drag_ > 0.0f) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb->drag_ * stepSeconds)));
        // The factor stays between 0 and 1 however large the drag, so it slows the body but cannot
        // reverse it. Drag 0.5 over 0.02 s gives 1 / 1.01, turning 10 into about 9.9.
        if (rb->angularDrag_ > 0.0f)
            b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb->angularDrag_ * stepSeconds)));
        // Velocities are kept after drag but before Bullet's step changes them; the step number
        // tells which step they belong to.
        rb->snapshotStep_ = step_;
        rb->preStepVelocity_ = ToGlm(b.getLinearVelocity());
        rb->preStepAngular_ = ToGlm(b.getAngularVelocity());
        // Keeps a body from being listed twice in one step. WriteBack also reads listedStep_ to
        // tell resting nested bodies from listed ones.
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
            // Bullet still holds the right pose; only the transform was carried off by its parent,
            // so pulling again restores it.
            PullBodyPose(*rb);
            rb->syncedVersion_ = rb->transform().version();
            for (Collider* c : rb->solids_) c->syncedVersion_ = c->transform().version();
        }
    // Versions are recorded in a separate pass once all poses are written, because writing one
    // transform can also change the version of those below it.
    for (Rigidbody* rb : writeBack_) {
        if (!rb->inWorld_) continue;
        rb->syncedVersion_ = rb->transform().version();
        for (auto* list : {&rb->solids_, &rb->triggers_})
            for (Collider* c : *list) c->syncedVersion_ = c->transform().version();
        const bool awake = rb->body_->isActive();
        PlaceTriggers(*rb, awake);
        // A body that Bullet put to sleep is not noted, so the next PrepareAwake does not see it
        // unless something wakes it.
        if (awake) NoteAwake(*rb);
    }
    writeBack_.clear();
}

// A kinematic body stays awake for one step after it last moved (its velocity returns to 0).
void PhysicsWorld::SettleKinematics() {
    for (Rigidbody* rb : kinematics_) {
        if (!rb->inWorld_) continue;
        // A move in step 5 keeps the body awake for step 6. With no further move, step 6 ends here
        // with the velocities zeroed, and the body and its triggers go to sleep.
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

}  // namespace engine
