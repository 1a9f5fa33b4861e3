// Enumerator names are written into stored keys, so every name and number must match the
// tables the stored data was made with, misspellings included.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Constants.h"

using namespace velmora;

namespace {

// One row of an expected table: the number an enumerator must have and its exact identifier.
struct Enumerator {
    std::int32_t value;
    std::string name;
};

// Checks one enumeration both ways: each number must give its name, and each name must parse back
// to the same number. It then tries the numbers just outside the table. Enum cannot be deduced
// from the argument, so callers name it explicitly.
template <typename Enum>
void ExpectEnumeration(const std::vector<Enumerator>& table) {
    // Starting at 0 is enough, since no table holds a lower number.
    std::int32_t highest = 0;
    for (const Enumerator& e : table) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Constants::Name(static_cast<Enum>(e.value)), e.name);
        const auto parsed = Constants::Parse<Enum>(e.name);
        // Has to be an ASSERT, because the next line dereferences the result. It leaves only this
        // helper, so the tables after it are still checked.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(static_cast<std::int32_t>(*parsed), e.value);
        highest = std::max(highest, e.value);
    }
    // Numbers that are not enumerators have no name.
    EXPECT_EQ(Constants::Name(static_cast<Enum>(highest + 1)), "");
    // The two outside numbers also guard the tables. For Quality the highest is 2, so 3 must have
    // no name; an enumerator appended to the enum without a row here would give 3 a name and fail.
    EXPECT_EQ(Constants::Name(static_cast<Enum>(-1)), "");
}

// Each table starts at 0 and has no gaps. When an enumerator is added, append its row and leave
// the existing numbers alone, as data already stored depends on them.
TEST(ConstantsTest, EveryEnumeratorHasItsExactNameAndNumber) {
    using C = Constants;
    ExpectEnumeration<C::Quality>({{0, "kQualityHigh"}, {1, "kQualityMedium"}, {2, "kQualityLow"}});
    // kBreathFire lacks the kPlayer prefix of its neighbours, and the test holds it to that exact
    // name.
    ExpectEnumeration<C::PlayerState>({{0, "kPlayerIdle"},
                                       {1, "kPlayerWalking"},
                                       {2, "kPlayerRunning"},
                                       {3, "kPlayerJumpingUp"},
                                       {4, "kPlayerJumpingDown"},
                                       {5, "kPlayerAttacking"},
                                       {6, "kPlayerTakingDamage"},
                                       {7, "kPlayerDead"},
                                       {8, "kBreathFire"}});
    // Spellings such as kEnemyCerebus and kEnemyCompsagnathus are part of the contract; correcting
    // one would break the lookup by name.
    ExpectEnumeration<C::EnemyType>({{0, "kEnemyNone"},
                                     {1, "kEnemyDarkLord"},
                                     {2, "kEnemyStag"},
                                     {3, "kEnemyFlyingMonster"},
                                     {4, "kEnemyHorse"},
                                     {5, "kEnemyElemental"},
                                     {6, "kEnemyPlantMonster"},
                                     {7, "kEnemyRabbit"},
                                     {8, "kEnemyFish"},
                                     {9, "kEnemyCerebus"},
                                     {10, "kEnemyBirdDino"},
                                     {11, "kEnemyMantis"},
                                     {12, "kEnemyCompsagnathus"},
                                     {13, "kEnemyClan"}});
    // Boss numbers do not line up with EnemyType: the horse is 1 here and 4 there. A cast between
    // the two enumerations would therefore pick another creature.
    ExpectEnumeration<C::EnemyBossType>({{0, "kBossNone"},
                                         {1, "kBossHorse"},
                                         {2, "kBossElemental"},
                                         {3, "kBossPlantMonster"},
                                         {4, "kBossFlyingMonster"},
                                         {5, "kBossCerebus"},
                                         {6, "kBossDarkLord"}});
    // The last name is spelled kEnemey, unlike the others, and must stay so.
    ExpectEnumeration<C::EnemyState>({{0, "kEnemyFree"},
                                      {1, "kEnemyIdle"},
                                      {2, "kEnemyRunning"},
                                      {3, "kEnemyDead"},
                                      {4, "kEnemyChangingDirection"},
                                      {5, "kEnemyAttacking"},
                                      {6, "kEnemeyChangingForcedDirection"}});
    // The order differs from EnemyState: dead is 2 here and 3 there, so the numbers cannot be
    // shared.
    ExpectEnumeration<C::FamilyMemberState>({{0, "kFamilyMemberIdle"},
                                             {1, "kFamilyMemberRunning"},
                                             {2, "kFamilyMemberDead"},
                                             {3, "kFamilyMemberAttacking"},
                                             {4, "kFamilyMemberRunningBack"},
                                             {5, "kFamilyMemberFree"},
                                             {6, "kFamilyMemberChangingDirection"}});
    ExpectEnumeration<C::GameState>({{0, "kGameStateNotStarted"},
                                     {1, "kGameStateStarted"},
                                     {2, "kGameStatePaused"},
                                     {3, "kGameStateEnded"},
                                     {4, "kGameStateWaiting"}});
    // kExtraCount is itself an enumerator with a name and parses like the rest. Its value 5 equals
    // the number of entries before it, kExtraNone included.
    ExpectEnumeration<C::ExtraType>({{0, "kExtraNone"},
                                     {1, "kExtraMate"},
                                     {2, "kExtraSpecialLion"},
                                     {3, "kExtraBabyPteranodon"},
                                     {4, "kExtraBabyStag"},
                                     {5, "kExtraCount"}});
    ExpectEnumeration<C::CameraState>(
        {{0, "kCameraStarting"}, {1, "kCameraBack"}, {2, "kCameraTop"}, {3, "kCameraRotating"}});
    ExpectEnumeration<C::EnemyTriggerType>({{0, "kEnemyTriggerSmall"}, {1, "kEnemyTriggerBig"}});
    ExpectEnumeration<C::HelpState>({{0, "kHelpNoFamily"}, {1, "kHelpNoEnemy"}, {2, "kHelpOn"}});
    ExpectEnumeration<C::LogOwner>({{0, "kOwnerNone"}, {1, "kOwnerPlayer"}, {2, "kOwnerPlayerMate"}});
    // There is no "none" entry here, so 0 is a real book, while 0 in LogOwner means no owner.
    ExpectEnumeration<C::BookType>(
        {{0, "kBookLightning"}, {1, "kBookLight"}, {2, "kBookNature"}, {3, "kBookEarth"}});
    ExpectEnumeration<C::BossCategory>({{0, "kBossNormal"}, {1, "kBossSuper"}});
}

TEST(ConstantsTest, ParseTakesOnlyTheExactIdentifierOfItsOwnEnumeration) {
    // Each text misses in one way: empty, wrong case, a space after or before, no prefix, an extra
    // digit, or a number in place of a name. The last, kEnemyHorse, is a valid EnemyType name and
    // shows that Parse searches only the enumeration asked for.
    for (const char* text : {"", "kbosshorse", "kBossHorse ", " kBossHorse", "BossHorse", "kBossHorse2", "1",
                             "kEnemyHorse"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Constants::Parse<Constants::EnemyBossType>(text).has_value());
    }
}

}  // namespace
