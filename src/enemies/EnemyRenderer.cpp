/*
 * Passes visibility changes of a mesh on to its creature, as long as the reference still resolves.
 */
#include "enemies/EnemyRenderer.h"

#include "enemies/Enemy.h"
#include "engine/core/Engine.h"

namespace velmora {

void EnemyRenderer::OnBecameVisible() {
    if (Enemy* enemy = parent.Get()) enemy->EnableComponents(true, true);
}

void EnemyRenderer::OnBecameInvisible() {
    Enemy* enemy = parent.Get();
    if (!enemy) return;
    // Components are switched off only when Remove() returns false.
    if (!enemy->Remove()) enemy->EnableComponents(false, true);
}

void EnemyRenderer::OnCloned(const engine::CloneMap& map) { parent = map.Map(parent); }

}  // namespace velmora
