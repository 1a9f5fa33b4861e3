/*
 * Translates the enumerators of the game's shared enumerations into their identifier texts and
 * back. Each enumeration has one constexpr table pairing values with texts, and TableOf picks the
 * table from the enumeration's type at compile time. Name searches that table by value, through
 * NameIn, and Parse searches the same table by text, so the two directions agree. A new
 * enumeration therefore takes a table, a TableOf specialization, a Name overload and a Parse
 * instantiation. The tables are constants, so nothing has to be set up before the first call.
 */
#include "data/Constants.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

// One table row. As a plain aggregate it can be written as a brace pair, and a whole table can be
// built at compile time.
template <typename Enum>
struct Entry {
    Enum value;
    // Views a string literal, which lives as long as the program, so a text returned by Name stays
    // valid for as long as a caller keeps it.
    std::string_view name;
};

using C = Constants;

// One table per enumeration, in declaration order. These texts are written into stored keys.
constexpr std::array<Entry<C::Quality>, 3> kQuality{{
    {C::Quality::kQualityHigh, "kQualityHigh"},
    {C::Quality::kQualityMedium, "kQualityMedium"},
    {C::Quality::kQualityLow, "kQualityLow"},
}};

// The size is written by hand and must match the rows. Too many rows do not compile, but too few
// leave a zeroed row at the end, with value 0 and an empty text, and Parse would then find that
// row for an empty name.
constexpr std::array<Entry<C::PlayerState>, 9> kPlayerState{{
    {C::PlayerState::kPlayerIdle, "kPlayerIdle"},
    {C::PlayerState::kPlayerWalking, "kPlayerWalking"},
    {C::PlayerState::kPlayerRunning, "kPlayerRunning"},
    {C::PlayerState::kPlayerJumpingUp, "kPlayerJumpingUp"},
    {C::PlayerState::kPlayerJumpingDown, "kPlayerJumpingDown"},
    {C::PlayerState::kPlayerAttacking, "kPlayerAttacking"},
    {C::PlayerState::kPlayerTakingDamage, "kPlayerTakingDamage"},
    {C::PlayerState::kPlayerDead, "kPlayerDead"},
    {C::PlayerState::kBreathFire, "kBreathFire"},
}};

// kEnemyNone has a row like the creature kinds, so it has a text and can be parsed. An empty view
// from Name therefore means an unlisted number, not "none".
constexpr std::array<Entry<C::EnemyType>, 14> kEnemyType{{
    {C::EnemyType::kEnemyNone, "kEnemyNone"},
    {C::EnemyType::kEnemyDarkLord, "kEnemyDarkLord"},
    {C::EnemyType::kEnemyStag, "kEnemyStag"},
    {C::EnemyType::kEnemyFlyingMonster, "kEnemyFlyingMonster"},
    {C::EnemyType::kEnemyHorse, "kEnemyHorse"},
    {C::EnemyType::kEnemyElemental, "kEnemyElemental"},
    {C::EnemyType::kEnemyPlantMonster, "kEnemyPlantMonster"},
    {C::EnemyType::kEnemyRabbit, "kEnemyRabbit"},
    {C::EnemyType::kEnemyFish, "kEnemyFish"},
    {C::EnemyType::kEnemyCerebus, "kEnemyCerebus"},
    {C::EnemyType::kEnemyBirdDino, "kEnemyBirdDino"},
    {C::EnemyType::kEnemyMantis, "kEnemyMantis"},
    {C::EnemyType::kEnemyCompsagnathus, "kEnemyCompsagnathus"},
    {C::EnemyType::kEnemyClan, "kEnemyClan"},
}};

// kBossCategory's texts also begin with kBoss, but each type is searched in its own table only:
// Parse<Constants::EnemyBossType>("kBossSuper") gives nullopt.
constexpr std::array<Entry<C::EnemyBossType>, 7> kEnemyBossType{{
    {C::EnemyBossType::kBossNone, "kBossNone"},
    {C::EnemyBossType::kBossHorse, "kBossHorse"},
    {C::EnemyBossType::kBossElemental, "kBossElemental"},
    {C::EnemyBossType::kBossPlantMonster, "kBossPlantMonster"},
    {C::EnemyBossType::kBossFlyingMonster, "kBossFlyingMonster"},
    {C::EnemyBossType::kBossCerebus, "kBossCerebus"},
    {C::EnemyBossType::kBossDarkLord, "kBossDarkLord"},
}};

// The spelling in the last row repeats its enumerator. Changing the text alone would change the
// keys made from it and would stop Parse from accepting the text used so far.
constexpr std::array<Entry<C::EnemyState>, 7> kEnemyState{{
    {C::EnemyState::kEnemyFree, "kEnemyFree"},
    {C::EnemyState::kEnemyIdle, "kEnemyIdle"},
    {C::EnemyState::kEnemyRunning, "kEnemyRunning"},
    {C::EnemyState::kEnemyDead, "kEnemyDead"},
    {C::EnemyState::kEnemyChangingDirection, "kEnemyChangingDirection"},
    {C::EnemyState::kEnemyAttacking, "kEnemyAttacking"},
    {C::EnemyState::kEnemeyChangingForcedDirection, "kEnemeyChangingForcedDirection"},
}};

