#pragma once
// Makes the simpler stand-ins of a mesh for far away by vertex clustering: the mesh's box is
// cut into cubes `cellSize` a side, the vertices in one cube merge into one at their average
// position (colour and texture coordinates averaged too), and triangles whose corners merged
// vanish. The result is flat shaded (each triangle its own corners and face normal), which is
// how the game's low-polygon art is drawn anyway. Outlines are kept to within a cell.

#include <cstddef>

#include "engine/graphics/Mesh.h"

namespace engine {

class MeshSimplifier {
public:
    // The clustered copy of `mesh`, named like it. An empty mesh, or a cell size that is not
    // a positive number, gives a copy of the mesh unchanged.
    static Mesh Cluster(const Mesh& mesh, float cellSize);
    // The finest clustering (cells from 1/64 of the mesh's largest side, a quarter larger each
    // try) that keeps at most `maxTriangles` triangles; the mesh itself when it already has no
    // more than that or no clustering gets there with a triangle left.
    static Mesh ClusterTo(const Mesh& mesh, std::size_t maxTriangles);
};

}  // namespace engine
