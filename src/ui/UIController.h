#pragma once
// The gameplay scene's interface: the heads-up display (energy, water and stamina bars,
// level and progress, the drink and power buttons, the message and help labels, the game-over
// items) and the in-game menu (player, bosses, upgrades and power shop, settings, get-AP
// tabs). It carries out what the player buys there. Every price, stat, count and flag is read
// from and written to the progression store; the only state kept here is whether the drink
// button is held.
//
// The creation step (Awake) needs every reference set: the scene builds the object inactive,
// fills the fields and then activates it.

#include <functional>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/widgets/Popup.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class InputField;
class Slider;
class Text;
}  // namespace engine::ui

namespace velmora {

class Avatar;
class EnableDisableButton;
class OrvSlider;
class QualityButton;

class UIController : public engine::Component {
public:
    // Rates per second of game time.
    static constexpr float kWaterFillRate = 0.05f;     // while drinking: a full bar in 20 s
    static constexpr float kWaterDrainRate = 0.001f;   // otherwise: a full bar lasts 1000 s
    static constexpr float kStaminaFillRate = 0.05f;
    static constexpr float kStaminaDrainRate = 0.15f;  // while double-running
    static constexpr float kStartWaterShortfall = 0.25f;  // every run starts with water at 0.75

    static constexpr const char* kLowCurrencyMessage = "Not enough Adventure\nPoints to purchase this item.";
    static constexpr const char* kVideoNotAvailableMessage = "No Video Available\nTry Again Later.";
    static constexpr const char* kEnergyLowMessage = "Energy Low,\nHunt Now!";
    static constexpr const char* kWaterLowMessage = "Water Level Low!";

    UIController();

    // --- lifecycle ---
    void Awake() override;   // the creation step: bars, subscriptions, drink button, shop buttons
    void Start() override;   // fills the in-game menu once
    void Update() override;  // water and stamina

    // --- heads-up display ---
    void UpdateHealth();
    void ReduceHealth(int decValue);
    void RefillHealth();
    void RefillWater();
    void RefillStamina();
    void HealPlayerHealth(float healVal);
    // Drains the stamina bar for this frame; true while some is left.
    bool DepleteStaminaBar();
    void ShowDrinkButton(bool show);
    void DrinkButtonPressed();
    void DrinkButtonReleased();
    void UpdateGameplayLevel();
    // Shows progress towards the next level; the run's tally itself is not shown.
    void UpdateGameplayCurrencyText(int collectedCurrency);
    // The heads-up power buttons (shown while uses are owned) and the magic bar.
    void UpdateGameUI();
    void SetMessageText(const std::string& text);
    void ShowMessageText();
    void HideMessageText();
    void SetHelpText(const std::string& text);
    void ShowHelpText();
    void HideHelpText();
    void ShowGameOverItems();
    // Fire one owned use of a power.
    void InvincibilityPressed();
    void GreenFireBallPressed();
    void ShootFirePressed();
    void LighteningPressed();

    // --- in-game menu and shop ---
    void UpdateMenuUI();
    void UpdatePlayerUI();
    void UpdateBossesUI();
    void UpdateUpgradesUI();
    void UpdateSettingsUI();
    void UpdateGetAPUI();
    static std::string GetBookName(Constants::BookType type);
    void OnEndEditName(const std::string& name);
    // Spends `price` AP and returns true, or changes nothing and returns false (ignoring the
    // answer would hand out what was not paid for).
    [[nodiscard]] bool CanPurchase(int price);
    void UpgradeStength();
    void UpgradeAttack();
    void UpgradeMagic();
    void PurchaseInvicibility();
    void PurchaseHealing();
    void PurchaseFireball();
    void PurchaseLightening();
    void PlayUpgradeSound();
    void ShowPopup(const std::string& text, PopupDelegate buttonCallback);
    void HidePopup();
    void ShowLowCurrencyPopup();
    void ShowVideoNotAvailablePopup();
    void ShowVideoCompletePopup();
    void ShowRewardedVideo();
    void RewardedVideoComplete();
    void MusicValueChanged();
    void SFXValueChanged();
    void PersistSoundValues();

    // --- bar events ---
    void SliderEmpty();
    void HealthSliderLessThan20();
    void WaterSliderLessThan20();

