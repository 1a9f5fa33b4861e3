/*
 * Drives the gameplay display and the in-game menu from the values kept in Controller. Awake loads
 * the store, sets up the bars and subscribes to their events; Start then fills the menu, and
 * Update moves water and stamina a little each frame. Button handlers change the store first and
 * redraw from it afterwards, so labels, sliders and button visibility follow the stored values.
 * Effects on the player, the sounds and the game state go through the shared GameController, and
 * are skipped when it is absent. Widget references may be empty too, and are tested before use.
 */
#include "ui/UIController.h"

#include <cmath>
#include <cstdlib>

#include "data/Controller.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "audio/SoundManager.h"
#include "gameplay/GameController.h"
#include "player/OrvPlayer.h"
#include "player/OrvSlider.h"
#include "services/AdsManager.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/EnableDisableButton.h"
#include "ui/QualityButton.h"

namespace velmora {

using BookType = Constants::BookType;
using BossType = Constants::EnemyBossType;

namespace {

// Looked up on each call and not kept, so the result follows whichever GameController is current.
// Null means no controller or no player, and callers have to test for it.
OrvPlayer* Player() {
    GameController* gc = GameController::SharedController();
    return gc ? gc->player.Get() : nullptr;
}

SoundManager* Sounds() {
    GameController* gc = GameController::SharedController();
    return gc ? gc->soundManager.Get() : nullptr;
}

}  // namespace

// Names are matched to avatars by position: index 0 in each list labels the first clan member,
// which the store knows as member 1. Reordering a list changes who carries which name.
UIController::UIController()
    : playerClanNames{"Chrysaor", "Markosus", "Trumpy", "Shayna"},
      enemyClanNames{"Flywing", "Horsewind", "Olympic", "Depictos"} {}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void UIController::Awake() {
    // Has to run before UpdateHealth, which already reads the stored strength.
    Controller::Init();
    UpdateHealth();
    if (OrvSlider* water = waterSlider.Get()) {
        water->Init(1.0f);
        // The water bar is filled to 1 and then lowered, so play begins with it short of full by
        // kStartWaterShortfall.
        water->DecrementSliderValue(kStartWaterShortfall);
    }
    // Handlers are attached after both bars have their starting values, so nothing raised while
    // setting those values reaches the game controller.
    if (OrvSlider* energy = healthSlider.Get()) {
        energy->SliderEmpty.Subscribe([this] { SliderEmpty(); }, this);
        energy->SliderLessThan20.Subscribe([this] { HealthSliderLessThan20(); }, this);
    }
    if (OrvSlider* water = waterSlider.Get()) {
        water->SliderEmpty.Subscribe([this] { SliderEmpty(); }, this);
        water->SliderLessThan20.Subscribe([this] { WaterSliderLessThan20(); }, this);
    }
    // Also clears the pressed flag, because hiding the button runs the release path.
    ShowDrinkButton(false);
    // These need their Init before Start, where UpdateMenuUI calls Enable on them.
    for (const auto* button : {&menuFireballButton, &menuLighteningButton, &menuInvincibilityButton, &menuHealButton})
        if (EnableDisableButton* b = button->Get()) b->Init();
}

void UIController::Start() { UpdateMenuUI(); }

void UIController::Update() {
    const float dt = engine().time().deltaTime;
    // Water moves one way per frame: it fills while the drink button is held and drains otherwise.
    // Scaling by the frame time keeps both rates per second, whatever the frame rate.
    if (OrvSlider* water = waterSlider.Get()) {
        if (isDrinkButtonPressed) water->IncrementSliderValue(dt * kWaterFillRate);
        else water->DecrementSliderValue(dt * kWaterDrainRate);
    }
    // Stamina refills whenever it is below 1, even in a frame where DepleteStaminaBar also takes
    // from it. The net loss while draining is therefore the drain rate minus this fill rate.
    if (engine::ui::Slider* stamina = gameMenuStaminaSlider.Get(); stamina && stamina->value() < 1.0f)
        stamina->SetValue(stamina->value() + dt * kStaminaFillRate);
}

// ---------------------------------------------------------------------------------------------
// Heads-up display

void UIController::UpdateHealth() {
    // Stored strength sets the size of the energy bar, so this has to be called again after
    // strength changes.
    if (OrvSlider* energy = healthSlider.Get()) energy->Init(static_cast<float>(Controller::GetStrength()));
}

void UIController::ReduceHealth(int decValue) {
    if (OrvSlider* energy = healthSlider.Get()) energy->DecrementSliderValue(static_cast<float>(decValue));
}

void UIController::RefillHealth() {
    if (OrvSlider* energy = healthSlider.Get()) energy->Refill();
}

void UIController::RefillWater() {
    if (OrvSlider* water = waterSlider.Get()) water->Refill();
}

void UIController::RefillStamina() {
    if (engine::ui::Slider* stamina = gameMenuStaminaSlider.Get()) stamina->SetValue(stamina->maxValue());
}

void UIController::HealPlayerHealth(float healVal) {
    if (OrvSlider* energy = healthSlider.Get()) energy->IncrementCurrentHealth(healVal);
}

// Takes one frame's worth of stamina and tells whether any is left. The cost is scaled by the
// frame time, so it is meant to be called once per frame while stamina is being used. Without a
// slider the answer is false, the same as an empty bar.
bool UIController::DepleteStaminaBar() {
    engine::ui::Slider* stamina = gameMenuStaminaSlider.Get();
    if (!stamina) return false;
    stamina->SetValue(stamina->value() - kStaminaDrainRate * engine().time().deltaTime);
    return stamina->value() > 0.0f;
}

void UIController::ShowDrinkButton(bool show) {
    if (engine::ui::Button* button = drinkButton.Get()) button->gameObject().SetActive(show);
    // Hiding counts as letting go. Otherwise the flag would stay set with no button to release,
    // and Update would go on filling the water.
    if (!show) DrinkButtonReleased();
}

void UIController::DrinkButtonPressed() {
    // Update reads this flag, so filling lasts until DrinkButtonReleased clears it. The sound and
    // the player's drinking are started here and ended there.
    isDrinkButtonPressed = true;
    if (SoundManager* sounds = Sounds()) sounds->PlayDrinkSound();
    if (OrvPlayer* player = Player()) player->StartDrink();
}

void UIController::DrinkButtonReleased() {
    isDrinkButtonPressed = false;
    // The flag is cleared before this test, so filling stops even without a game controller. Awake
    // also comes through here, by way of ShowDrinkButton(false).
    if (!GameController::SharedController()) return;
    if (SoundManager* sounds = Sounds()) sounds->StopDrinkSound();
    if (OrvPlayer* player = Player()) player->EndDrink();
}

void UIController::UpdateGameplayLevel() { SetText(levelTextGameplay, std::to_string(Controller::GetLevel())); }

// Gives the total over the score that ends the level. If levelIncrementScore were 500, a total of
// 1200 at level 3 would read "1200/1500". The level is widened first so that a high level cannot
// overflow an int product.
std::string UIController::ProgressText(int totalCurrency, int level) {
    return std::to_string(totalCurrency) + "/" +
           std::to_string(static_cast<long long>(level) * Controller::levelIncrementScore);
}

// The argument is ignored: the total and the level both come from the store, so the store must be
// updated before this call.
void UIController::UpdateGameplayCurrencyText(int /*collectedCurrency*/) {
    const int total = Controller::GetTotalCurrency();
    const int level = Controller::GetLevel();
    SetText(currencyText, ProgressText(total, level));
    if (engine::ui::Slider* progress = levelProgressSlider.Get()) {
        const float step = static_cast<float>(Controller::levelIncrementScore);
        // Widen first so a new minimum never sits above the old maximum.
        progress->SetMaxValue(static_cast<float>(level) * step);
        // The bar spans only the current level. With a step of 500, level 3 runs from 1000 to
        // 1500, and a total of 1200 stands two fifths of the way along.
        progress->SetMinValue(static_cast<float>(level - 1) * step);
        progress->SetMaxValue(static_cast<float>(level) * step);
        // Set last, once the range for this level is in place.
        progress->SetValue(static_cast<float>(total));
    }
}

// Shows each power button only while its count is above zero. The press handlers rely on this to
// keep an unowned power from being used, so call it after any change to the counts.
void UIController::UpdateGameUI() {
    if (engine::ui::Slider* magic = gameMenuMagicSlider.Get())
        magic->SetValue(static_cast<float>(Controller::GetMagicPoints()));
    const int invincibilities = Controller::GetInvincibilites();
    const int healings = Controller::GetHealings();
    const int fireballs = Controller::GetFireballs();
    const int lightenings = Controller::GetLightenings();
    const auto show = [](const engine::Ref<engine::ui::Button>& button, bool shown) {
        if (engine::ui::Button* b = button.Get()) b->gameObject().SetActive(shown);
    };
    show(invincibilityButton, invincibilities > 0);
    show(healButton, healings > 0);
    show(fireballButton, fireballs > 0);
    show(lighteningButton, lightenings > 0);
}

// Text and visibility are separate for both the message and the help label: setting the text does
// not show the label, and hiding it keeps the text.
void UIController::SetMessageText(const std::string& text) { SetText(msgText, text); }
void UIController::ShowMessageText() {
    if (msgText) msgText->gameObject().SetActive(true);
}
void UIController::HideMessageText() {
    if (msgText) msgText->gameObject().SetActive(false);
}
void UIController::SetHelpText(const std::string& text) { SetText(helpText, text); }
void UIController::ShowHelpText() {
    if (helpText) helpText->gameObject().SetActive(true);
}
void UIController::HideHelpText() {
    if (helpText) helpText->gameObject().SetActive(false);
}

void UIController::ShowGameOverItems() {
    if (engine::GameObject* items = gameOverItems.Get()) items->SetActive(true);
    if (gameOverMessageText) gameOverMessageText->gameObject().SetActive(true);
}

// The count is not tested: the button is shown only while uses are owned.
void UIController::InvincibilityPressed() {
    // The use is spent and the buttons redrawn before the player acts, so going from 1 to 0 hides
    // the button at once. The other power handlers keep the same order.
    Controller::UpdateInvincibilites(-1);
    UpdateGameUI();
    if (OrvPlayer* player = Player()) player->ApplyInvincibility();
}

void UIController::GreenFireBallPressed() {
    // Takes from the healings, the count behind healButton, and not from the fireballs that
    // ShootFirePressed spends.
    Controller::UpdateHealings(-1);
    UpdateGameUI();
    if (OrvPlayer* player = Player()) player->ThrowGreenFireBall();
}

void UIController::ShootFirePressed() {
    Controller::UpdateFireballs(-1);
    UpdateGameUI();
    if (OrvPlayer* player = Player()) player->ShootFire();
}

void UIController::LighteningPressed() {
    Controller::UpdateLightenings(-1);
    UpdateGameUI();
    if (OrvPlayer* player = Player()) player->ApplyThunderbolt();
}

// ---------------------------------------------------------------------------------------------
// In-game menu

void UIController::UpdateMenuUI() {
    UpdatePlayerUI();
    UpdateBossesUI();
    UpdateUpgradesUI();
    UpdateSettingsUI();
    UpdateGetAPUI();
}

std::string UIController::GetBookName(BookType type) {
    switch (type) {
        case BookType::kBookLightning: return "Electricity Book";
        case BookType::kBookLight: return "Light Book";
        case BookType::kBookNature: return "Nature Book";
        case BookType::kBookEarth: return "Earth Book";
        default: return "";
    }
}

void UIController::UpdatePlayerUI() {
    // Set without notifying, so that showing the stored name is not taken for an edit by the
    // player.
    if (engine::ui::InputField* field = nameField.Get()) field->SetTextWithoutNotify(Controller::GetUserName());
    SetText(levelText, std::to_string(Controller::GetLevel()));
    const std::string ap = FormatN0(Controller::GetCurrency());
    for (const auto& label : adventurePointsText) SetText(label, ap);
    for (std::size_t i = 0; i < myClanMembers.size(); ++i) {
        // The store numbers members from 1 and the list from 0, so index 0 asks about member 1. An
        // icon or name list shorter than the member list gives empty strings for the rest.
        const bool found = Controller::IsFamilyMemberUnlocked(static_cast<std::int32_t>(i) + 1);
        SetAvatar(myClanMembers[i].Get(), found, i < myClanIcons.size() ? myClanIcons[i] : std::string(),
                  i < playerClanNames.size() ? playerClanNames[i] : std::string());
    }
    std::string books;
    // Walks the book values 0 to 3, so a type numbered above 3 would not be listed without
    // changing this bound.
    for (int type = 0; type <= 3; ++type) {
        const auto book = static_cast<BookType>(type);
        if (!Controller::IsBookPicked(book)) continue;
        // The separator goes in only when a name is already there, so one book has no comma and no
        // books give an empty text.
        if (!books.empty()) books += ", ";
        books += GetBookName(book);
    }
    SetText(booksText, books);
}

void UIController::UpdateBossesUI() {
    for (std::size_t i = 0; i < enemyClanMembers.size(); ++i) {
        // Enemy clan members are also numbered from 1 in the store.
        const bool beaten = Controller::IsEnemyClanKilled(static_cast<std::int32_t>(i) + 1);
        SetAvatar(enemyClanMembers[i].Get(), beaten, i < enemyClanIcons.size() ? enemyClanIcons[i] : std::string(),
                  i < enemyClanNames.size() ? enemyClanNames[i] : std::string());
    }
    // One row per boss type, pointing at the fields themselves. The pointers are used only during
    // this call, and a new boss needs one more row.
    struct BossRow {
        BossType type;
        engine::Ref<Avatar>* boss;
        engine::Ref<Avatar>* superBoss;
        const std::string* icon;
        const char* name;
    };
    const BossRow rows[] = {
        {BossType::kBossDarkLord, &darkLordBoss, &darkLordSuperBoss, &darkLordIcon, "Dark Lord"},
        {BossType::kBossPlantMonster, &plantMonsterBoss, &plantMonsterSuperBoss, &plantMonsterIcon, "Plant Monster"},
        {BossType::kBossElemental, &elementalBoss, &elementalSuperBoss, &elementalIcon, "Elemental"},
        {BossType::kBossFlyingMonster, &flyingMonsterBoss, &flyingMonsterSuperBoss, &flyingMonsterIcon,
         "Flying Monster"},
        {BossType::kBossHorse, &horseBoss, &horseSuperBoss, &horseIcon, "Horse"},
        {BossType::kBossCerebus, &cerebusBoss, &cerebusSuperBoss, &cerebusIcon, "Cerebus"},
    };
    for (const BossRow& row : rows) {
        // A boss and its super boss share icon and name; only the stored kill flag that reveals
        // each one differs.
        SetAvatar(row.boss->Get(), Controller::IsBossKilled(row.type), *row.icon, row.name);
        SetAvatar(row.superBoss->Get(), Controller::IsSuperBossKilled(row.type), *row.icon, row.name);
    }
}

void UIController::UpdateUpgradesUI() {
    // The sliders must be set before the price tags are handled below, since that test reads the
    // slider values and not the stored points.
    if (auto* s = attackSlider.Get()) s->SetValue(static_cast<float>(Controller::GetAttackPoints()));
    if (auto* s = strengthSlider.Get()) s->SetValue(static_cast<float>(Controller::GetStrengthPoints()));
    if (auto* s = magicSlider.Get()) s->SetValue(static_cast<float>(Controller::GetMagicPoints()));

    SetText(strengthUpgradeText, std::to_string(Controller::GetStrengthUpgradePrice()));
    SetText(attackUpgradeText, std::to_string(Controller::GetAttackUpgradePrice()));
    SetText(magicUpgradeText, std::to_string(Controller::GetMagicUpgradePrice()));

    // A stat at 10 points loses its price tag for good (nothing shows it again).
    const std::pair<const engine::Ref<engine::ui::Slider>*, const engine::Ref<engine::ui::Text>*> tags[] = {
        {&attackSlider, &attackUpgradeText}, {&strengthSlider, &strengthUpgradeText}, {&magicSlider, &magicUpgradeText}};
    for (const auto& [slider, label] : tags)
        if (slider->Get() && (*slider)->value() >= 10.0f) ShowParent(*label, false);

    SetText(invincibilityButtonText, std::to_string(Controller::invincibilityPrice));
    SetText(fireballButtonText, std::to_string(Controller::fireballPrice));
    SetText(healingButtonText, std::to_string(Controller::healingPrice));
    SetText(lighteningButtonText, std::to_string(Controller::lighteningBoltPrice));

    SetText(freeVideoBonusPointsText, std::to_string(Controller::GetRewardVideoValue()) + " AP");

    const std::pair<const engine::Ref<engine::ui::Text>*, int> counts[] = {
        {&currentInvincibilitiesText, Controller::GetInvincibilites()},
        {&currentHealingsText, Controller::GetHealings()},
        {&currentFireballsText, Controller::GetFireballs()},
        {&currentLighteningBoltsText, Controller::GetLightenings()}};
    for (const auto& [label, count] : counts) {
        // At zero the old number stays in the label, but its parent is hidden, so it is not seen.
        if (count > 0) SetText(*label, std::to_string(count));
        ShowParent(*label, count > 0);
    }

    // Each power in the shop depends on one book: lightning on the Electricity Book, invincibility
    // on Light, healing on Nature and fireballs on Earth. A wrong pair here would tie a power to
    // the wrong book.
    const std::pair<const engine::Ref<EnableDisableButton>*, BookType> shop[] = {
        {&menuLighteningButton, BookType::kBookLightning},
        {&menuInvincibilityButton, BookType::kBookLight},
        {&menuHealButton, BookType::kBookNature},
        {&menuFireballButton, BookType::kBookEarth}};
    for (const auto& [button, book] : shop)
        if (EnableDisableButton* b = button->Get()) b->Enable(Controller::IsBookPicked(book));

    // A bought attack upgrade takes effect at once.
    if (OrvPlayer* player = Player()) player->UpdateDamageValue();
    // Re-initialising refills the energy bar, and a bought strength upgrade raises its maximum.
    UpdateHealth();
}

// This does more than redraw: SetQualityLevel also applies the stored quality to the game. The two
// sound sliders go back to their stored values, so a position not yet saved by PersistSoundValues
// is replaced.
void UIController::UpdateSettingsUI() {
    if (QualityButton* quality = qualityButton.Get()) quality->SetQualityLevel();
    if (auto* s = musicSlider.Get()) s->SetValue(Controller::GetMusicValue());
    if (auto* s = sfxSlider.Get()) s->SetValue(Controller::GetSFXValue());
}

void UIController::UpdateGetAPUI() {
    if (engine::GameObject* items = freeItems.Get()) {
        // Only x is reset to 0; y and z keep the values they had.
        glm::vec3 p = items->transform().localPosition();
        p.x = 0.0f;
        items->transform().SetLocalPosition(p);
    }
}

void UIController::OnEndEditName(const std::string& name) {
    // An empty name is ignored and the stored one stays, to be shown again at the next
    // UpdatePlayerUI.
    if (!name.empty()) Controller::SetUserName(name);
}

// Not just a test: when it returns true the price has already been taken. A balance of 300 covers
// a price of 300 and leaves 0, while a price of 301 returns false and takes nothing.
bool UIController::CanPurchase(int price) {
    if (Controller::GetCurrency() < price) return false;
    Controller::UpdateCurrency(-price);
    return true;
}

// Common path of the shop: charge, apply, redraw, then play the sound. The redraw comes after
// apply so that it shows the new points, counts and prices. When the balance is too low, apply
// never runs and only the popup appears.
void UIController::Buy(int price, const std::function<void()>& apply) {
    if (!CanPurchase(price)) {
        ShowLowCurrencyPopup();
        return;
    }
    apply();
    UpdateMenuUI();
    PlayUpgradeSound();
}

// The price is read before the update runs, so the player pays the price in force before this
// upgrade.
void UIController::UpgradeStength() { Buy(Controller::GetStrengthUpgradePrice(), &Controller::UpdateStrength); }
void UIController::UpgradeAttack() { Buy(Controller::GetAttackUpgradePrice(), &Controller::UpdateAttack); }
void UIController::UpgradeMagic() { Buy(Controller::GetMagicUpgradePrice(), &Controller::UpdateMagic); }

void UIController::PurchaseInvicibility() {
    Buy(Controller::invincibilityPrice, [] { Controller::UpdateInvincibilites(1); });
}
void UIController::PurchaseHealing() {
    Buy(Controller::healingPrice, [] { Controller::UpdateHealings(1); });
}
void UIController::PurchaseFireball() {
    // One purchase adds three fireballs, as with lightning; invincibility and healing add one.
    Buy(Controller::fireballPrice, [] { Controller::UpdateFireballs(3); });
}
void UIController::PurchaseLightening() {
    Buy(Controller::lighteningBoltPrice, [] { Controller::UpdateLightenings(3); });
}

void UIController::PlayUpgradeSound() {
    engine::AudioSource* source = upgradeSource.Get();
    if (!source) return;
    // Volume is read from the store at each play, so a moved effects slider counts here only after
    // PersistSoundValues.
    source->SetVolume(Controller::GetSFXValue());
    source->Play();
}

void UIController::ShowPopup(const std::string& text, PopupDelegate buttonCallback) {
    if (Popup* p = popup.Get()) p->Init(text, std::move(buttonCallback));
}

void UIController::HidePopup() {
    if (Popup* p = popup.Get()) p->Hide();
}

namespace {
// The popup's OK action: hides the popup through this display, if it still exists.
PopupDelegate HideThrough(UIController* ui) {
    return [ref = engine::Ref<UIController>(ui)] {
        if (UIController* live = ref.Get()) live->HidePopup();
    };
}
}  // namespace

void UIController::ShowLowCurrencyPopup() { ShowPopup(kLowCurrencyMessage, HideThrough(this)); }

void UIController::ShowVideoNotAvailablePopup() { ShowPopup(kVideoNotAvailableMessage, HideThrough(this)); }

void UIController::ShowVideoCompletePopup() {
    ShowPopup("Video Complete.\nYou earned " + std::to_string(Controller::GetRewardVideoValue()) + ".",
              HideThrough(this));
}

void UIController::ShowRewardedVideo() {
    if (!Orv::AdsManager::IsRewardedVideoAvailable()) {
        ShowVideoNotAvailablePopup();
        return;
    }
    // The result may arrive after this controller is gone, so the callback holds a Ref and tests
    // it instead of keeping a bare pointer. Nothing is paid when success is false.
    Orv::AdsManager::ShowRewardedVideo([ref = engine::Ref<UIController>(this)](bool success) {
        if (UIController* live = ref.Get(); live && success) live->RewardedVideoComplete();
    });
}

void UIController::RewardedVideoComplete() {
    // The order matters: the payment and the popup text both read the current reward, so
    // UpdateRewardVideoValue must follow them. Moved earlier, it could make the amount paid or
    // shown differ from the one offered.
    Controller::UpdateCurrency(Controller::GetRewardVideoValue());
    ShowVideoCompletePopup();
    Controller::UpdateRewardVideoValue();
    // Redraws last, so the menu shows the new balance and the next reward.
    UpdateMenuUI();
}

// Background volume follows the slider at once, but the value is stored only by
// PersistSoundValues. A missing slider counts as 0.
void UIController::MusicValueChanged() {
    const float value = musicSlider ? musicSlider->value() : 0.0f;
    SetText(musicText, FormatPercent(value));
    if (SoundManager* sounds = Sounds()) sounds->AdjustBackgroundVolume(value);
}

// Only the label changes while the effects slider moves; storing the value waits for
// PersistSoundValues.
void UIController::SFXValueChanged() { SetText(sfxText, FormatPercent(sfxSlider ? sfxSlider->value() : 0.0f)); }

// Values are stored before ApplyVolume is called. A missing slider leaves its stored value alone.
void UIController::PersistSoundValues() {
    if (sfxSlider) Controller::SetSFXValue(sfxSlider->value());
    if (musicSlider) Controller::SetMusicValue(musicSlider->value());
    if (SoundManager* sounds = Sounds()) sounds->ApplyVolume();
}

// ---------------------------------------------------------------------------------------------
// Bar events

void UIController::SliderEmpty() {
    if (GameController* gc = GameController::SharedController()) gc->SliderEmpty();
}

// The two low-level handlers differ only in the message they pass, which is how the game
// controller can tell the bars apart.
void UIController::HealthSliderLessThan20() {
    if (GameController* gc = GameController::SharedController()) gc->SliderLessThan20(kEnergyLowMessage);
}

void UIController::WaterSliderLessThan20() {
    if (GameController* gc = GameController::SharedController()) gc->SliderLessThan20(kWaterLowMessage);
}

// ---------------------------------------------------------------------------------------------
// Helpers

std::string UIController::FormatN0(long long value) {
    // The sign is set aside so that it does not count as a digit in the grouping.
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever the digits left are a multiple of three. For 1234567 that is
        // before the 2, with six left, and before the 5, with three left, giving "1,234,567". The
        // test on i prevents a leading comma in numbers such as 123456.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

std::string UIController::FormatPercent(float value) {
    // Truncated after a single-precision product, so 0.57f (stored just under 0.57) reads 57
    // while 0.569999f still reads 56.
    const float percent = value * 100.0f;
    // Converting infinity or NaN to an integer is undefined in C++, so such values read as zero
    // percent.
    if (!std::isfinite(percent)) return "0 %";
    return std::to_string(static_cast<long long>(percent)) + " %";
}

// Shared by the clan and boss pages, where shown means found or beaten; otherwise the avatar's
// object is hidden.
void UIController::SetAvatar(Avatar* avatar, bool shown, const std::string& icon, const std::string& name) {
    if (!avatar) return;
    if (shown) avatar->SetItems(icon, name);
    else avatar->gameObject().SetActive(false);
}

// Does nothing for an empty reference, so callers can pass labels without testing them.
void UIController::SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

// Switches the label's parent and not the label, so whatever else sits under that parent appears
// and disappears with the number. A label without a parent is left as it is.
void UIController::ShowParent(const engine::Ref<engine::ui::Text>& label, bool shown) {
    engine::ui::Text* t = label.Get();
    if (!t) return;
    if (engine::GameObject* parent = t->gameObject().parent()) parent->SetActive(shown);
}

}  // namespace velmora
