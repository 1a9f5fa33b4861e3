// The story's layout file: a small good file read field by field, and a table of broken files,
// each refused with a message that names the bad entry.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

using namespace velmora;
using Json = nlohmann::json;

namespace {

// Built on first use and kept for the whole run, so the tests share one island and the returned
// reference stays valid. Places in a layout file are checked against this ground, so the
// coordinates below suit seed 7.
const WorldLayout& World() {
    static const auto world = WorldLayout::Make(7);
    return *world;
}

// Home is dry ground on every island; the sea rings the island, so its corner is water.
Json Dry(float dx = 0.0f, float dz = 0.0f) {
    // Read from the island rather than written as numbers, so the places stay dry if home moves.
    // The offsets used in this file are at most 20 on an axis, which keeps them close to home.
    const glm::vec3 home = World().homePosition();
    return Json::array({home.x + dx, home.z + dz});
}
// Far out in the sea yet still within the playable square, so a file using it is refused for water
// and not for lying outside.
Json Wet() { return Json::array({0.0f, -1190.0f}); }

// One of every kind of entry, each where it may stand.
Json GoodFile() {
    // The entries lean on each other: boss kBossHorse opens clan 1 and carries task 2, clan 1
    // opens super boss kBossCerebus, and task 2 is hidden and so needs that carrier. The broken
    // files are made by changing one thing here, so this file must stay valid as a whole. Some
    // optional fields are left out on purpose, to let the defaults be checked.
    return Json{
        {"version", 1},
        {"unlockDelayMinutes", 4},
        {"family", {{{"familyNumber", 1}, {"at", Dry(5, 0)}, {"speed", 12}, {"canFly", true}},
                    {{"familyNumber", 2}, {"at", Dry(-5, 0)}, {"speed", 9}, {"isHelpful", false}}}},
        {"bosses", {{{"type", "kBossHorse"}, {"at", Dry(10, 10)}, {"guards", 3}, {"opensClan", 1}, {"task", 2}}}},
        {"superBosses", {{{"type", "kBossCerebus"}, {"at", Dry(20, 0)}, {"guards", 5}}}},
        {"clans", {{{"clanNumber", 1}, {"at", Dry(0, 20)}, {"members", 4}, {"matIndex", 2},
                    {"opensSuperBosses", {"kBossCerebus"}}}}},
        {"tasks", {{{"taskNumber", 1}, {"kind", "markers"}, {"markers", {Dry(1, 1), Dry(2, 2), Dry(3, 3)}}, {"reward", 700},
                    {"text", "Three stones"}},
                   {{"taskNumber", 2}, {"kind", "chest"}, {"markers", {Json::array({Dry()[0], Dry()[1], 90})}},
                    {"text", "A chest"}, {"hiddenUntilActivated", true}}}},
        {"books", {{{"type", "kBookNature"}, {"at", Dry(4, 0)}, {"text", "Nature"}}}},
        {"tips", {"Drink when thirsty."}},
        {"guides", {{{"at", Dry(0, 4)}}}},
        {"casters", {{{"kind", "kEnemyMantis"}, {"at", Dry(0, 8)}, {"effect", "VenomBolt"}, {"range", 30}}}},
        {"props", {{{"kind", "crate"}, {"at", Dry(0, 9)}, {"resetPlacement", true}}}},
        {"fires", {{{"at", Dry(0, 10)}, {"radius", 3}}}},
    };
}

// Turns the value back into text first, so the tests go through the same entry point as a file
// read from disk. On a refusal the result is null and error holds the reason.
std::shared_ptr<const StoryLayout> Parse(const Json& file, std::string& error) {
    return StoryLayout::Parse(file.dump(), World(), error);
}

}  // namespace

