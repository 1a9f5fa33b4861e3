#include "world/terrain/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "world/terrain/Noise.h"

namespace velmora {

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

WorldTerrain TerrainGenerator::Generate(std::uint64_t seed, const TerrainSettings& s) {
    WorldTerrain world;
    world.settings = s;
    world.heights = HeightField(s.resolution, s.cellSize);
    HeightField& field = world.heights;

    const Noise shape(seed * 0x9E3779B97F4A7C15ull + 1);
    const Noise hills(seed * 0x9E3779B97F4A7C15ull + 2);
    const Noise ridges(seed * 0x9E3779B97F4A7C15ull + 3);
    engine::Random random(seed ^ 0x5EEDC0A57ull);

    // Lakes sit inland, away from the home meadow and from each other.
    for (int attempt = 0; attempt < 200 && static_cast<int>(world.lakes.size()) < s.lakeCount; ++attempt) {
        const float angle = random.Range(0.0f, 6.2831853f);
        const float dist = random.Range(0.25f, 0.7f) * s.islandRadius;
        const Lake lake{{std::cos(angle) * dist, std::sin(angle) * dist}, random.Range(60.0f, 120.0f)};
        bool clear = glm::length(lake.centre) > s.homeRadius + lake.radius + 60.0f;
        for (const Lake& other : world.lakes)
            clear = clear && glm::distance(other.centre, lake.centre) > other.radius + lake.radius + 150.0f;
        if (clear) world.lakes.push_back(lake);
    }

    const glm::vec2 origin = field.origin();
    const int n = field.resolution();
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x = origin.x + static_cast<float>(i) * s.cellSize;
            const float z = origin.y + static_cast<float>(j) * s.cellSize;
            // A coast that wanders: the island's edge moves in and out with low noise.
            const float coast = s.islandRadius * (1.0f + 0.12f * shape.Gradient(x / 500.0f, z / 500.0f));
            const float r = glm::length(glm::vec2(x, z)) / coast;
            const float land = SmoothStep(1.0f, 0.82f, r);  // 1 inland, 0 out at sea

            float h = 6.0f + s.hillHeight * 0.5f * (hills.Fbm(x / 420.0f, z / 420.0f, 4) + 0.6f);
            // Mountains only where a slow mask says so, growing towards their ridges.
            const float mask = SmoothStep(-0.05f, 0.3f, shape.Fbm(x / 900.0f + 9.0f, z / 900.0f - 4.0f, 2));
            h += mask * s.mountainHeight * std::pow(ridges.Ridged(x / 350.0f, z / 350.0f, 3), 1.8f);
            // Lakes: bowls dipping below the water line.
            for (const Lake& lake : world.lakes) {
                const float d = glm::distance(glm::vec2(x, z), lake.centre) / lake.radius;
                if (d < 1.6f) h = h + (-5.0f - h) * SmoothStep(1.6f, 0.7f, d);
            }
            // The home meadow is flat and dry.
            const float home = SmoothStep(s.homeRadius * 1.8f, s.homeRadius, glm::length(glm::vec2(x, z)));
            h = h + (7.0f - h) * home;
            // Land meets the sea floor through a beach.
            const float seaFloor = -18.0f - 10.0f * SmoothStep(1.0f, 1.2f, r);
            field.Set(i, j, seaFloor + (h - seaFloor) * land);
        }
    }

    world.homePosition = glm::vec3(0.0f, field.HeightAt(0.0f, 0.0f), 0.0f);

    // Caves open at the feet of steep, high ground.
    for (int attempt = 0; attempt < 4000 && world.caveEntrances.size() < 3; ++attempt) {
        const float x = random.Range(-s.islandRadius, s.islandRadius) * 0.8f;
        const float z = random.Range(-s.islandRadius, s.islandRadius) * 0.8f;
        const float h = field.HeightAt(x, z);
        if (h < 15.0f || h > 40.0f || field.SlopeAt(x, z) > 20.0f) continue;
        if (field.HeightAt(x + 40.0f, z) < h + 25.0f && field.HeightAt(x - 40.0f, z) < h + 25.0f &&
            field.HeightAt(x, z + 40.0f) < h + 25.0f && field.HeightAt(x, z - 40.0f) < h + 25.0f)
            continue;  // no cliff beside it
        bool apart = glm::length(glm::vec2(x, z)) > 200.0f;
        for (const glm::vec3& c : world.caveEntrances) apart = apart && glm::distance(glm::vec2(c.x, c.z), glm::vec2(x, z)) > 300.0f;
        if (apart) world.caveEntrances.emplace_back(x, h, z);
    }
    return world;
}

}  // namespace velmora