constexpr std::array<Entry<C::FamilyMemberState>, 7> kFamilyMemberState{{
    {C::FamilyMemberState::kFamilyMemberIdle, "kFamilyMemberIdle"},
    {C::FamilyMemberState::kFamilyMemberRunning, "kFamilyMemberRunning"},
    {C::FamilyMemberState::kFamilyMemberDead, "kFamilyMemberDead"},
    {C::FamilyMemberState::kFamilyMemberAttacking, "kFamilyMemberAttacking"},
    {C::FamilyMemberState::kFamilyMemberRunningBack, "kFamilyMemberRunningBack"},
    {C::FamilyMemberState::kFamilyMemberFree, "kFamilyMemberFree"},
    {C::FamilyMemberState::kFamilyMemberChangingDirection, "kFamilyMemberChangingDirection"},
}};

// Rows are found by comparison, not by position, so their order decides only how many are looked
// at before a match.
constexpr std::array<Entry<C::GameState>, 5> kGameState{{
    {C::GameState::kGameStateNotStarted, "kGameStateNotStarted"},
    {C::GameState::kGameStateStarted, "kGameStateStarted"},
    {C::GameState::kGameStatePaused, "kGameStatePaused"},
    {C::GameState::kGameStateEnded, "kGameStateEnded"},
    {C::GameState::kGameStateWaiting, "kGameStateWaiting"},
}};

// kExtraCount is listed too, so Name and Parse accept it although it is a count. Code that needs a
// real kind has to rule it out itself.
constexpr std::array<Entry<C::ExtraType>, 6> kExtraType{{
    {C::ExtraType::kExtraNone, "kExtraNone"},
    {C::ExtraType::kExtraMate, "kExtraMate"},
    {C::ExtraType::kExtraSpecialLion, "kExtraSpecialLion"},
    {C::ExtraType::kExtraBabyPteranodon, "kExtraBabyPteranodon"},
    {C::ExtraType::kExtraBabyStag, "kExtraBabyStag"},
    {C::ExtraType::kExtraCount, "kExtraCount"},
}};

constexpr std::array<Entry<C::CameraState>, 4> kCameraState{{
    {C::CameraState::kCameraStarting, "kCameraStarting"},
    {C::CameraState::kCameraBack, "kCameraBack"},
    {C::CameraState::kCameraTop, "kCameraTop"},
    {C::CameraState::kCameraRotating, "kCameraRotating"},
}};

constexpr std::array<Entry<C::EnemyTriggerType>, 2> kEnemyTriggerType{{
    {C::EnemyTriggerType::kEnemyTriggerSmall, "kEnemyTriggerSmall"},
    {C::EnemyTriggerType::kEnemyTriggerBig, "kEnemyTriggerBig"},
}};

constexpr std::array<Entry<C::HelpState>, 3> kHelpState{{
    {C::HelpState::kHelpNoFamily, "kHelpNoFamily"},
    {C::HelpState::kHelpNoEnemy, "kHelpNoEnemy"},
    {C::HelpState::kHelpOn, "kHelpOn"},
}};

constexpr std::array<Entry<C::LogOwner>, 3> kLogOwner{{
    {C::LogOwner::kOwnerNone, "kOwnerNone"},
    {C::LogOwner::kOwnerPlayer, "kOwnerPlayer"},
    {C::LogOwner::kOwnerPlayerMate, "kOwnerPlayerMate"},
}};

constexpr std::array<Entry<C::BookType>, 4> kBookType{{
    {C::BookType::kBookLightning, "kBookLightning"},
    {C::BookType::kBookLight, "kBookLight"},
    {C::BookType::kBookNature, "kBookNature"},
    {C::BookType::kBookEarth, "kBookEarth"},
}};

constexpr std::array<Entry<C::BossCategory>, 2> kBossCategory{{
    {C::BossCategory::kBossNormal, "kBossNormal"},
    {C::BossCategory::kBossSuper, "kBossSuper"},
}};

