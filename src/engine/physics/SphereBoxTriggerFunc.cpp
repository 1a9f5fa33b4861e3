/*
 * Decides pair by pair which algorithm Bullet gets: two solid objects go to the stock create
 * function fetched at construction, and other pairs get a sphere-box algorithm built in the
 * dispatcher's memory.
 */
#include "engine/physics/SphereBoxTriggerFunc.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace engine {

// The fallback belongs to the configuration, which must therefore outlive this object.
SphereBoxTriggerFunc::SphereBoxTriggerFunc(btCollisionConfiguration& configuration, bool swapped)
    : fallback(swapped ? configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE)
                       : configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)) {
    m_swapped = swapped;
}

btCollisionAlgorithm* SphereBoxTriggerFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                     const btCollisionObjectWrapper* body0,
                                                                     const btCollisionObjectWrapper* body1) {
    if (body0->getCollisionObject()->hasContactResponse() && body1->getCollisionObject()->hasContactResponse())
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    // The manifold a compound shares with its children is handed on, as the general test does.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btSphereBoxCollisionAlgorithm));
    // The memory is the dispatcher's, so the algorithm is returned to it and not deleted.
    // m_swapped tells the algorithm that body0 is the box.
    return new (memory) btSphereBoxCollisionAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
}

}  // namespace engine
