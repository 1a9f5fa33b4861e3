#pragma once
// What the menu scene's buttons call: each press goes on to the Menu (and, for the player's
// clan panel, to the family panel it holds, whose egg clocks run while it is open).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class EditPanel;
class FamilyPanel;
class Menu;

class MenuClickHandler : public engine::Cloneable<MenuClickHandler> {
public:
    MenuClickHandler() = default;

    // --- lifecycle ---
    void OnCloned(const engine::CloneMap& map) override;

    // --- button presses ---
    void StartGame();
    void ShowUpgradesMenu();
    void HideUpgradesMenu();
    void UpgradeStrength();
    void UpgradeMagic();
    void UpgradeAttack();
    void ShowMyClan();  // also opens the family panel's clocks
    void HideMyClan();  // also stops them
    void ShowEnemyClan();
    void HideEnemyClan();
    void ShowSettings();
    void HideSettings();
    void ShowEditPanel();  // also starts the preview's clip
    void HideEditPanel();  // also stops it
    void ShowAdventurePointsFromMainMenu();
    void ShowAdventurePointsFromUpgradesMenu();
    void HideAdventurePoints();
    void ShowMoreGames();  // a forced interstitial
    void ShowBosses() {}
    void HideBosses() {}
    void ShowSuperBosses() {}
    void HideSuperBosses() {}
    void GoToRate() {}

    // --- set by the scene ---
    engine::Ref<Menu> menu;
    engine::Ref<FamilyPanel> familyPanel;
    engine::Ref<EditPanel> editPanel;
};

}  // namespace velmora
