#pragma once
// A grid of terrain heights: `columns` samples along +X and `rows` along +Z, `cellSize`
// metres apart, sample (0, 0) at `origin`. Heights are metres above origin.y, row after row.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Heightfield {
    int columns = 0;              // samples along X (at least 2 to make a cell)
    int rows = 0;                 // samples along Z
    float cellSize = 1.0f;        // metres between neighbouring samples
    glm::vec3 origin{0.0f};       // world position of sample (0, 0) at height 0
    std::vector<float> heights;   // rows × columns, index z × columns + x

    float At(int x, int z) const { return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)]; }
    glm::vec3 PointAt(int x, int z) const {
        return origin + glm::vec3(static_cast<float>(x) * cellSize, At(x, z), static_cast<float>(z) * cellSize);
    }
};

}  // namespace engine
