#pragma once
// Cuts the island's height grid into square render chunks of flat-shaded triangles, the same
// triangles the terrain collider uses, painted by height and slope: sea bed, wet sand, beach,
// meadow grass (darker under the woods), dirt and rock on the slopes, alpine scree and snow
// on the peaks. Positions are in world space (chunk objects sit at the origin).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Mesh.h"
#include "world/terrain/HeightField.h"

namespace velmora {

class Noise;

struct TerrainPaint {
    glm::vec4 seaBed{0.42f, 0.45f, 0.38f, 1.0f};
    glm::vec4 wetSand{0.70f, 0.63f, 0.45f, 1.0f};
    glm::vec4 sand{0.89f, 0.81f, 0.58f, 1.0f};
    glm::vec4 meadow{0.42f, 0.61f, 0.27f, 1.0f};
    glm::vec4 woodland{0.25f, 0.43f, 0.19f, 1.0f};
    glm::vec4 dirt{0.52f, 0.42f, 0.29f, 1.0f};
    glm::vec4 rock{0.50f, 0.48f, 0.46f, 1.0f};
    glm::vec4 scree{0.60f, 0.60f, 0.56f, 1.0f};
    glm::vec4 snow{0.95f, 0.96f, 0.99f, 1.0f};
    float seaLevel = 0.0f;
    float beachTop = 2.2f;     // above the water line: sand below this
    float alpineLine = 85.0f;  // grass gives way to scree
    float snowLine = 128.0f;
    float dirtSlope = 24.0f;   // degrees: grass thins to dirt from here
    float rockSlope = 36.0f;   // and to bare rock from here
};

class TerrainChunkMesher {
public:
    // Chunks of up to chunkCells × chunkCells cells, row after row of chunks along +Z. With
    // `forest`, the ground under woods is darker. An unusable grid, chunk size or step gives
    // none. `step` > 1 makes the simpler stand-ins for far away: cells `step` grid cells wide
    // inside, while each chunk's rim keeps every grid point, so chunks of any two steps meet
    // without cracks.
    static std::vector<engine::Mesh> Build(const HeightField& field, const TerrainPaint& paint, int chunkCells,
                                           const Noise* forest = nullptr, int step = 1);
    // The paint of a face at average `height`, `slopeDegrees` from level; `wood` 0..1 how
    // wooded the place is and `grain` -1..1 a steady per-face variation.
    static glm::vec4 ColorAt(const TerrainPaint& paint, float height, float slopeDegrees, float wood, float grain);
};

}  // namespace velmora
