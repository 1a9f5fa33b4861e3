/*
 * Runs the main menu: panels slide in and out around the centre, points are bought with the
 * currency, and a rewarded video earns more of it. The Show and Hide methods choose two panels and
 * their targets, and Move carries them there; MovementComplete runs at the end of a slide and
 * loads sceneToLoad when StartGame has set it. Purchases go through Upgrade, which pays, raises
 * the attribute and refreshes the display. The records live in Controller, so labels and sliders
 * are copies that need UpdateData after a change.
 */
#include "menu/Menu.h"

#include <cmath>
#include <string>

#include "data/Controller.h"
#include "data/SceneNames.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/ClanMenu.h"
#include "services/AdsManager.h"
#include "ui/QualityButton.h"
#include "ui/widgets/Popup.h"

namespace velmora {

namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

void SetPoints(const engine::Ref<engine::ui::Slider>& slider, int points) {
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(static_cast<float>(points));
}

// The price tag is the label's parent (the buy button); it goes for good at 10 points.
void HidePriceAtCap(const engine::Ref<engine::ui::Slider>& slider, const engine::Ref<engine::ui::Text>& price) {
    // Judges by the slider and not by the records, so UpdateData must fill the slider first: at 9
    // the tag stays, at 10 it goes.
    const engine::ui::Slider* s = slider.Get();
    const engine::ui::Text* label = price.Get();
    if (!s || !label || s->value() < static_cast<float>(Menu::kMaxPoints)) return;
    if (engine::Transform* tag = label->transform().parent()) tag->gameObject().SetActive(false);
}

}  // namespace

void Menu::OnCloned(const engine::CloneMap& map) {
    // Panels are mapped through their objects: a transform is not a component.
    for (auto* t : {&mainMenuTransform, &upgradesMenuTransform, &adventurePointsMenuTransform, &loadingMenuTransform,
                    &settingsMenuTransform, &editMenuTransform}) {
        if (engine::Transform* panel = t->Get()) {
            const engine::Ref<engine::GameObject> copy = map.Map(engine::Ref<engine::GameObject>(panel->gameObject()));
            // When the map gives no copy, the reference stays as it was.
            if (copy) *t = engine::Ref<engine::Transform>(copy->transform());
        }
    }
    for (auto* t : {&adventurePointsText, &levelText, &attackUpgradeText, &strengthUpgradeText, &magicUpgradeText})
        *t = map.Map(*t);
    for (auto* s : {&strengthSlider, &attackSlider, &magicSlider}) *s = map.Map(*s);
    popup = map.Map(popup);
    myClanMenu = map.Map(myClanMenu);
    enemyClanMenu = map.Map(enemyClanMenu);
    qualityButton = map.Map(qualityButton);
}

void Menu::Start() {
    engine().UnloadUnusedAssets();
    // Init comes ahead of the other Controller calls here, and the stored quality is then handed
    // back to SetQuality.
    Controller::Init();
    Controller::SetQuality(Controller::GetQuality());
    // A name left in here would make the first panel move load that scene.
    sceneToLoad.clear();
    UpdateData();
    // The in-game upgrades button brought the player here to spend AP: open on that panel.
    if (Controller::shouldSwitchToUpgrades) {
        // Cleared at once, so that the next visit to the menu opens on the main panel.
        Controller::shouldSwitchToUpgrades = false;
        Move(mainMenuTransform.Get(), upgradesMenuTransform.Get(), {0.0f, YPosValue}, {0.0f, 0.0f}, true);
    }
}

void Menu::Update() {
    // The back key quits, unless it was a text field's (ending an edit).
    if (engine::Input::Of(engine()).GetKeyDown(engine::Key::Escape) &&
        !engine::ui::Interface::Of(engine()).keyboardCaptured())
        engine().RequestQuit();
}

// --- display --------------------------------------------------------------------------------

void Menu::UpdateData() {
    SetText(adventurePointsText, std::to_string(Controller::GetCurrency()));
    SetText(levelText, "Level " + std::to_string(Controller::GetLevel()));
    SetPoints(attackSlider, Controller::GetAttackPoints());
    SetPoints(strengthSlider, Controller::GetStrengthPoints());
    SetPoints(magicSlider, Controller::GetMagicPoints());
    SetText(strengthUpgradeText, std::to_string(Controller::GetStrengthUpgradePrice()));
    SetText(attackUpgradeText, std::to_string(Controller::GetAttackUpgradePrice()));
    SetText(magicUpgradeText, std::to_string(Controller::GetMagicUpgradePrice()));
    HidePriceAtCap(attackSlider, attackUpgradeText);
    HidePriceAtCap(strengthSlider, strengthUpgradeText);
    HidePriceAtCap(magicSlider, magicUpgradeText);
}

