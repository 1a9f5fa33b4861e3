#pragma once
// Makes creatures from the content kits, and the pieces of the gameplay scene that go with
// them: the horse's provocation zone and the creatures standing near the horse's start.
//
//   Creature (layer "Enemy")    Rigidbody, BoxCollider (the body at rest), Enemy,
//                               AudioSource ×2 (death cry, bite), PhysicalIdleMovement (patrollers)
//     model                     the kit's model: Animation with the named clips, RagdollSwitcher
//       first mesh              EnemyRenderer (pauses the creature off screen)
//     HealthBar                 EnergyBar over the head
//
// Every number a kind is tuned with is in one table (Kinds()); the creatures near the start
// are in another (StartingPlacements()), the hand-placed groups in a third (CreatureGroups()),
// and the spawner's pool and distances in SpawnerSettings().

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "data/Constants.h"
#include "world/models/ModelId.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace velmora {

class Enemy;
class EnemyCreatorPlace;
class EnemyGenerator;
class EnemyTriggerZone;
class GameWorld;
class ModelKit;
class OrvPlayer;
class SoundKit;

// How one kind of creature behaves and what it is worth.
struct CreatureKind {
    Constants::EnemyType type;
    ModelId model;
    bool canAttack;           // runs at the horse and bites; otherwise flees
    bool isSmall;             // long slope probe (short legs)
    bool patrols;             // walks back and forth while idle
    int maxHealth;
    int rewardValue;          // AP for the kill
    int damageValue;          // a bite costs half of it
    float runSpeed;           // metres per second while running or patrolling
    float runAnimSpeed;       // playback speed of the running clip
    float attackAnimSpeed;    // playback speed of the attack clip
    float distanceCheckValue; // metres: bite reach
    float mass;               // kilograms
};

// A creature standing in the world from the start, placed relative to the horse's start.
struct CreaturePlacement {
    Constants::EnemyType type;
    glm::vec2 offset;     // metres from the horse's start: x to its right, y ahead of it
    float yaw;            // degrees, relative to the horse's heading
    bool canBeProvoked;   // the horse's zone and its search may provoke it
};

// A hand-placed group: small creatures round a place and one big one at its middle, woken by
// an EnemyCreatorPlace and provoked by an EnemyTrigger when the horse comes near.
struct CreatureGroup {
    const char* name;
    glm::vec2 offset;                  // metres from the horse's start: x to its right, y ahead of it
    Constants::EnemyType smallType;
    int smallCount;                    // on a ring round the place
    float ringRadius;                  // metres
    Constants::EnemyType bigType;      // kEnemyNone: no big creature
    Constants::EnemyTriggerType trigger;  // which of them the trigger provokes
    float triggerRadius;               // metres
};

// How much a creature stands out of its kind: the bosses, super bosses and clans are the kinds'
// tuning scaled up. Health, reward and bite are multiplied by the rank's factors.
enum class CreatureRank { kWild, kGuard, kClanMember, kClanLeader, kBoss, kSuperBoss };

struct RankTuning {
    CreatureRank rank;
    float health;  // × the kind's maxHealth
    float reward;  // × the kind's rewardValue
    float damage;  // × the kind's damageValue
};

// The spawner's pool and placement distance.
struct SpawnerSettings {
    int maxStag;
    int maxCompsagnathus;
    float placementDifference;  // distance term: (this + u - v) × 2.5 metres
};

class EnemyBuilder {
public:
    static constexpr float kZoneRadius = 30.0f;  // metres: the horse provokes creatures this near
    static constexpr float kBarLift = 0.4f;      // metres above the model's top

    struct Options {
        engine::GameObject* parent = nullptr;
        bool handPlaced = false;        // isColliderTriggerEnemy: sets itself up when it starts
        bool canBeProvoked = false;     // canColliderTriggerEnemyBeAttacked
        glm::vec3 position{0.0f};
        float yaw = 0.0f;               // degrees about +Y
        bool standsStill = false;       // no patrol while idle, even for a kind that patrols
        ModelId model = ModelId::Count; // the kit model to wear; Count: the kind's own
        CreatureRank rank = CreatureRank::kWild;
    };

    // --- tables ---
    static std::span<const CreatureKind> Kinds();
    static const CreatureKind* Kind(Constants::EnemyType type);  // nullptr for a kind not in the table
    static const RankTuning& Rank(CreatureRank rank);
    static std::span<const CreaturePlacement> StartingPlacements();
    static std::span<const CreatureGroup> CreatureGroups();
    static const SpawnerSettings& Spawner();

    // --- building ---
    // A creature of `type` (a kind in Kinds(); others get the stag's tuning, with a warning).
    // A hand-placed one is active and sets itself up when it starts; a pooled one is left
    // inactive for the spawner's Reset and Init. `sounds` may be null (a silent creature).
    static Enemy& BuildCreature(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                Constants::EnemyType type, const Options& options);
    // The zone tagged "EnemyGeneratorTrigger" that keeps to `horse`.
    static EnemyTriggerZone& AddTriggerZone(engine::Engine& engine, OrvPlayer& horse, float radius = kZoneRadius);
    // The creatures of StartingPlacements() on the ground round the horse's start.
    static std::vector<Enemy*> PlaceStartingCreatures(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                                      const GameWorld& world);
    // The groups of CreatureGroups() with their places and triggers, in table order.
    static std::vector<EnemyCreatorPlace*> PlaceCreatureGroups(engine::Engine& engine, ModelKit& models,
                                                               const SoundKit* sounds, const GameWorld& world);
    // The spawner with its two templates (inactive, under the spawner) and its pool object.
    static EnemyGenerator& BuildGenerator(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                          OrvPlayer& horse);
};

}  // namespace velmora
