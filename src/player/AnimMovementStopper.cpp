/*
 * Records the local position once at start and restores it on physics steps. Since the position is
 * local, a moving parent still carries the object along.
 */
#include "player/AnimMovementStopper.h"

#include <spdlog/spdlog.h>

namespace velmora {

void AnimMovementStopper::Start() {
    myTransform.Reset(&transform());
    targetPos = myTransform->localPosition();
    spdlog::info("targetPos= ({:.1f}, {:.1f}, {:.1f})", targetPos.x, targetPos.y, targetPos.z);
}

void AnimMovementStopper::FixedUpdate() {
    engine::Transform* t = myTransform.Get();
    // Writes only when the position differs, so an object at rest is left alone.
    if (t && t->localPosition() != targetPos) t->SetLocalPosition(targetPos);
}

}  // namespace velmora
