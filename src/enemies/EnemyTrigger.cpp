/*
 * Routes the player's entry to one of two provoke calls, picked by the type setting.
 */
#include "enemies/EnemyTrigger.h"

#include "enemies/EnemyCreatorPlace.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"

namespace velmora {

void EnemyTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    if (EnemyCreatorPlace* place = creatorPlace.Get()) {
        if (type == Constants::EnemyTriggerType::kEnemyTriggerBig) place->ProvokeBigEnemy();
        else place->ProvokeSmallEnemies();
    }
    // Runs even when creatorPlace is empty, so the first player entry uses up the zone either way.
    if (auto* sphere = gameObject().GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
}

}  // namespace velmora
