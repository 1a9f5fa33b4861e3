#pragma once
// The progression store: names of all stored entries, the game's tuning constants, a few
// values that live only while the program runs, and the operations that read and change the
// stored progress (stats, upgrades, currency, level, powers, settings, counters, start-up, and
// the world-progress records: family, clans, bosses, the won game, eggs, logs, books, tasks).
//
// Int entries go through OrvPlayerPrefs (disguised), string entries are stored plain, and the
// two volumes are plain float entries. Absent entries read 0, 0.0 or "". Arithmetic on stored
// numbers wraps at 32 bits. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/Constants.h"

namespace velmora {

class Controller {
public:
    // Lifecycle: static store; never instantiated. Init() runs its body once per program run.
    Controller() = delete;
    // Puts the run-time values back as at program start, so tests can simulate a new run.
    static void ResetRunValuesForTests();

    // --- Stats and upgrades -------------------------------------------------------------------
    static std::int32_t GetStrength();
    static std::int32_t GetSpeed();
    static std::int32_t GetMagic();
    static std::int32_t GetAttack();
    static void SetStrength(std::int32_t units);
    static void SetSpeed(std::int32_t units);
    static void SetMagic(std::int32_t units);
    static void SetAttack(std::int32_t units);
    // stat += its increase value, then the stat's price doubles.
    static void UpdateStrength();
    static void UpdateSpeed();
    static void UpdateMagic();
    static void UpdateAttack();
    // Upgrade level 1..10 of the stored stat.
    static std::int32_t GetStrengthPoints();
    static std::int32_t GetSpeedPoints();
    static std::int32_t GetMagicPoints();
    static std::int32_t GetAttackPoints();
    // (currentValue - startingValue) / increaseValue + 1, truncated, capped at 10.
    // An increaseValue of 0 is logged and gives 0.
    static std::int32_t GetPoints(std::int32_t currentValue, std::int32_t increaseValue, std::int32_t startingValue);
    static std::int32_t GetStrengthUpgradePrice();
    static std::int32_t GetSpeedUpgradePrice();
    static std::int32_t GetMagicUpgradePrice();
    static std::int32_t GetAttackUpgradePrice();
    static void UpdateStrengthUpgradePrice();
    static void UpdateSpeedUpgradePrice();
    static void UpdateMagicUpgradePrice();
    static void UpdateAttackpgradePrice();
    // Stores val * 2 under key, or upgradesStartingPrice when val is 0.
    static void DoubleAmount(std::string_view key, std::int32_t val);

    // --- Currency, level, kills ---------------------------------------------------------------
    // currency += units; a positive amount also adds to the total ever earned.
    static void UpdateCurrency(std::int32_t units);
    static std::int32_t GetCurrency();
    static std::int32_t GetTotalCurrency();
    // total / levelIncrementScore + 1, at least 1.
    static std::int32_t GetLevel();
    static std::int32_t GetNextLevel();
    static void UpdateKills(std::int32_t type, std::int32_t units);
    static std::int32_t GetKills(std::int32_t type);
    // Kills of kinds 1..9 (kEnemyDarkLord .. kEnemyCerebus).
    static std::int32_t GetTotalKills();

    // --- Powers (uses owned) ------------------------------------------------------------------
    static std::int32_t GetInvincibilites();
    static std::int32_t GetHealings();
    static std::int32_t GetFireballs();
    static std::int32_t GetLightenings();
    static void UpdateInvincibilites(std::int32_t val);
    static void UpdateHealings(std::int32_t val);
    static void UpdateFireballs(std::int32_t val);
    static void UpdateLightenings(std::int32_t val);

    // --- Settings -----------------------------------------------------------------------------
    static float GetMusicValue();  // 0.0-1.0; 0.0 when absent
    static float GetSFXValue();
    static void SetMusicValue(float val);
    static void SetSFXValue(float val);
    // The stored quality when it is 0, 1 or 2, else kQualityHigh.
    static Constants::Quality GetQuality();
    // Requests a full-screen resolution of the original screen size scaled by the quality
    // (1.0, 0.75, 0.5) and stores the quality; an unknown value scales 1.0 and is stored as -1.
    static void SetQuality(Constants::Quality quality);
    // Whether a quality was ever stored (false on a first run, before any scene applied one).
    static bool HasStoredQuality();
    static std::int32_t GetDayTimeValue();
    static void SetDayTimeValue();  // advances the slot 0..3, wrapping to 0
    static std::int32_t GetPlayerAttackType();
    static void SetPlayerAttackType();  // 0 -> 1, anything else -> 0
    static std::int32_t GetRainCount();
    static void SetRainCount();  // adds 1
    // Return the stored index and store the next one (0..2, wrapping to 0). Each call uses an
    // index up, so its answer must be read; likewise the other reads that count (below).
    [[nodiscard]] static std::int32_t GetStartClipIndex();
    [[nodiscard]] static std::int32_t GetAttackClipIndex();
    static std::int32_t GetAvatarMatIndex();
    static void SetAvatarMatIndex(std::int32_t index);
    static std::string GetUserName();
    static void SetUserName(std::string_view name);

