/*
 * Ages the effect each frame, then moves it by one step. Expiry is checked first, so an effect
 * whose time is up neither moves nor raises its arrival event.
 */
#include "packages/effects/VisualEffect.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace packages {

using namespace engine;

void VisualEffect::OnCloned(const CloneMap& map) {
    // A target outside the copied objects has no mapping and stays as it is.
    if (Transform* mapped = map.Map(target.Get())) target = Ref<Transform>(mapped);
}

void VisualEffect::Update() {
    const float dt = engine().time().deltaTime;
    age_ += dt;
    if (lifetime > 0.0f && age_ >= lifetime) {
        engine().Destroy(gameObject());
        return;
    }
    if (arrived_) return;
    Transform& self = transform();
    const float step = std::max(0.0f, speed) * dt;
    Transform* goal = target.Get();
    if (!goal) {
        self.SetPosition(self.position() + self.forward() * step);
        return;
    }
    const glm::vec3 to = goal->position() - self.position();
    const float distance = glm::length(to);
    // Counting a full step as arrival prevents overshoot: with a step of 0.5 and 0.4 left, it
    // snaps to the goal. It also keeps a zero distance out of the division below.
    if (distance <= std::max(arriveDistance, step)) {
        self.SetPosition(goal->position());
        arrived_ = true;
        onArrive.Raise();
        if (destroyOnArrive) engine().Destroy(gameObject());
        return;
    }
    const glm::vec3 direction = to / distance;
    self.SetPositionAndRotation(self.position() + direction * step, Transform::LookRotation(direction));
}

}  // namespace packages
