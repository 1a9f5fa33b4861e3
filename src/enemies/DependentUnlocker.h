#pragma once
// The chain that gates the island: a beaten boss opens a rival clan, a beaten clan opens its
// super bosses. What a kill opens is shown `scheduleTimeInMinutes` of game time later in the
// same run; the waits stop with the unlocker when the scene goes, and the next run's starting
// states (0.25 s after start, "UpdateStartingStates") rebuild the whole picture from the
// records at once.
//
// Showing or hiding a group sets the group object's active flag and its mini-map item's
// enabled flag together. Entries, groups and items may be unset; those are skipped.

#include <vector>

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace packages {
class MapItem;
}  // namespace packages

namespace velmora {

// One boss and the clan it opens.
struct DependentBossObject {
    engine::Ref<engine::GameObject> mainGroup;  // the clan's camp opened by this boss
    engine::Ref<packages::MapItem> mapItem;     // the camp's icon
    int dependentEnemyClanNumber = 0;           // the clan `mainGroup` holds (1 to 4)
    Constants::EnemyBossType bossType = Constants::EnemyBossType::kBossNone;  // this boss
    engine::Ref<engine::GameObject> myGroup;    // the boss's own group
    engine::Ref<packages::MapItem> myMapItem;   // its icon
};

// One clan and the super bosses it opens; the three arrays go by the same positions.
struct DependentEnemyClanObject {
    std::vector<engine::Ref<engine::GameObject>> mainGroup;     // the super-boss groups
    std::vector<engine::Ref<packages::MapItem>> mapItem;        // their icons
    std::vector<Constants::EnemyBossType> dependentSuperBossType;  // the super boss each holds
    int enemyClanNUmber = 0;                    // this clan (1 to 4)
    engine::Ref<engine::GameObject> myGroup;    // the clan's own camp
    engine::Ref<packages::MapItem> myMapItem;   // its icon
};

class DependentUnlocker : public engine::Cloneable<DependentUnlocker> {
public:
    static constexpr float kStartingStatesDelay = 0.25f;  // seconds after Start

    // --- lifecycle ---
    void Start() override;

    // --- operations ---
    // Every group shown or hidden as the records say (clans first, then bosses).
    void UpdateStartingStates();
    // Schedules the opening of the clan of the first entry for `bossType`; none: nothing.
    void UnlockBossItem(Constants::EnemyBossType bossType);
    // Schedules the opening of each super boss of the first entry for clan `clanNumber`.
    void UnlockEnemyClanItem(int clanNumber);

    // --- queries ---
    int PendingOpenings() const { return pending_; }  // scheduled, not yet shown
    float DelaySeconds() const { return scheduleTimeInMinutes * 60.0f; }

    // --- settings, set by the scene ---
    float scheduleTimeInMinutes = 10.0f;  // game minutes from a kill to what it opens showing
    std::vector<DependentBossObject> dependentBossItems;
    std::vector<DependentEnemyClanObject> dependentEnemyClanItems;

private:
    static void Show(const engine::Ref<engine::GameObject>& group, const engine::Ref<packages::MapItem>& item,
                     bool shown);
    engine::Sequence ShowAfterDelay(engine::Ref<engine::GameObject> group, engine::Ref<packages::MapItem> item);
    void ApplyClanEntry(const DependentEnemyClanObject& entry);
    void ApplyBossEntry(const DependentBossObject& entry);

    int pending_ = 0;
};

}  // namespace velmora
