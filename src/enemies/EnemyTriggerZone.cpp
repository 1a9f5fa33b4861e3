/*
 * Copies the target's position onto the zone, leaving its rotation alone.
 */
#include "enemies/EnemyTriggerZone.h"

#include "engine/core/Engine.h"

namespace velmora {

void EnemyTriggerZone::Follow() {
    const engine::Transform* t = target.Get();
    if (!t) return;
    const glm::vec3 p = t->position();
    // A resting target causes no transform write.
    if (transform().position() != p) transform().SetPosition(p);
}

}  // namespace velmora
