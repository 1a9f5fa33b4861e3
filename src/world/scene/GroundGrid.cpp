/*
 * Finds the grid cell and triangle under a world position and reads height, normal and slope from
 * that one plane. The two area queries start from the answer at the centre and then take in whole
 * cells, so they err towards lower and steeper ground. They all read one borrowed height field,
 * which has to outlive this object; a default-made grid has none and must not be queried.
 */
#include "world/scene/GroundGrid.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void GroundGrid::Locate(float x, float z, int& i, int& j, float& tx, float& tz) const {
    const HeightField& f = *field_;
    const float last = static_cast<float>(f.resolution() - 1);
    const float fx = std::clamp((x - f.origin().x) / f.cellSize(), 0.0f, last);
    const float fz = std::clamp((z - f.origin().y) / f.cellSize(), 0.0f, last);
    // The far edge belongs to the last cell: at resolution 5 an fx of 4 gives i = 3 and tx = 1, so
    // the corner at i + 1 still exists.
    i = std::min(static_cast<int>(fx), f.resolution() - 2);
    j = std::min(static_cast<int>(fz), f.resolution() - 2);
    tx = fx - static_cast<float>(i);
    tz = fz - static_cast<float>(j);
}

float GroundGrid::HeightAt(float x, float z) const {
    int i = 0, j = 0;
    float tx = 0.0f, tz = 0.0f;
    Locate(x, z, i, j, tx, tz);
    const HeightField& f = *field_;
    const float h00 = f.At(i, j), h10 = f.At(i + 1, j), h01 = f.At(i, j + 1), h11 = f.At(i + 1, j + 1);
    // On the diagonal both planes agree: tx = tz = 0.5 gives the mean of h10 and h01 from either
    // formula, so there is no step between the triangles.
    if (tx + tz <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
    return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}

glm::vec3 GroundGrid::NormalAt(float x, float z) const {
    int i = 0, j = 0;
    float tx = 0.0f, tz = 0.0f;
    Locate(x, z, i, j, tx, tz);
    const HeightField& f = *field_;
    const float c = f.cellSize();
    const float h00 = f.At(i, j), h10 = f.At(i + 1, j), h01 = f.At(i, j + 1), h11 = f.At(i + 1, j + 1);
    // Height gained per unit along x and z inside the triangle.
    const float dx = tx + tz <= 1.0f ? (h10 - h00) / c : (h11 - h01) / c;
    const float dz = tx + tz <= 1.0f ? (h01 - h00) / c : (h11 - h10) / c;
    return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

float GroundGrid::SlopeAt(float x, float z) const {
    // Rounding can leave y a hair above 1, where acos has no answer.
    return glm::degrees(std::acos(std::clamp(NormalAt(x, z).y, -1.0f, 1.0f)));
}

template <class F> void GroundGrid::ForCells(float x, float z, float radius, F f) const {
    const HeightField& g = *field_;
    const int last = g.resolution() - 2;
    // With both ends clamped, a square wholly outside the grid still visits the nearest edge
    // cells.
    auto cell = [&](float v, float origin) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / g.cellSize())), 0, last);
    };
    const int i0 = cell(x - radius, g.origin().x), i1 = cell(x + radius, g.origin().x);
    const int j0 = cell(z - radius, g.origin().y), j1 = cell(z + radius, g.origin().y);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) f(i, j);
}

float GroundGrid::LowestAround(float x, float z, float radius) const {
    const HeightField& g = *field_;
    float lowest = HeightAt(x, z);
    ForCells(x, z, std::max(radius, 0.0f), [&](int i, int j) {
        lowest = std::min({lowest, g.At(i, j), g.At(i + 1, j), g.At(i, j + 1), g.At(i + 1, j + 1)});
    });
    return lowest;
}

float GroundGrid::SteepestAround(float x, float z, float radius) const {
    const HeightField& g = *field_;
    const float c = g.cellSize();
    float steepest = SlopeAt(x, z);
    ForCells(x, z, std::max(radius, 0.0f), [&](int i, int j) {
        const float h00 = g.At(i, j), h10 = g.At(i + 1, j), h01 = g.At(i, j + 1), h11 = g.At(i + 1, j + 1);
        // The two triangles' gradients, as NormalAt has them.
        for (const glm::vec2 d : {glm::vec2(h10 - h00, h01 - h00) / c, glm::vec2(h11 - h01, h11 - h10) / c}) {
            // A gradient of length 1 is 45 degrees, the same angle SlopeAt reads from the normal.
            const float slope = glm::degrees(std::atan(glm::length(d)));
            steepest = std::max(steepest, slope);
        }
    });
    return steepest;
}

}  // namespace velmora
