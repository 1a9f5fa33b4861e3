// The story built into the game, on the game's own island: every place on dry, walkable
// ground inside the playable square, each group in a setting that fits it, and a chain that
// opens everything, leading the horse outward from home.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameplayScene.h"
#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

using namespace velmora;
using Boss = Constants::EnemyBossType;

namespace {

constexpr float kWalkableSlope = 30.0f;  // degrees; steeper ground would tip a chest or a camp

// Carries the label that SCOPED_TRACE prints, so a failure on bad ground says whose place it is.
struct Named {
    std::string name;
    StoryPlace place;
};

// Flattens the layout's separate lists so that the ground test needs one loop. Each marker of a
// task becomes its own entry under the same label: a set of four gives four. A new kind of site
// with a place must be added here, or its ground goes unchecked.
std::vector<Named> EveryPlace(const StoryLayout& l) {
    std::vector<Named> all;
    for (const auto& s : l.family) all.push_back({"member " + std::to_string(s.familyNumber), s.waiting});
    for (const auto& s : l.bosses) all.push_back({std::string(Constants::Name(s.type)), s.place});
    for (const auto& s : l.superBosses) all.push_back({"super " + std::string(Constants::Name(s.type)), s.place});
    for (const auto& s : l.clans) all.push_back({"clan " + std::to_string(s.clanNumber), s.place});
    for (const auto& s : l.tasks)
        for (const auto& m : s.markers) all.push_back({"task " + std::to_string(s.taskNumber), m});
    for (const auto& s : l.books) all.push_back({std::string(Constants::Name(s.type)), s.place});
    for (const auto& s : l.guides) all.push_back({"guide", s.place});
    for (const auto& s : l.casters) all.push_back({"caster " + s.effect, s.place});
    for (const auto& s : l.props) all.push_back({"prop", s.place});
    for (const auto& s : l.fires) all.push_back({"fire", s.place});
    return all;
}

// Height is dropped, so a tree far up or down a slope still counts by its x and z. One exactly at
// the radius does not.
int TreesNear(const WorldLayout& world, glm::vec2 xz, float radius) {
    int trees = 0;
    for (const ScatterItem& item : world.scatter())
        if (IsTree(item.kind) && glm::distance(glm::vec2(item.position.x, item.position.z), xz) < radius) ++trees;
    return trees;
}

// Straight-line distance with height left out. A ground position keeps world z in the vec2's y,
// hence home.z as the second value.
float FromHome(const WorldLayout& world, const StoryPlace& place) {
    const glm::vec3 home = world.homePosition();
    return glm::distance(place.xz, glm::vec2(home.x, home.z));
}

class BuiltinStory : public ::testing::Test {
protected:
    // The world is bound when the fixture is constructed, so it is ready to parse against here. A
    // failed parse is a fatal failure, which keeps the test body from running on a null layout.
    void SetUp() override {
        std::string error;
        layout = StoryLayout::Parse(StoryLayout::BuiltinFile(), world, error);
        ASSERT_TRUE(layout) << error;
    }
    const WorldLayout& world = *GameplayScene::Layout();
    std::shared_ptr<const StoryLayout> layout;
};

}  // namespace

TEST_F(BuiltinStory, HoldsTheWholeCast) {
    EXPECT_EQ(layout->family.size(), 4u);
    EXPECT_EQ(layout->bosses.size(), 6u);
    EXPECT_EQ(layout->superBosses.size(), 6u);
    EXPECT_EQ(layout->clans.size(), 4u);
    EXPECT_EQ(layout->books.size(), 4u);
    EXPECT_GE(layout->guides.size(), 3u);
    EXPECT_GE(layout->tips.size(), layout->guides.size());
    EXPECT_FLOAT_EQ(layout->unlockDelayMinutes, 10.0f);
    // Gathered over all tasks, so their order is free. A marker set counts only with exactly four
    // markers.
    bool chest = false, place = false, fourMarkers = false;
    for (const TaskSite& task : layout->tasks) {
        chest = chest || task.kind == TaskSite::Kind::kChest;
        place = place || task.kind == TaskSite::Kind::kPlace;
        fourMarkers = fourMarkers || (task.kind == TaskSite::Kind::kMarkers && task.markers.size() == 4);
    }
    EXPECT_TRUE(chest && place && fourMarkers);
}

