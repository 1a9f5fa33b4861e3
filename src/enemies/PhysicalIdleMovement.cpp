/*
 * Splits a patrol between two callbacks: Update picks the end point and flips the facing, and
 * FixedUpdate turns that facing into a body velocity. InitMovement has to come first, because
 * ResumeMovement reuses its points unless canResume is false. canMove gates both callbacks, and
 * the body's constraints change along with it.
 */
#include "enemies/PhysicalIdleMovement.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

void PhysicalIdleMovement::InitMovement() {
    SetEnabled(true);
    if (!myRigidbody) myRigidbody.Reset(GetComponent<engine::Rigidbody>());
    if (!myTransform) myTransform.Reset(&transform());
    if (auto* body = myRigidbody.Get()) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    const engine::Transform& t = *myTransform;
    targetPos1 = t.position() + t.forward() * moveDistance;
    targetPos2 = t.position() - t.forward() * moveDistance;
    targetPos = targetPos1;
    if (const auto* enemy = GetComponent<Enemy>()) speed = enemy->speed;
    canMove = true;
}

void PhysicalIdleMovement::OnCloned(const engine::CloneMap& map) {
    myRigidbody = map.Map(myRigidbody);
    if (const engine::Transform* t = myTransform.Get()) myTransform.Reset(map.Map(t));
}

void PhysicalIdleMovement::StopMovement(bool resume) {
    SetEnabled(false);
    canMove = false;
    canResume = resume;
    if (auto* body = myRigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
}

void PhysicalIdleMovement::ResumeMovement() {
    SetEnabled(true);
    if (!canResume) {
        InitMovement();
        return;
    }
    canMove = true;
    if (auto* body = myRigidbody.Get()) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

void PhysicalIdleMovement::Update() {
    engine::Transform* t = myTransform.Get();
    if (!canMove || !t) return;
    // With the defaults of 15 m and 10 m the creature turns about 5 m either side of its start.
    // Keep moveDistance above minCheckDistance, or it turns every frame.
    if (glm::distance(t->position(), targetPos) < minCheckDistance) {
        t->SetForward(-t->forward());
        // Exact comparison works because targetPos is a plain copy of one of the two points.
        targetPos = targetPos == targetPos1 ? targetPos2 : targetPos1;
    }
}

void PhysicalIdleMovement::FixedUpdate() {
    engine::Transform* t = myTransform.Get();
    engine::Rigidbody* body = myRigidbody.Get();
    if (!canMove || !t || !body) return;
    const glm::vec3 v = t->forward() * static_cast<float>(speed) * engine().time().fixedDeltaTime;
    // The lower vertical speed wins: 0 becomes -2, while a fall at -6 stays -6.
    body->SetVelocity(glm::vec3(v.x, std::min(body->velocity().y, kMinFallSpeed), v.z));
}

}  // namespace velmora
