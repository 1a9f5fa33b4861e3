/*
 * Turns tables of tuning into finished creatures: body, collider, Enemy, sounds, link to the
 * renderer and health bar. The starting creatures, the camp groups and the spawner's templates all
 * go through BuildCreature, each with its own Options. Table offsets are measured from the world's
 * start point and turned by its yaw, and heights come from the world's surface. A hand-placed
 * creature leaves BuildCreature active, so its settings must be complete by then; a template stays
 * inactive.
 */
#include "enemies/EnemyBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyCreatorPlace.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/EnemyRenderer.h"
#include "enemies/EnemyTrigger.h"
#include "enemies/EnemyTriggerZone.h"
#include "enemies/PhysicalIdleMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "packages/energybars/EnergyBar.h"
#include "player/OrvPlayer.h"
#include "player/RagdollSwitcher.h"
#include "world/models/ModelKit.h"
#include "world/scene/GameWorld.h"
#include "world/sound/SoundKit.h"

namespace velmora {

namespace {

using T = Constants::EnemyType;
using TriggerType = Constants::EnemyTriggerType;

// clang-format off
// The wild creatures. Stags flee and are worth more; compsagnathus packs bite (4 energy a
// bite) but are slower than the running horse, so a player can always get away.
constexpr CreatureKind kKinds[] = {
    // type                   model                   attack small  patrol  health reward damage  run m/s runAnim attackAnim reach  mass
    {T::kEnemyStag,           ModelId::Stag,          false, false, true,   80,    60,    0,      9.0f,   1.2f,   1.0f,      10.0f, 60.0f},
    {T::kEnemyCompsagnathus,  ModelId::Compsagnathus, true,  true,  true,   60,    40,    8,      6.5f,   1.4f,   1.0f,      2.5f,  15.0f},
    // The kinds the bosses, super bosses and their guards are made of (they wear the boss
    // models), and the clans' horses. None patrols: a group keeps to its camp.
    {T::kEnemyHorse,          ModelId::RivalHorse,    true,  false, false,  100,   80,    10,     8.0f,   1.2f,   1.0f,      3.0f,  80.0f},
    {T::kEnemyElemental,      ModelId::Elemental,     true,  false, false,  110,   90,    10,     5.5f,   1.0f,   1.0f,      3.0f,  90.0f},
    {T::kEnemyPlantMonster,   ModelId::PlantMonster,  true,  false, false,  120,   90,    8,      4.0f,   1.0f,   1.0f,      3.5f,  100.0f},
    {T::kEnemyFlyingMonster,  ModelId::FlyingMonster, true,  false, false,  90,    90,    10,     8.5f,   1.2f,   1.0f,      3.0f,  50.0f},
    {T::kEnemyCerebus,        ModelId::Cerebus,       true,  false, false,  120,   100,   12,     7.0f,   1.3f,   1.0f,      3.0f,  90.0f},
    {T::kEnemyDarkLord,       ModelId::DarkLord,      true,  false, false,  130,   110,   12,     5.0f,   1.0f,   1.0f,      3.5f,  100.0f},
    {T::kEnemyClan,           ModelId::ClanHorse1,    true,  false, false,  100,   80,    8,      8.0f,   1.2f,   1.0f,      3.0f,  80.0f},
    // A caster of the story's (it holds its place and casts from afar).
    {T::kEnemyMantis,         ModelId::Mantis,        true,  false, false,  90,    80,    8,      6.0f,   1.2f,   1.0f,      3.0f,  40.0f},
};

// A boss takes several fights' worth of hits; a super boss more. Bites hurt more too.
constexpr RankTuning kRanks[] = {
    // rank                       health  reward  damage
    {CreatureRank::kWild,         1.0f,   1.0f,   1.0f},
    {CreatureRank::kGuard,        1.0f,   1.0f,   1.0f},
    {CreatureRank::kClanMember,   1.5f,   1.5f,   1.0f},
    {CreatureRank::kClanLeader,   4.0f,   5.0f,   1.5f},
    {CreatureRank::kBoss,         6.0f,   8.0f,   1.5f},
    {CreatureRank::kSuperBoss,    10.0f,  15.0f,  2.0f},
};

// Near the horse's start, ahead of it (where the camera first looks), beyond the zone's reach
// so that nothing runs at the horse before the player moves towards it.
constexpr CreaturePlacement kStartingPlacements[] = {
    // type                   right, ahead     yaw     provoked by the horse
    {T::kEnemyStag,           {-14.0f, 38.0f}, 150.0f, true},
    {T::kEnemyStag,           { 10.0f, 46.0f}, 200.0f, true},
    {T::kEnemyCompsagnathus,  { 22.0f, 34.0f}, 230.0f, true},
};

// Each ring lies well inside its trigger sphere. With a ring of 6 and a radius of 25, a horse
// coming in on the level crosses the trigger's edge about 19 metres before it reaches the ring.
constexpr CreatureGroup kCreatureGroups[] = {
    // name            right,   ahead     small kind              count ring   big kind      provokes                        trigger
    {"StagMeadow",    {-120.0f, 140.0f}, T::kEnemyCompsagnathus, 4,    6.0f,  T::kEnemyStag, TriggerType::kEnemyTriggerSmall, 25.0f},
    {"HillPack",      { 130.0f, 160.0f}, T::kEnemyCompsagnathus, 3,    5.0f,  T::kEnemyStag, TriggerType::kEnemyTriggerBig,   25.0f},
};

// Tuned for a pool of 10 + 10: the kind chooser picks each kind half the time.
constexpr SpawnerSettings kSpawner{10, 10, 30.0f};
// clang-format on

engine::AudioSource& AddSource(engine::GameObject& object, const SoundKit* sounds, const char* name) {
    auto& source = object.AddComponent<engine::AudioSource>();
    // The source gets its clip while the creature is still being built; playing on awake would
    // sound the death and attack clips as soon as the creature is switched on.
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(1.0f);
    // Without a sound kit the source still exists but has no clip, so the references in Enemy are
    // set either way.
    if (sounds) source.SetClip(sounds->Find(name));
    return source;
}

// Rounds to the nearest whole number instead of cutting off, so a product that float arithmetic
// leaves just below a whole number does not lose a point.
int Scaled(int value, float factor) { return static_cast<int>(std::lround(static_cast<float>(value) * factor)); }

// Copies a row of the kind table into the creature; the rank scales health, reward and damage
// only, so a boss runs and reaches like a wild creature of its kind. The step is divided into the
// speed once, here: 6.5 m/s with a step of 0.02 gives 325, and 325 × 0.02 is 6.5 again. The step
// must therefore not be zero, and a later change of it would change how fast the creature really
// runs.
void ApplyKind(Enemy& enemy, const CreatureKind& kind, const RankTuning& rank, float fixedStep) {
    enemy.type = kind.type;
    enemy.canAttack = kind.canAttack;
    enemy.isSmall = kind.isSmall;
    enemy.maxHealth = Scaled(kind.maxHealth, rank.health);
    // The field starts at 0, which IsHealthZero counts as dead, so it is filled with the scaled
    // maximum at once.
    enemy.health = enemy.maxHealth;
    enemy.rewardValue = Scaled(kind.rewardValue, rank.reward);
    // By the halving rule given in Enemy, a base damage of 10 at boss rank becomes 15, and a bite
    // then costs 7.
    enemy.damageValue = Scaled(kind.damageValue, rank.damage);
    // The speed setting is metres per second times the physics step (velocity = speed × step).
    enemy.speed = static_cast<int>(std::lround(kind.runSpeed / fixedStep));
    enemy.runAnimSpeed = kind.runAnimSpeed;
    enemy.attackAnimSpeed = kind.attackAnimSpeed;
    enemy.distanceCheckValue = kind.distanceCheckValue;
}

void ApplyClips(Enemy& enemy, const CreatureClipNames& clips) {
    enemy.idleAnimName = clips.idleAnimName;
    enemy.runningAnimName = clips.runningAnimName;
    enemy.attackAnimName = clips.attackAnimName;
    enemy.deathAnimName = clips.deathAnimName;
    enemy.swimAnimName = clips.swimAnimName;
    enemy.specialAttackName = clips.specialAttackName;
}

}  // namespace

// A view onto a constant table, valid for the whole run; the other table getters likewise copy
// nothing.
std::span<const CreatureKind> EnemyBuilder::Kinds() { return kKinds; }

// Searches the rows in order and returns null for a kind without one, so callers must check. The
// pointer leads into the constant table and is never to be freed.
const CreatureKind* EnemyBuilder::Kind(Constants::EnemyType type) {
    for (const CreatureKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

const RankTuning& EnemyBuilder::Rank(CreatureRank rank) {
    for (const RankTuning& r : kRanks)
        if (r.rank == rank) return r;
    // The first row is the wild rank with all factors 1, so a rank without a row leaves the kind's
    // values unscaled.
    return kRanks[0];
}

std::span<const CreaturePlacement> EnemyBuilder::StartingPlacements() { return kStartingPlacements; }
std::span<const CreatureGroup> EnemyBuilder::CreatureGroups() { return kCreatureGroups; }
const SpawnerSettings& EnemyBuilder::Spawner() { return kSpawner; }

// Builds the object switched off, adds the model and the components, links them, and switches on
// only a hand-placed creature at the very end. The engine's object owns the result; the reference
// is just a way to reach it.
Enemy& EnemyBuilder::BuildCreature(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                   Constants::EnemyType type, const Options& options) {
    const CreatureKind* kind = Kind(type);
    if (!kind) {
        spdlog::warn("EnemyBuilder: no tuning for creature kind {}; it is built as a stag", Constants::Name(type));
        // Relies on the stag staying the first row. From here on the kind's own type is used
        // instead of the requested one, so the name and Enemy's type are the stag's as well.
        kind = &kKinds[0];
    }
    // Drops the first six characters of the kind's name. A name shorter than six would make substr
    // throw std::out_of_range.
    engine::GameObject& object = engine.CreateObject(std::string(Constants::Name(kind->type)).substr(6), options.parent);
    object.SetActive(false);  // filled in before it wakes
    object.transform().SetPosition(options.position);
    object.transform().SetLocalEulerAngles(glm::vec3(0.0f, options.yaw, 0.0f));

    ModelKit::Options modelOptions;
    modelOptions.parent = &object;
    // ModelId::Count stands for "no choice" and gives the kind's own model. Any other value
    // dresses the creature in that model while its tuning still comes from the kind.
    const ModelId modelId = options.model == ModelId::Count ? kind->model : options.model;
    engine::GameObject& model = models.Build(engine, modelId, modelOptions);
    auto& ragdoll = model.AddComponent<RagdollSwitcher>();

    auto& body = object.AddComponent<engine::Rigidbody>();
    body.SetMass(kind->mass);
    // Collisions can push the creature but not tip or spin it; its turning is left to code.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // Goes by the model actually worn, not by the kind's usual one, as do the clip names and the
    // height of the bar below.
    models.AddBodyCollider(object, modelId);

    auto& enemy = object.AddComponent<Enemy>();
    ApplyKind(enemy, *kind, Rank(options.rank), engine.time().fixedDeltaTime);
    ApplyClips(enemy, models.ClipNames(modelId));
    enemy.isColliderTriggerEnemy = options.handPlaced;
    enemy.canColliderTriggerEnemyBeAttacked = options.canBeProvoked;
    enemy.model = &model;
    enemy.ragdollSwitcher = &ragdoll;
    enemy.enableRagdoll = true;
    enemy.deathSource = &AddSource(object, sounds, "Enemy.deathSource");
    enemy.attackSource = &AddSource(object, sounds, "Enemy.attackSource");
    if (sounds) enemy.attackBeginClip = sounds->Find("Enemy.attackBeginClip");
    // standsStill wins over the table, so even a kind that patrols can be kept in its place.
    if (kind->patrols && !options.standsStill) object.AddComponent<PhysicalIdleMovement>();

    // The object is still inactive here, hence the true, which lets the search take in inactive
    // objects. The model must already be built, and if no renderer is found, enemyRenderer stays
    // unset.
    if (auto* mesh = object.GetComponentInChildren<engine::Renderer>(true)) {
        mesh->gameObject().AddComponent<EnemyRenderer>().parent = &enemy;
        enemy.enemyRenderer = mesh;
    }

    engine::GameObject& barObject = engine.CreateObject("HealthBar", &object);
    auto& bar = barObject.AddComponent<packages::EnergyBar>();
    // Measured from the top of the model at rest: a model reaching up to 2 gets its bar at 2 +
    // kBarLift.
    bar.offset = glm::vec3(0.0f, models.RestBounds(modelId).max.y + kBarLift, 0.0f);
    enemy.energyBar = &bar;

    // Done after the model and the bar have been attached, so that the recursive call reaches them
    // too. A negative number means there is no layer of that name, and the objects then keep the
    // one they have.
    const int layer = engine::Layers::NameToLayer(enemy.originalEnemyLayerName);
    if (layer >= 0) object.SetLayerRecursively(layer);
    // Has to come last: waking leads to Enemy's Start, which resets and sets up a hand-placed
    // creature from the fields filled in above. A template stays off, so it never acts as a
    // creature itself.
    if (options.handPlaced) object.SetActive(true);
    return enemy;
}

// Makes the sphere around the horse as an object of its own, not a child of the horse; it starts
// at the horse's position and is linked to it by target alone.
EnemyTriggerZone& EnemyBuilder::AddTriggerZone(engine::Engine& engine, OrvPlayer& horse, float radius) {
    engine::GameObject& object = engine.CreateObject(EnemyTriggerZone::kTag);
    object.SetTag(EnemyTriggerZone::kTag);
    object.SetLayer(engine::Layers::kIgnoreRaycast);
    object.transform().SetPosition(horse.transform().position());
    auto& body = object.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body neither falls nor gets pushed about by collisions.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    object.AddComponent<engine::SphereCollider>(radius).SetTrigger(true);
    auto& zone = object.AddComponent<EnemyTriggerZone>();
    zone.target = &horse.transform();
    return zone;
}

std::vector<Enemy*> EnemyBuilder::PlaceStartingCreatures(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                                         const GameWorld& world) {
    const Spot& start = world.startPoint();
    const glm::quat heading = glm::angleAxis(glm::radians(start.yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<Enemy*> placed;
    for (const CreaturePlacement& p : kStartingPlacements) {
        const glm::vec3 local(p.offset.x, 0.0f, p.offset.y);  // +X right, +Z ahead
        // Turns the offset with the start's heading. With a start yaw of 90, the offset (-14, 38)
        // becomes 38 along +X and 14 along +Z from the start: still 38 ahead and 14 to the left.
        glm::vec3 at = start.position + heading * local;
        // The start's own height is only a stand-by value; each creature gets the surface height
        // under its own spot, which may be higher or lower.
        at.y = world.SurfaceHeight(at.x, at.z);
        Options options;
        options.handPlaced = true;
        options.canBeProvoked = p.canBeProvoked;
        options.position = at;
        // The table's yaw is relative to the start's. Sums of 360 or more do no harm, as they name
        // the same direction.
        options.yaw = start.yaw + p.yaw;
        placed.push_back(&BuildCreature(engine, models, sounds, p.type, options));
    }
    return placed;
}

// For each table row, makes one place object at the group's centre, with the small creatures on a
// ring, the big one in the middle and a trigger sphere, all as children of it. The returned
// pointers refer to components owned by the engine's objects.
std::vector<EnemyCreatorPlace*> EnemyBuilder::PlaceCreatureGroups(engine::Engine& engine, ModelKit& models,
                                                                 const SoundKit* sounds, const GameWorld& world) {
    const Spot& start = world.startPoint();
    const glm::quat heading = glm::angleAxis(glm::radians(start.yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<EnemyCreatorPlace*> places;
    for (const CreatureGroup& g : kCreatureGroups) {
        glm::vec3 centre = start.position + heading * glm::vec3(g.offset.x, 0.0f, g.offset.y);
        centre.y = world.SurfaceHeight(centre.x, centre.z);
        engine::GameObject& object = engine.CreateObject(g.name);
        object.transform().SetPosition(centre);
        auto& place = object.AddComponent<EnemyCreatorPlace>();
        // Positions are given in world space although the creature is a child of the place. The
        // yaw is local, which comes to the same because the place itself is not turned.
        const auto build = [&](Constants::EnemyType type, glm::vec3 at, float yaw) -> Enemy& {
            Options options;
            options.parent = &object;
            options.handPlaced = true;
            options.position = at;
            options.yaw = yaw;
            return BuildCreature(engine, models, sounds, type, options);
        };
        for (int i = 0; i < g.smallCount; ++i) {
            // Spreads the creatures evenly: a count of 4 gives 0, 90, 180 and 270 degrees, a count
            // of 3 gives 0, 120 and 240. A count of 0 skips the loop and so never divides by zero.
            // The ring starts at the world's +Z, whatever the start's heading, and since the angle
            // is also the yaw, each creature looks outwards.
            const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(g.smallCount);
            glm::vec3 at = centre + glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)) *
                                        glm::vec3(0.0f, 0.0f, g.ringRadius);
            at.y = world.SurfaceHeight(at.x, at.z);
            Enemy& small = build(g.smallType, at, angle);
            // BuildCreature has just switched it on as a hand-placed creature, so it is put back
            // to sleep here.
            small.gameObject().SetActive(false);  // the place wakes them when it starts
            place.smallEnemies.emplace_back(small);
        }
        // The big creature stays awake, unlike the small ones. A row with kEnemyNone makes a group
        // without one and leaves bigEnemy unset.
        if (g.bigType != Constants::EnemyType::kEnemyNone) place.bigEnemy = &build(g.bigType, centre, start.yaw);

        // Given no position of its own: as a child of the place it sits at the group's centre.
        engine::GameObject& zone = engine.CreateObject(std::string(g.name) + "Trigger", &object);
        zone.SetLayer(engine::Layers::kIgnoreRaycast);
        auto& body = zone.AddComponent<engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        zone.AddComponent<engine::SphereCollider>(g.triggerRadius).SetTrigger(true);
        auto& trigger = zone.AddComponent<EnemyTrigger>();
        trigger.creatorPlace = &place;
        trigger.type = g.trigger;
        places.push_back(&place);
    }
    return places;
}

// Sets up the spawner with one template per kind, an empty pool and the limits from kSpawner. The
// options leave handPlaced unset, so both templates come back inactive.
EnemyGenerator& EnemyBuilder::BuildGenerator(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                             OrvPlayer& horse) {
    engine::GameObject& object = engine.CreateObject("EnemyGenerator");
    auto& spawner = object.AddComponent<EnemyGenerator>();
    engine::GameObject& templates = engine.CreateObject("Templates", &object);
    Options options;
    options.parent = &templates;
    // The slots are fixed: 0 holds the stag, 1 the compsagnathus. A further kind would need its
    // own template and its own limit beside these.
    spawner.enemies[0] = &BuildCreature(engine, models, sounds, Constants::EnemyType::kEnemyStag, options);
    spawner.enemies[1] = &BuildCreature(engine, models, sounds, Constants::EnemyType::kEnemyCompsagnathus, options);
    // The pool is a sibling of the templates' parent, which keeps pooled creatures apart from the
    // templates in the object tree.
    spawner.enemyPool = &engine.CreateObject("EnemyPool", &object).transform();
    spawner.maxStag = kSpawner.maxStag;
    spawner.maxCompsagnathus = kSpawner.maxCompsagnathus;
    spawner.placementDifference = kSpawner.placementDifference;
    spawner.player = &horse.transform();
    return spawner;
}

}  // namespace velmora