TEST_F(BuiltinStory, EveryPlaceIsDryWalkableGroundOnTheIsland) {
    // The checks are non-fatal, so one run reports every badly placed entry rather than just the
    // first.
    for (const Named& n : EveryPlace(*layout)) {
        SCOPED_TRACE(n.name);
        const glm::vec2 xz = n.place.xz;
        EXPECT_TRUE(world.bounds().Contains(xz.x, xz.y));
        EXPECT_FALSE(world.IsUnderWater(xz.x, xz.y));
        EXPECT_LE(world.SlopeAt(xz.x, xz.y), kWalkableSlope);
    }
}

TEST_F(BuiltinStory, EachGroupStandsInASettingThatFitsIt) {
    // Bosses and super bosses are held to the same settings, and each list needs its own plant and
    // flying monster. The pointers start null for each list, so one found among the bosses cannot
    // stand in for a missing super boss.
    for (const auto* list : {&layout->bosses, &layout->superBosses}) {
        const BossSite* plant = nullptr;
        const BossSite* flyer = nullptr;
        for (const BossSite& b : *list) {
            if (b.type == Boss::kBossPlantMonster) plant = &b;
            if (b.type == Boss::kBossFlyingMonster) flyer = &b;
        }
        ASSERT_TRUE(plant && flyer);
        EXPECT_GE(TreesNear(world, plant->place.xz, 60.0f), 25) << "the plant monster lives in a forest";
        EXPECT_GE(world.GroundHeight(flyer->place.xz.x, flyer->place.xz.y), 100.0f) << "the flying monster sits on a peak";
    }
    for (const ClanSite& clan : layout->clans) {
        SCOPED_TRACE("clan " + std::to_string(clan.clanNumber));
        EXPECT_LE(world.SlopeAt(clan.place.xz.x, clan.place.xz.y), 6.0f) << "a camp is pitched on level ground";
        bool fireInCamp = false;
        for (const FireSite& fire : layout->fires) fireInCamp = fireInCamp || glm::distance(fire.place.xz, clan.place.xz) < 30.0f;
        EXPECT_TRUE(fireInCamp);
    }
}

// Winning needs every boss, clan and super boss reachable: each clan is opened by a boss and
// each super boss by a clan, and each step of the chain lies farther from home than the last.
TEST_F(BuiltinStory, TheChainOpensEverythingAndLeadsOutward) {
    for (const ClanSite& clan : layout->clans) {
        SCOPED_TRACE("clan " + std::to_string(clan.clanNumber));
        // Stays null when no boss names this clan, and the assert then ends the test before it is
        // dereferenced.
        const BossSite* opener = nullptr;
        for (const BossSite& b : layout->bosses)
            if (b.opensClan == clan.clanNumber) opener = &b;
        ASSERT_TRUE(opener);
        EXPECT_GT(FromHome(world, clan.place), FromHome(world, opener->place));
        // Super bosses are measured against the boss that opens their clan, the same yardstick as
        // the clan itself.
        for (Boss type : clan.opensSuperBosses)
            EXPECT_GT(FromHome(world, layout->SuperBoss(type)->place), FromHome(world, opener->place));
    }
    for (const BossSite& super : layout->superBosses) {
        SCOPED_TRACE(std::string(Constants::Name(super.type)));
        // Counts over all clans: 0 would leave the super boss unreachable, and 2 would mean two
        // clans open it.
        int openers = 0;
        for (const ClanSite& clan : layout->clans)
            for (Boss type : clan.opensSuperBosses) openers += type == super.type;
        EXPECT_EQ(openers, 1);
    }
}

TEST_F(BuiltinStory, TheFamilyIsSpreadRoundTheIsland) {
    // One member in each quarter round home, none in sight of the base.
    int quarters = 0;
    for (const FamilySite& member : layout->family) {
        const glm::vec3 home = world.homePosition();
        const glm::vec2 d = member.waiting.xz - glm::vec2(home.x, home.z);
        // Each quarter gets one bit: 1 for x at or above home, plus 2 for z. An offset of (-500,
        // 300) gives 0 + 2 = 2 and sets bit 2, value 4. Two members in one quarter set the same
        // bit, so four members reach 0b1111 only with one in each.
        quarters |= 1 << ((d.x >= 0.0f ? 1 : 0) + (d.y >= 0.0f ? 2 : 0));
        EXPECT_GE(glm::length(d), 400.0f);
    }
    EXPECT_EQ(quarters, 0b1111);
}
