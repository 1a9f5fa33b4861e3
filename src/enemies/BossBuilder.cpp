/*
 * Turns the boss, clan and super boss sites of a story layout into groups of creatures, then links
 * them through one DependentUnlocker. Build makes every group first, keeping each result beside
 * its type or clan number, and only then fills the unlocker's entries, because a boss entry points
 * at a clan's group and a clan entry at super boss groups. GroupMaker carries the engine, models,
 * sounds and world that all groups share. A site that cannot be built leaves an empty record,
 * which the linking step passes over.
 */
#include "enemies/BossBuilder.h"

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "enemies/DependentUnlocker.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyClanBoss.h"
#include "enemies/EnemyClanMatIndex.h"
#include "engine/core/Engine.h"
#include "gameplay/GameController.h"
#include "gameplay/Task.h"
#include "gameplay/TaskBuilder.h"
#include "packages/minimap/MapItem.h"
#include "world/models/ModelKit.h"
#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

using B = Constants::EnemyBossType;
using T = Constants::EnemyType;

// clang-format off
constexpr BossKind kBossKinds[] = {
    // boss type             creature                boss model                 super boss model                guards
    {B::kBossHorse,          T::kEnemyHorse,         ModelId::BossHorse,        ModelId::SuperBossHorse,        ModelId::RivalHorse},
    {B::kBossElemental,      T::kEnemyElemental,     ModelId::BossElemental,    ModelId::SuperBossElemental,    ModelId::Elemental},
    {B::kBossPlantMonster,   T::kEnemyPlantMonster,  ModelId::BossPlantMonster, ModelId::SuperBossPlantMonster, ModelId::PlantMonster},
    {B::kBossFlyingMonster,  T::kEnemyFlyingMonster, ModelId::BossFlyingMonster,ModelId::SuperBossFlyingMonster,ModelId::FlyingMonster},
    {B::kBossCerebus,        T::kEnemyCerebus,       ModelId::BossCerebus,      ModelId::SuperBossCerebus,      ModelId::Cerebus},
    {B::kBossDarkLord,       T::kEnemyDarkLord,      ModelId::BossDarkLord,     ModelId::SuperBossDarkLord,     ModelId::DarkLord},
};

// Indexed by clan number minus one, in step with kClanHorses: clan 3 takes ClanLeader3 and
// ClanHorse3.
constexpr ModelId kClanLeaders[] = {ModelId::ClanLeader1, ModelId::ClanLeader2, ModelId::ClanLeader3, ModelId::ClanLeader4};
constexpr ModelId kClanHorses[] = {ModelId::ClanHorse1, ModelId::ClanHorse2, ModelId::ClanHorse3, ModelId::ClanHorse4};

constexpr glm::vec4 kBossIconColour{0.95f, 0.25f, 0.2f, 1.0f};       // red
constexpr glm::vec4 kSuperBossIconColour{0.7f, 0.3f, 0.95f, 1.0f};   // violet
constexpr glm::vec4 kClanIconColour{0.95f, 0.65f, 0.15f, 1.0f};      // amber
// clang-format on

// Builds the creatures of one group: the big one at the middle, the rest on a ring.
class GroupMaker {
public:
    // Keeps references and a pointer, no copies, so the maker must not outlive the arguments Build
    // was given.
    GroupMaker(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, const WorldLayout& world)
        : engine_(engine), models_(models), sounds_(sounds), world_(world) {}

    engine::GameObject& Group(const std::string& name, const StoryPlace& place) {
        engine::GameObject& group = engine_.CreateObject(name);
        group.transform().SetPosition(Ground(place.xz));
        group.transform().SetLocalEulerAngles(glm::vec3(0.0f, place.yaw, 0.0f));
        return group;
    }

    // Bosses, guards, leaders and clan members all come through here, so they differ only in type,
    // model, rank, place and yaw.
    Enemy& Creature(engine::GameObject& group, T type, ModelId model, CreatureRank rank, glm::vec2 xz, float yaw) {
        EnemyBuilder::Options options;
        options.parent = &group;
        options.handPlaced = true;
        options.canBeProvoked = true;
        // The height is looked up for each creature's own spot, so on a slope a guard does not
        // take over the boss's height.
        options.position = Ground(xz);
        options.yaw = yaw;
        options.model = model;
        options.rank = rank;
        return EnemyBuilder::BuildCreature(engine_, models_, sounds_, type, options);
    }

    // `count` creatures evenly round `place`, `radius` out, each facing away from the middle.
    template <class Make>
    void Ring(const StoryPlace& place, int count, float radius, Make make) {
        // A count of zero or less skips the loop, so the division by count below is never reached
        // with zero.
        for (int i = 0; i < count; ++i) {
            // The first creature stands in the direction of the place's yaw. With yaw 90 and count
            // 4 the angles are 90, 180, 270 and 360; they are not wrapped.
            const float angle = place.yaw + 360.0f * static_cast<float>(i) / static_cast<float>(count);
            // Turns an offset along +Z about the vertical axis. Radius 7 at angle 90 gives (7, 0,
            // 0), so that creature stands 7 along x from the middle; the same angle is passed on
            // as its yaw.
            const glm::vec3 out = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(0.0f, 0.0f, radius);
            make(place.xz + glm::vec2(out.x, out.z), angle);
        }
    }

