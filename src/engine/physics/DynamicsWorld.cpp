#include "engine/physics/DynamicsWorld.h"

#include <algorithm>

namespace engine {

namespace {
template <class T> void EraseOne(std::vector<T*>& list, const btCollisionObject* object) {
    if (const auto it = std::find(list.begin(), list.end(), object); it != list.end()) list.erase(it);
}
}  // namespace

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    EraseOne(bodies_, body);
    EraseOne(wokenFixed_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Rigid bodies come through here too (from addRigidBody) and are listed there.
    if (object && !btRigidBody::upcast(object) && !object->isStaticObject() &&
        std::find(loose_.begin(), loose_.end(), object) == loose_.end())
        loose_.push_back(object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    EraseOne(loose_, object);
    EraseOne(wokenFixed_, object);
    if (btRigidBody* body = btRigidBody::upcast(object)) EraseOne(bodies_, body);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::WakeFixed(btCollisionObject& object) {
    object.setActivationState(ACTIVE_TAG);
    if (btRigidBody::upcast(&object)) return;  // bodies are all looked at anyway
    if (std::find(wokenFixed_.begin(), wokenFixed_.end(), &object) == wokenFixed_.end()) wokenFixed_.push_back(&object);
}

void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    pass_.clear();
    for (btRigidBody* b : bodies_)
        if (b->isActive()) pass_.push_back(b);
    for (btCollisionObject* o : loose_)
        if (o->isActive()) pass_.push_back(o);
    for (btCollisionObject* o : wokenFixed_)
        if (o->isActive()) pass_.push_back(o);
    // A woken fixed collider is looked at until it sleeps again.
    std::erase_if(wokenFixed_, [](const btCollisionObject* o) { return !o->isActive(); });
    // Bullet's own order (the world's array), so the broadphase sees the same sequence of moves.
    std::sort(pass_.begin(), pass_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btCollisionObject* o : pass_) updateSingleAabb(o);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btRigidBody* body : bodies_)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
}

}  // namespace engine
