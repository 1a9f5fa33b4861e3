#pragma once
// Builds terrain meshes from a Heightfield, coloured by height and slope as the low-poly world
// is painted: sand just above the water, grass, rock where the ground is steep and snow on
// the peaks. Flat shading gives every triangle its own colour and face normal (the faceted
// look); smooth shading shares vertices and blends. Chunks let the renderer cull the terrain
// piece by piece. Positions are in world space: the renderers sit at the origin.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/Heightfield.h"

namespace engine {

struct TerrainPalette {
    glm::vec4 sand{0.86f, 0.78f, 0.55f, 1.0f};
    glm::vec4 grass{0.36f, 0.62f, 0.27f, 1.0f};
    glm::vec4 rock{0.5f, 0.47f, 0.44f, 1.0f};
    glm::vec4 snow{0.95f, 0.96f, 0.98f, 1.0f};
    float waterLevel = 0.0f;    // world height of the water surface, metres
    float sandBand = 1.5f;      // metres above the water that are sand
    float snowLine = 40.0f;     // world height above which it snows, metres
    float rockSlope = 35.0f;    // degrees from level; steeper ground is rock
    float variation = 0.05f;    // ± brightness per face, so flat ground is not one plain colour
};

class TerrainMesh {
public:
    TerrainMesh() = delete;

    // The whole field as one mesh. A field that is not usable (fewer than 2 × 2 samples, a
    // heights array of the wrong size, a cell size that is not positive, a height that is
    // not a number) gives an empty mesh and the reason in *error.
    static Mesh Build(const Heightfield& field, const TerrainPalette& palette, bool flat = true,
                      std::string* error = nullptr);
    // The field cut into squares of up to chunkCells × chunkCells cells, row after row of
    // chunks; empty (with the reason) when the field is not usable or chunkCells < 1.
    static std::vector<Mesh> BuildChunks(const Heightfield& field, const TerrainPalette& palette, int chunkCells,
                                         bool flat = true, std::string* error = nullptr);
    // The paint for ground at world `height` whose slope is `slopeDegrees` from level.
    static glm::vec4 ColorAt(const TerrainPalette& palette, float height, float slopeDegrees);
    // "" when `field` is usable, else what is wrong with it.
    static std::string Validate(const Heightfield& field);

private:
    static Mesh BuildRange(const Heightfield& field, const TerrainPalette& palette, bool flat, int x0, int z0, int x1,
                           int z1);
};

}  // namespace engine