    ModelKit& models() { return models_; }

private:
    // The second component of xz is the world z, and the surface height becomes y.
    glm::vec3 Ground(glm::vec2 xz) const { return {xz.x, world_.SurfaceHeight(xz.x, xz.y), xz.y}; }

    engine::Engine& engine_;
    ModelKit& models_;
    const SoundKit* sounds_;
    const WorldLayout& world_;
};

// The item sits on the boss's or leader's own object, not on the group; it is returned so that the
// unlocker entry can point at it.
packages::MapItem& AddIcon(Enemy& creature, const char* icon, glm::vec4 colour) {
    auto& item = creature.gameObject().AddComponent<packages::MapItem>();
    item.icon = icon;
    item.color = colour;
    return item;
}

// Task number 0 means no task. That, a null table and a number Find has nothing for all give an
// empty reference.
engine::Ref<Task> TaskOf(const PlacedTasks* tasks, int taskNumber) {
    Task* task = tasks && taskNumber != 0 ? tasks->Find(taskNumber) : nullptr;
    return task ? engine::Ref<Task>(task) : engine::Ref<Task>();
}

// With the prefix "Super" the same type gives "SuperBossHorse", so a boss and its super boss get
// different object names. The type's name must not be empty, or substr throws.
std::string GroupName(const char* prefix, B type) {
    return prefix + std::string(Constants::Name(type)).substr(1);  // "kBossHorse" → "BossHorse"
}

// The three pointers are either all set or all null; null marks a site that was left out.
struct BuiltBoss {
    EnemyBoss* boss = nullptr;
    engine::GameObject* group = nullptr;
    packages::MapItem* item = nullptr;
};

BuiltBoss BuildBoss(GroupMaker& maker, const BossSite& site, bool super, const PlacedTasks* tasks) {
    const BossKind* kind = BossBuilder::Kind(site.type);
    // Checked before the group is created, so a site without a kind leaves no empty object in the
    // scene.
    if (!kind) {
        spdlog::error("BossBuilder: {} has no boss kind; it is left out", Constants::Name(site.type));
        return {};
    }
    // The group has to exist before its creatures, which take it as their parent.
    engine::GameObject& group = maker.Group(GroupName(super ? "Super" : "", site.type), site.place);
    Enemy& creature = maker.Creature(group, kind->creature, super ? kind->superBossModel : kind->bossModel,
                                     super ? CreatureRank::kSuperBoss : CreatureRank::kBoss, site.place.xz, site.place.yaw);
    auto& boss = creature.gameObject().AddComponent<EnemyBoss>();
    boss.myCompleteGroup = &group;
    boss.bossCategory = super ? Constants::BossCategory::kBossSuper : Constants::BossCategory::kBossNormal;
    boss.bossType = site.type;
    boss.task = TaskOf(tasks, site.task);
    packages::MapItem& item = AddIcon(creature, BossBuilder::kBossIcon, super ? kSuperBossIconColour : kBossIconColour);
    // Guards share the boss's creature type but get no EnemyBoss, task or icon. A super boss has
    // the same guard model as the ordinary boss of its type.
    maker.Ring(site.place, site.guards, BossBuilder::kGuardRing, [&](glm::vec2 xz, float yaw) {
        maker.Creature(group, kind->creature, kind->guardModel, CreatureRank::kGuard, xz, yaw);
    });
    return {&boss, &group, &item};
}

// Follows the same all-or-nothing rule as BuiltBoss. FindBuilt reads the member called group in
// both structs, so that name must stay the same in each.
struct BuiltClan {
    EnemyClanBoss* leader = nullptr;
    engine::GameObject* group = nullptr;
    packages::MapItem* item = nullptr;
};

void Dress(GroupMaker& maker, Enemy& creature, int matIndex) {
    auto& colours = creature.gameObject().AddComponent<EnemyClanMatIndex>();
    colours.matIndex = matIndex;
    colours.mats = maker.models().skins();
    // A creature without a model still gets its index and skins; only the renderers are left
    // unset.
    if (engine::GameObject* model = creature.model.Get()) colours.myRenderer = ModelKit::Renderers(*model);
}

