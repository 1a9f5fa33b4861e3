/*
 * Passes button presses on to the Menu through a handle that is checked at each press, so without
 * a Menu a press does nothing. The family and skin editor presses also start or stop work in their
 * own panels, and look for an open popup before they do either.
 */
#include "menu/MenuClickHandler.h"

#include "engine/core/Engine.h"
#include "menu/EditPanel.h"
#include "menu/FamilyPanel.h"
#include "menu/Menu.h"
#include "services/AdsManager.h"

namespace velmora {

void MenuClickHandler::OnCloned(const engine::CloneMap& map) {
    menu = map.Map(menu);
    familyPanel = map.Map(familyPanel);
    editPanel = map.Map(editPanel);
}

void MenuClickHandler::StartGame() {
    if (Menu* m = menu.Get()) m->StartGame();
}
void MenuClickHandler::ShowUpgradesMenu() {
    if (Menu* m = menu.Get()) m->ShowUpgradesMenu();
}
void MenuClickHandler::HideUpgradesMenu() {
    if (Menu* m = menu.Get()) m->HideUpgradesMenu();
}
void MenuClickHandler::UpgradeStrength() {
    if (Menu* m = menu.Get()) m->UpgradeStength();
}
void MenuClickHandler::UpgradeMagic() {
    if (Menu* m = menu.Get()) m->UpgradeMagic();
}
void MenuClickHandler::UpgradeAttack() {
    if (Menu* m = menu.Get()) m->UpgradeAttack();
}
void MenuClickHandler::ShowMyClan() {
    Menu* m = menu.Get();
    // Leaving here while the popup shows skips both calls, so the family's clocks cannot start for
    // a panel that was never asked to move.
    if (!m || m->IsPopupShowing()) return;
    m->ShowMyClan();
    if (FamilyPanel* family = familyPanel.Get()) family->CheckForVisibleMembers();
}
void MenuClickHandler::HideMyClan() {
    Menu* m = menu.Get();
    if (!m || m->IsPopupShowing()) return;
    m->HideMyClan();
    if (FamilyPanel* family = familyPanel.Get()) family->CancelUpdate();
}
void MenuClickHandler::ShowEnemyClan() {
    if (Menu* m = menu.Get()) m->ShowEnemyClan();
}
void MenuClickHandler::HideEnemyClan() {
    if (Menu* m = menu.Get()) m->HideEnemyClan();
}
void MenuClickHandler::ShowSettings() {
    if (Menu* m = menu.Get()) m->ShowSettings();
}
void MenuClickHandler::HideSettings() {
    if (Menu* m = menu.Get()) m->HideSettings();
}
void MenuClickHandler::ShowEditPanel() {
    Menu* m = menu.Get();
    // The same early return keeps the preview's clip in step with the panel: neither is started
    // behind a popup.
    if (!m || m->IsPopupShowing()) return;
    m->ShowEditPanel();
    if (EditPanel* edit = editPanel.Get()) edit->StartAnimation();
}
void MenuClickHandler::HideEditPanel() {
    Menu* m = menu.Get();
    if (!m || m->IsPopupShowing()) return;
    m->HideEditPanel();
    if (EditPanel* edit = editPanel.Get()) edit->StopAnimation();
}
void MenuClickHandler::ShowAdventurePointsFromMainMenu() {
    if (Menu* m = menu.Get()) m->ShowAdventurePointsMenu(true);
}
void MenuClickHandler::ShowAdventurePointsFromUpgradesMenu() {
    // The flag says where the AP panel was opened from: false for the upgrades, true for the main
    // panel.
    if (Menu* m = menu.Get()) m->ShowAdventurePointsMenu(false);
}
void MenuClickHandler::HideAdventurePoints() {
    if (Menu* m = menu.Get()) m->HideAdventurePointsMenu();
}
void MenuClickHandler::ShowMoreGames() { Orv::AdsManager::ShowInterstitial(true); }

}  // namespace velmora