    // --- Counters -----------------------------------------------------------------------------
    static std::int32_t GetGamePlayCount();
    static void UpdateGamePlayCount();
    static std::int32_t GetRestartCount();
    static void UpdateRestartCount();
    static std::int32_t GetRewardVideoValue();
    // 0 -> 200; 900 or more stays; otherwise +100.
    static void UpdateRewardVideoValue();
    static std::int32_t GetCombinationValue();
    static void UpdateCombinationValue();  // 0 -> 1 -> 0
    // Adds 1 to the stored count and returns the new count.
    [[nodiscard]] static std::int32_t GetInitialMessageShowCount();
    // Adds 1 to the stored count; true while the new count is below 7.
    [[nodiscard]] static bool CanShowDeathMessage();
    // Returns the stored index and stores the next one (0..maxCount-1, wrapping to 0).
    [[nodiscard]] static std::int32_t GetWiseIndex(std::int32_t maxCount);

    // --- Generic and platform -----------------------------------------------------------------
    static std::int32_t GetValue(std::string_view key);
    static void SetValue(std::string_view key, std::int32_t val);
    // iOS only: first character of the OS description without "iPhone OS " as a digit;
    // 0 when it is not a digit and on every other platform.
    static float GetiOSVersion();

    // --- Start-up -----------------------------------------------------------------------------
    // True, and writes the first-run marker, when the marker is absent or empty.
    [[nodiscard]] static bool IsFirstRun();
    // Once per program run: records the screen size; on the first run ever writes the new-game
    // defaults, together with the first-run marker in one commit. On a later run, gives any
    // new-game entry that is absent (a first start cut short by an earlier build) its default.
    static void Init();

    // --- Family members (1-4) -----------------------------------------------------------------
    // Records member `num` as found (once); returns whether members 1-4 are all found.
    static bool UnlockFamilyMember(std::int32_t num);
    static bool IsFamilyMemberUnlocked(std::int32_t num);
    static bool AreAllMatesFound();
    static void KillFamilyMember(std::int32_t num);  // records the loss once
    static bool IsFamilyMemberKilled(std::int32_t num);

    // --- Enemy clans (1-4) --------------------------------------------------------------------
    // Records clan `num` as defeated (once); returns AreAllEnemyClansDefeated().
    static bool KillEnemyClan(std::int32_t num);
    static bool IsEnemyClanKilled(std::int32_t num);
    static bool AreAllEnemyClansDefeated();

    // --- Bosses, super bosses, the won game ---------------------------------------------------
    // Records the boss once; only the recording call runs CheckForWonGame.
    static void KillBoss(Constants::EnemyBossType type);
    static void KillSuperBoss(Constants::EnemyBossType type);
    static bool IsBossKilled(Constants::EnemyBossType type);
    static bool IsSuperBossKilled(Constants::EnemyBossType type);
    // Every type other than kBossNone is recorded.
    static bool AreAllBossesDefeated();
    static bool AreAllSuperBossesDefeated();
    static bool CanShowSuperBosses();  // all bosses and all clans
    // With a ProgressAnnouncer present: announces a completed category and the won game.
    static void CheckForWonGame(Constants::BossCategory type);
    // True exactly once per installation: everything is defeated and the won entry was still 0
    // (it is written on that call).
    [[nodiscard]] static bool IsGameWon();

