#include "engine/physics/HeightfieldShape.h"

#include <algorithm>

namespace engine {

bool HeightfieldShape::Surface::TriangleUnder(btScalar x, btScalar z, btVector3& vertex, btVector3& normal) const {
    const btScalar gx = x / scale.x() + 0.5f * static_cast<btScalar>(width - 1);
    const btScalar gz = z / scale.z() + 0.5f * static_cast<btScalar>(length - 1);
    if (!(gx >= 0.0f && gx <= static_cast<btScalar>(width - 1) && gz >= 0.0f &&
          gz <= static_cast<btScalar>(length - 1)))
        return false;
    const int ix = std::min(static_cast<int>(gx), width - 2);
    const int iz = std::min(static_cast<int>(gz), length - 2);
    const btScalar u = gx - static_cast<btScalar>(ix);
    const btScalar v = gz - static_cast<btScalar>(iz);
    btVector3 a, b, c;
    if (RisingDiagonal(ix, iz)) {
        // Diagonal (0, 0) - (1, 1): one triangle on each side of it.
        a = Vertex(ix, iz);
        b = Vertex(ix + 1, iz + 1);
        c = u >= v ? Vertex(ix + 1, iz) : Vertex(ix, iz + 1);
    } else {
        // Diagonal (1, 0) - (0, 1).
        a = Vertex(ix + 1, iz);
        b = Vertex(ix, iz + 1);
        c = u + v <= 1.0f ? Vertex(ix, iz) : Vertex(ix + 1, iz + 1);
    }
    btVector3 n = (b - a).cross(c - a);
    if (n.y() < 0.0f) n = -n;
    const btScalar size = n.length();
    if (!(size > 0.0f)) return false;  // a cell of zero size
    vertex = a;
    normal = n / size;
    return true;
}

}  // namespace engine
