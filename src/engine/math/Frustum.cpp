#include "engine/math/Frustum.h"

#include "engine/core/Lanes.h"

namespace engine {

namespace {
using lanes::Any;
using lanes::F4;
using lanes::I4;
using lanes::Load;
using lanes::Pick;
using lanes::Splat;

// Lanes [at, at + 4) of the planes: which of them have the box's far corner (the one
// furthest along the normal) behind them, and which its near corner.
struct Behind {
    I4 far;
    I4 near;
};
template <bool kNear>
Behind Test(const float* x, const float* y, const float* z, const float* w, const std::int32_t* mx,
            const std::int32_t* my, const std::int32_t* mz, const Aabb& box) {
    const F4 px = Load(x), py = Load(y), pz = Load(z), pw = Load(w);
    const I4 sx = Load(mx), sy = Load(my), sz = Load(mz);
    const F4 loX = Splat(box.min.x), loY = Splat(box.min.y), loZ = Splat(box.min.z);
    const F4 hiX = Splat(box.max.x), hiY = Splat(box.max.y), hiZ = Splat(box.max.z);
    const F4 zero = Splat(0.0f);
    Behind out{};
    const F4 far = px * Pick(sx, hiX, loX) + py * Pick(sy, hiY, loY) + pz * Pick(sz, hiZ, loZ) + pw;
    out.far = far < zero;
    if constexpr (kNear) {
        const F4 near = px * Pick(sx, loX, hiX) + py * Pick(sy, loY, hiY) + pz * Pick(sz, loZ, hiZ) + pw;
        out.near = near < zero;
    }
    return out;
}
}  // namespace

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm stores columns); clip-space inequalities -w <= x, y, z <= w.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_[Left] = r3 + r0;
    planes_[Right] = r3 - r0;
    planes_[Bottom] = r3 + r1;
    planes_[Top] = r3 - r1;
    planes_[Near] = r3 + r2;
    planes_[Far] = r3 - r2;
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    for (int i = 0; i < 6; ++i) {
        const glm::vec4& p = planes_[static_cast<std::size_t>(i)];
        lanes_.x[i] = p.x;
        lanes_.y[i] = p.y;
        lanes_.z[i] = p.z;
        lanes_.w[i] = p.w;
        lanes_.maxX[i] = p.x >= 0.0f ? -1 : 0;
        lanes_.maxY[i] = p.y >= 0.0f ? -1 : 0;
        lanes_.maxZ[i] = p.z >= 0.0f ? -1 : 0;
    }
}

bool Frustum::Intersects(const Aabb& box) const {
    // A box is out when its corner furthest along some plane's normal is behind that plane.
    if (box.IsEmpty()) return false;
    const Lanes& l = lanes_;
    const Behind a = Test<false>(l.x, l.y, l.z, l.w, l.maxX, l.maxY, l.maxZ, box);
    const Behind b = Test<false>(l.x + 4, l.y + 4, l.z + 4, l.w + 4, l.maxX + 4, l.maxY + 4, l.maxZ + 4, box);
    return !Any(a.far | b.far);
}

Frustum::Containment Frustum::Classify(const Aabb& box) const {
    // The same furthest corners as Intersects (so Outside agrees with it exactly), and the
    // nearest ones: when every one of those is inside its plane, the whole box is.
    if (box.IsEmpty()) return Containment::Outside;
    const Lanes& l = lanes_;
    const Behind a = Test<true>(l.x, l.y, l.z, l.w, l.maxX, l.maxY, l.maxZ, box);
    const Behind b = Test<true>(l.x + 4, l.y + 4, l.z + 4, l.w + 4, l.maxX + 4, l.maxY + 4, l.maxZ + 4, box);
    if (Any(a.far | b.far)) return Containment::Outside;
    return Any(a.near | b.near) ? Containment::Crossing : Containment::Inside;
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace engine
