/*
 * Turns an object by speed times frame time, so the spin rate does not depend on frame rate.
 */
#include "player/Rotator.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace velmora {

void Rotator::Update() {
    const float dt = engine().time().deltaTime;
    transform().Rotate(glm::vec3(1.0f, 0.0f, 0.0f), rightSpeed * dt, engine::Space::Self);
    transform().Rotate(glm::vec3(0.0f, 1.0f, 0.0f), upSpeed * dt, engine::Space::Self);
}

}  // namespace velmora
