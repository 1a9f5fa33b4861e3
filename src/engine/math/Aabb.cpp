#include "engine/math/Aabb.h"

#include "engine/core/Lanes.h"

namespace engine {

namespace {
// A column at a time, four lanes wide; each lane does the single-precision operations the
// scalar formula does, in the same order, so nothing rounds differently. The fourth lane is
// carried along and dropped.
using lanes::Abs;
using lanes::Column;
using lanes::F4;
using lanes::Splat;
}  // namespace

Aabb Aabb::Transformed(const glm::mat4& m) const {
    if (IsEmpty()) return {};
    // Centre moves with the matrix; the half sizes add up along each world axis through the
    // absolute values of the rotation-scale part (Arvo's method, no corner loop). Only x, y
    // and z, summed in the order a matrix-vector product sums them, so the centre lands to
    // the last bit where m * vec4(c, 1) puts it.
    const glm::vec3 c = center();
    const glm::vec3 e = extents();
    const F4 m0 = Column(m, 0), m1 = Column(m, 1), m2 = Column(m, 2), m3 = Column(m, 3);
    const F4 moved = (m0 * Splat(c.x) + m1 * Splat(c.y)) + (m2 * Splat(c.z) + m3);
    const F4 half = (Abs(m0) * Splat(e.x) + Abs(m1) * Splat(e.y)) + Abs(m2) * Splat(e.z);
    const F4 lo = moved - half, hi = moved + half;
    return {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
}

}  // namespace engine
