/*
 * Keeps groups and their map icons in step with the beaten bosses and clans, in two ways that
 * share `Show`. The starting pass reads the records from `Controller` and sets each listed group
 * on or off. The two unlock calls read no records: they find the matching entry and start a timed
 * wait that ends in showing what it opens. `pending_` goes up as a wait starts and down as it
 * ends.
 */
#include "enemies/DependentUnlocker.h"

#include <algorithm>

#include "data/Controller.h"
#include "engine/core/GameObject.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

namespace {

const engine::InvokeName kUpdateStartingStatesCall{"UpdateStartingStates"};

}  // namespace

void DependentUnlocker::Start() {
    Invoke(kUpdateStartingStatesCall, kStartingStatesDelay, [this] { UpdateStartingStates(); });
}

void DependentUnlocker::Show(const engine::Ref<engine::GameObject>& group, const engine::Ref<packages::MapItem>& item,
                             bool shown) {
    if (engine::GameObject* g = group.Get()) g->SetActive(shown);
    if (packages::MapItem* i = item.Get()) i->SetEnabled(shown);
}

void DependentUnlocker::UpdateStartingStates() {
    // The order counts when a clan's own camp is also a boss's `mainGroup`: with both unbeaten,
    // the clan pass shows the camp and the boss pass then hides it.
    for (const DependentEnemyClanObject& entry : dependentEnemyClanItems) ApplyClanEntry(entry);
    for (const DependentBossObject& entry : dependentBossItems) ApplyBossEntry(entry);
}

void DependentUnlocker::ApplyClanEntry(const DependentEnemyClanObject& entry) {
    const bool beaten = Controller::IsEnemyClanKilled(entry.enemyClanNUmber);
    for (std::size_t j = 0; j < entry.mainGroup.size(); ++j) {
        // Past the end of the shorter arrays there is no icon, and the super boss counts as
        // unbeaten.
        const engine::Ref<packages::MapItem> item = j < entry.mapItem.size() ? entry.mapItem[j] : nullptr;
        const bool superBeaten = j < entry.dependentSuperBossType.size() &&
                                 Controller::IsSuperBossKilled(entry.dependentSuperBossType[j]);
        Show(entry.mainGroup[j], item, beaten && !superBeaten);
    }
    Show(entry.myGroup, entry.myMapItem, !beaten);
}

void DependentUnlocker::ApplyBossEntry(const DependentBossObject& entry) {
    const bool beaten = Controller::IsBossKilled(entry.bossType);
    Show(entry.myGroup, entry.myMapItem, !beaten);
    Show(entry.mainGroup, entry.mapItem, beaten && !Controller::IsEnemyClanKilled(entry.dependentEnemyClanNumber));
}

engine::Sequence DependentUnlocker::ShowAfterDelay(engine::Ref<engine::GameObject> group,
                                                   engine::Ref<packages::MapItem> item) {
    // Group and item are taken by value because the wait outlives the caller's arguments; the
    // default 10 minutes give 600 seconds.
    co_await engine::WaitForSeconds(DelaySeconds());
    --pending_;
    Show(group, item, true);
}

void DependentUnlocker::UnlockBossItem(Constants::EnemyBossType bossType) {
    const auto it = std::find_if(dependentBossItems.begin(), dependentBossItems.end(),
                                 [&](const DependentBossObject& e) { return e.bossType == bossType; });
    if (it == dependentBossItems.end()) return;
    ++pending_;
    StartSequence(ShowAfterDelay(it->mainGroup, it->mapItem));
}

void DependentUnlocker::UnlockEnemyClanItem(int clanNumber) {
    const auto it = std::find_if(dependentEnemyClanItems.begin(), dependentEnemyClanItems.end(),
                                 [&](const DependentEnemyClanObject& e) { return e.enemyClanNUmber == clanNumber; });
    if (it == dependentEnemyClanItems.end()) return;
    for (std::size_t j = 0; j < it->mainGroup.size(); ++j) {
        ++pending_;
        StartSequence(ShowAfterDelay(it->mainGroup[j], j < it->mapItem.size() ? it->mapItem[j] : nullptr));
    }
}

}  // namespace velmora