bool Menu::IsPopupShowing() const {
    const Popup* p = popup.Get();
    return p && p->IsPopupActive();
}

std::string Menu::PanelOnScreen() const {
    engine::Transform* clans[] = {ClanTransform(myClanMenu), ClanTransform(enemyClanMenu)};
    engine::Transform* panels[] = {mainMenuTransform.Get(),      upgradesMenuTransform.Get(),
                                   adventurePointsMenuTransform.Get(), settingsMenuTransform.Get(),
                                   editMenuTransform.Get(),      loadingMenuTransform.Get(),
                                   clans[0],                     clans[1]};
    for (engine::Transform* panel : panels) {
        // A panel under way is passed over, as one that is just leaving still lies near the
        // centre. During a slide the result is therefore empty unless a third panel rests there.
        if (!panel || engine::Tweens::IsTweening(panel->gameObject())) continue;
        const glm::vec3 p = panel->localPosition();
        // Half a unit of slack on both axes: (0.3, -0.2) counts as on screen, (0, 1) does not.
        if (std::abs(p.x) < 0.5f && std::abs(p.y) < 0.5f) return panel->gameObject().name();
    }
    return "";
}

// --- panel moves ----------------------------------------------------------------------------

void Menu::Move(engine::Transform* panel1, engine::Transform* panel2, glm::vec2 panel1TargetPos,
                glm::vec2 panel2TargetPos, bool isInstant) {
    if (IsPopupShowing()) return;  // no panel moves while a message is on screen
    const std::pair<engine::Transform*, glm::vec2> moves[] = {{panel1, panel1TargetPos}, {panel2, panel2TargetPos}};
    if (isInstant) {
        for (const auto& [panel, target] : moves)
            if (panel) panel->SetLocalPosition({target.x, target.y, 0.0f});
        // No tween will report the end of an instant move, so it is reported here.
        MovementComplete();
        return;
    }
    // The menu may be gone when a slide ends; the Ref is looked up at that moment and then gives
    // null.
    const engine::Ref<Menu> self(*this);
    for (const auto& [panel, target] : moves) {
        if (!panel) continue;
        // Both slides report to MovementComplete, so it runs twice for a move of two panels.
        engine::Tweens::MoveLocal(panel->gameObject(), {target.x, target.y, 0.0f}, kSlideSeconds,
                                  engine::Ease::EaseInOutQuad, [self] {
                                      if (Menu* m = self.Get()) m->MovementComplete();
                                  });
    }
}

void Menu::MovementComplete() {
    if (sceneToLoad.empty()) return;
    // Copied first, because the name must outlive the clear.
    const std::string scene = sceneToLoad;
    sceneToLoad.clear();  // the other slide of the move finds nothing to load
    engine().UnloadUnusedAssets();
    engine().scenes().LoadScene(scene);
}

engine::Transform* Menu::ClanTransform(const engine::Ref<ClanMenu>& clan) const {
    // Null for an unset clan, which Move and PanelOnScreen both accept.
    ClanMenu* c = clan.Get();
    return c ? &c->transform() : nullptr;
}

void Menu::ShowUpgradesMenu() {
    // The main menu leaves towards YPosValue while the other panel comes to the centre from
    // wherever it last rested.
    Move(mainMenuTransform.Get(), upgradesMenuTransform.Get(), {0.0f, YPosValue}, {0.0f, 0.0f}, false);
}

void Menu::HideUpgradesMenu() {
    // The panel is parked at YNegValue, from where the next show brings it in again.
    Move(upgradesMenuTransform.Get(), mainMenuTransform.Get(), {0.0f, YNegValue}, {0.0f, 0.0f}, false);
}

void Menu::ShowAdventurePointsMenu(bool isMainMenu) {
    // Remembered for HideAdventurePointsMenu, which must bring back the panel this one was opened
    // from.
    isAdventuresShownFromMain = isMainMenu;
    engine::Transform* from = isMainMenu ? mainMenuTransform.Get() : upgradesMenuTransform.Get();
    Move(from, adventurePointsMenuTransform.Get(), {0.0f, YPosValue}, {0.0f, 0.0f}, false);
}

void Menu::HideAdventurePointsMenu() {
    engine::Transform* to = isAdventuresShownFromMain ? mainMenuTransform.Get() : upgradesMenuTransform.Get();
    Move(adventurePointsMenuTransform.Get(), to, {0.0f, YNegValue}, {0.0f, 0.0f}, false);
}

