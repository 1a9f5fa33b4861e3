/*
 * Plans the scenery in three passes over jittered grids, each with its own random generator, so a
 * change to one pass leaves the draws of the others alone. Trees go first and mark the ground they
 * take, rocks avoid those marks and add their own, and grass only reads them, so the passes must
 * keep this order. A candidate is dropped at the first rule it fails, and what passes is set
 * slightly into the ground.
 */
#include "world/scene/ScatterPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "world/scene/GroundGrid.h"
#include "world/terrain/Noise.h"

namespace velmora {

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Cells of a few units that remember what stands there, so rocks do not grow through trees.
class Occupancy {
public:
    // A half size of 1200 gives 601 cells a side, one more than the square needs, so a point on
    // the far edge has a cell too.
    explicit Occupancy(float halfSize)
        : half_(halfSize), side_(static_cast<int>(std::ceil(2.0f * halfSize / kCell)) + 1),
          cells_(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_), 0) {}
    void Mark(float x, float z, float radius) {
        ForCells(x, z, radius, [](std::uint8_t& c) { c = 1; });
    }
    bool Free(float x, float z, float radius) {
        bool free = true;
        ForCells(x, z, radius, [&](std::uint8_t& c) { free = free && c == 0; });
        return free;
    }

private:
    static constexpr float kCell = 4.0f;
    template <class F> void ForCells(float x, float z, float radius, F f) {
        // Whole cells are touched, so a small circle can claim more than its size: radius 1.6
        // centred on a cell border takes 8 units along x. Indices are cut to the grid, and a
        // circle far outside visits nothing and counts as free.
        const int i0 = std::max(0, static_cast<int>((x - radius + half_) / kCell));
        const int i1 = std::min(side_ - 1, static_cast<int>((x + radius + half_) / kCell));
        const int j0 = std::max(0, static_cast<int>((z - radius + half_) / kCell));
        const int j1 = std::min(side_ - 1, static_cast<int>((z + radius + half_) / kCell));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) f(cells_[static_cast<std::size_t>(j * side_ + i)]);
    }
    float half_;
    int side_;
    std::vector<std::uint8_t> cells_;
};

// Where a foot of `radius` rests: the lowest of the ground under its middle and its rim, so
// it never floats on a slope and sinks no deeper than its own width.
float FootHeight(const GroundGrid& ground, float x, float z, float radius) {
    float lowest = ground.HeightAt(x, z);
    for (int k = 0; k < 8; ++k) {
        const float a = 0.78539816f * static_cast<float>(k);
        lowest = std::min(lowest, ground.HeightAt(x + radius * std::cos(a), z + radius * std::sin(a)));
    }
    return lowest;
}

bool InClearZone(const ScatterRules& rules, float x, float z, float margin) {
    for (const ClearZone& zone : rules.keepClear)
        if (glm::distance(zone.centre, glm::vec2(x, z)) < zone.radius + margin) return true;
    return false;
}

// Calls `visit(x, z)` at one jittered point per cell of `spacing` over the square.
template <class F> void Candidates(float halfSize, float spacing, engine::Random& random, F visit) {
    // A strip narrower than one cell can be left over at the high end: a half size of 100 with
    // spacing 30 gives 6 cells, from -100 to 80.
    const int n = static_cast<int>(2.0f * halfSize / spacing);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Staying between 0.1 and 0.9 of the cell keeps the points of neighbouring cells at
            // least a fifth of the spacing apart.
            const float x = -halfSize + (static_cast<float>(i) + random.Range(0.1f, 0.9f)) * spacing;
            const float z = -halfSize + (static_cast<float>(j) + random.Range(0.1f, 0.9f)) * spacing;
            visit(x, z);
        }
}

}  // namespace

// Noise of -0.06 or less is open meadow, 0.2 or more is full forest, and 0.07, halfway, gives 0.5.
// The noise has to be seeded through ForestSeed to match the planted woods.
float ScatterPlanner::Forest(const Noise& noise, float x, float z) {
    return SmoothStep(-0.06f, 0.2f, noise.Fbm(x / 480.0f, z / 480.0f, 3));
}

bool ScatterPlanner::TreeFits(const GroundGrid& ground, const WorldSettings& s, float seaLevel, float x, float z,
                              float scale) {
    // The tree line is compared with the plain ground height, while dryness is measured from the
    // sea. The area checks below lean to the cautious side, so a fitting spot may be refused when
    // it lies close to a bad one.
    if (ground.HeightAt(x, z) > s.treeLine) return false;
    if (ground.LowestAround(x, z, 1.5f * scale) < seaLevel + s.dryMargin) return false;
    return ground.SteepestAround(x, z, 1.5f * scale) <= s.treeMaxSlope;
}

