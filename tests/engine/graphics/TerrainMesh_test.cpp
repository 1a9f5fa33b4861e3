// Terrain meshes from height grids: their paint, their shape, their chunks and bad grids.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/TerrainMesh.h"

namespace {

using engine::Heightfield;
using engine::TerrainMesh;
using engine::TerrainPalette;

// Builds small height grids from a height function and checks the meshes TerrainMesh makes of
// them. Field samples the function at each grid point and places the grid away from the world's
// origin, so a forgotten offset shows in the bounds. The tests then cover the paint rules, flat
// and smooth shading, the split into chunks, and grids that must be refused with a reason.
// Expected counts follow from cells, one fewer than the points along each side, with two triangles
// per cell.
Heightfield Field(int columns, int rows, float cell, float (*height)(float x, float z)) {
    Heightfield f;
    f.columns = columns;
    f.rows = rows;
    f.cellSize = cell;
    f.origin = {-10.0f, 2.0f, 5.0f};
    // Rows along z are the outer loop, so point (x, z) lands at index z * columns + x. The
    // function gets metres from the grid's corner, without the origin.
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) f.heights.push_back(height(static_cast<float>(x) * cell, static_cast<float>(z) * cell));
    return f;
}

TEST(RenderTerrainTest, PaintFollowsHeightAndSlope) {
    TerrainPalette p;
    p.waterLevel = 1.0f;
    p.sandBand = 2.0f;
    p.snowLine = 30.0f;
    p.rockSlope = 35.0f;
    struct Case {
        const char* name;
        float height, slope;
        glm::vec4 expected;
    };
    // Sand reaches up to waterLevel + sandBand = 3, hence 2.9 and 3.1. It wins over slope, and
    // rock wins over snow. The rock limit itself still counts as grass: 35 degrees is not rock, 36
    // is.
    const Case cases[] = {
        {"under water", -3.0f, 0.0f, p.sand},
        {"beach", 2.9f, 10.0f, p.sand},
        {"steep beach is still sand", 2.0f, 60.0f, p.sand},
        {"meadow", 3.1f, 10.0f, p.grass},
        {"meadow at the rock limit", 10.0f, 35.0f, p.grass},
        {"cliff", 10.0f, 36.0f, p.rock},
        {"peak", 31.0f, 5.0f, p.snow},
        {"steep peak shows rock", 31.0f, 50.0f, p.rock},
    };
    for (const Case& c : cases) EXPECT_EQ(TerrainMesh::ColorAt(p, c.height, c.slope), c.expected) << c.name;
}

