#pragma once
// A hand-placed group of creatures at a fixed place: small ones, woken when the scene starts,
// and one big one left as the scene has it. An EnemyTrigger near the place provokes them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class Enemy;

class EnemyCreatorPlace : public engine::Cloneable<EnemyCreatorPlace> {
public:
    void Start() override;  // activates every small creature (they set themselves up)

    // For each creature in order: its body stops being kinematic and it is provoked (idle ones only).
    void ProvokeSmallEnemies();
    void ProvokeBigEnemy();

    // --- settings, set by the scene ---
    std::vector<engine::Ref<Enemy>> smallEnemies;
    engine::Ref<Enemy> bigEnemy;  // may be unset

private:
    static void Provoke(Enemy* enemy);
};

}  // namespace velmora