void Menu::ShowMyClan() {
    // Members are set before the slide starts, so the panel comes in showing the current family.
    if (ClanMenu* clan = myClanMenu.Get()) clan->UpdateMembersState();
    Move(mainMenuTransform.Get(), ClanTransform(myClanMenu), {XNegValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::HideMyClan() {
    Move(ClanTransform(myClanMenu), mainMenuTransform.Get(), {XPosValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::ShowEnemyClan() {
    // For an enemy clan this starts the delay before the idle clips, which runs alongside the
    // slide.
    if (ClanMenu* clan = enemyClanMenu.Get()) clan->UpdateMembersState();
    Move(mainMenuTransform.Get(), ClanTransform(enemyClanMenu), {XNegValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::HideEnemyClan() {
    Move(ClanTransform(enemyClanMenu), mainMenuTransform.Get(), {XPosValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::ShowSettings() {
    if (QualityButton* quality = qualityButton.Get()) quality->SetQualityLevel();
    // Settings use the opposite side from the clan and edit panels: the main menu leaves to
    // XPosValue, and HideSettings parks this panel at XNegValue.
    Move(mainMenuTransform.Get(), settingsMenuTransform.Get(), {XPosValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::HideSettings() {
    Move(settingsMenuTransform.Get(), mainMenuTransform.Get(), {XNegValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::ShowEditPanel() {
    Move(mainMenuTransform.Get(), editMenuTransform.Get(), {XNegValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::HideEditPanel() {
    Move(editMenuTransform.Get(), mainMenuTransform.Get(), {XPosValue, 0.0f}, {0.0f, 0.0f}, false);
}

void Menu::StartGame() {
    if (IsPopupShowing()) return;  // the move would be ignored and leave the load pending
    // Set before the move, since MovementComplete reads it: the loading panel slides in, and the
    // first slide to end starts the load.
    sceneToLoad = kGamePlayScene;
    Move(mainMenuTransform.Get(), loadingMenuTransform.Get(), {0.0f, YPosValue}, {0.0f, 0.0f}, false);
}

// --- buying ---------------------------------------------------------------------------------

bool Menu::CanUpdate(int price) {
    // Despite its name this also pays: with 1000 in hand and a price of 400 it leaves 600 and
    // returns true. A price equal to the balance is accepted and leaves 0.
    if (Controller::GetCurrency() < price) return false;
    Controller::UpdateCurrency(-price);
    return true;
}

void Menu::Upgrade(int price, Buy upgrade) {
    if (!CanUpdate(price)) {
        ShowLowCurrencyPopup();
        return;
    }
    upgrade();
    UpdateData();
    PlayUpgradeSound();
}

// The price is passed as an argument, so it is read before the upgrade can change it.
void Menu::UpgradeStength() { Upgrade(Controller::GetStrengthUpgradePrice(), &Controller::UpdateStrength); }
void Menu::UpgradeAttack() { Upgrade(Controller::GetAttackUpgradePrice(), &Controller::UpdateAttack); }
void Menu::UpgradeMagic() { Upgrade(Controller::GetMagicUpgradePrice(), &Controller::UpdateMagic); }

void Menu::PlayUpgradeSound() {
    if (engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>()) source->Play();
}

void Menu::ShowLowCurrencyPopup() {
    Popup* p = popup.Get();
    // Without a popup the refused purchase goes unannounced.
    if (!p) return;
    const engine::Ref<Menu> self(*this);
    p->Init(kLowCurrencyText, [self] {
        if (Menu* m = self.Get()) m->HidePopup();
    });
}

void Menu::HidePopup() {
    if (Popup* p = popup.Get()) p->Hide();
}

// --- rewarded video -------------------------------------------------------------------------

void Menu::ShowRewardedVideo() {
    // A request made while a message is up, or with no video ready, is dropped without notice.
    if (IsPopupShowing() || !Orv::AdsManager::IsRewardedVideoAvailable()) return;
    const engine::Ref<Menu> self(*this);
    Orv::AdsManager::ShowRewardedVideo([self](bool success) {
        // Pays only for a video reported as successful, and only if the menu still exists by then.
        if (Menu* m = self.Get(); m && success) m->RewardedVideoComplete();
    });
}

void Menu::RewardedVideoComplete() {
    // Pays the current value before UpdateRewardVideoValue changes it; the other order would pay
    // the next one.
    Controller::UpdateCurrency(Controller::GetRewardVideoValue());
    Controller::UpdateRewardVideoValue();
    UpdateData();
}

}  // namespace velmora
