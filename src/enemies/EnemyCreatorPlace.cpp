/*
 * Wakes the small creatures at start and later provokes either part of the group through one
 * shared helper, which skips references that yield nothing.
 */
#include "enemies/EnemyCreatorPlace.h"

#include "enemies/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

void EnemyCreatorPlace::Start() {
    for (const engine::Ref<Enemy>& small : smallEnemies)
        if (Enemy* enemy = small.Get()) enemy->gameObject().SetActive(true);
}

void EnemyCreatorPlace::Provoke(Enemy* enemy) {
    if (!enemy) return;
    // The body leaves kinematic mode before Provoked runs; a creature without a Rigidbody is still
    // provoked.
    if (auto* body = enemy->gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
    enemy->Provoked(false);
}

void EnemyCreatorPlace::ProvokeSmallEnemies() {
    for (const engine::Ref<Enemy>& small : smallEnemies) Provoke(small.Get());
}

void EnemyCreatorPlace::ProvokeBigEnemy() { Provoke(bigEnemy.Get()); }

}  // namespace velmora
