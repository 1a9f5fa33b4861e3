/*
 * Finds creatures with a physics sphere query and damages or provokes them. Around runs the query
 * and the rest builds on it: LivingAround drops the dead, DamageAround hits what is left, and
 * ProvokeAround works through the full list. The searches return raw pointers meant for use at
 * once; DamageAround holds its targets by Ref because its own hits can change which creatures
 * exist.
 */
#include "player/EnemySearch.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace velmora {

std::vector<Enemy*> EnemySearch::Around(engine::Engine& engine, const glm::vec3& centre, float radius,
                                        engine::LayerMask layers) {
    std::vector<Enemy*> found;
    auto& physics = engine::PhysicsWorld::Of(engine);
    physics.SyncTransforms();  // creatures moved by code this frame are where they are drawn
    for (engine::Collider* collider : physics.OverlapSphere(centre, radius, layers)) {
        Enemy* enemy = collider ? collider->gameObject().GetComponent<Enemy>() : nullptr;
        // A creature with three colliders in the sphere is added once, so one blow damages it
        // once. The search through the list keeps the order in which creatures were first met.
        if (enemy && std::find(found.begin(), found.end(), enemy) == found.end()) found.push_back(enemy);
    }
    return found;
}

std::vector<Enemy*> EnemySearch::LivingAround(engine::Engine& engine, const glm::vec3& centre, float radius,
                                              engine::LayerMask layers) {
    std::vector<Enemy*> found = Around(engine, centre, radius, layers);
    std::erase_if(found, [](const Enemy* e) { return e->State() == Constants::EnemyState::kEnemyDead; });
    return found;
}

int EnemySearch::DamageAround(engine::Engine& engine, const glm::vec3& centre, float radius, engine::LayerMask layers,
                              int damage) {
    // A kill can hand a creature back or wake others: the list is taken before the first hit,
    // and a creature gone meanwhile is skipped.
    std::vector<engine::Ref<Enemy>> targets;
    for (Enemy* enemy : LivingAround(engine, centre, radius, layers)) targets.emplace_back(enemy);
    int hit = 0;
    for (const engine::Ref<Enemy>& enemy : targets)
        if (Enemy* e = enemy.Get()) {
            e->ApplyDamage(damage);
            // Counts blows dealt, not kills; a creature whose Ref has emptied is left out.
            ++hit;
        }
    return hit;
}

void EnemySearch::ProvokeAround(engine::Engine& engine, const glm::vec3& centre, float radius,
                                engine::LayerMask layers) {
    for (Enemy* enemy : Around(engine, centre, radius, layers)) {
        if (enemy->extra == Constants::ExtraType::kExtraMate) continue;
        if (enemy->CanProvoke()) enemy->Provoked(false);
        enemy->IsSafe(false);
    }
}

}  // namespace velmora
