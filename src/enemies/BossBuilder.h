#pragma once
// Makes the story's bosses, super bosses and rival clans from the story layout, with the
// unlocker that chains them, and hands the unlocker to the game controller.
//
//   BossHorse (group, at the boss's place)     SuperBossHorse (group)     Clan1 (group, the camp)
//     Horse     Enemy, EnemyBoss, MapItem "B"    the same, kBossSuper       Clan  Enemy, EnemyClanBoss,
//     Horse ×n  the guards, round the boss                                      MapItem "Clan", EnemyClanMatIndex
//                                                                          Clan ×n  EnemyClanMatIndex
//   DependentUnlocker                          boss → its clan, clan → its super bosses
//
// Every creature is hand-placed (it sets itself up when it starts) and provoked by the
// horse's zone. Which boss opens which clan and which clan which super bosses is the
// layout's; a boss opening no clan and a clan opening no super boss are allowed.

#include <vector>

#include "data/Constants.h"
#include "enemies/EnemyBuilder.h"
#include "world/models/ModelId.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace velmora {

class DependentUnlocker;
class EnemyBoss;
class EnemyClanBoss;
class GameController;
class ModelKit;
class SoundKit;
struct PlacedTasks;
class StoryLayout;
class WorldLayout;

// What one boss type is made of.
struct BossKind {
    Constants::EnemyBossType bossType;
    Constants::EnemyType creature;  // the tuning row of EnemyBuilder::Kinds()
    ModelId bossModel;
    ModelId superBossModel;
    ModelId guardModel;
};

struct BossGroups {
    DependentUnlocker* unlocker = nullptr;
    std::vector<EnemyBoss*> bosses;       // in layout order
    std::vector<EnemyBoss*> superBosses;  // in layout order
    std::vector<EnemyClanBoss*> clans;    // the leaders, in layout order
};

class BossBuilder {
public:
    static constexpr float kGuardRing = 7.0f;   // metres from the boss to its guards
    static constexpr float kCampRing = 8.0f;    // metres from a clan's leader to its horses
    static constexpr const char* kBossIcon = "B";
    static constexpr const char* kClanIcon = "Clan";

    static const BossKind* Kind(Constants::EnemyBossType bossType);  // nullptr for kBossNone

    // Every group of `story` on the ground of `world`, carrying its task from `tasks` (may be
    // null), and the unlocker, which becomes `game`'s.
    static BossGroups Build(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, const StoryLayout& story,
                            const WorldLayout& world, const PlacedTasks* tasks, GameController& game);
};

}  // namespace velmora
