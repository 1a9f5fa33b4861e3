#pragma once
// A heightfield collider: a grid of `width` × `length` heights, `cellSize` metres apart. Sample
// (x, z) sits at local (x × cellSize, heights[z × width + x], z × cellSize), so the grid starts
// at the object's origin and runs along +X and +Z. Always static.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Cloneable<TerrainCollider, Collider> {
public:
    TerrainCollider() = default;
    TerrainCollider(int width, int length, std::vector<float> heights, float cellSize);

    // --- settings ---
    // At least 2 × 2 samples, width × length finite heights, a positive cell size; anything
    // else is refused with a message and the old grid stays.
    bool SetHeights(int width, int length, std::vector<float> heights, float cellSize);
    int width() const { return grid_ ? grid_->width : 0; }
    int length() const { return grid_ ? grid_->length : 0; }
    float cellSize() const { return grid_ ? grid_->cellSize : 0.0f; }
    float minHeight() const { return grid_ ? grid_->minHeight : 0.0f; }
    float maxHeight() const { return grid_ ? grid_->maxHeight : 0.0f; }

    // The grid, shared by copies of the collider and by the built shapes.
    struct Grid {
        int width = 0, length = 0;
        float cellSize = 1.0f;  // metres between samples
        float minHeight = 0.0f, maxHeight = 0.0f;
        std::vector<float> heights;  // row by row along +Z, each row along +X
    };

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 ShapeOrigin(const glm::vec3& scale) const override;
    Bounds ShapeBounds(const glm::vec3& scale) const override;

private:
    std::shared_ptr<const Grid> grid_;  // nullptr: no grid yet
};

}  // namespace engine
