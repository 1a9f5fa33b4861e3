/*
 * Turns a grid of heights into vertices, normals, colours and indices. Build and BuildChunks run
 * Validate first, because BuildRange indexes the field without checks of its own, then hand it
 * ranges of cells. BuildRange has two paths: flat gives each triangle its own three vertices,
 * smooth makes one vertex per sample and shares it between cells. Noise, diagonals and normals are
 * worked out from field-wide coordinates, so chunks match along their common edges.
 */
#include "engine/graphics/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A steady pseudo-random -1..1 per face, so the same field always looks the same.
float FaceNoise(int x, int z, int triangle) {
    // Unsigned arithmetic wraps on overflow, so large coordinates still give a defined hash.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^
                      static_cast<std::uint32_t>(triangle) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits span 0..65535: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float SlopeDegrees(const glm::vec3& normal) {
    // Expects a unit normal. Rounding can leave y a hair above 1, where acos would return
    // not-a-number; y = 0.7071 gives about 45 degrees.
    return glm::degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));
}

glm::vec4 Varied(glm::vec4 color, float amount) {
    // Alpha is kept as it is. The clamp matters for light paints: 0.96 at +0.05 comes to 1.008 and
    // is cut to 1.
    return glm::vec4(glm::clamp(glm::vec3(color) * (1.0f + amount), 0.0f, 1.0f), color.a);
}

}  // namespace

std::string TerrainMesh::Validate(const Heightfield& f) {
    if (f.columns < 2 || f.rows < 2)
        return "a terrain needs at least 2 x 2 height samples, this one has " + std::to_string(f.columns) + " x " +
               std::to_string(f.rows);
    // Widened before multiplying so that a large grid does not overflow int; the check above has
    // already ruled out negative sizes.
    const std::size_t expected = static_cast<std::size_t>(f.columns) * static_cast<std::size_t>(f.rows);
    if (f.heights.size() != expected)
        return "the terrain has " + std::to_string(f.heights.size()) + " heights for " + std::to_string(f.columns) +
               " x " + std::to_string(f.rows) + " samples";
    // Written as a negated comparison so that not-a-number fails too; infinity passes it and is
    // caught by isfinite.
    if (!(f.cellSize > 0.0f) || !std::isfinite(f.cellSize)) return "the terrain's cell size must be above 0 metres";
    if (!std::isfinite(f.origin.x) || !std::isfinite(f.origin.y) || !std::isfinite(f.origin.z))
        return "the terrain's origin is not a number";
    for (float h : f.heights)
        if (!std::isfinite(h)) return "the terrain has a height that is not a number";
    return {};
}

// The order of the tests is the priority: sand beats rock and rock beats snow. With the default
// palette, height 1 is sand even on a cliff, height 50 at 40 degrees is rock, and height 50 at 10
// degrees is snow.
glm::vec4 TerrainMesh::ColorAt(const TerrainPalette& p, float height, float slopeDegrees) {
    if (height < p.waterLevel + p.sandBand) return p.sand;
    if (slopeDegrees > p.rockSlope) return p.rock;
    if (height > p.snowLine) return p.snow;
    return p.grass;
}

Mesh TerrainMesh::Build(const Heightfield& field, const TerrainPalette& palette, bool flat, std::string* error) {
    if (std::string problem = Validate(field); !problem.empty()) {
        if (error) *error = problem;
        return Mesh("Terrain");
    }
    // There is one cell fewer than samples on each side. On success *error keeps whatever it held
    // before.
    return BuildRange(field, palette, flat, 0, 0, field.columns - 1, field.rows - 1);
}

std::vector<Mesh> TerrainMesh::BuildChunks(const Heightfield& field, const TerrainPalette& palette, int chunkCells,
                                           bool flat, std::string* error) {
    std::vector<Mesh> chunks;
    if (std::string problem = Validate(field); !problem.empty()) {
        if (error) *error = problem;
        return chunks;
    }
    // A step of 0 would keep the loops below from ever advancing.
    if (chunkCells < 1) {
        if (error) *error = "terrain chunks need at least 1 cell a side, not " + std::to_string(chunkCells);
        return chunks;
    }
    const int cellsX = field.columns - 1, cellsZ = field.rows - 1;
    // The last chunk of a row or column may be smaller: 10 cells cut by 4 start at 0, 4 and 8, and
    // the last covers only 8..10.
    for (int z0 = 0; z0 < cellsZ; z0 += chunkCells)
        for (int x0 = 0; x0 < cellsX; x0 += chunkCells)
            chunks.push_back(BuildRange(field, palette, flat, x0, z0, std::min(cellsX, x0 + chunkCells),
                                        std::min(cellsZ, z0 + chunkCells)));
    return chunks;
}

