/*
 * Tests the ground in two steps: first a tiny hand-filled HeightField whose samples can be worked
 * out on paper, then whole islands grown by TerrainGenerator from a seed. The generated islands
 * are judged by features each must have, not by exact heights, apart from one test that the same
 * seed repeats the same heights.
 */
#include <gtest/gtest.h>

#include "world/terrain/TerrainGenerator.h"

using namespace velmora;

namespace {
// Smaller than the game's island but with the same shape rules, to keep the tests quick.
TerrainSettings SmallIsland() {
    TerrainSettings s;
    // 257 samples make 256 cells of 10 each, so the field is 2560 across.
    s.resolution = 257;
    s.cellSize = 10.0f;
    return s;
}
}  // namespace

TEST(Terrain, HeightFieldSamplesBilinearlyAndKnowsItsBounds) {
    HeightField f(3, 10.0f);  // samples at -10, 0, 10
    f.Set(1, 1, 4.0f);
    f.Set(2, 1, 8.0f);
    EXPECT_FLOAT_EQ(f.HeightAt(0.0f, 0.0f), 4.0f);
    // Halfway between the samples 4 and 8. The next check lies halfway between 4 and an unset
    // sample, which is 0, and so gives 2.
    EXPECT_FLOAT_EQ(f.HeightAt(5.0f, 0.0f), 6.0f);
    EXPECT_FLOAT_EQ(f.HeightAt(0.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(f.HeightAt(500.0f, 0.0f), 8.0f) << "outside the grid: the edge value";
    EXPECT_FLOAT_EQ(f.minHeight(), 0.0f);
    EXPECT_FLOAT_EQ(f.maxHeight(), 8.0f);
    EXPECT_TRUE(f.Contains(-10.0f, 10.0f));
    EXPECT_FALSE(f.Contains(-10.1f, 0.0f));
    EXPECT_GT(f.NormalAt(-5.0f, 0.0f).y, 0.5f);
}

TEST(Terrain, SameSeedSameIslandOtherSeedOtherIsland) {
    const WorldTerrain a = TerrainGenerator::Generate(11, SmallIsland());
    const WorldTerrain b = TerrainGenerator::Generate(11, SmallIsland());
    const WorldTerrain c = TerrainGenerator::Generate(12, SmallIsland());
    EXPECT_EQ(a.heights.heights(), b.heights.heights());
    EXPECT_NE(a.heights.heights(), c.heights.heights());
}

TEST(Terrain, TheIslandHasSeaHillsMountainsLakesAndADryHome) {
    for (std::uint64_t seed : {1ull, 7ull, 42ull}) {
        const WorldTerrain w = TerrainGenerator::Generate(seed, SmallIsland());
        // Slightly less than half the width, so the four probes stay inside the grid and do not
        // read the held edge value.
        const float edge = w.heights.size() * 0.49f;
        for (const glm::vec2 p : {glm::vec2(edge, 0), glm::vec2(-edge, 0), glm::vec2(0, edge), glm::vec2(0, -edge)})
            EXPECT_TRUE(w.IsUnderWater(p.x, p.y)) << "sea all round, seed " << seed;
        EXPECT_GT(w.homePosition.y, w.settings.seaLevel + 3.0f) << "home stands dry, seed " << seed;
        EXPECT_LT(w.heights.SlopeAt(0.0f, 0.0f), 5.0f) << "home is flat, seed " << seed;
        EXPECT_GT(w.heights.maxHeight(), 60.0f) << "some mountains, seed " << seed;
        EXPECT_FALSE(w.lakes.empty()) << "seed " << seed;
        for (const Lake& lake : w.lakes) {
            EXPECT_TRUE(w.IsUnderWater(lake.centre.x, lake.centre.y)) << "a lake holds water, seed " << seed;
            EXPECT_TRUE(w.IsPlayable(lake.centre.x, lake.centre.y));
        }
        // Beaches: land near the water line exists somewhere along a line from home to the sea.
        bool beach = false;
        // Steps of half a cell, so a narrow strip of low ground is not stepped over; one probe
        // between 0 and 2.5 is enough.
        for (float x = 0.0f; x < edge; x += 5.0f) {
            const float h = w.heights.HeightAt(x, 0.0f);
            beach = beach || (h > 0.0f && h < 2.5f);
        }
        EXPECT_TRUE(beach) << "seed " << seed;
    }
}