TEST(RenderTerrainTest, FlatShadedGridHasTwoUpFacingTrianglesPerCellInWorldSpace) {
    const Heightfield f = Field(5, 4, 2.0f, [](float x, float z) { return 0.3f * x + 0.1f * z; });
    TerrainPalette p;
    p.variation = 0.0f;
    p.waterLevel = -100.0f;
    const engine::Mesh m = TerrainMesh::Build(f, p);
    ASSERT_EQ(m.triangleCount(), 4u * 3u * 2u);
    EXPECT_EQ(m.vertexCount(), m.triangleCount() * 3u) << "flat shading: own vertices per triangle";
    const auto& pos = m.positions();
    const auto& idx = m.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 a = pos[idx[t]], b = pos[idx[t + 1]], c = pos[idx[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Asserted before the normalize below, which would divide by zero for a triangle without
        // area.
        ASSERT_GT(n.y, 0.0f) << "triangle " << t / 3 << " must wind counter-clockwise seen from above";
        EXPECT_NEAR(glm::dot(glm::normalize(n), m.normals()[idx[t]]), 1.0f, 1e-4f) << "face normal";
    }
    // The grid sits at the origin in the world and spans its cells.
    EXPECT_NEAR(m.bounds().min.x, -10.0f, 1e-4f);
    // Five columns make four cells of 2 m: -10 + 8 = -2. Along z, three cells give 5 + 6 = 11.
    EXPECT_NEAR(m.bounds().max.x, -2.0f, 1e-4f);
    EXPECT_NEAR(m.bounds().min.z, 5.0f, 1e-4f);
    EXPECT_NEAR(m.bounds().max.z, 11.0f, 1e-4f);
    EXPECT_NEAR(m.bounds().min.y, 2.0f, 1e-4f);
    // The highest point is the far corner: 2 + 2.4 + 0.6 = 5.
    EXPECT_NEAR(m.bounds().max.y, 2.0f + 0.3f * 8.0f + 0.1f * 6.0f, 1e-4f);
}

TEST(RenderTerrainTest, SmoothShadingSharesVerticesAndTiltsNormalsDownhill) {
    // Rising 1 m per metre along +X: a 45 degree slope everywhere.
    const Heightfield f = Field(4, 4, 1.0f, [](float x, float) { return x; });
    TerrainPalette p;
    // Keeps the water far below the lowest point at y = 2, since sand would win over the rock
    // expected below.
    p.waterLevel = -100.0f;
    // Without variation the colours can be compared exactly with the palette.
    p.variation = 0.0f;
    const engine::Mesh m = TerrainMesh::Build(f, p, false);
    // One vertex per grid point, 4 × 4, while the triangles come from 3 × 3 cells.
    EXPECT_EQ(m.vertexCount(), 16u);
    EXPECT_EQ(m.triangleCount(), 18u);
    for (const glm::vec3& n : m.normals()) {
        // For the plane y = x the upward normal is (-1, 1, 0) / √2. Border vertices must give it
        // too, though they have neighbours on one side only.
        EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(n.z, 0.0f, 1e-4f);
    }
    for (const glm::vec4& c : m.colors()) EXPECT_EQ(c, p.rock) << "45 degrees is beyond the rock slope";
}

TEST(RenderTerrainTest, ChunksCoverEveryCellOnce) {
    const Heightfield f = Field(11, 8, 1.0f, [](float x, float z) { return std::sin(x) + std::cos(z); });
    TerrainPalette p;
    const engine::Mesh whole = TerrainMesh::Build(f, p);
    struct Case {
        int chunkCells;
        std::size_t chunks;
    };
    // The grid has 10 × 7 cells and a partial chunk counts as a whole one: size 4 gives 3 × 2,
    // size 3 gives 4 × 3. Size 100 covers everything, and size 1 gives one chunk per cell.
    for (const Case& c : {Case{4, 3 * 2}, Case{3, 4 * 3}, Case{100, 1}, Case{1, 70}}) {
        SCOPED_TRACE(c.chunkCells);
        const std::vector<engine::Mesh> chunks = TerrainMesh::BuildChunks(f, p, c.chunkCells);
        ASSERT_EQ(chunks.size(), c.chunks);
        std::size_t triangles = 0;
        engine::Aabb all;
        for (const engine::Mesh& m : chunks) {
            triangles += m.triangleCount();
            all.Encapsulate(m.bounds());
        }
        EXPECT_EQ(triangles, whole.triangleCount());
        // The box starts out empty and grows by each chunk, so a chunk missing at the border or
        // out of place would change it.
        EXPECT_EQ(all, whole.bounds());
    }
}

TEST(RenderTerrainTest, UnusableGridsGiveAnEmptyMeshAndTheReason) {
    const Heightfield good = Field(3, 3, 1.0f, [](float, float) { return 0.0f; });
    struct Case {
        const char* name;
        Heightfield field;
    };
    std::vector<Case> cases;
    Heightfield f = good;
    f.columns = 1;
    // Three heights match one column by three rows, so the column count is the only thing wrong.
    f.heights.resize(3);
    cases.push_back({"one column", f});
    f = good;
    f.heights.pop_back();
    cases.push_back({"heights missing", f});
    f = good;
    f.cellSize = 0.0f;
    cases.push_back({"no cell size", f});
    f = good;
    // Index 4 is the centre of the 3 × 3 grid, so checking only the border or the first height
    // would miss it.
    f.heights[4] = std::nanf("");
    cases.push_back({"height not a number", f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(TerrainMesh::Build(c.field, {}, true, &error).triangleCount(), 0u);
        EXPECT_NE(error, "");
        // Cleared so that the next check cannot pass on the message left by Build.
        error.clear();
        EXPECT_TRUE(TerrainMesh::BuildChunks(c.field, {}, 8, true, &error).empty());
        EXPECT_NE(error, "");
    }
    std::string error;
    // The grid is valid here; the chunk size of zero is what gets refused.
    EXPECT_TRUE(TerrainMesh::BuildChunks(good, {}, 0, true, &error).empty());
    EXPECT_NE(error, "");
}

}  // namespace
