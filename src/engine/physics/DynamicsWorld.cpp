#include "engine/physics/DynamicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

namespace {

// The tree at rest is tuned again once it holds this many leaves more than at its last tuning,
// plus half as many again (a new scene, not a few creatures asleep).
constexpr int kTuneAfterLeaves = 64;
// Passes of Bullet's tuning (one leaf taken out and put back each) per leaf of the tree: Bullet
// gave a fresh scene about one a leaf over its first hundred steps; four find rays and pairs
// with 5 % less work in the tree, and more gain nothing measurable.
constexpr int kTunePassesPerLeaf = 4;

template <class T> void EraseOne(std::vector<T*>& list, const btCollisionObject* object) {
    if (const auto it = std::find(list.begin(), list.end(), object); it != list.end()) list.erase(it);
}

void SortInWorldOrder(std::vector<btCollisionObject*>& objects) {
    std::sort(objects.begin(), objects.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
}

// Bullet's island passes, over the objects that move instead of all of them. Each does what
// Bullet's does for those objects; the rest are fixed, and keep the marks Bullet's passes would
// give them every step (in no island: tag -1, companion -2, full hit fraction), set when added.
class MovingIslands final : public btSimulationIslandManager {
public:
    explicit MovingIslands(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : world_.MovingInWorldOrder()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.0));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : world_.MovingInWorldOrder()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();  // where buildIslands finds it
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    DynamicsWorld& world_;
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), broadphase_(*broadphase) {
    broadphase_.m_fupdates = 0;  // Bullet tunes 1 + this percent of the tree at rest a step: one leaf, not 40
    // Bullet made its own island manager and frees whichever one it holds the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(MovingIslands), 16);
    m_islandManager = new (memory) MovingIslands(*this);
    m_ownsIslandManager = true;
}

const std::vector<btCollisionObject*>& DynamicsWorld::MovingInWorldOrder() {
    if (!movingStale_) return moving_;
    moving_.assign(bodies_.begin(), bodies_.end());
    moving_.insert(moving_.end(), loose_.begin(), loose_.end());
    SortInWorldOrder(moving_);
    movingStale_ = false;
    return moving_;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    movingStale_ = true;
    if (body && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    movingStale_ = true;
    if (body && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    EraseOne(bodies_, body);
    EraseOne(wokenFixed_, body);
    movingStale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    movingStale_ = true;
    // Rigid bodies come through here too (from addRigidBody) and are listed there.
    if (!object || btRigidBody::upcast(object)) return;
    if (object->isStaticObject()) {
        // The marks the island passes give a fixed object, which they no longer visit.
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        object->setHitFraction(btScalar(1.0));
    } else if (std::find(loose_.begin(), loose_.end(), object) == loose_.end()) {
        loose_.push_back(object);
    }
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    EraseOne(loose_, object);
    EraseOne(wokenFixed_, object);
    if (btRigidBody* body = btRigidBody::upcast(object)) EraseOne(bodies_, body);
    movingStale_ = true;  // the last object takes the removed one's index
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
    // Bullet's own order, so the broadphase sees the same sequence of moves.
    pass_.clear();
    for (btCollisionObject* o : MovingInWorldOrder())
        if (o->isActive()) pass_.push_back(o);
    // A woken fixed collider is looked at until it sleeps again.
    std::erase_if(wokenFixed_, [](const btCollisionObject* o) { return !o->isActive(); });
    if (!wokenFixed_.empty()) {
        pass_.insert(pass_.end(), wokenFixed_.begin(), wokenFixed_.end());
        SortInWorldOrder(pass_);
    }
    for (btCollisionObject* o : pass_) updateSingleAabb(o);
}

void DynamicsWorld::computeOverlappingPairs() {
    btDiscreteDynamicsWorld::computeOverlappingPairs();  // moves what settled into the tree at rest
    btDbvt& resting = broadphase_.m_sets[btDbvtBroadphase::FIXED_SET];
    restingTuned_ = std::min(restingTuned_, resting.m_leaves);
    if (resting.m_leaves < restingTuned_ + kTuneAfterLeaves + restingTuned_ / 2) return;
    resting.optimizeIncremental(resting.m_leaves * kTunePassesPerLeaf);
    restingTuned_ = resting.m_leaves;
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    // Bullet moves the active bodies that are neither fixed nor kinematic; a leaf in the tree at
    // rest is one whose box was not set this step, so it would lag behind its body.
    restingBoxesHold_ = std::none_of(bodies_.begin(), bodies_.end(), [](const btRigidBody* body) {
        const auto* proxy = static_cast<const btDbvtProxy*>(body->getBroadphaseHandle());
        return proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT && body->isActive() &&
               !body->isStaticOrKinematicObject();
    });
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btRigidBody* body : bodies_)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
}

}  // namespace engine
