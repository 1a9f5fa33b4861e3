#pragma once
// A boss or super boss: sits beside the Enemy of the group's big creature. At the creature's
// Init it hides the whole group if the records say it was beaten in an earlier run; its death
// in a fight records the kill, shows the alert, starts its task and tells the unlocker to open
// what the boss guards. The first provocation of a normal boss plays the boss music.
//
// The boss's icon on the mini-map ("B") is the MapItem on the creature's object.

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace packages {
class MapItem;
}  // namespace packages

namespace velmora {

class Task;

class EnemyBoss : public engine::Cloneable<EnemyBoss> {
public:
    // --- called by the creature (Enemy) ---
    void CheckIfKilled();  // Init: hides a beaten boss, shows an unbeaten one on the mini-map
    void Killed();         // death in a fight: records, announces, opens dependants
    void PlayBossSound();  // provocation: the boss music, once, normal bosses only

    // --- queries ---
    bool IsBeaten() const;  // the records' word for this boss in its category
    packages::MapItem* MapItem() const;

    // --- settings, set by the scene ---
    engine::Ref<engine::GameObject> myCompleteGroup;  // hidden once the boss is beaten
    Constants::BossCategory bossCategory = Constants::BossCategory::kBossNormal;
    Constants::EnemyBossType bossType = Constants::EnemyBossType::kBossNone;
    engine::Ref<Task> task;  // shown (Activate) when it falls; may be unset

    // --- run-time ---
    bool canPlayBossAttackSound = true;  // the boss music has not yet played in this run
};

}  // namespace velmora