BuiltClan BuildClan(GroupMaker& maker, const ClanSite& site, const PlacedTasks* tasks) {
    // This range must match the length of kClanLeaders and kClanHorses, which are indexed below
    // without another check: clan 4 gives index 3, the last entry.
    if (site.clanNumber < 1 || site.clanNumber > 4) {
        spdlog::error("BossBuilder: there is no clan {} (1 to 4); it is left out", site.clanNumber);
        return {};
    }
    const std::size_t index = static_cast<std::size_t>(site.clanNumber - 1);
    engine::GameObject& group = maker.Group("Clan" + std::to_string(site.clanNumber), site.place);
    Enemy& creature = maker.Creature(group, T::kEnemyClan, kClanLeaders[index], CreatureRank::kClanLeader, site.place.xz,
                                     site.place.yaw);
    auto& leader = creature.gameObject().AddComponent<EnemyClanBoss>();
    leader.myCompleteGroup = &group;
    leader.enemyClanNumber = site.clanNumber;
    leader.task = TaskOf(tasks, site.task);
    Dress(maker, creature, site.matIndex);
    packages::MapItem& item = AddIcon(creature, BossBuilder::kClanIcon, kClanIconColour);
    // Members are dressed with the leader's matIndex, but get no EnemyClanBoss, task or icon.
    maker.Ring(site.place, site.members, BossBuilder::kCampRing, [&](glm::vec2 xz, float yaw) {
        Dress(maker, maker.Creature(group, T::kEnemyClan, kClanHorses[index], CreatureRank::kClanMember, xz, yaw), site.matIndex);
    });
    return {&leader, &group, &item};
}

// Finds the first entry with this key whose group was really built, or null. The result points
// into the vector, so the vector must not grow while it is in use; Build finishes filling all
// three before the first lookup.
template <class Built, class Key>
const Built* FindBuilt(const std::vector<std::pair<Key, Built>>& built, Key key) {
    for (const auto& [k, b] : built)
        if (k == key && b.group) return &b;
    return nullptr;
}

}  // namespace

// The result points into the constant table, so it stays valid for the whole run. A type without a
// row gives null, which BuildBoss reports as an error.
const BossKind* BossBuilder::Kind(Constants::EnemyBossType bossType) {
    for (const BossKind& kind : kBossKinds)
        if (kind.bossType == bossType) return &kind;
    return nullptr;
}

BossGroups BossBuilder::Build(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, const StoryLayout& story,
                              const WorldLayout& world, const PlacedTasks* tasks, GameController& game) {
    GroupMaker maker(engine, models, sounds, world);
    BossGroups out;
    std::vector<std::pair<B, BuiltBoss>> bosses, superBosses;
    std::vector<std::pair<int, BuiltClan>> clans;
    for (const BossSite& site : story.bosses) bosses.emplace_back(site.type, BuildBoss(maker, site, false, tasks));
    for (const ClanSite& site : story.clans) clans.emplace_back(site.clanNumber, BuildClan(maker, site, tasks));
    for (const BossSite& site : story.superBosses)
        superBosses.emplace_back(site.type, BuildBoss(maker, site, true, tasks));

    // Made even when the layout has no sites, so the game controller gets an unlocker in every
    // case.
    engine::GameObject& object = engine.CreateObject("DependentUnlocker");
    auto& unlocker = object.AddComponent<DependentUnlocker>();
    unlocker.scheduleTimeInMinutes = story.unlockDelayMinutes;
    for (const BossSite& site : story.bosses) {
        const BuiltBoss* boss = FindBuilt(bosses, site.type);
        if (!boss) continue;
        out.bosses.push_back(boss->boss);
        DependentBossObject entry;
        entry.bossType = site.type;
        entry.myGroup = boss->group;
        entry.myMapItem = boss->item;
        entry.dependentEnemyClanNumber = site.opensClan;
        // When opensClan matches no built clan, mainGroup and mapItem stay unset while
        // dependentEnemyClanNumber still holds the layout's value.
        if (const BuiltClan* clan = FindBuilt(clans, site.opensClan)) {
            entry.mainGroup = clan->group;
            entry.mapItem = clan->item;
        }
        unlocker.dependentBossItems.push_back(std::move(entry));
    }
    for (const ClanSite& site : story.clans) {
        const BuiltClan* clan = FindBuilt(clans, site.clanNumber);
        if (!clan) continue;
        out.clans.push_back(clan->leader);
        DependentEnemyClanObject entry;
        entry.enemyClanNUmber = site.clanNumber;
        entry.myGroup = clan->group;
        entry.myMapItem = clan->item;
        // The three lists grow together, so one position describes the same super boss in each. If
        // the second of three types was not built, the first stays at position 0 and the third
        // moves to position 1.
        for (B type : site.opensSuperBosses) {
            const BuiltBoss* super = FindBuilt(superBosses, type);
            if (!super) continue;
            entry.mainGroup.emplace_back(super->group);
            entry.mapItem.emplace_back(super->item);
            entry.dependentSuperBossType.push_back(type);
        }
        // A clan that opens no super boss still gets its entry, with the three lists empty.
        unlocker.dependentEnemyClanItems.push_back(std::move(entry));
    }
    // Walks the build list rather than the clan links, so a super boss that no clan opens is still
    // returned.
    for (const auto& [type, super] : superBosses)
        if (super.boss) out.superBosses.push_back(super.boss);
    out.unlocker = &unlocker;
    // Handed over last, when every entry is in place; the result and the controller refer to the
    // same unlocker.
    game.dependentUnlocker = &unlocker;
    return out;
}

}  // namespace velmora
