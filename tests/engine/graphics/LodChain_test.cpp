// The level of detail chosen for a screen size, with the hysteresis that keeps a renderer
// at a threshold from flickering, and what the detail settings leave out.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graphics/DetailSettings.h"
#include "engine/graphics/LodChain.h"

namespace {

// Three levels below the full mesh: under 30 %, 10 % and 3 % of the picture's height.
engine::LodChain ThreeLevels() {
    engine::LodChain chain;
    // Pick answers 0 for the full mesh and 1 to 3 for these entries, so the thresholds must run
    // from large to small. The tests read only level numbers, so nullptr will do.
    for (float threshold : {0.30f, 0.10f, 0.03f}) chain.levels.push_back({nullptr, threshold});
    // A share of each threshold, not an absolute size: with 0.2 the band round 0.30 runs from 0.24
    // to 0.36, and the one round 0.10 from 0.08 to 0.12.
    chain.hysteresis = 0.2f;
    return chain;
}

TEST(LodChainTest, PicksTheLevelForTheScreenSizeAndHoldsItNearAThreshold) {
    const engine::LodChain chain = ThreeLevels();
    struct Case {
        const char* name;
        float screen;
        int current;
        int expected;
    };
    // A current level of -1 means none yet, so the bare thresholds decide. From level 0, 0.085 is
    // below 0.24 and leaves the full mesh, but it is still above 0.08, so it stops at level 1
    // although it is under 0.10.
    const Case cases[] = {
        {"first frame, large", 0.50f, -1, 0},
        {"first frame, just under the first threshold", 0.29f, -1, 1},
        {"first frame, tiny", 0.01f, -1, 3},
        {"first frame, exactly on a threshold stays finer", 0.10f, -1, 1},
        {"shrinking a little past 30 % keeps the full mesh", 0.27f, 0, 0},
        {"shrinking past 30 % less the hysteresis goes coarser", 0.23f, 0, 1},
        {"growing a little past 30 % keeps level 1", 0.33f, 1, 1},
        {"growing past 30 % plus the hysteresis goes finer", 0.37f, 1, 0},
        {"a jump from near to far skips levels", 0.005f, 0, 3},
        {"a jump from far to near skips levels", 0.9f, 3, 0},
        {"far past one threshold but within the next one's band", 0.085f, 0, 1},
        {"a level beyond the chain is treated as none", 0.5f, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chain.Pick(c.screen, c.current), c.expected);
    }
}

TEST(LodChainTest, ARendererSwayingAtAThresholdSwitchesOnceEachWay) {
    const engine::LodChain chain = ThreeLevels();
    int level = -1, switches = 0;
    // 0.30 ± 4 %: inside the hysteresis band the whole time, after starting on the full mesh.
    for (int frame = 0; frame < 200; ++frame) {
        // The sway runs from 0.288 to 0.312, so it keeps crossing the bare threshold but never
        // reaches 0.24, where level 0 would be given up.
        const float screen = frame == 0 ? 0.5f : 0.30f + 0.012f * std::sin(static_cast<float>(frame));
        const int next = chain.Pick(screen, level);
        // The first pick, coming from -1, is not a switch.
        if (level >= 0 && next != level) ++switches;
        level = next;
    }
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(level, 0);
    // Leaving the band downwards, then upwards: one switch each.
    level = chain.Pick(0.2f, level);
    EXPECT_EQ(level, 1);
    // 0.29 is back inside the band, and level 1 holds until the size passes 0.36.
    level = chain.Pick(0.29f, level);
    EXPECT_EQ(level, 1);
    level = chain.Pick(0.4f, level);
    EXPECT_EQ(level, 0);
}

TEST(LodChainTest, WithoutLevelsOrSizeTheFullMeshIsDrawn) {
    engine::LodChain empty;
    EXPECT_EQ(empty.Pick(0.0f, -1), 0);
    // NaN compares false with every threshold, and the current level 2 must not be held for it.
    EXPECT_EQ(ThreeLevels().Pick(std::numeric_limits<float>::quiet_NaN(), 2), 0);
}

TEST(LodChainTest, ScreenHeightFallsWithDistance) {
    const float tanHalf = std::tan(0.5f);  // about 57 degrees of view
    EXPECT_FLOAT_EQ(engine::LodChain::ScreenHeight(1.0f, 10.0f, tanHalf), 1.0f / (10.0f * tanHalf));
    EXPECT_FLOAT_EQ(engine::LodChain::ScreenHeight(1.0f, 20.0f, tanHalf), 0.5f / (10.0f * tanHalf));
    // The plain quotient would be 2 / 0.546, about 3.7, so the result is capped at the full
    // picture height.
    EXPECT_FLOAT_EQ(engine::LodChain::ScreenHeight(2.0f, 1.0f, tanHalf), 1.0f);  // camera inside
    // A zero tangent would otherwise divide by zero.
    EXPECT_FLOAT_EQ(engine::LodChain::ScreenHeight(1.0f, 10.0f, 0.0f), 0.0f);
}

TEST(DetailSettingsTest, ClosingFogLeavesTheAskedShareAtTheDrawDistance) {
    engine::DetailSettings detail;
    EXPECT_EQ(detail.ClosingFogDensity(), 0.0f);  // unlimited distance: no extra fog
    detail.drawDistance = 400.0f;
    // Fog lets exp(-density * distance) through, so 2 % left at 400 needs a density of about 3.91
    // / 400, or 0.0098.
    EXPECT_NEAR(std::exp(-detail.ClosingFogDensity() * 400.0f), 0.02f, 1e-5f);
    detail.drawDistance = 0.0f;
    EXPECT_EQ(detail.ClosingFogDensity(), 0.0f);
}

TEST(DetailSettingsTest, DensityThinsOnlyThinnableRenderers) {
    engine::DetailSettings detail;
    detail.scatterDensity = 0.4f;
    struct Case {
        float rank;
        bool kept;
    };
    // A rank is kept while it is below the density, so 0.4 itself goes. A negative rank marks a
    // renderer that is never thinned.
    for (const Case c : {Case{-1.0f, true}, Case{0.0f, true}, Case{0.39f, true}, Case{0.4f, false}, Case{0.99f, false}}) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(detail.KeepsRank(c.rank), c.kept);
    }
    detail.scatterDensity = 0.0f;
    EXPECT_FALSE(detail.KeepsRank(0.0f));
    EXPECT_TRUE(detail.KeepsRank(-1.0f));
}

}  // namespace
