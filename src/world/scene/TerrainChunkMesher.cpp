#include "world/scene/TerrainChunkMesher.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "world/scene/ScatterPlanner.h"
#include "world/terrain/Noise.h"

namespace velmora {

namespace {

float Band(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A steady -1..1 per face, so the same grid always looks the same.
float Grain(int x, int z, int triangle) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^
                      static_cast<std::uint32_t>(triangle + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

}  // namespace

glm::vec4 TerrainChunkMesher::ColorAt(const TerrainPaint& p, float height, float slope, float wood, float grain) {
    const float h = height - p.seaLevel;
    // Bands blend over a few units, nudged by the grain so their edges are ragged, not ruled.
    const float jitter = grain * 0.6f;
    glm::vec4 c = Mix(p.meadow, p.woodland, std::clamp(wood * 0.9f + grain * 0.08f, 0.0f, 1.0f));
    c = Mix(c, p.scree, Band(p.alpineLine - 8.0f, p.alpineLine + 8.0f, h + jitter * 10.0f));
    c = Mix(c, p.dirt, Band(p.dirtSlope - 4.0f, p.dirtSlope + 4.0f, slope + jitter * 3.0f));
    c = Mix(c, p.rock, Band(p.rockSlope - 3.0f, p.rockSlope + 3.0f, slope + jitter * 3.0f));
    c = Mix(c, p.snow, Band(p.snowLine - 6.0f, p.snowLine + 6.0f, h + jitter * 10.0f) * (1.0f - Band(42.0f, 55.0f, slope)));
    c = Mix(c, p.sand, 1.0f - Band(p.beachTop - 0.6f, p.beachTop + 0.6f, h + jitter));
    c = Mix(c, p.wetSand, 1.0f - Band(-0.8f, 0.4f, h));
    c = Mix(c, p.seaBed, 1.0f - Band(-7.0f, -2.0f, h));
    const float shade = 1.0f + 0.05f * grain;
    return glm::vec4(glm::clamp(glm::vec3(c) * shade, 0.0f, 1.0f), 1.0f);
}

namespace {

// What every chunk of one build shares: the grid, the paint and how wooded each place is.
struct ChunkGrid {
    const HeightField& field;
    const TerrainPaint& paint;
    int cells = 0;     // per side of the grid
    int woodSide = 0;  // readings per side, one per 2 × 2 cells
    std::vector<float> woods;

    glm::vec3 Point(int i, int j) const {
        const float c = field.cellSize();
        return glm::vec3(field.origin().x + static_cast<float>(i) * c, field.At(i, j),
                         field.origin().y + static_cast<float>(j) * c);
    }
    float Wood(int i, int j) const { return woods[static_cast<std::size_t>((j / 2) * woodSide + i / 2)]; }

    // One flat face, turned to face up, painted by its height and slope.
    void Face(engine::Mesh::Data& d, glm::vec3 a, glm::vec3 b, glm::vec3 c, float wood, float grain) const {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (!(glm::length(n) > 0.0f)) return;
        if (n.y < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        n = glm::normalize(n);
        const float slope = glm::degrees(std::acos(std::clamp(n.y, -1.0f, 1.0f)));
        const glm::vec4 color = TerrainChunkMesher::ColorAt(paint, (a.y + b.y + c.y) / 3.0f, slope, wood, grain);
        for (const glm::vec3& p : {a, b, c}) {
            d.indices.push_back(static_cast<std::uint32_t>(d.positions.size()));
            d.positions.push_back(p);
            d.normals.push_back(n);
            d.colors.push_back(color);
        }
    }

    // Every cell of the chunk, two faces each: the collider's own triangles.
    void Full(engine::Mesh::Data& d, int x0, int z0, int x1, int z1) const {
        for (int j = z0; j < z1; ++j)
            for (int i = x0; i < x1; ++i) {
                const glm::vec3 p00 = Point(i, j), p10 = Point(i + 1, j), p01 = Point(i, j + 1), p11 = Point(i + 1, j + 1);
                // Split along (i, j + 1)-(i + 1, j) as the collider does.
                Face(d, p00, p01, p10, Wood(i, j), Grain(i, j, 0));
                Face(d, p10, p01, p11, Wood(i, j), Grain(i, j, 1));
            }
    }

    // Cells `step` wide inside; those on the chunk's rim keep every grid point of the rim and
    // are fanned from their middle, so the rim is the full-detail rim and a neighbour drawn at
    // any detail meets it without a crack.
    void Coarse(engine::Mesh::Data& d, int x0, int z0, int x1, int z1, int step) const {
        for (int ja = z0; ja < z1; ja += step)
            for (int ia = x0; ia < x1; ia += step) {
                const int ib = std::min(x1, ia + step), jb = std::min(z1, ja + step);
                if (ib - ia < 2 || jb - ja < 2) {  // a sliver left at the chunk's end: no middle to fan from
                    Full(d, ia, ja, ib, jb);
                    continue;
                }
                const bool rim = ia == x0 || ib == x1 || ja == z0 || jb == z1;
                const float wood = Wood(ia, ja);
                if (!rim) {
                    Face(d, Point(ia, ja), Point(ia, jb), Point(ib, ja), wood, Grain(ia, ja, 0));
                    Face(d, Point(ib, ja), Point(ia, jb), Point(ib, jb), wood, Grain(ia, ja, 1));
                    continue;
                }
                // The cell's outline, round its sides; every point along a rim side.
                std::vector<glm::vec3> outline;
                for (int i = ia; i < ib; i += ja == z0 ? 1 : ib - ia) outline.push_back(Point(i, ja));
                for (int j = ja; j < jb; j += ib == x1 ? 1 : jb - ja) outline.push_back(Point(ib, j));
                for (int i = ib; i > ia; i -= jb == z1 ? 1 : ib - ia) outline.push_back(Point(i, jb));
                for (int j = jb; j > ja; j -= ia == x0 ? 1 : jb - ja) outline.push_back(Point(ia, j));
                const glm::vec3 middle = Point((ia + ib) / 2, (ja + jb) / 2);
                for (std::size_t k = 0; k < outline.size(); ++k)
                    Face(d, middle, outline[k], outline[(k + 1) % outline.size()], wood,
                         Grain(ia, ja, static_cast<int>(k)));
            }
    }
};

}  // namespace

std::vector<engine::Mesh> TerrainChunkMesher::Build(const HeightField& f, const TerrainPaint& paint, int chunkCells,
                                                    const Noise* forest, int step) {
    std::vector<engine::Mesh> chunks;
    const int cells = f.resolution() - 1;
    if (cells < 1 || chunkCells < 1 || step < 1) return chunks;
    const float c = f.cellSize();
    const glm::vec2 o = f.origin();
    ChunkGrid grid{f, paint, cells, cells / 2 + 1, {}};
    // How wooded the ground is changes over hundreds of units: one reading per 2 × 2 cells.
    grid.woods.assign(static_cast<std::size_t>(grid.woodSide) * static_cast<std::size_t>(grid.woodSide), 0.0f);
    if (forest)
        for (int j = 0; j < grid.woodSide; ++j)
            for (int i = 0; i < grid.woodSide; ++i)
                grid.woods[static_cast<std::size_t>(j * grid.woodSide + i)] = ScatterPlanner::Forest(
                    *forest, o.x + (2.0f * static_cast<float>(i) + 1.0f) * c, o.y + (2.0f * static_cast<float>(j) + 1.0f) * c);
    for (int z0 = 0; z0 < cells; z0 += chunkCells)
        for (int x0 = 0; x0 < cells; x0 += chunkCells) {
            const int x1 = std::min(cells, x0 + chunkCells), z1 = std::min(cells, z0 + chunkCells);
            engine::Mesh::Data d;
            if (step == 1) {
                const std::size_t vertices = static_cast<std::size_t>((x1 - x0) * (z1 - z0)) * 6u;
                d.positions.reserve(vertices);
                d.normals.reserve(vertices);
                d.colors.reserve(vertices);
                d.indices.reserve(vertices);
                grid.Full(d, x0, z0, x1, z1);
            } else {
                grid.Coarse(d, x0, z0, x1, z1, step);
            }
            engine::Mesh mesh("TerrainChunk");
            mesh.Set(std::move(d));
            chunks.push_back(std::move(mesh));
        }
    return chunks;
}

}  // namespace velmora
