#pragma once
// The menu scene's controller: it shows the main panel and slides the other panels (upgrades,
// Adventure Points, settings, the two clan panels, the skin editor, loading) in and out over it,
// sells the three stat upgrades for AP, grants AP for a rewarded video and loads the gameplay
// scene once the loading panel is in. Everything it shows lives in the progression store.
//
// Panel positions are local positions of the panels' transforms in canvas units; the panel on
// screen sits at (0, 0). A move's two slides each report MovementComplete when they arrive.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace velmora {

class ClanMenu;
class Popup;
class QualityButton;

class Menu : public engine::Cloneable<Menu> {
public:
    static constexpr float kSlideSeconds = 0.5f;  // every panel slide, quadratic ease in and out
    static constexpr int kMaxPoints = 10;         // upgrade points at which a stat's price tag goes
    static constexpr const char* kLowCurrencyText = "Not enough Adventure\nPoints to Upgrade.";

    Menu() = default;

    // --- lifecycle ---
    void Start() override;   // store defaults, quality, first UpdateData; opens on the upgrades when asked
    void Update() override;  // the back key (Escape) quits
    void OnCloned(const engine::CloneMap& map) override;

    // --- display ---
    // AP label (plain digits), the three sliders and prices; hides a price tag at 10 points.
    void UpdateData();
    bool IsPopupShowing() const;
    // Name of the panel object standing at (0, 0) and not sliding; "" while none is.
    std::string PanelOnScreen() const;

    // --- panel moves ---
    void Move(engine::Transform* panel1, engine::Transform* panel2, glm::vec2 panel1TargetPos,
              glm::vec2 panel2TargetPos, bool isInstant);
    void MovementComplete();
    void ShowUpgradesMenu();
    void HideUpgradesMenu();
    void ShowAdventurePointsMenu(bool isMainMenu);
    void HideAdventurePointsMenu();
    void ShowMyClan();
    void HideMyClan();
    void ShowEnemyClan();
    void HideEnemyClan();
    void ShowSettings();
    void HideSettings();
    void ShowEditPanel();
    void HideEditPanel();
    void StartGame();
    // Kept for the boss buttons the main panel may get; they change nothing.
    void ShowBosses() {}
    void HideBosses() {}
    void ShowSuperBosses() {}
    void HideSuperBosses() {}

    // --- buying ---
    // Spends `price` AP and returns true, or changes nothing and returns false.
    bool CanUpdate(int price);
    void UpgradeStength();
    void UpgradeAttack();
    void UpgradeMagic();
    void PlayUpgradeSound();  // the audio source on this object, if any
    void ShowLowCurrencyPopup();
    void HidePopup();

    // --- rewarded video ---
    void ShowRewardedVideo();
    void RewardedVideoComplete();

    // --- set by the scene ---
    float XNegValue = -2600.0f;  // canvas units: wider than the canvas at 16:9 (1920) and 4:3 (1440)
    float XPosValue = 2600.0f;
    float YNegValue = -1600.0f;  // taller than the canvas at 4:3 (1440) and 16:9 (1080)
    float YPosValue = 1600.0f;
    engine::Ref<engine::Transform> mainMenuTransform;
    engine::Ref<engine::Transform> upgradesMenuTransform;
    engine::Ref<engine::Transform> adventurePointsMenuTransform;
    engine::Ref<engine::Transform> loadingMenuTransform;
    engine::Ref<engine::Transform> settingsMenuTransform;
    engine::Ref<engine::Transform> editMenuTransform;  // the skin editor, in from the same side as the clans
    engine::Ref<engine::ui::Text> adventurePointsText;
    engine::Ref<engine::ui::Text> levelText;  // "Level N"; may be empty
    engine::Ref<engine::ui::Text> attackUpgradeText;
    engine::Ref<engine::ui::Text> strengthUpgradeText;
    engine::Ref<engine::ui::Text> magicUpgradeText;
    engine::Ref<engine::ui::Slider> strengthSlider;
    engine::Ref<engine::ui::Slider> attackSlider;
    engine::Ref<engine::ui::Slider> magicSlider;
    engine::Ref<Popup> popup;
    engine::Ref<ClanMenu> myClanMenu;
    engine::Ref<ClanMenu> enemyClanMenu;
    engine::Ref<QualityButton> qualityButton;

    // --- state ---
    std::string sceneToLoad;                 // loaded when the current move ends; "" for none
    bool isAdventuresShownFromMain = true;   // the AP panel came from the main panel (else upgrades)

private:
    using Buy = void (*)();
    void Upgrade(int price, Buy upgrade);
    engine::Transform* ClanTransform(const engine::Ref<ClanMenu>& clan) const;
};

}  // namespace velmora
