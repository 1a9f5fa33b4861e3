/*
 * Keeps the player's progress and settings in the persistent store: stats and upgrade prices,
 * currency, kills, powers, volumes, quality and assorted counters. Integers and texts go through
 * OrvPlayerPrefs, while the float volumes go straight to StoredSettings. Getters read the store at
 * each call, so the only values held in memory are those ResetRunValuesForTests clears. Init comes
 * first: it records the screen size that SetQuality scales from, then either writes a new game's
 * entries or fills in absent ones. Several methods named as getters also advance a stored counter,
 * so calling them twice is not the same as calling them once.
 */
#include "data/Controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "data/ControllerKeys.h"
#include "data/OrvPlayerPrefs.h"
#include "data/QualityListener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoredSettings.h"

namespace velmora {

namespace {

using controller_keys::Add;
using controller_keys::NumberedKey;
using controller_keys::Subtract;

// Only its being non-empty matters: IsFirstRun does not compare the text.
constexpr std::string_view kFirstRunMarker = "asdlsdkasdsa";
// Upper limit for the points GetPoints reports; the stored stat itself is not limited by it.
constexpr std::int32_t kMaxPoints = 10;
// Used both by UpdateRewardVideoValue for a new game and by the repair of an incomplete one, so
// the two give the same start.
constexpr std::int32_t kFirstRewardVideoValue = 200;
constexpr std::int32_t kMaxRewardVideoValue = 900;
constexpr std::int32_t kRewardVideoStep = 100;
constexpr std::int32_t kDeathMessageLimit = 7;  // shown while the count stays below this

// Reads, adds and writes back, so a negative number of units lowers the entry. Add is used instead
// of a bare + because stored values can be anywhere in the 32-bit range.
void AddTo(std::string_view key, std::int32_t units) {
    OrvPlayerPrefs::SetInt(key, Add(OrvPlayerPrefs::GetInt(key), units));
}

// Returns the stored index and stores the next one, back to 0 past `last`.
std::int32_t TakeCycling(std::string_view key, std::int32_t last) {
    // With last = 2 successive calls return 0, 1, 2, 0. Only the next index is checked against
    // last; the current one is returned as it was stored.
    const std::int32_t current = OrvPlayerPrefs::GetInt(key);
    const std::int32_t next = Add(current, 1);
    OrvPlayerPrefs::SetInt(key, next > last ? 0 : next);
    return current;
}

// Without an open store a volume reads as 0, and no message is logged, unlike in SetVolume, where
// a value would be lost.
float GetVolume(std::string_view key) {
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    return store == nullptr ? 0.0f : store->GetFloat(std::string(key));
}

void SetVolume(std::string_view key, float value) {
    engine::StoredSettings* store = engine::StoredSettings::Current();
    if (store == nullptr) {
        spdlog::error("Setting '{}' not saved: no settings store is open", key);
        return;
    }
    store->SetFloat(std::string(key), value);  // durable when it returns, like every write
}

// Gives every creature type its own counter by building the type's number into the key.
std::string KillsKey(std::int32_t type) { return NumberedKey(Controller::killsKey, type); }

}  // namespace

// Lets Init run again within one process. Stored entries stay, including the first-run marker, so
// the next Init still sees an existing game unless the store is emptied too.
void Controller::ResetRunValuesForTests() {
    isInitialized = false;
    originalWidth = 0;
    originalHeight = 0;
    shouldSwitchToUpgrades = false;
}

// --- Stats and upgrades ---------------------------------------------------------------------

std::int32_t Controller::GetStrength() { return OrvPlayerPrefs::GetInt(strengthKey); }
std::int32_t Controller::GetSpeed() { return OrvPlayerPrefs::GetInt(speedKey); }
std::int32_t Controller::GetMagic() { return OrvPlayerPrefs::GetInt(magicKey); }
std::int32_t Controller::GetAttack() { return OrvPlayerPrefs::GetInt(attackKey); }
// The setters replace the stat outright and leave its upgrade price alone; the Update methods
// below change both.
void Controller::SetStrength(std::int32_t units) { OrvPlayerPrefs::SetInt(strengthKey, units); }
void Controller::SetSpeed(std::int32_t units) { OrvPlayerPrefs::SetInt(speedKey, units); }
void Controller::SetMagic(std::int32_t units) { OrvPlayerPrefs::SetInt(magicKey, units); }
void Controller::SetAttack(std::int32_t units) { OrvPlayerPrefs::SetInt(attackKey, units); }

// One upgrade step: the stat rises by its fixed increase and the next step gets dearer. Currency
// is neither checked nor taken here, so the caller has to read the price and charge it before this
// call changes it.
void Controller::UpdateStrength() {
    AddTo(strengthKey, strengthIncreaseValue);
    UpdateStrengthUpgradePrice();
}

void Controller::UpdateSpeed() {
    AddTo(speedKey, speedIncreaseValue);
    UpdateSpeedUpgradePrice();
}

void Controller::UpdateMagic() {
    AddTo(magicKey, magicIncreaseValue);
    UpdateMagicUpgradePrice();
}

void Controller::UpdateAttack() {
    AddTo(attackKey, attackIncreaseValue);
    UpdateAttackpgradePrice();
}

// Passes the same increase that UpdateStrength adds, so each upgrade is worth one point. The other
// three stats work alike.
std::int32_t Controller::GetStrengthPoints() {
    return GetPoints(GetStrength(), strengthIncreaseValue, strengthStartingValue);
}
std::int32_t Controller::GetSpeedPoints() { return GetPoints(GetSpeed(), speedIncreaseValue, speedStartingValue); }
std::int32_t Controller::GetMagicPoints() { return GetPoints(GetMagic(), magicIncreaseValue, magicStartingValue); }
std::int32_t Controller::GetAttackPoints() {
    return GetPoints(GetAttack(), attackIncreaseValue, attackStartingValue);
}

// Turns a stat into upgrade points: whole steps above the starting value, plus 1 for the start
// itself. With start 10 and increase 5, a stat of 10 gives 1, 20 gives 3, and 60 would give 11 but
// is capped at 10. Only the upper end is limited.
std::int32_t Controller::GetPoints(std::int32_t currentValue, std::int32_t increaseValue, std::int32_t startingValue) {
    // Keeps the division below from dividing by zero.
    if (increaseValue == 0) {
        spdlog::error("Upgrade points asked for with an increase value of 0");
        return 0;
    }
    const std::int32_t above = Subtract(currentValue, startingValue);
    // 64-bit so that INT32_MIN / -1 cannot overflow; the cap brings it back into range.
    const std::int64_t points = static_cast<std::int64_t>(above) / increaseValue + 1;
    // The minimum is taken before narrowing. The lowest possible result, INT32_MIN + 1, also fits,
    // so the cast loses nothing.
    return static_cast<std::int32_t>(std::min<std::int64_t>(points, kMaxPoints));
}

std::int32_t Controller::GetStrengthUpgradePrice() { return OrvPlayerPrefs::GetInt(strengthUpgradePrice); }
std::int32_t Controller::GetSpeedUpgradePrice() { return OrvPlayerPrefs::GetInt(speedUpgradePrice); }
std::int32_t Controller::GetMagicUpgradePrice() { return OrvPlayerPrefs::GetInt(magicUpgradePrice); }
std::int32_t Controller::GetAttackUpgradePrice() { return OrvPlayerPrefs::GetInt(attackUpgradePrice); }

// Reads the current price and writes the new one under the same key; DoubleAmount does the
// arithmetic for all four stats.
void Controller::UpdateStrengthUpgradePrice() { DoubleAmount(strengthUpgradePrice, GetStrengthUpgradePrice()); }
void Controller::UpdateSpeedUpgradePrice() { DoubleAmount(speedUpgradePrice, GetSpeedUpgradePrice()); }
void Controller::UpdateMagicUpgradePrice() { DoubleAmount(magicUpgradePrice, GetMagicUpgradePrice()); }
void Controller::UpdateAttackpgradePrice() { DoubleAmount(attackUpgradePrice, GetAttackUpgradePrice()); }

// A price of 0 counts as not set yet and becomes the starting price P; later calls give 2P, 4P and
// so on. SetUpNewGame relies on the first case.
void Controller::DoubleAmount(std::string_view key, std::int32_t val) {
    OrvPlayerPrefs::SetInt(key, val == 0 ? upgradesStartingPrice : Add(val, val));
}

// --- Currency, level, kills -----------------------------------------------------------------

void Controller::UpdateCurrency(std::int32_t units) {
    // Spending is a negative amount and lowers only the balance. After +50 and -30 the balance has
    // grown by 20 but the total by 50, so GetLevel, which uses the total, does not drop when the
    // player buys something.
    AddTo(currencyKey, units);
    if (units > 0) AddTo(totalCurrencyKey, units);
}

std::int32_t Controller::GetCurrency() { return OrvPlayerPrefs::GetInt(currencyKey); }
std::int32_t Controller::GetTotalCurrency() { return OrvPlayerPrefs::GetInt(totalCurrencyKey); }

std::int32_t Controller::GetLevel() {
    const std::int32_t total = GetTotalCurrency();
    if (total == 0) return 1;
    // Each full levelIncrementScore of total earnings adds a level: with an increment of 1000, a
    // total of 999 is level 1 and 2500 is level 3. The lower bound keeps a negative total at level
    // 1.
    return std::max(total / levelIncrementScore + 1, 1);
}

std::int32_t Controller::GetNextLevel() { return GetLevel() + 1; }

void Controller::UpdateKills(std::int32_t type, std::int32_t units) { AddTo(KillsKey(type), units); }
std::int32_t Controller::GetKills(std::int32_t type) { return OrvPlayerPrefs::GetInt(KillsKey(type)); }

// Adds up the types numbered 1 to 9, kEnemyDarkLord to kEnemyCerebus. Kills of kEnemyNone and of
// types 10 to 13 are left out. The loop depends on the numbering in Constants.h, so an enumerator
// placed inside that range joins the total.
std::int32_t Controller::GetTotalKills() {
    std::int32_t total = 0;
    for (auto type = static_cast<std::int32_t>(Constants::EnemyType::kEnemyDarkLord);
         type <= static_cast<std::int32_t>(Constants::EnemyType::kEnemyCerebus); ++type) {
        total = Add(total, GetKills(type));
    }
    return total;
}

// --- Powers ---------------------------------------------------------------------------------

std::int32_t Controller::GetInvincibilites() { return OrvPlayerPrefs::GetInt(invincibilityKey); }
std::int32_t Controller::GetHealings() { return OrvPlayerPrefs::GetInt(healingKey); }
std::int32_t Controller::GetFireballs() { return OrvPlayerPrefs::GetInt(fireballKey); }
std::int32_t Controller::GetLightenings() { return OrvPlayerPrefs::GetInt(lighteningBoltKey); }
// Adds val to the count, so a negative val uses powers up. No lower bound is applied, so callers
// check the count before spending.
void Controller::UpdateInvincibilites(std::int32_t val) { AddTo(invincibilityKey, val); }
void Controller::UpdateHealings(std::int32_t val) { AddTo(healingKey, val); }
void Controller::UpdateFireballs(std::int32_t val) { AddTo(fireballKey, val); }
void Controller::UpdateLightenings(std::int32_t val) { AddTo(lighteningBoltKey, val); }

// --- Settings -------------------------------------------------------------------------------

float Controller::GetMusicValue() { return GetVolume(musicKey); }
float Controller::GetSFXValue() { return GetVolume(sfxKey); }
// The volume is stored as given, with no clamping; a new game starts at 1.0.
void Controller::SetMusicValue(float val) { SetVolume(musicKey, val); }
void Controller::SetSFXValue(float val) { SetVolume(sfxKey, val); }

Constants::Quality Controller::GetQuality() {
    const std::int32_t stored = OrvPlayerPrefs::GetInt(qualityKey);
    // The stored number is checked before the cast, so the -1 that SetQuality keeps for an unknown
    // quality, or any other stray number, reads as high.
    if (stored >= 0 && stored <= static_cast<std::int32_t>(Constants::Quality::kQualityLow)) {
        return static_cast<Constants::Quality>(stored);
    }
    return Constants::Quality::kQualityHigh;
}

// Applies a quality by scaling the screen size recorded by Init, so Init must have run. On a
// 1920x1080 screen medium gives 1440x810 and low 960x540. Scaling from the recorded size, not the
// current one, means that choosing medium twice does not shrink the picture twice.
void Controller::SetQuality(Constants::Quality quality) {
    double scale = 1.0;
    std::int32_t stored = static_cast<std::int32_t>(quality);
    switch (quality) {
        case Constants::Quality::kQualityHigh: scale = 1.0; break;
        case Constants::Quality::kQualityMedium: scale = 0.75; break;
        case Constants::Quality::kQualityLow: scale = 0.5; break;
        default: stored = -1; break;  // unknown quality: full size, remembered as -1
    }
    // scale <= 1, so the truncated products stay within int range.
    engine::Platform::Get().SetResolution(static_cast<int>(scale * originalWidth),
                                          static_cast<int>(scale * originalHeight), true);
    // Stored before the listener is told, because GetQuality in the next line reads it back. The
    // listener therefore hears high, not -1, for an unknown quality.
    OrvPlayerPrefs::SetInt(qualityKey, stored);
    if (QualityListener* listener = QualityListener::Current()) listener->QualityApplied(GetQuality());
}

// Tells a quality that was set from one that never was, which GetQuality cannot do as it always
// answers with a valid quality. A stored -1 counts as set.
bool Controller::HasStoredQuality() { return OrvPlayerPrefs::HasInt(qualityKey); }

std::int32_t Controller::GetDayTimeValue() { return OrvPlayerPrefs::GetInt(dayTimeKey); }
// Moves on to the next of the four values 0 to 3 and back to 0 after 3; the returned old value is
// not needed.
void Controller::SetDayTimeValue() { TakeCycling(dayTimeKey, 3); }

std::int32_t Controller::GetPlayerAttackType() { return OrvPlayerPrefs::GetInt(playerAttackKey); }
// Switches between 0 and 1; any other stored value goes to 0.
void Controller::SetPlayerAttackType() { OrvPlayerPrefs::SetInt(playerAttackKey, GetPlayerAttackType() == 0 ? 1 : 0); }

std::int32_t Controller::GetRainCount() { return OrvPlayerPrefs::GetInt(rainKey); }
void Controller::SetRainCount() { AddTo(rainKey, 1); }

// Each call uses up an index, giving 0, 1, 2, 0 and so on. Keep the result instead of asking
// again. The attack clips have a separate counter.
std::int32_t Controller::GetStartClipIndex() { return TakeCycling(startClipKey, 2); }
std::int32_t Controller::GetAttackClipIndex() { return TakeCycling(attackClipKey, 2); }

std::int32_t Controller::GetAvatarMatIndex() { return OrvPlayerPrefs::GetInt(avatarMatIndexKey); }
void Controller::SetAvatarMatIndex(std::int32_t index) { OrvPlayerPrefs::SetInt(avatarMatIndexKey, index); }

std::string Controller::GetUserName() { return OrvPlayerPrefs::GetString(nameKey); }
void Controller::SetUserName(std::string_view name) { OrvPlayerPrefs::SetString(nameKey, name); }

// --- Counters -------------------------------------------------------------------------------

std::int32_t Controller::GetGamePlayCount() { return OrvPlayerPrefs::GetInt(gamePlayCountKey); }
void Controller::UpdateGamePlayCount() { AddTo(gamePlayCountKey, 1); }
std::int32_t Controller::GetRestartCount() { return OrvPlayerPrefs::GetInt(restartCountKey); }
void Controller::UpdateRestartCount() { AddTo(restartCountKey, 1); }

std::int32_t Controller::GetRewardVideoValue() { return OrvPlayerPrefs::GetInt(rewardVideoKey); }

// Climbs from 0 to 200, then by 100 per call to 900, where it stays and nothing more is written.
void Controller::UpdateRewardVideoValue() {
    const std::int32_t value = GetRewardVideoValue();
    if (value == 0) {
        OrvPlayerPrefs::SetInt(rewardVideoKey, kFirstRewardVideoValue);
    } else if (value < kMaxRewardVideoValue) {
        OrvPlayerPrefs::SetInt(rewardVideoKey, value + kRewardVideoStep);
    }
}

std::int32_t Controller::GetCombinationValue() { return OrvPlayerPrefs::GetInt(combinationKey); }
// With a last index of 1 this alternates between 0 and 1.
void Controller::UpdateCombinationValue() { TakeCycling(combinationKey, 1); }

// Counts the call before reading, so the result includes the present showing.
std::int32_t Controller::GetInitialMessageShowCount() {
    AddTo(initialMessageKey, 1);
    return OrvPlayerPrefs::GetInt(initialMessageKey);
}

// Asking counts as showing. Starting from a count of 0, the first six calls return true and the
// seventh, which reaches the limit, returns false, as do later ones.
bool Controller::CanShowDeathMessage() {
    AddTo(deathMessageKey, 1);
    return OrvPlayerPrefs::GetInt(deathMessageKey) < kDeathMessageLimit;
}

// Cycles through 0 to maxCount - 1, so maxCount 5 gives 0 to 4. For a maxCount of 0 or 1 the
// stored next index is 0.
std::int32_t Controller::GetWiseIndex(std::int32_t maxCount) { return TakeCycling(wiseMessageKey, Add(maxCount, -1)); }

// --- Generic and platform -------------------------------------------------------------------

std::int32_t Controller::GetValue(std::string_view key) { return OrvPlayerPrefs::GetInt(key); }
void Controller::SetValue(std::string_view key, std::int32_t val) { OrvPlayerPrefs::SetInt(key, val); }

float Controller::GetiOSVersion() {
    const engine::Platform& platform = engine::Platform::Get();
    if (platform.kind != engine::PlatformKind::IOS) return 0.0f;
    constexpr std::string_view kPrefix = "iPhone OS ";
    std::string description = platform.operatingSystem;
    // Every occurrence of the prefix is removed. Each round shortens the text, so the loop ends,
    // and the search resumes where the erased piece began.
    for (std::size_t at = description.find(kPrefix); at != std::string::npos; at = description.find(kPrefix, at)) {
        description.erase(at, kPrefix.size());
    }
    // Only the first character counts: "iPhone OS 16.2" reads as 1.
    if (description.empty() || description[0] < '0' || description[0] > '9') return 0.0f;
    return static_cast<float>(description[0] - '0');
}

// --- Start-up -------------------------------------------------------------------------------

bool Controller::IsFirstRun() {
    // Answers true once per store, because asking also writes the marker. A second call in the
    // same start would already return false.
    if (!OrvPlayerPrefs::GetString(firstRunKey).empty()) return false;
    OrvPlayerPrefs::SetString(firstRunKey, kFirstRunMarker);
    return true;
}

void Controller::Init() {
    if (isInitialized) return;
    isInitialized = true;
    const engine::Platform& platform = engine::Platform::Get();
    // Read once, before SetQuality can change the resolution, so these stay the full-size
    // reference.
    originalWidth = platform.screenWidth;
    originalHeight = platform.screenHeight;
    // The marker and the new game's entries reach the file in one commit: a start killed (or
    // a power cut) half-way leaves all of them or none, never the marker alone.
    engine::StoredSettings::Transaction together(engine::StoredSettings::Current());
    // IsFirstRun writes the marker, so it has to run after the transaction is opened. The
    // transaction object lives until Init returns and so covers both branches.
    if (IsFirstRun()) SetUpNewGame();
    else RestoreMissingNewGameEntries();
}

// Expects a store without these entries: the reward and price updates set starting values only
// while the stored ones are 0. Run on an existing game it would double the prices and reset the
// stats.
void Controller::SetUpNewGame() {
    UpdateRewardVideoValue();
    SetStrength(strengthStartingValue);
    SetSpeed(speedStartingValue);
    SetMagic(magicStartingValue);
    SetAttack(attackStartingValue);
    UpdateSpeedUpgradePrice();
    UpdateStrengthUpgradePrice();
    UpdateMagicUpgradePrice();
    UpdateAttackpgradePrice();
    SetMusicValue(1.0f);
    SetSFXValue(1.0f);
}

// A save left by an earlier build's killed first start has the marker without (some of) the
// new game's entries: a horse of strength 0 that cannot move. Only what is absent is written.
void Controller::RestoreMissingNewGameEntries() {
    // Mirrors the integers SetUpNewGame writes, as fixed values instead of update calls. An entry
    // added there needs a row here too, or an incomplete save would stay without it.
    const struct {
        std::string_view key;
        std::int32_t value;
    } integers[] = {
        {rewardVideoKey, kFirstRewardVideoValue},
        {strengthKey, strengthStartingValue},
        {speedKey, speedStartingValue},
        {magicKey, magicStartingValue},
        {attackKey, attackStartingValue},
        {speedUpgradePrice, upgradesStartingPrice},
        {strengthUpgradePrice, upgradesStartingPrice},
        {magicUpgradePrice, upgradesStartingPrice},
        {attackUpgradePrice, upgradesStartingPrice},
    };
    std::vector<std::string_view> restored;
    for (const auto& entry : integers) {
        // Tests for presence, not for 0, so a value that is stored as 0 is kept.
        if (OrvPlayerPrefs::HasInt(entry.key)) continue;
        OrvPlayerPrefs::SetInt(entry.key, entry.value);
        restored.push_back(entry.key);
    }
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    for (std::string_view volume : {musicKey, sfxKey}) {
        // Without a store there is nothing to repair, and SetVolume would only log an error.
        if (store == nullptr || store->HasKey(std::string(volume))) continue;
        SetVolume(volume, 1.0f);
        restored.push_back(volume);
    }
    if (!restored.empty())
        spdlog::warn("The saved game lacked {} of its new-game entries (a first start that did not finish); "
                     "they are set to their starting values, every other entry is kept.",
                     restored.size());
}

}  // namespace velmora
