#include "world/scene/TerrainChunkMesher.h"

#include <algorithm>
#include <cmath>
#include <string>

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

std::vector<engine::Mesh> TerrainChunkMesher::Build(const HeightField& f, const TerrainPaint& paint, int chunkCells,
                                                    const Noise* forest) {
    std::vector<engine::Mesh> chunks;
    const int cells = f.resolution() - 1;
    if (cells < 1 || chunkCells < 1) return chunks;
    const float c = f.cellSize();
    const glm::vec2 o = f.origin();
    auto point = [&](int i, int j) {
        return glm::vec3(o.x + static_cast<float>(i) * c, f.At(i, j), o.y + static_cast<float>(j) * c);
    };
    // How wooded the ground is changes over hundreds of units: one reading per 2 × 2 cells.
    const int woodSide = cells / 2 + 1;
    std::vector<float> woods(static_cast<std::size_t>(woodSide) * static_cast<std::size_t>(woodSide), 0.0f);
    if (forest)
        for (int j = 0; j < woodSide; ++j)
            for (int i = 0; i < woodSide; ++i)
                woods[static_cast<std::size_t>(j * woodSide + i)] = ScatterPlanner::Forest(
                    *forest, o.x + (2.0f * static_cast<float>(i) + 1.0f) * c, o.y + (2.0f * static_cast<float>(j) + 1.0f) * c);
    for (int z0 = 0; z0 < cells; z0 += chunkCells)
        for (int x0 = 0; x0 < cells; x0 += chunkCells) {
            const int x1 = std::min(cells, x0 + chunkCells), z1 = std::min(cells, z0 + chunkCells);
            const std::size_t vertices = static_cast<std::size_t>((x1 - x0) * (z1 - z0)) * 6u;
            engine::Mesh::Data d;
            d.positions.reserve(vertices);
            d.normals.reserve(vertices);
            d.colors.reserve(vertices);
            d.indices.reserve(vertices);
            for (int j = z0; j < z1; ++j)
                for (int i = x0; i < x1; ++i) {
                    const glm::vec3 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1),
                                    p11 = point(i + 1, j + 1);
                    // Split along (i, j + 1)-(i + 1, j) as the collider does; counter-clockwise from above.
                    const glm::vec3 tris[2][3] = {{p00, p01, p10}, {p10, p01, p11}};
                    const float wood = woods[static_cast<std::size_t>((j / 2) * woodSide + i / 2)];
                    for (int t = 0; t < 2; ++t) {
                        const glm::vec3 n = glm::normalize(glm::cross(tris[t][1] - tris[t][0], tris[t][2] - tris[t][0]));
                        const float slope = glm::degrees(std::acos(std::clamp(n.y, -1.0f, 1.0f)));
                        const float height = (tris[t][0].y + tris[t][1].y + tris[t][2].y) / 3.0f;
                        const glm::vec4 color = ColorAt(paint, height, slope, wood, Grain(i, j, t));
                        for (const glm::vec3& p : tris[t]) {
                            d.indices.push_back(static_cast<std::uint32_t>(d.positions.size()));
                            d.positions.push_back(p);
                            d.normals.push_back(n);
                            d.colors.push_back(color);
                        }
                    }
                }
            engine::Mesh mesh("TerrainChunk");
            mesh.Set(std::move(d));
            chunks.push_back(std::move(mesh));
        }
    return chunks;
}

}  // namespace velmora
