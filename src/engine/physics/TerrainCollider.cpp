/*
 * Checks a grid of heights and turns it into a Bullet heightfield. SetHeights builds a complete
 * new grid and only then swaps it in; the shape, its origin and its bounds are all computed from
 * that grid. Bullet's shape is centred on its box while the grid starts at a corner, so
 * ShapeOrigin supplies the shift and ShapeBounds stays centred on zero.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/HeightfieldShape.h"

namespace engine {

namespace {

// A flat field still needs a box of some height.
constexpr float kMinThickness = 1e-3f;  // metres

}  // namespace

// Refused input leaves the collider without a grid, and BuildShape then returns nullptr.
TerrainCollider::TerrainCollider(int width, int length, std::vector<float> heights, float cellSize) {
    SetHeights(width, length, std::move(heights), cellSize);
}

bool TerrainCollider::SetHeights(int width, int length, std::vector<float> heights, float cellSize) {
    if (width < 2 || length < 2) {
        spdlog::warn("TerrainCollider: a {} × {} grid is too small (2 × 2 at least); grid kept", width, length);
        return false;
    }
    // Widened before multiplying, so a large grid cannot overflow int.
    if (heights.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(length)) {
        spdlog::warn("TerrainCollider: {} heights for a {} × {} grid; grid kept", heights.size(), width, length);
        return false;
    }
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        spdlog::warn("TerrainCollider: cell size {} is not a positive number; grid kept", cellSize);
        return false;
    }
    auto grid = std::make_shared<Grid>();
    grid->width = width;
    grid->length = length;
    grid->cellSize = cellSize;
    // There is a first element here: the checks above guarantee at least four heights.
    grid->minHeight = heights.front();
    grid->maxHeight = heights.front();
    for (float h : heights) {
        if (!std::isfinite(h)) {
            spdlog::warn("TerrainCollider: a height is not finite; grid kept");
            return false;
        }
        grid->minHeight = std::min(grid->minHeight, h);
        grid->maxHeight = std::max(grid->maxHeight, h);
    }
    grid->maxHeight = std::max(grid->maxHeight, grid->minHeight + kMinThickness);
    grid->heights = std::move(heights);
    // The old grid is replaced, never edited, because copies and built shapes may still share it.
    // A non-finite height returns before this point and leaves it in place.
    grid_ = std::move(grid);
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const glm::vec3& scale) const {
    if (!grid_) return nullptr;
    auto shape = std::make_unique<HeightfieldShape>(grid_);
    // Samples lie one unit apart in the shape, so X and Z take the cell size; heights are already
    // in metres and take only the object's scale.
    shape->setLocalScaling(btVector3(grid_->cellSize * scale.x, scale.y, grid_->cellSize * scale.z));
    shape->buildAccelerator();  // fast ray casts over large grids
    return shape;
}

// Bullet centres a heightfield on the middle of its box: the grid's middle, and halfway
// between the lowest and highest height.
glm::vec3 TerrainCollider::ShapeOrigin(const glm::vec3& scale) const {
    const glm::vec3 base = Collider::ShapeOrigin(scale);
    if (!grid_) return base;
    // Five samples 2 m apart have their middle at 0.5 × 4 × 2 = 4 m; heights from 0 to 10 have
    // theirs at 5 m.
    const glm::vec3 middle(0.5f * static_cast<float>(grid_->width - 1) * grid_->cellSize,
                           0.5f * (grid_->minHeight + grid_->maxHeight),
                           0.5f * static_cast<float>(grid_->length - 1) * grid_->cellSize);
    return base + middle * scale;
}

Bounds TerrainCollider::ShapeBounds(const glm::vec3& scale) const {
    if (!grid_) return {};
    const glm::vec3 half(0.5f * static_cast<float>(grid_->width - 1) * grid_->cellSize,
                         0.5f * (grid_->maxHeight - grid_->minHeight),
                         0.5f * static_cast<float>(grid_->length - 1) * grid_->cellSize);
    return {glm::vec3(0.0f), half * scale};
}

}  // namespace engine