TEST(StoryLayoutFile, GoodFileFillsEveryField) {
    std::string error;
    const auto layout = Parse(GoodFile(), error);
    // Stops the test here on a refusal, printing the reason, because everything below reads
    // through the pointer.
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(error, "");
    EXPECT_FLOAT_EQ(layout->unlockDelayMinutes, 4.0f);

    ASSERT_EQ(layout->family.size(), 2u);
    EXPECT_FLOAT_EQ(layout->family[0].speed, 12.0f);
    EXPECT_TRUE(layout->family[0].canFly);
    EXPECT_TRUE(layout->family[0].isHelpful);  // absent: the default
    EXPECT_FALSE(layout->family[1].isHelpful);
    // The second member was placed with Dry(-5, 0), so this shows that the first number of "at" is
    // x and is taken over unchanged.
    EXPECT_FLOAT_EQ(layout->family[1].waiting.xz.x, World().homePosition().x - 5.0f);

    // Found by type rather than by position in the list; the result is a pointer that is null when
    // there is no such entry.
    const BossSite* boss = layout->Boss(Constants::EnemyBossType::kBossHorse);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->guards, 3);
    EXPECT_EQ(boss->opensClan, 1);
    EXPECT_EQ(boss->task, 2);
    // Bosses and super bosses are looked up in separate lists: kBossCerebus stands in superBosses,
    // so asking for it as an ordinary boss finds nothing.
    EXPECT_FALSE(layout->Boss(Constants::EnemyBossType::kBossCerebus));
    ASSERT_TRUE(layout->SuperBoss(Constants::EnemyBossType::kBossCerebus));

    const ClanSite* clan = layout->Clan(1);
    ASSERT_TRUE(clan);
    EXPECT_EQ(clan->matIndex, 2);
    // Names in the file have become enum values by now, so later code need not compare strings.
    EXPECT_EQ(clan->opensSuperBosses, std::vector{Constants::EnemyBossType::kBossCerebus});

    const TaskSite* stones = layout->Task(1);
    ASSERT_TRUE(stones);
    EXPECT_EQ(stones->kind, TaskSite::Kind::kMarkers);
    EXPECT_EQ(stones->markers.size(), 3u);
    EXPECT_EQ(stones->reward, 700);
    // Absent from the file: a task shows from the start unless it says otherwise.
    EXPECT_FALSE(stones->hiddenUntilActivated);
    const TaskSite* chest = layout->Task(2);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->reward, 1000);  // absent: the default
    EXPECT_TRUE(chest->hiddenUntilActivated);
    // The third number of a place is its yaw, kept as written; the other places in the good file
    // leave it out.
    EXPECT_FLOAT_EQ(chest->markers[0].yaw, 90.0f);

    ASSERT_EQ(layout->books.size(), 1u);
    EXPECT_EQ(layout->books[0].type, Constants::BookType::kBookNature);
    EXPECT_EQ(layout->tips, std::vector<std::string>{"Drink when thirsty."});
    ASSERT_EQ(layout->casters.size(), 1u);
    EXPECT_EQ(layout->casters[0].kind, Constants::EnemyType::kEnemyMantis);
    EXPECT_EQ(layout->casters[0].effect, "VenomBolt");
    ASSERT_EQ(layout->props.size(), 1u);
    EXPECT_EQ(layout->props[0].kind, PropSite::Kind::kCrate);
    EXPECT_TRUE(layout->props[0].resetPlacement);
    ASSERT_EQ(layout->fires.size(), 1u);
    EXPECT_FLOAT_EQ(layout->fires[0].radius, 3.0f);
}

