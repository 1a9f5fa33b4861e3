// The island's layout from a seed, before any scene object: its size, where the home and the
// horse's start are, the logs, and the rules that keep scenery off water and steep ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "world/scene/TerrainChunkMesher.h"
#include "world/scene/WorldBuilder.h"
#include "world/scene/WorldLayout.h"

using namespace velmora;

namespace {

// Holds one finished layout per seed for all the tests below, so the islands are built once and
// not for each test. The layouts are const, which keeps one test from changing what the next one
// sees.
class WorldLayoutTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite and fills the list in the order of kSeeds, so
    // layouts()[0] is seed 1 and layouts()[1] is seed 7.
    static void SetUpTestSuite() {
        for (std::uint64_t seed : kSeeds) layouts().push_back(WorldLayout::Make(seed));
    }
    // Empties the list, so a second run of the suite in the same process does not pile its layouts
    // on top of the first.
    static void TearDownTestSuite() { layouts().clear(); }
    static std::vector<std::shared_ptr<const WorldLayout>>& layouts() {
        static std::vector<std::shared_ptr<const WorldLayout>> all;
        return all;
    }
    static constexpr std::uint64_t kSeeds[] = {1, 7, 42};
};

// The lowest and steepest ground under a trunk, read from the ground itself on a ring of
// points, independently of how the planner looked.
std::pair<float, float> UnderFoot(const WorldLayout& w, glm::vec3 p, float radius) {
    // Starts from the centre, then widens with twelve points 30 degrees apart. The two results are
    // kept separately and may come from different points.
    float lowest = w.GroundHeight(p.x, p.z), steepest = w.SlopeAt(p.x, p.z);
    for (int k = 0; k < 12; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
        const float x = p.x + radius * std::cos(a), z = p.z + radius * std::sin(a);
        lowest = std::min(lowest, w.GroundHeight(x, z));
        steepest = std::max(steepest, w.SlopeAt(x, z));
    }
    return {lowest, steepest};
}

}  // namespace

TEST_F(WorldLayoutTest, TheIslandIsLargeAndLowEnoughToDropCreaturesOnto) {
    for (const auto& w : layouts()) {
        const PlayableBounds& b = w->bounds();
        // Limits are compared as differences, so the size is checked without assuming that the
        // island is centred on 0.
        EXPECT_GE(b.xUpLimit - b.xDownLimit, 2000.0f);
        EXPECT_GE(b.zUpLimit - b.zDownLimit, 2000.0f);
        EXPECT_GE(w->terrain().heights.size(), 2000.0f);
        // Creatures are dropped from a height of 200: no ground may reach that high.
        EXPECT_LT(w->terrain().heights.maxHeight(), 195.0f) << "seed " << w->seed();
        EXPECT_GT(w->terrain().heights.maxHeight(), 60.0f) << "mountains, seed " << w->seed();
        EXPECT_TRUE(w->IsUnderWater(b.xUpLimit - 5.0f, b.zUpLimit - 5.0f)) << "the sea in the corners";
        EXPECT_FALSE(w->caves().empty()) << "seed " << w->seed();
    }
}

TEST_F(WorldLayoutTest, GroundHeightFollowsTheCollidersTrianglesExactly) {
    // Inside one cell the ground is two planes split along the (i, j + 1)-(i + 1, j) diagonal.
    HeightField f(2, 10.0f);  // samples at -5 and 5
    f.Set(0, 0, 0.0f);
    f.Set(1, 0, 4.0f);
    f.Set(0, 1, 0.0f);
    f.Set(1, 1, 40.0f);
    // GroundGrid answers from the triangles, unlike HeightField, which blends the four corners.
    // Things placed by the blended height would float above or sink into the collider.
    const GroundGrid g(f);
    const struct {
        float x, z, height;
    } cases[] = {
        {-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 40.0f}, {0.0f, 0.0f, 2.0f},  // centre: on the diagonal
        {0.0f, -5.0f, 2.0f},  {-2.5f, -2.5f, 1.0f},                      // lower triangle
        {2.5f, 2.5f, 21.0f},                                              // upper triangle
        {50.0f, 50.0f, 40.0f},                                            // outside: the edge
    };
    for (const auto& c : cases) EXPECT_NEAR(g.HeightAt(c.x, c.z), c.height, 1e-4f) << c.x << ", " << c.z;
    // The lower plane climbs 4 over a run of 10 along x and is level along z, so its slope is
    // atan(0.4), about 21.8 degrees.
    EXPECT_NEAR(g.SlopeAt(-2.5f, -2.5f), glm::degrees(std::atan(0.4f)), 1e-3f);
}