// Covers cells x0..x1-1 by z0..z1-1, so x1 and z1 are also the last samples used. Callers must
// have validated the field and kept the range inside it.
Mesh TerrainMesh::BuildRange(const Heightfield& f, const TerrainPalette& palette, bool flat, int x0, int z0, int x1,
                             int z1) {
    Mesh::Data d;
    const int cellsX = x1 - x0, cellsZ = z1 - z0;
    if (flat) {
        d.positions.reserve(static_cast<std::size_t>(cellsX * cellsZ) * 6u);
        for (int z = z0; z < z1; ++z)
            for (int x = x0; x < x1; ++x) {
                const glm::vec3 a = f.PointAt(x, z), b = f.PointAt(x + 1, z), c = f.PointAt(x + 1, z + 1),
                                dd = f.PointAt(x, z + 1);
                // Alternating diagonals keep the facets from lining up in stripes. Each
                // triangle winds counter-clockwise seen from above.
                const bool alternate = ((x + z) & 1) != 0;
                // Even cells are split along a-c, odd ones along b-dd.
                const glm::vec3 tris[2][3] = {
                    {a, alternate ? dd : c, b},
                    {alternate ? b : a, dd, c},
                };
                for (int t = 0; t < 2; ++t) {
                    const glm::vec3& p0 = tris[t][0];
                    const glm::vec3& p1 = tris[t][1];
                    const glm::vec3& p2 = tris[t][2];
                    // The winding makes this point upwards; a reversed triangle would measure over
                    // 90 degrees and could be painted as rock.
                    const glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
                    const float height = (p0.y + p1.y + p2.y) / 3.0f;
                    const glm::vec4 color = Varied(ColorAt(palette, height, SlopeDegrees(n)),
                                                   palette.variation * FaceNoise(x, z, t));
                    for (const glm::vec3* p : {&p0, &p1, &p2}) {
                        // Taken before the push, so it is the index this vertex is about to get.
                        d.indices.push_back(static_cast<std::uint32_t>(d.positions.size()));
                        d.positions.push_back(*p);
                        d.normals.push_back(n);
                        d.colors.push_back(color);
                    }
                }
            }
    } else {
        const int w = cellsX + 1;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // Neighbours are clamped to the whole field, not to the range, so a chunk looks
                // past its own border and gets the same edge normals as the chunk beside it.
                const float left = f.At(std::max(x - 1, 0), z), right = f.At(std::min(x + 1, f.columns - 1), z);
                const float back = f.At(x, std::max(z - 1, 0)), front = f.At(x, std::min(z + 1, f.rows - 1));
                // Two cells wide inside the field, one at its rim. Validate's minimum of two
                // samples a side keeps it from being zero.
                const float spanX = static_cast<float>(std::min(x + 1, f.columns - 1) - std::max(x - 1, 0)) * f.cellSize;
                const float spanZ = static_cast<float>(std::min(z + 1, f.rows - 1) - std::max(z - 1, 0)) * f.cellSize;
                // A rise of 2 over a span of 2 along x gives (-1, 1, 0) before normalizing, a
                // slope of 45 degrees.
                const glm::vec3 n = glm::normalize(glm::vec3(-(right - left) / spanX, 1.0f, -(front - back) / spanZ));
                const glm::vec3 p = f.PointAt(x, z);
                d.positions.push_back(p);
                d.normals.push_back(n);
                d.colors.push_back(Varied(ColorAt(palette, p.y, SlopeDegrees(n)), palette.variation * FaceNoise(x, z, 0)));
            }
        for (int z = 0; z < cellsZ; ++z)
            for (int x = 0; x < cellsX; ++x) {
                // Indices count from the range's own first vertex. With w = 3, cell (1, 0) has a =
                // 1, b = 2, c = 5 and dd = 4.
                const auto a = static_cast<std::uint32_t>(z * w + x), b = a + 1,
                           c = static_cast<std::uint32_t>((z + 1) * w + x + 1), dd = c - 1;
                for (std::uint32_t i : {a, c, b, a, dd, c}) d.indices.push_back(i);
            }
    }
    Mesh mesh("Terrain");
    mesh.Set(std::move(d));
    return mesh;
}

}  // namespace engine