    // --- helpers shared with the menu ---
    // "n0": whole number with a comma between groups of three digits ("12,500").
    static std::string FormatN0(long long value);
    // A 0..1 volume as a whole percentage followed by " %" (0.555 reads "55 %").
    static std::string FormatPercent(float value);
    // The stored level-progress text, e.g. "2350/3000".
    static std::string ProgressText(int totalCurrency, int level);

    // --- icons (sprite names) ---
    std::vector<std::string> myClanIcons;     // family members 1..4
    std::vector<std::string> enemyClanIcons;  // enemy clans 1..4
    std::string darkLordIcon, flyingMonsterIcon, plantMonsterIcon, horseIcon, elementalIcon, cerebusIcon;

    // --- player tab ---
    engine::Ref<engine::ui::InputField> nameField;
    engine::Ref<engine::ui::Text> levelText;
    std::vector<engine::Ref<engine::ui::Text>> adventurePointsText;  // every AP label of the menu
    engine::Ref<engine::ui::Text> booksText;

    // --- heads-up texts ---
    engine::Ref<engine::ui::Text> levelTextGameplay;
    engine::Ref<engine::ui::Text> currencyText;  // level progress, "T/L×1000"
    engine::Ref<engine::ui::Text> msgText;
    engine::Ref<engine::ui::Text> helpText;
    engine::Ref<engine::ui::Text> gameOverMessageText;

    // --- upgrades ---
    engine::Ref<engine::ui::Slider> strengthSlider, attackSlider, magicSlider;  // points 1..10
    engine::Ref<engine::ui::Text> strengthUpgradeText, attackUpgradeText, magicUpgradeText;  // next prices

    // --- power shop ---
    engine::Ref<engine::ui::Text> invincibilityButtonText, healingButtonText, fireballButtonText,
        lighteningButtonText;  // prices
    engine::Ref<engine::ui::Text> currentInvincibilitiesText, currentHealingsText, currentFireballsText,
        currentLighteningBoltsText;  // owned counts
    engine::Ref<EnableDisableButton> menuLighteningButton, menuInvincibilityButton, menuHealButton,
        menuFireballButton;

    // --- get-AP panel ---
    engine::Ref<engine::ui::Text> freeVideoBonusPointsText;
    engine::Ref<engine::GameObject> freeItems;

    // --- settings ---
    engine::Ref<engine::ui::Slider> musicSlider, sfxSlider;  // 0..1
    engine::Ref<engine::ui::Text> musicText, sfxText;
    engine::Ref<QualityButton> qualityButton;

    // --- heads-up bars ---
    engine::Ref<OrvSlider> healthSlider;  // energy, 0..strength
    engine::Ref<OrvSlider> waterSlider;   // 0..1
    engine::Ref<engine::ui::Slider> levelProgressSlider, gameMenuMagicSlider, gameMenuStaminaSlider;

    // --- heads-up buttons ---
    engine::Ref<engine::ui::Button> drinkButton, invincibilityButton, healButton, fireballButton,
        lighteningButton;

    // --- bosses tab ---
    std::vector<engine::Ref<Avatar>> myClanMembers;
    std::vector<engine::Ref<Avatar>> enemyClanMembers;
    engine::Ref<Avatar> darkLordBoss, flyingMonsterBoss, plantMonsterBoss, horseBoss, elementalBoss, cerebusBoss;
    engine::Ref<Avatar> darkLordSuperBoss, flyingMonsterSuperBoss, plantMonsterSuperBoss, horseSuperBoss,
        elementalSuperBoss, cerebusSuperBoss;

    // --- other ---
    engine::Ref<Popup> popup;
    engine::Ref<engine::AudioSource> upgradeSource;  // played when something is bought; may be unset
    engine::Ref<engine::GameObject> gameOverItems;

    // --- state ---
    bool isDrinkButtonPressed = false;

    // --- name tables, filled on construction ---
    std::vector<std::string> playerClanNames;
    std::vector<std::string> enemyClanNames;

private:
    // Pays `price` and applies the purchase, or shows the short-of-AP popup.
    void Buy(int price, const std::function<void()>& apply);
    void SetAvatar(Avatar* avatar, bool shown, const std::string& icon, const std::string& name);
    static void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text);
    static void ShowParent(const engine::Ref<engine::ui::Text>& label, bool shown);
};

}  // namespace velmora
