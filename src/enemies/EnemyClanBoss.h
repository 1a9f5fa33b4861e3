#pragma once
// A rival clan's leader: sits beside the leader's Enemy. At Init it hides the whole camp if
// the records say the clan was beaten in an earlier run; the leader's death in a fight beats
// the clan: its task starts, the alert shows, the unlocker opens the clan's super bosses, and
// the last of the four clans brings the all-clans sound and tip.
//
// The clan's icon on the mini-map is the MapItem on the leader's object.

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

class EnemyClanBoss : public engine::Cloneable<EnemyClanBoss> {
public:
    static constexpr float kAllClansTipSeconds = 3.0f;

    // --- called by the creature (Enemy) ---
    void CheckIfKilled();  // Init: hides a beaten clan, shows an unbeaten one on the mini-map
    void Killed();         // death in a fight: announces, opens dependants, records

    // --- queries ---
    bool IsBeaten() const;
    packages::MapItem* MapItem() const;

    // --- settings, set by the scene ---
    engine::Ref<engine::GameObject> myCompleteGroup;  // the camp, hidden once the clan is beaten
    int enemyClanNumber = 0;                          // 1 to 4
    engine::Ref<Task> task;  // shown (Activate) when it falls; may be unset
};

}  // namespace velmora
