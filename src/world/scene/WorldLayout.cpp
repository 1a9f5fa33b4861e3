/*
 * Turns a seed and a set of settings into the finished plan of an island, without making scene
 * objects. Make corrects the settings, generates the terrain and its ground grid, and then places
 * the home base, the caves and the scatter in that order. Each stage reads what the earlier ones
 * stored in the layout: caves keep away from the base, and scatter keeps away from both. The
 * result is handed out as const, so its queries answer from fixed data.
 */
#include "world/scene/WorldLayout.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "world/scene/ScatterPlanner.h"

namespace velmora {

namespace {

constexpr float kCaveHalfWidth = 12.0f;  // inner half width of a cave hall
constexpr float kCaveDepth = 34.0f;      // doorway to back wall
constexpr float kCaveHeadroom = 10.0f;   // roof above the highest floor inside

// Settings that cannot make a world are put right, with a message saying what was wrong.
WorldSettings Sanitised(WorldSettings s) {
    // The test is written as "value >= least" so that a NaN, which fails every comparison, is
    // replaced too.
    auto atLeast = [](float& value, float least, const char* name) {
        if (value >= least) return;
        spdlog::warn("WorldLayout: {} of {} is too small; using {}", name, value, least);
        value = least;
    };
    if (s.terrain.resolution < 17) {
        spdlog::warn("WorldLayout: a terrain of {} samples a side is too small; using 17", s.terrain.resolution);
        s.terrain.resolution = 17;
    }
    atLeast(s.terrain.cellSize, 0.5f, "terrain cell size");
    if (s.chunkCells < 1) {
        spdlog::warn("WorldLayout: {} cells per terrain chunk is too few; using 32", s.chunkCells);
        s.chunkCells = 32;
    }
    atLeast(s.playableHalfSize, 50.0f, "the playable half size");
    atLeast(s.treeSpacing, 2.0f, "tree spacing");
    atLeast(s.rockSpacing, 2.0f, "rock spacing");
    atLeast(s.grassSpacing, 2.0f, "grass spacing");
    atLeast(s.waterThickness, 0.1f, "water thickness");
    // The water collider must reach past the outer face of the walls. With the defaults that needs
    // 1200 + 20 = 1220, so the 1700 already set stays.
    s.waterColliderHalfSize = std::max(s.waterColliderHalfSize, s.playableHalfSize + s.boundaryThickness);
    return s;
}

}  // namespace

std::shared_ptr<const WorldLayout> WorldLayout::Make(std::uint64_t seed, const WorldSettings& requested) {
    const WorldSettings settings = Sanitised(requested);
    // The constructor is private, which rules out std::make_shared; the non-const pointer is used
    // only while the layout is being filled in.
    std::shared_ptr<WorldLayout> layout(new WorldLayout());
    WorldLayout& w = *layout;
    w.seed_ = seed;
    w.settings_ = settings;
    w.terrain_ = TerrainGenerator::Generate(seed, settings.terrain);
    w.ground_ = GroundGrid(w.terrain_.heights);

    // A playable square larger than the heightfield is cut down to it. The scatter rules below
    // take this same reduced half size.
    const float half = std::min(settings.playableHalfSize, 0.5f * w.terrain_.heights.size());
    w.bounds_ = {-half, half, -half, half};

    const glm::vec3 home = w.terrain_.homePosition;
    w.homeBase_ = HomeBaseLayout::Make(w.ground_, home, w.seaLevel(), 0.6f * settings.terrain.islandRadius, seed);
    // PlanCaves reads the ground, the bounds and the home base's centre, so all three must be set
    // before this call.
    w.PlanCaves();

    ScatterRules rules;
    rules.seaLevel = w.seaLevel();
    rules.halfSize = half;
    rules.keepClear.push_back({glm::vec2(home.x, home.z), settings.homeClearRadius});
    for (const CaveSite& cave : w.caves_) {
        const float a = glm::radians(cave.yaw);
        // Middle of the hall's floor, half its depth in from the doorway. Yaw 0 points along +z
        // and yaw 90 along +x. The clear circle has radius 17 + 14 = 31, while the hall's corners
        // lie about 21 from the middle, so some 10 units outside them stay open as well.
        const glm::vec2 middle =
            glm::vec2(cave.entrance.x, cave.entrance.z) + 0.5f * kCaveDepth * glm::vec2(std::sin(a), std::cos(a));
        rules.keepClear.push_back({middle, kCaveDepth * 0.5f + 14.0f});
    }
    auto clearLogs = [&](const auto& logs) {
        for (const Spot& log : logs) rules.keepClear.push_back({glm::vec2(log.position.x, log.position.z), 4.0f});
    };
    clearLogs(w.homeBase_.playerLogs);
    for (const auto& logs : w.homeBase_.familyLogs) clearLogs(logs);
    w.scatter_ = ScatterPlanner::Plan(w.ground_, settings, rules, seed);
    return layout;
}

std::vector<glm::vec3> WorldLayout::CaveCandidates() const {
    // The terrain's own cave mouths first, then hillsides found here: dry, fairly level
    // ground with a slope rising steeply beside it, away from home and from each other.
    std::vector<glm::vec3> found;
    // Candidates must be 220 units from home and 320 from each one already accepted, so the order
    // of acceptance decides which of two close neighbours survives.
    auto apart = [&](float x, float z) {
        if (glm::distance(glm::vec2(x, z), glm::vec2(homeBase_.centre.x, homeBase_.centre.z)) < 220.0f) return false;
        for (const glm::vec3& c : found)
            if (glm::distance(glm::vec2(c.x, c.z), glm::vec2(x, z)) < 320.0f) return false;
        return true;
    };
    // The terrain's own mouths skip the height and slope tests below. They may also exceed
    // caveLimit here; PlanCaves does the cutting.
    for (const glm::vec3& e : terrain_.caveEntrances)
        if (bounds_.Contains(e.x, e.z) && apart(e.x, e.z)) found.push_back(e);
    // A generator of its own, derived from the seed, makes the search repeatable. Changing the
    // number or order of draws moves the caves of existing seeds.
    engine::Random random(seed_ ^ 0xCA5Eull);
    const float reach = 0.85f * terrain_.settings.islandRadius;
    // The attempt limit bounds the search on an island with few fitting hillsides; the result may
    // then hold fewer than caveLimit places.
    for (int attempt = 0; attempt < 6000 && static_cast<int>(found.size()) < settings_.caveLimit; ++attempt) {
        const float x = random.Range(-reach, reach), z = random.Range(-reach, reach);
        const float h = GroundHeight(x, z) - seaLevel();
        if (h < 6.0f || h > 70.0f || ground_.SteepestAround(x, z, 8.0f) > 18.0f || !apart(x, z)) continue;
        float rise = 0.0f;
        // Looks 45 units out in eight directions, an eighth of a turn apart, for the greatest
        // climb. A spot 10 above the sea with ground 28 above it nearby has a rise of 18 and
        // passes; one with only lower ground around keeps 0 and fails.
        for (int k = 0; k < 8; ++k) {
            const float a = 0.78539816f * static_cast<float>(k);
            rise = std::max(rise, GroundHeight(x + 45.0f * std::sin(a), z + 45.0f * std::cos(a)) - seaLevel() - h);
        }
        if (rise >= 16.0f) found.emplace_back(x, GroundHeight(x, z), z);
    }
    return found;
}

void WorldLayout::PlanCaves() {
    for (const glm::vec3& entrance : CaveCandidates()) {
        if (static_cast<int>(caves_.size()) >= settings_.caveLimit) break;
        // The hall runs towards the highest ground round the entrance: into the hill.
        float bestYaw = 0.0f, bestHeight = -1e9f;
        // Tries sixteen headings, 22.5 degrees apart, at 40 units' distance. Equal heights keep
        // the earlier heading, so level surroundings give yaw 0.
        for (int k = 0; k < 16; ++k) {
            const float yaw = 22.5f * static_cast<float>(k);
            const float a = glm::radians(yaw);
            const float h = GroundHeight(entrance.x + 40.0f * std::sin(a), entrance.z + 40.0f * std::cos(a));
            if (h > bestHeight) bestHeight = h, bestYaw = yaw;
        }
        CaveSite cave;
        cave.yaw = bestYaw;
        const float a = glm::radians(bestYaw);
        const glm::vec2 fwd(std::sin(a), std::cos(a)), side(fwd.y, -fwd.x);
        // The doorway steps back out of the slope until its floor is dry.
        glm::vec2 door(entrance.x, entrance.z);
        // At most ten steps of 4 units, so the doorway moves back no more than 40 units, stopping
        // once its ground is 2 above the sea.
        for (int step = 0; step < 10 && GroundHeight(door.x, door.y) < seaLevel() + 2.0f; ++step) door -= fwd * 4.0f;
        float lowest = 1e9f, highest = -1e9f;
        // Samples the ground under the hall on a 4-unit grid: nine rows, 0 to 32 deep, of seven
        // points from wall to wall.
        for (float d = 0.0f; d <= kCaveDepth; d += 4.0f)
            for (float s = -kCaveHalfWidth; s <= kCaveHalfWidth; s += 4.0f) {
                const glm::vec2 p = door + fwd * d + side * s;
                const float h = GroundHeight(p.x, p.y);
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        cave.entrance = glm::vec3(door.x, GroundHeight(door.x, door.y), door.y);
        cave.floor = lowest;
        cave.halfWidth = kCaveHalfWidth;
        cave.depth = kCaveDepth;
        // The roof clears the highest sampled ground, not just the doorway. With the doorway at
        // 20, the lowest ground at 18 and the highest at 27, the roof is at 37, RoofHeight gives
        // 17 and WallBottom gives -6.
        cave.roof = std::max(highest, cave.entrance.y) + kCaveHeadroom;
        caves_.push_back(cave);
    }
}

float WorldLayout::SurfaceHeight(float x, float z) const { return std::max(GroundHeight(x, z), seaLevel()); }

std::size_t WorldLayout::Count(ScatterKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(scatter_.begin(), scatter_.end(), [kind](const ScatterItem& i) { return i.kind == kind; }));
}

}  // namespace velmora
