#pragma once
// Bullet's dynamics world, with its per-step passes over every collision object narrowed to
// the objects that can move. The island holds thousands of fixed colliders that never change
// between steps; Bullet's own passes visit each of them every step to skip it.
//
// What moves: every rigid body (whatever its flags), every object that is neither a rigid body
// nor fixed (the triggers that ride on bodies), and the fixed colliders woken for one step with
// WakeFixed because they were moved or made. The passes visit exactly the objects Bullet's own
// would act on, in the same order, so a step gives the same answer to the last bit. Narrowed:
// the bounds pass, the kinematic bodies' speeds, and the islands' two passes (which mark every
// fixed object as in no island; a fixed collider gets that mark once, when it is added).
//
// The broadphase's tree of things at rest (the fixed colliders, and bodies asleep) is tuned
// here once a large batch has arrived in it (a scene's load), instead of by Bullet a little every
// step: Bullet starts its tuning again each time anything settles into that tree, so with
// creatures falling asleep and waking it never stops (some 40 leaves taken out and put back a
// step, about a sixtieth of the fight frame's work). Neither changes what the tree holds.

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

    // Wakes a fixed collider for the next step, so that step brings its bounds up to date (it
    // is put back to sleep by whoever woke it).
    void WakeFixed(btCollisionObject& object);

    void updateAabbs() override;                          // active objects among those that move
    void computeOverlappingPairs() override;              // then tunes the tree at rest if it grew
    void saveKinematicState(btScalar timeStep) override;  // kinematic bodies only

    // Whether every leaf of the broadphase's tree at rest still holds its object's box: false
    // after a step that moved a body whose leaf sat there (one asleep, woken in the step by a
    // touch; its box follows in the next step's bounds pass). Rays may stop looking in that tree
    // past their nearest hit only while this holds.
    bool RestingBoxesHold() const { return restingBoxesHold_; }

    // Every rigid body and every object neither a rigid body nor fixed, in the world's order
    // (sorted again only after something was added or removed: only that moves an index).
    const std::vector<btCollisionObject*>& MovingInWorldOrder();

protected:
    void integrateTransforms(btScalar timeStep) override;  // notes first whether boxes at rest will hold

private:
    std::vector<btRigidBody*> bodies_;             // every rigid body in the world
    std::vector<btCollisionObject*> loose_;        // neither a rigid body nor fixed
    std::vector<btCollisionObject*> wokenFixed_;   // fixed colliders woken since their last pass
    std::vector<btCollisionObject*> pass_;         // scratch: this pass's active objects
    std::vector<btCollisionObject*> moving_;       // MovingInWorldOrder's list
    bool movingStale_ = true;                      // moving_ to gather and sort again
    btDbvtBroadphase& broadphase_;
    int restingTuned_ = 0;                         // leaves of the tree at rest when last tuned
    bool restingBoxesHold_ = true;                 // see RestingBoxesHold
};

}  // namespace engine