    // --- Eggs (1-4; 1 and 2 of family member 1, 3 and 4 of member 2) --------------------------
    // Seconds since 1970-01-01 UTC, truncated to 32 bits.
    static std::int32_t GetCurrentTime();
    // lay time = now + timeToDeduct (0 or negative dates it back); also sets the hatch time.
    static void SetEggLayTime(std::int32_t eggNumber, std::int32_t timeToDeduct);
    // layTime + the egg's hatch minutes in seconds; other egg numbers store layTime.
    static void SetEggHatchTime(std::int32_t eggNumber, std::int32_t layTime);
    static std::int32_t GetEggLayTime(std::int32_t eggNumber);    // 0: not laid
    static std::int32_t GetEggHatchTime(std::int32_t eggNumber);  // 0: not laid
    static void SetEggHatched(std::int32_t eggNumber);
    static bool GetEggHatched(std::int32_t eggNumber);

    // --- Bonfire logs (4 of the player with family number -1, 4 per mate 1-4) -----------------
    // Records the log; when all 20 are touched and an announcer exists, tells the player.
    static void TouchLog(Constants::LogOwner owner, std::int32_t logNum, std::int32_t familyNumber);
    static bool IsLogTouched(Constants::LogOwner owner, std::int32_t logNum, std::int32_t familyNumber);
    static bool AreAllLogsTouched();

    // --- Books --------------------------------------------------------------------------------
    // Records the book; returns AreAllBooksFound().
    static bool BookPicked(Constants::BookType type);
    static bool IsBookPicked(Constants::BookType type);
    static bool AreAllBooksFound();

    // --- Tasks --------------------------------------------------------------------------------
    static void CompleteTask(std::int32_t taskNumber);
    static bool IsTaskCompleted(std::int32_t taskNumber);
    // The key joins both numbers without a separator: (1, 12) and (11, 2) share one entry.
    static void CompleteMiniTask(std::int32_t taskNumber, std::int32_t miniTaskNumber);
    static bool IsMiniTaskCompleted(std::int32_t taskNumber, std::int32_t miniTaskNumber);

    // --- Storage key names (logical keys; int entries are disguised on the way) ---------------
    static constexpr std::string_view strengthKey = "Sqwedas";
    static constexpr std::string_view speedKey = "Spdddasdsadas";
    static constexpr std::string_view magicKey = "St;sadlwpadoasp";
    static constexpr std::string_view attackKey = "AKldkasldkasldkwlke";
    static constexpr std::string_view firstRunKey = "Frjasdksajdaskjkj";  // string
    static constexpr std::string_view killsKey = "Kkalsdklasdkasl";       // composite
    static constexpr std::string_view currencyKey = "Mlksdlasksalklk";
    static constexpr std::string_view totalCurrencyKey = "Tkasldasjdasj";
    static constexpr std::string_view strengthUpgradePrice = "Spdasl;dsalksadkl";
    static constexpr std::string_view speedUpgradePrice = "St;dsalksadkl";
    static constexpr std::string_view magicUpgradePrice = "Sm;dsalksadkl";
    static constexpr std::string_view attackUpgradePrice = "AGDLalsk-popo";
    static constexpr std::string_view rainKey = "Rkawldsak";
    static constexpr std::string_view playerAttackKey = "PAalsdkasldjsa";
    static constexpr std::string_view dayTimeKey = "dOrvlwadjkasjaskjd";
    static constexpr std::string_view combinationKey = "CKsakdlaslx;;;;";
    static constexpr std::string_view gamePlayCountKey = "GPKaldlwl;llk";
    static constexpr std::string_view restartCountKey = "RSdkasldlPKaldlwl;llk";
    static constexpr std::string_view rewardVideoKey = "RVKlasdpqwell;;l;l";
    static constexpr std::string_view familyKey = "FLKasdpwpwoeop";                           // composite
    static constexpr std::string_view familyDeathKey = "fDDLKSalsdalsk";                      // composite
    static constexpr std::string_view enemyClanDeathKey = "ECLdklasdklakalsdklasdkasldkl";    // composite
    static constexpr std::string_view bossDeathKey = "BKDLKas2oepweqwe@@!#@!#";               // composite
    static constexpr std::string_view superBossDeathKey = "SBKDLKao2pe12op21pwqoeqqWEQWOpoppo";  // composite
    static constexpr std::string_view avatarMatIndexKey = "AMIKdlsa-wepqoewpopqo";
    static constexpr std::string_view gameWonKey = "GEWLEKW";
    static constexpr std::string_view startClipKey = "SCKLskdalsk";
    static constexpr std::string_view attackClipKey = "ACLKasldkldksl";
    static constexpr std::string_view taskKey = "TKldkaskdlskeowqpop-0-";         // composite
    static constexpr std::string_view miniTaskKey = "MTKldkaskdlskeowqpop-0-";     // composite
    static constexpr std::string_view eggTimeKey = "E!3pdf4oplekr";                // composite
    static constexpr std::string_view eggHatchKey = "EHLSKdas;ld;l";               // composite
    static constexpr std::string_view eggHatchTimeKey = "k2EHLSKdas;ld;l";         // composite
    static constexpr std::string_view qualityKey = "qkla-2eowpq";
    static constexpr std::string_view invincibilityKey = "IKLdksaldksaldkasldkaslk";
    static constexpr std::string_view healingKey = "HKLksllIKLdksaldksaldkasldkaslk";
    static constexpr std::string_view lighteningBoltKey = "LKVKLVBBBIKLdksaldksaldkasldkaslk";
    static constexpr std::string_view fireballKey = "FBLksldsklIKLdksaldksaldkasldkaslk";
    static constexpr std::string_view musicKey = "Music";  // float, plain
    static constexpr std::string_view sfxKey = "SFX";      // float, plain
    static constexpr std::string_view nameKey = "NKJDkasdoasidqwowioi";           // string
    static constexpr std::string_view logKey = "Lkalskd2oewqoeiqwoeiwoqei";       // string, composite
    static constexpr std::string_view bookKey = "BKlfkslkdapodpoeqpwewoi";        // string, composite
    static constexpr std::string_view wiseMessageKey = "WMKSDaspdoa-0-0-";
    static constexpr std::string_view initialMessageKey = "IMLKdlaskdsaok";
    static constexpr std::string_view deathMessageKey = "DLKlsaIMLKdlaskdsaok";

