#pragma once
// The island's ground as the physics sees it: the height grid split into triangles the way
// the terrain collider splits each cell (along the diagonal from (i, j + 1) to (i + 1, j)),
// so a height read here is exactly where a ray or a hoof meets the ground, and the drawn
// terrain uses the same triangles.

#include <glm/glm.hpp>

#include "world/terrain/HeightField.h"

namespace velmora {

class GroundGrid {
public:
    GroundGrid() = default;
    explicit GroundGrid(const HeightField& field) : field_(&field) {}

    // --- Queries (world x, z; outside the grid the nearest edge is used) ----------------
    float HeightAt(float x, float z) const;
    // Unit normal of the triangle under (x, z).
    glm::vec3 NormalAt(float x, float z) const;
    // Degrees from level of the triangle under (x, z).
    float SlopeAt(float x, float z) const;
    // At most the lowest ground within `radius` of (x, z): the lowest corner of every cell
    // that the square round that circle touches (each triangle is lowest at a corner).
    float LowestAround(float x, float z, float radius) const;
    // At least the slope of the steepest triangle within `radius` of (x, z), degrees: every
    // triangle of the cells that the square round that circle touches.
    float SteepestAround(float x, float z, float radius) const;

    const HeightField& field() const { return *field_; }

private:
    // Calls f(i, j) for every cell the square of half side `radius` round (x, z) touches.
    template <class F> void ForCells(float x, float z, float radius, F f) const;
    // Cell and position inside it for (x, z).
    void Locate(float x, float z, int& i, int& j, float& tx, float& tz) const;

    const HeightField* field_ = nullptr;  // owned by the world layout
};

}  // namespace velmora
