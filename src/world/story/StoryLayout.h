#pragma once
// Where the island's story stands: the family members waiting to be found, the bosses, rival
// clans and super bosses with the chain that opens them, the tasks, books, wise guides,
// special-effect casters, sleeping props and fires, and the texts and rewards that go with
// them. It is read from one versioned data file (src/world/story/story.json, built into the
// program; `--layout FILE` reads another) and checked whole before the game starts: a file with
// a bad entry is refused with a message naming that entry, and nothing stored is touched.
//
// The home base's own pieces (pens, fences, bonfires, the logs lying out in the world) and the
// caves come from the island's seed (HomeBaseLayout, WorldLayout::caves) and are not repeated
// here. Positions are x and z in world units on the island; things stand on the ground there
// (the builder drops them onto it). Yaws are degrees about +Y, 0 facing +Z.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "data/Constants.h"

namespace velmora {

class WorldLayout;

// A point on the island.
struct StoryPlace {
    glm::vec2 xz{0.0f};  // world x and z
    float yaw = 0.0f;    // degrees
};

// A family member waiting, unfound, somewhere in the world (entry "family").
struct FamilySite {
    int familyNumber = 0;              // 1 to 4, each once; 1 and 2 are the mates, 3 and 4 the foals
    StoryPlace waiting;                // where it stands until the horse finds it
    float speed = 0.0f;                // running speed, world units per second
    float runAnimSpeed = 1.0f;         // playback speed of its running clips
    float ignoreDirectionDelay = 0.0f; // seconds it runs straight on after turning for home
    bool isHelpful = true;             // answers the horse's call for help
    bool canFly = false;               // lifts its model while it moves
};

// A boss or super boss with its guards (entries "bosses" and "superBosses").
struct BossSite {
    Constants::EnemyBossType type = Constants::EnemyBossType::kBossNone;  // each once per list
    StoryPlace place;                  // the boss; its guards stand round it
    int guards = 0;                    // wild creatures of the boss's group besides the boss
    int task = 0;                      // task number shown when it falls; 0: none
    int opensClan = 0;                 // bosses only: the clan shown once it falls (1 to 4); 0: none
};

// A rival clan's camp (entry "clans").
struct ClanSite {
    int clanNumber = 0;                // 1 to 4, each once
    StoryPlace place;                  // the leader; the members stand round it
    int members = 0;                   // clan horses besides the leader
    int matIndex = 0;                  // the horse colour scheme the clan wears
    int task = 0;                      // task number shown when its leader falls; 0: none
    std::vector<Constants::EnemyBossType> opensSuperBosses;  // shown once the clan is beaten
};

// A task (entry "tasks"): one marker for a whole task, or several, each a mini-task, that
// together make the task (mini-task i is marker i + 1).
struct TaskSite {
    enum class Kind { kChest, kPlace, kMarkers };
    int taskNumber = 0;                // each once, 1 and up
    Kind kind = Kind::kChest;          // a chest to open, a place to reach, a set of markers
    std::vector<StoryPlace> markers;   // one for a chest or a place; two or more for markers
    int reward = 1000;                 // AP paid when the whole task completes
    std::string text;                  // the notice shown on completion
    bool hiddenUntilActivated = false; // kept hidden until the boss or clan carrying it falls
};

// A book that unlocks a power (entry "books").
struct BookSite {
    Constants::BookType type = Constants::BookType::kBookLightning;  // each once
    StoryPlace place;
    std::string text;                  // shown when picked
};

// A wise guide (entry "guides"); every guide tells the shared tips in turn (`tips`).
struct GuideSite {
    StoryPlace place;
};

// A creature that casts its special effect at the horse from afar (entry "casters").
struct CasterSite {
    Constants::EnemyType kind = Constants::EnemyType::kEnemyNone;  // a creature kind the game tunes
    StoryPlace place;
    std::string effect;                // the effect model it casts: "ShadowBolt", "FlameBolt", "SporeBolt", "VenomBolt"
    float range = 40.0f;               // radius of the zone in which it casts at the horse
};

// A physics prop that lies still until touched (entry "props").
struct PropSite {
    enum class Kind { kTrunk, kCrate, kStone };
    Kind kind = Kind::kTrunk;
    StoryPlace place;
    bool resetPlacement = false;       // goes back to its place once the camera is far
};

// A fire that burns the horse while it stands in it (entry "fires").
struct FireSite {
    StoryPlace place;
    float radius = 2.0f;               // world units
};

class StoryLayout {
public:
    static constexpr int kVersion = 1;  // the file's "version"; other versions are refused

    // The layout built into the program, parsed and checked against `world`. An island it does
    // not fit (another seed) gets an empty story, and the fault is logged.
    static std::shared_ptr<const StoryLayout> Builtin(const WorldLayout& world);
    // The text of the built-in layout file.
    static std::string_view BuiltinFile();
    // Parses and checks `json`. On a fault: empty, with `error` naming the entry
    // ("bosses[2] (kBossCerebus): opens clan 7, which has no entry in clans").
    static std::shared_ptr<const StoryLayout> Parse(std::string_view json, const WorldLayout& world,
                                                    std::string& error);

    int version = kVersion;
    float unlockDelayMinutes = 10.0f;  // game minutes between a kill and what it opens showing
    std::vector<FamilySite> family;
    std::vector<BossSite> bosses;
    std::vector<BossSite> superBosses;
    std::vector<ClanSite> clans;
    std::vector<TaskSite> tasks;
    std::vector<BookSite> books;
    std::vector<std::string> tips;     // the wise guides' tips, told in turn
    std::vector<GuideSite> guides;
    std::vector<CasterSite> casters;
    std::vector<PropSite> props;
    std::vector<FireSite> fires;

    // Look-ups by number or type; null when absent.
    const FamilySite* Family(int familyNumber) const;
    const BossSite* Boss(Constants::EnemyBossType type) const;
    const BossSite* SuperBoss(Constants::EnemyBossType type) const;
    const ClanSite* Clan(int clanNumber) const;
    const TaskSite* Task(int taskNumber) const;
};

}  // namespace velmora
