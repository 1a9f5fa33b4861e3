#pragma once
// Bullet's dynamics world, with its per-step passes over every collision object narrowed to
// the objects that can move. The island holds thousands of fixed colliders that never change
// between steps; Bullet's own passes visit each of them every step to skip it.
//
// What moves: every rigid body (whatever its flags), every object that is neither a rigid body
// nor fixed (the triggers that ride on bodies), and the fixed colliders woken for one step with
// WakeFixed because they were moved or made. The passes visit exactly the objects Bullet's own
// would act on, in the same order, so a step gives the same answer to the last bit.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

    // Wakes a fixed collider for the next step, so that step brings its bounds up to date (it
    // is put back to sleep by whoever woke it).
    void WakeFixed(btCollisionObject& object);

    void updateAabbs() override;                          // active objects among those that move
    void saveKinematicState(btScalar timeStep) override;  // kinematic bodies only

    // How many objects the passes look at (for tests).
    std::size_t movingCount() const { return bodies_.size() + loose_.size() + wokenFixed_.size(); }

private:
    std::vector<btRigidBody*> bodies_;             // every rigid body in the world
    std::vector<btCollisionObject*> loose_;        // neither a rigid body nor fixed
    std::vector<btCollisionObject*> wokenFixed_;   // fixed colliders woken since their last pass
    std::vector<btCollisionObject*> pass_;         // scratch: this pass's active objects
};

}  // namespace engine
