#pragma once
// Decides where trees, rocks and grass grow. Candidates come one per cell of a jittered grid;
// a slow "forest" noise makes woods and clearings, the height picks the kind (palms by the
// beaches, oaks on the lowland, pines up the hills), and the rules keep everything off the
// water, off steep ground, out of the home meadow and clear of the cave halls and logs.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "world/scene/ScatterItem.h"
#include "world/scene/WorldSettings.h"

namespace velmora {

class GroundGrid;
class Noise;

// A circle on the ground where nothing may grow.
struct ClearZone {
    glm::vec2 centre{0.0f};  // world (x, z)
    float radius = 0.0f;
};

struct ScatterRules {
    float seaLevel = 0.0f;
    float halfSize = 1200.0f;            // candidates within ±this on x and z (inside the walls)
    std::vector<ClearZone> keepClear;    // the home meadow, cave halls, logs
};

class ScatterPlanner {
public:
    // Every item, trees first, then rocks, then grass; the same seed gives the same list.
    static std::vector<ScatterItem> Plan(const GroundGrid& ground, const WorldSettings& settings,
                                         const ScatterRules& rules, std::uint64_t seed);
    // The seed of the forest noise for a world seed (the ground's paint darkens under the woods).
    static std::uint64_t ForestSeed(std::uint64_t seed) { return seed * 0x2545F4914F6CDD1Dull + 11; }
    // How wooded the ground is at (x, z), 0 (open meadow) to 1 (deep forest).
    static float Forest(const Noise& noise, float x, float z);
    // True where a tree of `scale` may stand at (x, z): dry all round its trunk, gentle enough,
    // below the tree line.
    static bool TreeFits(const GroundGrid& ground, const WorldSettings& settings, float seaLevel, float x, float z,
                         float scale);
};

}  // namespace velmora