    // --- Tuning constants ---------------------------------------------------------------------
    static constexpr std::int32_t levelIncrementScore = 1000;   // total currency per level
    static constexpr std::int32_t upgradesStartingPrice = 100;  // first upgrade of each stat
    static constexpr std::int32_t strengthStartingValue = 250;
    static constexpr std::int32_t speedStartingValue = 10;
    static constexpr std::int32_t magicStartingValue = 10;
    static constexpr std::int32_t attackStartingValue = 70;
    static constexpr std::int32_t strengthIncreaseValue = 20;   // per upgrade
    static constexpr std::int32_t speedIncreaseValue = 2;
    static constexpr std::int32_t magicIncreaseValue = 2;
    static constexpr std::int32_t attackIncreaseValue = 10;
    static constexpr std::int32_t invincibilityPrice = 2000;    // AP per use
    static constexpr std::int32_t lighteningBoltPrice = 4000;   // AP per lot
    static constexpr std::int32_t healingPrice = 2000;
    static constexpr std::int32_t fireballPrice = 2000;
    static constexpr std::int32_t egg1HatchTimeInMinutes = 6;
    static constexpr std::int32_t egg2HatchTimeInMinutes = 45;
    static constexpr std::int32_t egg3HatchTimeInMinutes = 30;
    static constexpr std::int32_t egg4HatchTimeInMinutes = 90;

    // --- Build settings -----------------------------------------------------------------------
    static inline bool isAmazon = false;  // Android build sold through the Amazon store
    static constexpr std::string_view googlePackageName = "com.velmora.game";
    static constexpr std::string_view amazonPackageName = "com.velmora.game.amazon";
    static constexpr std::string_view appleId = "6471000000";  // numeric App Store id
    static constexpr std::string_view facebookPageURL = "https://www.facebook.com/velmoragame";
    // The store URL is appended after the final blank.
    static constexpr std::string_view shareMsg =
        "Come check out Velmora. Build your family, Defeat Bosses and Super Bosses. Elementals, "
        "Dark Lords, Pteranodons. Huge Open World. Free Free Free!! ";

    // --- Values of this program run (never stored) --------------------------------------------
    static inline bool isInitialized = false;           // Init() has run
    static inline std::int32_t originalWidth = 0;       // screen pixels when Init() first ran
    static inline std::int32_t originalHeight = 0;
    static inline bool shouldSwitchToUpgrades = false;  // menu opens on the upgrades panel

private:
    static void SetUpNewGame();
    static void RestoreMissingNewGameEntries();
};

static_assert(Controller::amazonPackageName.substr(0, Controller::googlePackageName.size()) ==
                      Controller::googlePackageName &&
                  Controller::amazonPackageName.substr(Controller::googlePackageName.size()) == ".amazon",
              "amazonPackageName is googlePackageName followed by \".amazon\"");

}  // namespace velmora
