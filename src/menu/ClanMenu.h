#pragma once
// A clan panel of the menu scene: the player's family (each member shown once found) or the
// enemy clans (every member idling). Sits on the panel object the menu slides in.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace velmora {

class ClanMenu : public engine::Cloneable<ClanMenu> {
public:
    static constexpr float kEnemyIdleDelay = 0.25f;  // seconds after opening before the enemy clans idle

    ClanMenu() = default;

    // --- lifecycle ---
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Player's clan: member i shown exactly when family member i + 1 is found. Enemy clans:
    // AdjustAnimationsForEnemyClan after kEnemyIdleDelay.
    void UpdateMembersState();
    // Every member's animation cross-fades to idleAnimName.
    void AdjustAnimationsForEnemyClan();

    // --- set by the scene ---
    std::vector<engine::Ref<engine::GameObject>> clanMembers;  // each carries an Animation (enemy clans)
    bool isEnemyClan = false;
    std::string idleAnimName;
    std::string deathAnimName;  // kept with the clan's clips; nothing plays it
};

}  // namespace velmora
