#pragma once
// Makes the collision algorithm for a sphere and a box in a trigger pair (either object has no
// contact response). A trigger only asks whether the two overlap; Bullet's general convex test
// answers that for a sphere against a box with an iterative search costing some 4,000
// instructions a step, where its dedicated sphere-box test needs a fraction of that. Both
// measure the distance to the box rounded by its margin, so they agree on the overlap; only the
// last bits of the depth differ. Solid pairs keep the general test (their contact points feed
// the solver, and the game's results are kept to the bit). One create function per order of
// the two shapes; it must outlive the dispatcher it is registered on.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionConfiguration;

namespace engine {

struct SphereBoxTriggerFunc : btCollisionAlgorithmCreateFunc {
    // `swapped`: for the order box first, sphere second.
    SphereBoxTriggerFunc(btCollisionConfiguration& configuration, bool swapped);
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    btCollisionAlgorithmCreateFunc* fallback;  // Bullet's own for this order, for solid pairs
};

}  // namespace engine