TEST(StoryLayoutFile, BrokenFilesAreRefusedNamingTheEntry) {
    struct Case {
        const char* what;
        // Changes a fresh copy of the good file. Null marks the one case whose text is not JSON at
        // all and so cannot be made by editing a value.
        std::function<void(Json&)> breakIt;
        std::string message;  // the whole refusal
    };
    // Each case must leave just one thing to complain about, or the message would depend on the
    // order of the checks. That is why the copied boss loses its opensClan and task: otherwise it
    // would also open a clan and carry a task a second time. Messages count entries from 0 and add
    // the entry's own number or type in brackets; when that very field is bad, as with
    // familyNumber 5, the brackets are left out.
    const Case cases[] = {
        {"not JSON", nullptr, "the layout file is not readable JSON"},
        {"wrong version", [](Json& f) { f["version"] = 2; },
         "the layout file: version 2 is not 1, the version this game reads"},
        {"missing list", [](Json& f) { f.erase("tips"); }, "the layout file: missing field \"tips\""},
        {"unknown top-level field", [](Json& f) { f["monsters"] = Json::array(); },
         "the layout file: unknown field \"monsters\""},
        {"unknown boss type", [](Json& f) { f["bosses"][0]["type"] = "kBossDragon"; },
         "bosses[0]: unknown type \"kBossDragon\""},
        {"unknown task kind", [](Json& f) { f["tasks"][1]["kind"] = "box"; }, "tasks[1] (task 2): unknown kind \"box\""},
        {"unknown prop kind", [](Json& f) { f["props"][0]["kind"] = "barrel"; }, "props[0]: unknown kind \"barrel\""},
        {"unknown super boss opened", [](Json& f) { f["clans"][0]["opensSuperBosses"][0] = "kBossGhost"; },
         "clans[0] (clan 1): opensSuperBosses[0]: unknown type \"kBossGhost\""},
        {"unknown caster effect", [](Json& f) { f["casters"][0]["effect"] = "IceBolt"; },
         "casters[0]: unknown effect \"IceBolt\" (ShadowBolt, FlameBolt, SporeBolt, VenomBolt)"},
        {"outside the playable square", [](Json& f) { f["family"][1]["at"] = {1300, 0}; },
         "family[1] (member 2): at (1300, 0) is outside the playable square"},
        {"under water", [](Json& f) { f["clans"][0]["at"] = Wet(); }, "clans[0] (clan 1): at (0, -1190) is under water"},
        {"one marker under water", [](Json& f) { f["tasks"][0]["markers"][2] = Wet(); },
         "tasks[0] (task 1): markers[2] at (0, -1190) is under water"},
        {"a place that is no pair", [](Json& f) { f["guides"][0]["at"] = {3}; },
         "guides[0]: \"at\" should be [x, z] or [x, z, yaw]"},
        {"missing field", [](Json& f) { f["clans"][0].erase("matIndex"); }, "clans[0] (clan 1): missing field \"matIndex\""},
        {"mistyped number", [](Json& f) { f["bosses"][0]["guards"] = "three"; },
         "bosses[0] (kBossHorse): field \"guards\" should be a whole number"},
        {"mistyped flag", [](Json& f) { f["props"][0]["resetPlacement"] = 1; },
         "props[0]: field \"resetPlacement\" should be true or false"},
        {"empty text", [](Json& f) { f["books"][0]["text"] = ""; },
         "books[0] (kBookNature): field \"text\" should be a text"},
        {"misspelt field", [](Json& f) { f["tasks"][0]["rewrd"] = 5; }, "tasks[0] (task 1): unknown field \"rewrd\""},
        {"a super boss opening a clan", [](Json& f) { f["superBosses"][0]["opensClan"] = 1; },
         "superBosses[0] (kBossCerebus): unknown field \"opensClan\""},
        {"number out of range", [](Json& f) { f["family"][0]["familyNumber"] = 5; },
         "family[0]: field \"familyNumber\" is 5, not 1 to 4"},
        {"a chest with two markers", [](Json& f) { f["tasks"][1]["markers"].push_back(Dry()); },
         "tasks[1] (task 2): a chest or a place has exactly 1 marker"},
        {"a set of one marker", [](Json& f) { f["tasks"][0]["markers"] = {Dry()}; },
         "tasks[0] (task 1): a set of markers needs at least 2 markers"},
        {"entry not an object", [](Json& f) { f["fires"][0] = 4; }, "fires[0]: should be an object"},
        {"tip not a text", [](Json& f) { f["tips"].push_back(7); }, "tips[1]: should be a text"},
        {"duplicate family number", [](Json& f) { f["family"][1]["familyNumber"] = 1; },
         "family[1] (member 1): the same family number as entry 0"},
        {"duplicate boss", [](Json& f) { f["bosses"].push_back(f["bosses"][0]); f["bosses"][1].erase("opensClan"); f["bosses"][1].erase("task"); },
         "bosses[1] (kBossHorse): the same boss type as entry 0"},
        {"duplicate task number", [](Json& f) { f["tasks"][1]["taskNumber"] = 1; },
         "tasks[1] (task 1): the same task number as entry 0"},
        {"duplicate book", [](Json& f) { f["books"].push_back(f["books"][0]); },
         "books[1] (kBookNature): the same book type as entry 0"},
        {"a boss opening a missing clan", [](Json& f) { f["bosses"][0]["opensClan"] = 3; },
         "bosses[0] (kBossHorse): opens clan 3, which has no entry in clans"},
        {"a clan opening a missing super boss", [](Json& f) { f["clans"][0]["opensSuperBosses"].push_back("kBossHorse"); },
         "clans[0] (clan 1): opens super boss kBossHorse, which has no entry in superBosses"},
        {"a boss carrying a missing task", [](Json& f) { f["bosses"][0]["task"] = 9; },
         "bosses[0] (kBossHorse): carries task 9, which has no entry in tasks"},
        {"a task carried twice", [](Json& f) { f["clans"][0]["task"] = 2; },
         "clans[0] (clan 1): carries task 2, which bosses[0] (kBossHorse) carries already"},
        {"a clan opened twice",
         [](Json& f) { f["bosses"].push_back({{"type", "kBossElemental"}, {"at", Dry()}, {"opensClan", 1}}); },
         "bosses[1] (kBossElemental): opens clan 1, which bosses[0] (kBossHorse) opens already"},
        {"a super boss opened twice",
         [](Json& f) {
             // A new clan number, a dry place and a matIndex keep this entry valid in itself, so
             // the super boss opened twice is the sole complaint. The later entry is the one
             // refused, and the message names the earlier one.
             f["clans"].push_back({{"clanNumber", 2}, {"at", Dry()}, {"matIndex", 1}, {"opensSuperBosses", {"kBossCerebus"}}});
         },
         "clans[1] (clan 2): opens super boss kBossCerebus, which clans[0] (clan 1) opens already"},
        {"a hidden task nobody shows", [](Json& f) { f["bosses"][0].erase("task"); },
         "tasks[1] (task 2): hidden until a boss or clan falls, but none carries it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one case's damage does not carry over into the next.
        Json file = GoodFile();
        // Cut off after the first field, so it cannot be parsed. It is used as it stands when
        // breakIt is null and replaced in the other cases.
        std::string text = "{\"version\": 1,";
        if (c.breakIt) {
            c.breakIt(file);
            text = file.dump();
        }
        std::string error;
        // A failed expectation does not end the loop, so one run reports every case that went
        // wrong, each under its name from the trace.
        EXPECT_FALSE(StoryLayout::Parse(text, World(), error));
        // Compares the full text, so rewording a message in the parser means changing the table
        // too.
        EXPECT_EQ(error, c.message);
    }
}

// The built-in file is laid out for the game's island; on a small one it does not fit, and
// the world gets an empty story instead of none.
TEST(StoryLayoutFile, TheBuiltInFileOnAnIslandItDoesNotFitGivesAnEmptyStory) {
    WorldSettings small;
    // 65 samples a side and a radius of 250 give an island far smaller than the one the built-in
    // file was written for: its first family member waits at x = -620, well beyond that radius.
    small.terrain.resolution = 65;
    small.terrain.islandRadius = 250.0f;
    const auto island = WorldLayout::Make(3, small);
    std::string error;
    EXPECT_FALSE(StoryLayout::Parse(StoryLayout::BuiltinFile(), *island, error));
    // A search that may match only at position 0, so this asks whether the message begins this
    // way. The ending is left open: either reason for refusing the place, outside the square or
    // under water, will do.
    EXPECT_EQ(error.rfind("family[0] (member 1): at (-620, -130) is ", 0), 0u) << error;

    // Takes the same file and island as the refused parse above, but gives back a story with empty
    // lists instead of null, so a caller can go on without a check.
    const auto story = StoryLayout::Builtin(*island);
    ASSERT_TRUE(story);
    EXPECT_TRUE(story->family.empty());
    EXPECT_TRUE(story->bosses.empty());
    EXPECT_TRUE(story->tasks.empty());
}
