#pragma once
// Makes the island the game is played on, from a seed: rolling hills, valleys, a few
// mountain chains, beaches, inland lakes and the sea around it, with a flat meadow for the
// horse's home near the middle.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "world/terrain/HeightField.h"

namespace velmora {

struct TerrainSettings {
    int resolution = 513;          // samples per side
    float cellSize = 5.0f;         // world units between samples: a 2,560-unit square
    float seaLevel = 0.0f;         // height of the water surface
    float islandRadius = 1100.0f;  // world units from the centre to where the coast ends
    float hillHeight = 28.0f;      // amplitude of the rolling hills
    float mountainHeight = 150.0f; // height of the highest ridges
    int lakeCount = 4;
    float homeRadius = 90.0f;      // the flattened meadow around the home
};

struct Lake {
    glm::vec2 centre{0.0f};  // world (x, z)
    float radius = 0.0f;     // world units
};

struct WorldTerrain {
    HeightField heights;
    TerrainSettings settings;
    glm::vec3 homePosition{0.0f};  // on the ground at the meadow's centre
    std::vector<Lake> lakes;
    std::vector<glm::vec3> caveEntrances;  // on the ground at mountain feet

    bool IsUnderWater(float x, float z) const { return heights.HeightAt(x, z) < settings.seaLevel; }
    // Inside the island's coast, where the horse may roam.
    bool IsPlayable(float x, float z) const { return glm::length(glm::vec2(x, z)) <= settings.islandRadius + 60.0f; }
};

class TerrainGenerator {
public:
    static WorldTerrain Generate(std::uint64_t seed, const TerrainSettings& settings = {});
};

}  // namespace velmora
