// World-progress records of Controller: family, clans, bosses, the won game, eggs, logs,
// books and tasks.

#include <array>
#include <chrono>
#include <string>

#include "data/Controller.h"
#include "data/ControllerKeys.h"
#include "data/OrvPlayerPrefs.h"
#include "data/ProgressAnnouncer.h"
#include "data/StringHash.h"
#include "engine/platform/Platform.h"

namespace velmora {

namespace {

using controller_keys::Add;
using controller_keys::NumberedKey;
using Boss = Constants::EnemyBossType;
using Book = Constants::BookType;
using Owner = Constants::LogOwner;

// IsSet tests for non-zero and never compares against a particular marker, so the exact numbers do
// not affect any check here. Each must stay different from 0, which is what an absent entry reads.
constexpr std::int32_t kFoundMarker = -1;  // family found or lost, clan and boss defeated
constexpr std::int32_t kGameWonMarker = 123;
constexpr std::int32_t kEggHatchedMarker = 1345;
constexpr std::int32_t kTaskDoneMarker = 1234;  // tasks and mini-tasks
// Logs and books are string entries, and their readers test for non-empty text, so these two
// markers must not be empty.
constexpr std::string_view kLogTouchedMarker = "alsd;sa";
constexpr std::string_view kBookPickedMarker = "saldslak";

constexpr std::int32_t kFamilyMembers = 4;
constexpr std::int32_t kEnemyClans = 4;
constexpr std::int32_t kLogsPerOwner = 4;
constexpr std::int32_t kPlayerFamilyNumber = -1;  // the player's own logs belong to no mate
constexpr float kTipSeconds = 3.0f;

// This list decides which bosses have to fall, for normal and super bosses alike. A type added to
// the enumeration does not count towards the won game until it is listed here.
constexpr std::array<Boss, 6> kBosses{Boss::kBossHorse,         Boss::kBossElemental, Boss::kBossPlantMonster,
                                      Boss::kBossFlyingMonster, Boss::kBossCerebus,   Boss::kBossDarkLord};
constexpr std::array<Book, 4> kBooksInCheckOrder{Book::kBookEarth, Book::kBookLight, Book::kBookLightning,
                                                 Book::kBookNature};

std::string Dec(std::int32_t value) { return OrvPlayerPrefs::DecimalText(value); }

// The enumerator's identifier; a number outside the enumeration keeps its own key as its
// decimal text rather than sharing one with every other stray value.
template <typename Enum>
std::string EnumText(Enum value) {
    const std::string_view name = Constants::Name(value);
    return name.empty() ? Dec(static_cast<std::int32_t>(value)) : std::string(name);
}

// S + dec(hash(S)) with S = base + "_" + name(type)
std::string BossKey(std::string_view base, Boss type) {
    // The hash covers the base together with the type's name, whereas NumberedKey hashes the base
    // alone. The name is part of the stored key, so changing its text makes earlier records read
    // as not defeated.
    const std::string s = std::string(base) + "_" + EnumText(type);
    return s + Dec(StringHash::Compute(s));
}

std::string LogKey(Owner owner, std::int32_t logNum, std::int32_t familyNumber) {
    // The separators keep the two numbers apart: log 3 of mate 2 ends in "_$3_@2", and the
    // player's log 3 ends in "_$3_@-1".
    return std::string(Controller::logKey) + "_" + EnumText(owner) + "_$" + Dec(logNum) + "_@" + Dec(familyNumber);
}

std::string BookKey(Book type) { return std::string(Controller::bookKey) + EnumText(type); }

// An egg has three entries under three bases: lay time, hatch time and the hatched mark. The
// number is joined on directly, without the hash that NumberedKey adds.
std::string EggKey(std::string_view base, std::int32_t eggNumber) { return std::string(base) + Dec(eggNumber); }

bool IsSet(const std::string& key) { return OrvPlayerPrefs::GetInt(key) != 0; }

// Writes the marker unless the entry is already set.
void MarkOnce(const std::string& key) {
    // A repeated call leaves the stored entry as it is and writes nothing.
    if (!IsSet(key)) OrvPlayerPrefs::SetInt(key, kFoundMarker);
}

bool AllNumberedSet(std::string_view base, std::int32_t count) {
    // Numbering starts at 1 and the first gap ends the search. With a count of 4, entries 1, 2 and
    // 4 give false at 3. A number outside 1 to 4 can be stored but has no influence on the result.
    for (std::int32_t n = 1; n <= count; ++n) {
        if (!IsSet(NumberedKey(base, n))) return false;
    }
    return true;
}

bool AllBossesSet(std::string_view base) {
    for (Boss type : kBosses) {
        if (!IsSet(BossKey(base, type))) return false;
    }
    return true;
}

// The result is in minutes; SetEggHatchTime converts it to seconds.
std::int32_t HatchMinutes(std::int32_t eggNumber) {
    switch (eggNumber) {
        case 1: return Controller::egg1HatchTimeInMinutes;
        case 2: return Controller::egg2HatchTimeInMinutes;
        case 3: return Controller::egg3HatchTimeInMinutes;
        case 4: return Controller::egg4HatchTimeInMinutes;
        default: return 0;  // not one of the four eggs: hatches when laid
    }
}

}  // namespace

// --- Family members -------------------------------------------------------------------------

bool Controller::UnlockFamilyMember(std::int32_t num) {
    // The result describes the whole set, not this call: unlocking a member again after all four
    // are found returns true again.
    MarkOnce(NumberedKey(familyKey, num));
    return AreAllMatesFound();
}

bool Controller::IsFamilyMemberUnlocked(std::int32_t num) { return IsSet(NumberedKey(familyKey, num)); }
bool Controller::AreAllMatesFound() { return AllNumberedSet(familyKey, kFamilyMembers); }
// Losses have their own key base, so a member who is killed still counts as found in
// AreAllMatesFound.
void Controller::KillFamilyMember(std::int32_t num) { MarkOnce(NumberedKey(familyDeathKey, num)); }
bool Controller::IsFamilyMemberKilled(std::int32_t num) { return IsSet(NumberedKey(familyDeathKey, num)); }

// --- Enemy clans ----------------------------------------------------------------------------

bool Controller::KillEnemyClan(std::int32_t num) {
    // CanShowSuperBosses and IsGameWon read the clan entries when they are asked; recording a clan
    // runs neither of them.
    MarkOnce(NumberedKey(enemyClanDeathKey, num));
    return AreAllEnemyClansDefeated();
}

bool Controller::IsEnemyClanKilled(std::int32_t num) { return IsSet(NumberedKey(enemyClanDeathKey, num)); }
bool Controller::AreAllEnemyClansDefeated() { return AllNumberedSet(enemyClanDeathKey, kEnemyClans); }

// --- Bosses, super bosses, the won game -----------------------------------------------------

void Controller::KillBoss(Constants::EnemyBossType type) {
    const std::string key = BossKey(bossDeathKey, type);
    if (IsSet(key)) return;
    // The record has to be written before the check, because CheckForWonGame reads every boss back
    // from storage. The other way round, the sixth boss would still look alive and the completed
    // category would go unannounced.
    OrvPlayerPrefs::SetInt(key, kFoundMarker);
    CheckForWonGame(Constants::BossCategory::kBossNormal);
}

void Controller::KillSuperBoss(Constants::EnemyBossType type) {
    const std::string key = BossKey(superBossDeathKey, type);
    if (IsSet(key)) return;
    OrvPlayerPrefs::SetInt(key, kFoundMarker);
    CheckForWonGame(Constants::BossCategory::kBossSuper);
}

bool Controller::IsBossKilled(Constants::EnemyBossType type) { return IsSet(BossKey(bossDeathKey, type)); }
bool Controller::IsSuperBossKilled(Constants::EnemyBossType type) { return IsSet(BossKey(superBossDeathKey, type)); }
bool Controller::AreAllBossesDefeated() { return AllBossesSet(bossDeathKey); }
bool Controller::AreAllSuperBossesDefeated() { return AllBossesSet(superBossDeathKey); }
bool Controller::CanShowSuperBosses() { return AreAllBossesDefeated() && AreAllEnemyClansDefeated(); }

void Controller::CheckForWonGame(Constants::BossCategory type) {
    ProgressAnnouncer* announcer = ProgressAnnouncer::Current();
    // Leaving here also keeps IsGameWon from being called. That call returns true a single time
    // and stores the fact, so without an announcer the win would be used up with nobody to show
    // it.
    if (announcer == nullptr) return;
    if (type == Constants::BossCategory::kBossSuper && AreAllSuperBossesDefeated()) {
        announcer->PlayAllBossesDefeatSound();
        announcer->ShowTipText("All Super Bosses have been Defeated!", kTipSeconds);
    } else if (type == Constants::BossCategory::kBossNormal && AreAllBossesDefeated()) {
        announcer->PlayAllBossesDefeatSound();
        announcer->ShowTipText("All Bosses have been Defeated!", kTipSeconds);
    }
    // This runs for both categories, since either kind of boss can be the last one missing. One
    // call can therefore show the category tip and then the won-game alert.
    if (IsGameWon()) announcer->ShowGameWonAlert();
}

bool Controller::IsGameWon() {
    // The won entry is neither read nor written until all three groups are complete, so early
    // calls change nothing.
    if (!AreAllBossesDefeated() || !AreAllSuperBossesDefeated() || !AreAllEnemyClansDefeated()) return false;
    if (OrvPlayerPrefs::GetInt(gameWonKey) != 0) return false;
    OrvPlayerPrefs::SetInt(gameWonKey, kGameWonMarker);
    return true;
}

// --- Eggs -----------------------------------------------------------------------------------

std::int32_t Controller::GetCurrentTime() {
    const engine::Platform& platform = engine::Platform::Get();
    // The platform's own clock takes precedence when one is set; otherwise the system clock is
    // read.
    const std::int64_t seconds =
        platform.utcNow ? platform.utcNow()
                        : std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // Modulo 2^32 once past 2038, like every other stored number.
    return static_cast<std::int32_t>(seconds);
}

void Controller::SetEggLayTime(std::int32_t eggNumber, std::int32_t timeToDeduct) {
    const std::int32_t layTime = Add(GetCurrentTime(), timeToDeduct);
    OrvPlayerPrefs::SetInt(EggKey(eggTimeKey, eggNumber), layTime);
    // The same layTime is passed on rather than reading the clock again, so both entries agree.
    // For egg 1 at time 1000 with timeToDeduct -300, the lay time is 700 and the hatch time 700 +
    // 6 * 60 = 1060, leaving 60 seconds.
    SetEggHatchTime(eggNumber, layTime);
}

void Controller::SetEggHatchTime(std::int32_t eggNumber, std::int32_t layTime) {
    OrvPlayerPrefs::SetInt(EggKey(eggHatchTimeKey, eggNumber), Add(layTime, 60 * HatchMinutes(eggNumber)));
}

std::int32_t Controller::GetEggLayTime(std::int32_t eggNumber) { return OrvPlayerPrefs::GetInt(EggKey(eggTimeKey, eggNumber)); }
std::int32_t Controller::GetEggHatchTime(std::int32_t eggNumber) {
    return OrvPlayerPrefs::GetInt(EggKey(eggHatchTimeKey, eggNumber));
}
void Controller::SetEggHatched(std::int32_t eggNumber) {
    // The mark is independent of the clock: GetEggHatched stays false after the hatch time has
    // passed until this is called.
    OrvPlayerPrefs::SetInt(EggKey(eggHatchKey, eggNumber), kEggHatchedMarker);
}
bool Controller::GetEggHatched(std::int32_t eggNumber) { return IsSet(EggKey(eggHatchKey, eggNumber)); }

// --- Bonfire logs ---------------------------------------------------------------------------

void Controller::TouchLog(Constants::LogOwner owner, std::int32_t logNum, std::int32_t familyNumber) {
    // The write comes first so that the twentieth log is included in the check below.
    OrvPlayerPrefs::SetString(LogKey(owner, logNum, familyNumber), kLogTouchedMarker);
    ProgressAnnouncer* announcer = ProgressAnnouncer::Current();
    if (announcer != nullptr && AreAllLogsTouched()) {
        announcer->ShowTipText("Your Home Base is Complete!", kTipSeconds);
        announcer->PlayHomeCompleteSound();
    }
}

bool Controller::IsLogTouched(Constants::LogOwner owner, std::int32_t logNum, std::int32_t familyNumber) {
    return !OrvPlayerPrefs::GetString(LogKey(owner, logNum, familyNumber)).empty();
}

bool Controller::AreAllLogsTouched() {
    for (std::int32_t log = 1; log <= kLogsPerOwner; ++log) {
        // The owner and family number are both part of the key, so a log counts only if TouchLog
        // was given this same pairing: the player with -1, or a mate with 1 to 4. That makes 4 + 4
        // * 4 = 20 entries.
        if (!IsLogTouched(Owner::kOwnerPlayer, log, kPlayerFamilyNumber)) return false;
    }
    for (std::int32_t family = 1; family <= kFamilyMembers; ++family) {
        for (std::int32_t log = 1; log <= kLogsPerOwner; ++log) {
            if (!IsLogTouched(Owner::kOwnerPlayerMate, log, family)) return false;
        }
    }
    return true;
}

// --- Books ----------------------------------------------------------------------------------

bool Controller::BookPicked(Constants::BookType type) {
    // Picking a book again rewrites the same marker, and the result again describes all four
    // books.
    OrvPlayerPrefs::SetString(BookKey(type), kBookPickedMarker);
    return AreAllBooksFound();
}

bool Controller::IsBookPicked(Constants::BookType type) { return !OrvPlayerPrefs::GetString(BookKey(type)).empty(); }

bool Controller::AreAllBooksFound() {
    for (Book type : kBooksInCheckOrder) {
        if (!IsBookPicked(type)) return false;
    }
    return true;
}

// --- Tasks ----------------------------------------------------------------------------------

void Controller::CompleteTask(std::int32_t taskNumber) {
    OrvPlayerPrefs::SetInt(std::string(taskKey) + Dec(taskNumber), kTaskDoneMarker);
}

bool Controller::IsTaskCompleted(std::int32_t taskNumber) { return IsSet(std::string(taskKey) + Dec(taskNumber)); }

void Controller::CompleteMiniTask(std::int32_t taskNumber, std::int32_t miniTaskNumber) {
    // Mini-tasks have a key base of their own. Completing them does not complete the task they
    // belong to, nor does CompleteTask mark them.
    OrvPlayerPrefs::SetInt(std::string(miniTaskKey) + Dec(taskNumber) + Dec(miniTaskNumber), kTaskDoneMarker);
}

bool Controller::IsMiniTaskCompleted(std::int32_t taskNumber, std::int32_t miniTaskNumber) {
    return IsSet(std::string(miniTaskKey) + Dec(taskNumber) + Dec(miniTaskNumber));
}

}  // namespace velmora
