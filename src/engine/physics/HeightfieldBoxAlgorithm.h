#pragma once
// Contacts between a box and one of our height fields, worked out from the field's samples
// instead of a convex test against every triangle under the box:
//   - each box corner below the surface under it (or within the contact threshold above it)
//     touches that triangle: the point on the surface, the triangle's normal, the depth along
//     it. Corners are rounded by the box's margin, as Bullet rounds them;
//   - each sample inside the footprint of the box's lowest face that pokes further past that
//     face than the ground under any of its four corners does (a bump the corners do not see)
//     touches the face: the sample itself, the face's normal, the depth past the face.
// The contacts go into one persistent manifold per pair, as Bullet's own algorithms do, so the
// solver's warm start and the contact reports work unchanged. Boxes that are children of a
// compound come here too (Bullet's compound algorithm asks the dispatcher for each child).
// Triggers, any other height field and every other shape stay with Bullet's algorithms; so do
// the world's ray and overlap queries (they use the dispatcher's closest-point table).

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btCollisionConfiguration;
class btPersistentManifold;
class btBoxShape;

namespace engine {

class HeightfieldShape;

class HeightfieldBoxAlgorithm : public btCollisionAlgorithm {
public:
    // `swapped`: the dispatcher hands the height field first and the box second.
    HeightfieldBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped);
    ~HeightfieldBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    // The field is static and boxes are not swept: no time of impact (1 = none in this step).
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes the algorithm for box and height field pairs, in either order; a height field that
    // is not one of ours goes to the create function the configuration has for that order.
    // `swapped`: for the order height field first. It must outlive the dispatcher it is on.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        CreateFunc(btCollisionConfiguration& configuration, bool swapped);
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* fallback;  // Bullet's own, for the same order of shapes
    };

private:
    void Collide(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* ground, btManifoldResult* out);
    // Adds one contact given as the field sees it: point on the surface, surface normal (out of
    // the field), depth along it (negative: inside), all in world space.
    void Add(btManifoldResult* out, const btVector3& point, const btVector3& normal, btScalar depth) const;

    btPersistentManifold* manifold_ = nullptr;  // nullptr: the pair needs no contacts
    bool ownManifold_ = false;                  // made here (not handed in by a compound)
    bool swapped_ = false;                      // body 0 is the field
};

}  // namespace engine