TEST_F(WorldLayoutTest, TheHorseStartsOnDryLevelGroundAtItsHome) {
    for (const auto& w : layouts()) {
        const glm::vec3 start = w->startPoint().position;
        EXPECT_TRUE(w->bounds().Contains(start.x, start.z));
        EXPECT_NEAR(start.y, w->GroundHeight(start.x, start.z), 1e-4f);
        // Looks 4 out from the start as well as at it, so a level spot on the brink of a drop or
        // beside the water does not pass.
        const auto [lowest, steepest] = UnderFoot(*w, start, 4.0f);
        EXPECT_GT(lowest, w->seaLevel() + 2.0f) << "seed " << w->seed();
        EXPECT_LT(steepest, 8.0f) << "seed " << w->seed();
        EXPECT_LT(glm::distance(start, w->homePosition()), 40.0f);
    }
}

TEST_F(WorldLayoutTest, TheBaseHasAPenPerOwnerAndTwentyLogsOnDryGround) {
    for (const auto& w : layouts()) {
        const HomeBaseLayout& base = w->homeBase();
        // Gathers the player's logs and those of each family member into one list, so the count
        // and the spacing are checked across all owners together.
        std::vector<Spot> logs(base.playerLogs.begin(), base.playerLogs.end());
        for (const auto& member : base.familyLogs) logs.insert(logs.end(), member.begin(), member.end());
        ASSERT_EQ(logs.size(), 20u);
        std::set<std::pair<int, int>> places;
        for (const Spot& log : logs) {
            EXPECT_TRUE(w->bounds().Contains(log.position.x, log.position.z));
            EXPECT_GT(UnderFoot(*w, log.position, 2.0f).first, w->seaLevel() + 1.0f) << "seed " << w->seed();
            // Cut to whole numbers, so two logs in the same unit square count as one place and the
            // size below falls short of 20.
            places.insert({static_cast<int>(log.position.x), static_cast<int>(log.position.z)});
        }
        EXPECT_EQ(places.size(), 20u) << "every log lies in its own place";
        for (int n = 0; n < HomeBaseLayout::kFamilyCount; ++n) {
            // The same index picks a member's home and fence, so each fence is measured from its
            // own pen.
            const glm::vec3 pen = base.familyHomes[static_cast<std::size_t>(n)].position;
            EXPECT_GT(glm::distance(pen, base.playerHome.position), 12.0f) << "pens apart";
            EXPECT_LT(glm::distance(pen, base.centre), 40.0f) << "at the base";
            for (const Spot& piece : base.familyFences[static_cast<std::size_t>(n)])
                EXPECT_NEAR(glm::distance(piece.position, pen), 6.0f, 1.0f);
        }
    }
}

TEST_F(WorldLayoutTest, TreesNeverStandInWaterOrOnSteepSlopes) {
    // The layouts were made from a seed alone, so the default settings are taken as the limits the
    // trees had to keep.
    const WorldSettings rules;
    for (const auto& w : layouts()) {
        std::size_t trees = 0;
        for (const ScatterItem& item : w->scatter()) {
            ASSERT_TRUE(w->bounds().Contains(item.position.x, item.position.z));
            // A trunk's foot grows with its scale, so a tree is checked on a ring of 1.2 times
            // that; other scenery uses a fixed 0.5.
            const auto [lowest, steepest] = UnderFoot(*w, item.position, IsTree(item.kind) ? 1.2f * item.scale : 0.5f);
            EXPECT_GT(lowest, w->seaLevel()) << "nothing grows in the water, seed " << w->seed();
            EXPECT_LE(item.position.y, w->GroundHeight(item.position.x, item.position.z) + 1e-3f) << "nothing floats";
            // Rocks and grass may stand on steeper ground, nearer the water and close to home, so
            // the checks below are for trees.
            if (!IsTree(item.kind)) continue;
            ++trees;
            // Together with the check above, this lets a trunk reach up to 1 into the ground, but
            // not deeper.
            EXPECT_GT(item.position.y, w->GroundHeight(item.position.x, item.position.z) - 1.0f) << "nor sinks";
            EXPECT_GT(lowest, w->seaLevel() + 1.0f) << "a tree stands clear of the water line";
            EXPECT_LE(steepest, rules.treeMaxSlope + 0.01f) << "at " << item.position.x << ", " << item.position.z;
            // Measured on the map, without height, so a tree on a hill above home does not count
            // as farther away than it is.
            EXPECT_GT(glm::distance(glm::vec2(item.position.x, item.position.z),
                                    glm::vec2(w->homePosition().x, w->homePosition().z)),
                      rules.homeClearRadius)
                << "the home meadow stays open";
        }
        // Without these lower limits an island with no scenery would pass every check in the loop
        // above.
        EXPECT_GT(trees, 800u) << "a wooded island, seed " << w->seed();
        EXPECT_GT(w->Count(ScatterKind::RockLarge) + w->Count(ScatterKind::RockSmall), 100u);
        EXPECT_GT(w->Count(ScatterKind::Grass), 500u);
        for (ScatterKind kind : {ScatterKind::TreePine, ScatterKind::TreeOak, ScatterKind::TreePalm})
            EXPECT_GT(w->Count(kind), 20u) << "every kind of tree grows somewhere";
    }
}

