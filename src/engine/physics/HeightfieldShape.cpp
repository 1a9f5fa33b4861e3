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

bool HeightfieldShape::Surface::ClearlyAbove(const btVector3& point, btScalar clearance) const {
    const btScalar gx = point.x() / scale.x() + 0.5f * static_cast<btScalar>(width - 1);
    const btScalar gz = point.z() / scale.z() + 0.5f * static_cast<btScalar>(length - 1);
    if (!(gx >= 0.0f && gx <= static_cast<btScalar>(width - 1) && gz >= 0.0f &&
          gz <= static_cast<btScalar>(length - 1)))
        return false;
    const int ix = std::min(static_cast<int>(gx), width - 2);  // the cell TriangleUnder picks
    const int iz = std::min(static_cast<int>(gz), length - 2);
    const float* row = heights + iz * width + ix;
    const auto [lo, hi] = std::minmax({row[0], row[1], row[width], row[width + 1]});
    const btScalar gap = point.y() - (hi - originY) * scale.y();  // straight up from the highest sample
    if (!(gap > 0.0f)) return false;
    // Along either axis the triangle climbs at most the samples' spread over one step, so its
    // unit normal points up by at least 1 / sqrt(1 + 2 rise²): the point is at least gap times
    // that from its plane.
    const btScalar rise = (hi - lo) * scale.y() / std::min(scale.x(), scale.z());
    return gap * gap > clearance * clearance * (1.0f + 2.0f * rise * rise);
}

}  // namespace engine