std::vector<ScatterItem> ScatterPlanner::Plan(const GroundGrid& ground, const WorldSettings& s,
                                              const ScatterRules& rules, std::uint64_t seed) {
    std::vector<ScatterItem> items;
    const Noise forest(ForestSeed(seed));
    Occupancy taken(rules.halfSize);
    const float sea = rules.seaLevel;
    const float edge = rules.halfSize - 12.0f;  // keep a strip inside the walls open

    // Trees: woods where the forest noise is high, a few loners in the meadows.
    engine::Random treeRandom(seed ^ 0x7EE5ull);
    Candidates(edge, s.treeSpacing, treeRandom, [&](float x, float z) {
        const float wood = Forest(forest, x, z);
        // All the draws come before the first return, so each candidate uses up the same count of
        // numbers and a refusal does not shift the candidates after it.
        const float roll = treeRandom.Value();
        const float scale = treeRandom.Range(0.8f, 1.35f);
        const float yaw = treeRandom.Range(0.0f, 360.0f);
        const float pick = treeRandom.Value();
        // The chance of a tree runs from 1.5% in open meadow to 86.5% in deep forest.
        if (roll > 0.015f + 0.85f * wood) return;
        if (InClearZone(rules, x, z, 3.0f) || !TreeFits(ground, s, sea, x, z, scale)) return;
        const float h = ground.HeightAt(x, z) - sea;
        ScatterKind kind = ScatterKind::TreePine;
        if (h < 7.0f) kind = pick < 0.75f ? ScatterKind::TreePalm : ScatterKind::TreeOak;
        else if (h < 45.0f) kind = pick < 0.62f ? ScatterKind::TreeOak : ScatterKind::TreePine;
        items.push_back({kind, glm::vec3(x, FootHeight(ground, x, z, 0.5f * scale) - 0.2f, z), yaw, scale});
        taken.Mark(x, z, 2.0f * scale);
    });

    // Rocks: more of them on rough, high ground; off the water and off cliffs.
    engine::Random rockRandom(seed ^ 0x50C4ull);
    Candidates(edge, s.rockSpacing, rockRandom, [&](float x, float z) {
        const float roll = rockRandom.Value();
        const bool large = rockRandom.Value() < 0.3f;
        const float scale = rockRandom.Range(0.7f, 1.5f);
        const float yaw = rockRandom.Range(0.0f, 360.0f);
        const float h = ground.HeightAt(x, z) - sea;
        const float slope = ground.SlopeAt(x, z);
        // The chance starts at 18% and reaches 78% on high, steep ground; 35 units above the sea
        // on a slope under 12 degrees it is 0.18 + 0.4 * 0.5, or 38%.
        if (roll > 0.18f + 0.4f * SmoothStep(10.0f, 60.0f, h) + 0.2f * SmoothStep(12.0f, 30.0f, slope)) return;
        const float radius = (large ? 2.5f : 0.8f) * scale;
        if (InClearZone(rules, x, z, radius) || !taken.Free(x, z, radius)) return;
        if (ground.LowestAround(x, z, radius) < sea + 0.3f || ground.SteepestAround(x, z, radius) > s.rockMaxSlope)
            return;
        items.push_back({large ? ScatterKind::RockLarge : ScatterKind::RockSmall,
                         glm::vec3(x, FootHeight(ground, x, z, radius) - 0.25f * radius, z), yaw, scale});
        taken.Mark(x, z, radius);
    });

    // Grass: patches in the open, thinning out under the trees and up the mountains.
    engine::Random grassRandom(seed ^ 0x6A55ull);
    Candidates(edge, s.grassSpacing, grassRandom, [&](float x, float z) {
        const float roll = grassRandom.Value();
        const float scale = grassRandom.Range(1.2f, 2.2f);
        const float yaw = grassRandom.Range(0.0f, 360.0f);
        const float h = ground.HeightAt(x, z) - sea;
        if (h < s.dryMargin + 0.8f || h > 95.0f) return;
        // The chance of grass falls from 38% in the open to 8% in deep forest.
        if (roll > 0.08f + 0.3f * (1.0f - Forest(forest, x, z))) return;
        if (!taken.Free(x, z, 0.5f) || ground.LowestAround(x, z, 1.0f) < sea + s.dryMargin) return;
        if (ground.SteepestAround(x, z, 1.0f) > s.grassMaxSlope) return;
        items.push_back({ScatterKind::Grass, glm::vec3(x, FootHeight(ground, x, z, 0.6f) - 0.05f, z), yaw, scale});
    });
    return items;
}

}  // namespace velmora