TEST_F(WorldLayoutTest, SameSeedGivesTheSameIslandAndAnotherSeedAnother) {
    // Made afresh from the first seed while the shared copy still exists, so two separate builds
    // are compared. The heights must match exactly, with no tolerance.
    const auto again = WorldLayout::Make(kSeeds[0]);
    const WorldLayout& first = *layouts()[0];
    EXPECT_EQ(again->terrain().heights.heights(), first.terrain().heights.heights());
    EXPECT_EQ(again->scatter(), first.scatter());
    // The sizes must agree before the loop, which uses the same index into both lists.
    ASSERT_EQ(again->caves().size(), first.caves().size());
    for (std::size_t i = 0; i < first.caves().size(); ++i) {
        EXPECT_EQ(again->caves()[i].entrance, first.caves()[i].entrance);
        EXPECT_EQ(again->caves()[i].yaw, first.caves()[i].yaw);
    }
    EXPECT_EQ(again->homeBase().familyLogs[3][3].position, first.homeBase().familyLogs[3][3].position);

    // Follows the seed one step further, into the meshes built from the layout: the points and the
    // painted colours must repeat too, chunk by chunk.
    const auto a = WorldBuilder::TerrainChunks(*again), b = WorldBuilder::TerrainChunks(first);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].positions(), b[i].positions()) << "chunk " << i;
        EXPECT_EQ(a[i].colors(), b[i].colors()) << "chunk " << i;
    }
    EXPECT_NE(layouts()[1]->scatter(), first.scatter());
    EXPECT_NE(layouts()[1]->terrain().heights.heights(), first.terrain().heights.heights());
}

TEST_F(WorldLayoutTest, TheGroundIsPaintedByHeightAndSlope) {
    // The expected colours are read from the default paint itself, so changing a colour there does
    // not break the test; moving a height or slope band can.
    const TerrainPaint p;
    const struct {
        const char* where;
        float height, slope;
        glm::vec4 expected;
    } cases[] = {
        {"sea bed", -15.0f, 5.0f, p.seaBed},  {"beach", 1.0f, 3.0f, p.sand},
        {"meadow", 20.0f, 5.0f, p.meadow},    {"cliff", 40.0f, 60.0f, p.rock},
        {"peak", 170.0f, 10.0f, p.snow},
    };
    for (const auto& c : cases) {
        // Slope can override height: at 40 high and 60 degrees steep the ground is rock, not
        // meadow. Colours are compared without their alpha, within 0.02.
        const glm::vec4 got = TerrainChunkMesher::ColorAt(p, c.height, c.slope, 0.0f, 0.0f);
        EXPECT_LT(glm::distance(glm::vec3(got), glm::vec3(c.expected)), 0.02f) << c.where;
    }
    // Chunks cover the whole grid, two triangles a cell, facing up.
    const auto& w = *layouts()[0];
    const auto chunks = WorldBuilder::TerrainChunks(w);
    std::size_t triangles = 0;
    for (const engine::Mesh& m : chunks) {
        triangles += m.triangleCount();
        for (const glm::vec3& n : m.normals()) ASSERT_GT(n.y, 0.0f);
    }
    // Resolution counts samples along a side, and there is one cell fewer than that. A gap or an
    // overlap between chunks would change the total of two triangles a cell.
    const auto cells = static_cast<std::size_t>(w.terrain().heights.resolution() - 1);
    EXPECT_EQ(triangles, cells * cells * 2u);
}

TEST(WorldLayoutSettings, SettingsThatCannotMakeAWorldAreMendedNotObeyed) {
    WorldSettings s;
    s.terrain.resolution = 65;  // a small island keeps the test quick
    s.terrain.islandRadius = 250.0f;
    // A negative half size would turn the bounds inside out, leaving no point within them.
    s.playableHalfSize = -10.0f;
    // Zero or negative spacings give no usable distance between plants or rocks, and zero cells a
    // chunk would leave nothing to divide the grid by.
    s.treeSpacing = 0.0f;
    s.rockSpacing = -3.0f;
    s.grassSpacing = 0.0f;
    s.chunkCells = 0;
    const auto w = WorldLayout::Make(3, s);
    // Read from the finished layout, which keeps the mended values; the tree spacing of 0 given
    // above must have become at least 2.
    EXPECT_GE(w->settings().treeSpacing, 2.0f);
    EXPECT_GE(w->settings().chunkCells, 1);
    EXPECT_GT(w->bounds().xUpLimit, w->bounds().xDownLimit);
    EXPECT_FALSE(WorldBuilder::TerrainChunks(*w).empty());
    // The mended bounds must be the ones the scenery was placed by, not just the ones reported.
    for (const ScatterItem& item : w->scatter()) ASSERT_TRUE(w->bounds().Contains(item.position.x, item.position.z));
}
