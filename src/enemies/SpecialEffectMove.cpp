/*
 * Init aims the effect once and stores its target; Update then follows the target's current
 * position without turning again.
 */
#include "enemies/SpecialEffectMove.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace velmora {

void SpecialEffectMove::Init(engine::Transform& target) {
    myTransform = engine::Ref<engine::Transform>(transform());
    targetTransform = engine::Ref<engine::Transform>(target);
    transform().LookAt(target.position());
}

void SpecialEffectMove::Update() {
    const engine::Transform* target = targetTransform.Get();
    if (!target) return;
    engine::Transform& me = transform();
    const glm::vec3 to = target->position() - me.position();
    const float distance = glm::length(to);
    const float step = kSpeed * engine().time().deltaTime;
    // At 0.02 s per frame the step is 1 m, so a target 10 m away is approached by a tenth of the
    // gap. Landing exactly when within one step prevents overshoot and a division by zero
    // distance.
    me.SetPosition(distance <= step ? target->position() : me.position() + to * (step / distance));
}

}  // namespace velmora