// Maps an enumeration type to its table. The return type is deduced because the arrays differ in
// type and length, and it is a reference so that no table is copied. This general form has no
// body: an enumeration without a specialization fails to compile instead of giving empty results.
template <typename Enum>
constexpr const auto& TableOf();
// The specializations have to stand after the tables they return and before the code that
// instantiates NameIn or Parse with their type.
template <> constexpr const auto& TableOf<C::Quality>() { return kQuality; }
template <> constexpr const auto& TableOf<C::PlayerState>() { return kPlayerState; }
template <> constexpr const auto& TableOf<C::EnemyType>() { return kEnemyType; }
template <> constexpr const auto& TableOf<C::EnemyBossType>() { return kEnemyBossType; }
template <> constexpr const auto& TableOf<C::EnemyState>() { return kEnemyState; }
template <> constexpr const auto& TableOf<C::FamilyMemberState>() { return kFamilyMemberState; }
template <> constexpr const auto& TableOf<C::GameState>() { return kGameState; }
template <> constexpr const auto& TableOf<C::ExtraType>() { return kExtraType; }
template <> constexpr const auto& TableOf<C::CameraState>() { return kCameraState; }
template <> constexpr const auto& TableOf<C::EnemyTriggerType>() { return kEnemyTriggerType; }
template <> constexpr const auto& TableOf<C::HelpState>() { return kHelpState; }
template <> constexpr const auto& TableOf<C::LogOwner>() { return kLogOwner; }
template <> constexpr const auto& TableOf<C::BookType>() { return kBookType; }
template <> constexpr const auto& TableOf<C::BossCategory>() { return kBossCategory; }

// Searches the enumeration's table from the front; the longest has 14 rows, so a plain scan is
// enough. BookType 2 passes two rows and returns "kBookNature" from the third.
template <typename Enum>
std::string_view NameIn(Enum value) {
    for (const auto& entry : TableOf<Enum>()) {
        if (entry.value == value) return entry.name;
    }
    // Reached when a number outside the enumeration was cast to its type, such as 4 for BookType.
    return {};
}

}  // namespace

// The argument's type selects the overload, and NameIn deduces the same type from it, so each of
// these lines ends in its own table.
std::string_view Constants::Name(Quality value) { return NameIn(value); }
std::string_view Constants::Name(PlayerState value) { return NameIn(value); }
std::string_view Constants::Name(EnemyType value) { return NameIn(value); }
std::string_view Constants::Name(EnemyBossType value) { return NameIn(value); }
std::string_view Constants::Name(EnemyState value) { return NameIn(value); }
std::string_view Constants::Name(FamilyMemberState value) { return NameIn(value); }
std::string_view Constants::Name(GameState value) { return NameIn(value); }
std::string_view Constants::Name(ExtraType value) { return NameIn(value); }
std::string_view Constants::Name(CameraState value) { return NameIn(value); }
std::string_view Constants::Name(EnemyTriggerType value) { return NameIn(value); }
std::string_view Constants::Name(HelpState value) { return NameIn(value); }
std::string_view Constants::Name(LogOwner value) { return NameIn(value); }
std::string_view Constants::Name(BookType value) { return NameIn(value); }
std::string_view Constants::Name(BossCategory value) { return NameIn(value); }

// The reverse of NameIn. The caller must name the enumeration, as it cannot be deduced from the
// text. For BookType, "kBookEarth" matches the fourth row and gives kBookEarth, while "kbookearth"
// or "kBookEarth " matches none.
template <typename Enum>
std::optional<Enum> Constants::Parse(std::string_view name) {
    for (const auto& entry : TableOf<Enum>()) {
        if (entry.name == name) return entry.value;
    }
    // An empty name ends here too, since every table is full and no row has an empty text.
    return std::nullopt;
}

// The body of Parse is in this source file, so other source files can only link to the
// instantiations listed here. Leaving one out shows up as an unresolved symbol at link time, not
// as a compile error at the call.
template std::optional<Constants::Quality> Constants::Parse<Constants::Quality>(std::string_view);
template std::optional<Constants::PlayerState> Constants::Parse<Constants::PlayerState>(std::string_view);
template std::optional<Constants::EnemyType> Constants::Parse<Constants::EnemyType>(std::string_view);
template std::optional<Constants::EnemyBossType> Constants::Parse<Constants::EnemyBossType>(std::string_view);
template std::optional<Constants::EnemyState> Constants::Parse<Constants::EnemyState>(std::string_view);
template std::optional<Constants::FamilyMemberState> Constants::Parse<Constants::FamilyMemberState>(std::string_view);
template std::optional<Constants::GameState> Constants::Parse<Constants::GameState>(std::string_view);
template std::optional<Constants::ExtraType> Constants::Parse<Constants::ExtraType>(std::string_view);
template std::optional<Constants::CameraState> Constants::Parse<Constants::CameraState>(std::string_view);
template std::optional<Constants::EnemyTriggerType> Constants::Parse<Constants::EnemyTriggerType>(std::string_view);
template std::optional<Constants::HelpState> Constants::Parse<Constants::HelpState>(std::string_view);
template std::optional<Constants::LogOwner> Constants::Parse<Constants::LogOwner>(std::string_view);
template std::optional<Constants::BookType> Constants::Parse<Constants::BookType>(std::string_view);
template std::optional<Constants::BossCategory> Constants::Parse<Constants::BossCategory>(std::string_view);

}  // namespace velmora
