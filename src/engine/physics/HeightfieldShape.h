#pragma once
// The Bullet shape a TerrainCollider builds: Bullet's height field over the collider's grid,
// which it keeps alive, and a read-out of the samples and triangulation for our own ground
// contacts (they must see the very surface Bullet's rays and other shapes see).

#include <memory>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/TerrainCollider.h"

namespace engine {

namespace detail {
// Bullet reads the heights in place: the holder comes first so the grid outlives the shape.
struct GridHolder {
    std::shared_ptr<const TerrainCollider::Grid> grid;
};
}  // namespace detail

class HeightfieldShape : detail::GridHolder, public btHeightfieldTerrainShape {
public:
    // User index of the shape: tells ours from any other height field.
    static constexpr int kShapeKind = 0x7e11;

    explicit HeightfieldShape(std::shared_ptr<const TerrainCollider::Grid> g)
        : GridHolder{std::move(g)},
          btHeightfieldTerrainShape(grid->width, grid->length, grid->heights.data(), grid->minHeight,
                                    grid->maxHeight, 1, false) {
        setUserIndex(kShapeKind);
    }

    // The surface in the shape's own frame (y up, centred on the middle of its box).
    struct Surface {
        const float* heights = nullptr;  // row by row along +Z, each row along +X
        int width = 0, length = 0;       // samples along X and Z
        btVector3 scale{1, 1, 1};        // metres per sample step along X, Z; per height unit along Y
        btScalar originY = 0;            // height Bullet subtracts from every sample (unscaled)
        bool flipEdges = false;          // every cell split from (x, z) to (x+1, z+1)
        bool diamond = false;            // cells with x + z even split that way
        bool zigzag = false;             // cells in even rows split that way
        btScalar top = 0;                // the highest sample, in the shape's frame

        // Whether cell (x, z) runs its diagonal from (x, z) to (x+1, z+1); otherwise from
        // (x+1, z) to (x, z+1). The same choice Bullet makes when it walks the triangles.
        bool RisingDiagonal(int x, int z) const {
            return flipEdges || (diamond && !((x + z) & 1)) || (zigzag && !(z & 1));
        }
        // Sample (x, z) in the shape's frame, as Bullet places it.
        btVector3 Vertex(int x, int z) const {
            return btVector3((static_cast<btScalar>(x) - 0.5f * static_cast<btScalar>(width - 1)) * scale.x(),
                             (heights[z * width + x] - originY) * scale.y(),
                             (static_cast<btScalar>(z) - 0.5f * static_cast<btScalar>(length - 1)) * scale.z());
        }
        // The triangle under (x, z) of the shape's frame: one of its vertices and its unit
        // normal (pointing up). False when (x, z) lies outside the grid (or is not a number).
        bool TriangleUnder(btScalar x, btScalar z, btVector3& vertex, btVector3& normal) const;
        // Whether `point` (shape's frame) lies more than `clearance` metres above the plane of
        // the triangle under it, told from the four samples of its cell alone: the triangle is
        // no higher than the highest of them and no steeper than their spread allows. False
        // when unsure, off the grid or not a number. Cheaper than TriangleUnder.
        bool ClearlyAbove(const btVector3& point, btScalar clearance) const;
    };

    Surface surface() const {
        Surface s;
        s.heights = grid->heights.data();
        s.width = m_heightStickWidth;
        s.length = m_heightStickLength;
        s.scale = m_localScaling;
        s.originY = m_localOrigin.y();
        s.flipEdges = m_flipQuadEdges;
        s.diamond = m_useDiamondSubdivision;
        s.zigzag = m_useZigzagSubdivision;
        s.top = (grid->maxHeight - s.originY) * s.scale.y();
        return s;
    }
};

}  // namespace engine
