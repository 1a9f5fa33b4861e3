#pragma once
// The game's shared vocabulary: every enumeration other components name their states, creature
// kinds and categories with, and two global tuning switches. Enumerator names end up inside
// stored progress keys, so they are spelled exactly as they have always been (misspellings too).

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

struct Constants {
    // Lifecycle: a namespace-like holder; never instantiated.
    Constants() = delete;

    enum class Quality : std::int32_t {
        kQualityHigh = 0,
        kQualityMedium = 1,
        kQualityLow = 2,
    };

    enum class PlayerState : std::int32_t {
        kPlayerIdle = 0,
        kPlayerWalking = 1,
        kPlayerRunning = 2,
        kPlayerJumpingUp = 3,
        kPlayerJumpingDown = 4,
        kPlayerAttacking = 5,
        kPlayerTakingDamage = 6,
        kPlayerDead = 7,
        kBreathFire = 8,
    };

    enum class EnemyType : std::int32_t {
        kEnemyNone = 0,
        kEnemyDarkLord = 1,
        kEnemyStag = 2,
        kEnemyFlyingMonster = 3,
        kEnemyHorse = 4,
        kEnemyElemental = 5,
        kEnemyPlantMonster = 6,
        kEnemyRabbit = 7,
        kEnemyFish = 8,
        kEnemyCerebus = 9,
        kEnemyBirdDino = 10,
        kEnemyMantis = 11,
        kEnemyCompsagnathus = 12,
        kEnemyClan = 13,
    };

    // The same six exist as normal and as super bosses; kBossNone is never recorded.
    enum class EnemyBossType : std::int32_t {
        kBossNone = 0,
        kBossHorse = 1,
        kBossElemental = 2,
        kBossPlantMonster = 3,
        kBossFlyingMonster = 4,
        kBossCerebus = 5,
        kBossDarkLord = 6,
    };

    enum class EnemyState : std::int32_t {
        kEnemyFree = 0,
        kEnemyIdle = 1,
        kEnemyRunning = 2,
        kEnemyDead = 3,
        kEnemyChangingDirection = 4,
        kEnemyAttacking = 5,
        kEnemeyChangingForcedDirection = 6,
    };

    enum class FamilyMemberState : std::int32_t {
        kFamilyMemberIdle = 0,
        kFamilyMemberRunning = 1,
        kFamilyMemberDead = 2,
        kFamilyMemberAttacking = 3,
        kFamilyMemberRunningBack = 4,
        kFamilyMemberFree = 5,
        kFamilyMemberChangingDirection = 6,
    };

    // Only kGameStateStarted lets input, creatures and the camera act; kGameStateWaiting is
    // declared but never entered.
    enum class GameState : std::int32_t {
        kGameStateNotStarted = 0,
        kGameStateStarted = 1,
        kGameStatePaused = 2,
        kGameStateEnded = 3,
        kGameStateWaiting = 4,
    };

    // kExtraCount is the number of real kinds, not a kind.
    enum class ExtraType : std::int32_t {
        kExtraNone = 0,
        kExtraMate = 1,
        kExtraSpecialLion = 2,
        kExtraBabyPteranodon = 3,
        kExtraBabyStag = 4,
        kExtraCount = 5,
    };

    enum class CameraState : std::int32_t {
        kCameraStarting = 0,
        kCameraBack = 1,
        kCameraTop = 2,
        kCameraRotating = 3,
    };

    enum class EnemyTriggerType : std::int32_t {
        kEnemyTriggerSmall = 0,
        kEnemyTriggerBig = 1,
    };

    enum class HelpState : std::int32_t {
        kHelpNoFamily = 0,
        kHelpNoEnemy = 1,
        kHelpOn = 2,
    };

    enum class LogOwner : std::int32_t {
        kOwnerNone = 0,
        kOwnerPlayer = 1,
        kOwnerPlayerMate = 2,
    };

    enum class BookType : std::int32_t {
        kBookLightning = 0,
        kBookLight = 1,
        kBookNature = 2,
        kBookEarth = 3,
    };

    enum class BossCategory : std::int32_t {
        kBossNormal = 0,
        kBossSuper = 1,
    };

    // Operations.
    // The enumerator's identifier exactly as declared above ("kBossHorse"). A number that is
    // not an enumerator of the type gives an empty view.
    static std::string_view Name(Quality value);
    static std::string_view Name(PlayerState value);
    static std::string_view Name(EnemyType value);
    static std::string_view Name(EnemyBossType value);
    static std::string_view Name(EnemyState value);
    static std::string_view Name(FamilyMemberState value);
    static std::string_view Name(GameState value);
    static std::string_view Name(ExtraType value);
    static std::string_view Name(CameraState value);
    static std::string_view Name(EnemyTriggerType value);
    static std::string_view Name(HelpState value);
    static std::string_view Name(LogOwner value);
    static std::string_view Name(BookType value);
    static std::string_view Name(BossCategory value);

    // The enumerator whose identifier is exactly `name` (case-sensitive), or nullopt.
    // Defined for the fourteen enumerations above, e.g. Parse<Constants::BookType>("kBookEarth").
    template <typename Enum>
    static std::optional<Enum> Parse(std::string_view name);

    // Fields: set once at program start, never changed afterwards.
    static inline bool canAttack = true;               // false: creatures deal no damage, effects cost no energy
    static inline std::int32_t attackAddValue = 0;     // added to every creature's attack-distance check
};

}  // namespace velmora
