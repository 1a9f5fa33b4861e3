#include "engine/math/Frustum.h"

#include <cstring>

namespace engine {

namespace {
// Four lanes at a time; each operation is the same single-precision one per lane as the
// scalar code, so nothing rounds differently.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

F4 LoadF(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
I4 LoadI(const std::int32_t* p) {
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
F4 Splat(float v) { return F4{v, v, v, v}; }
// `whereMax` lanes take `max`, the others `min`.
F4 Pick(I4 whereMax, F4 max, F4 min) {
    return reinterpret_cast<F4>((reinterpret_cast<I4>(max) & whereMax) | (reinterpret_cast<I4>(min) & ~whereMax));
}
bool Any(I4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

// Lanes [at, at + 4) of the planes: which of them have the box's far corner (the one
// furthest along the normal) behind them, and which its near corner.
struct Behind {
    I4 far;
    I4 near;
};
template <bool kNear>
Behind Test(const float* x, const float* y, const float* z, const float* w, const std::int32_t* mx,
            const std::int32_t* my, const std::int32_t* mz, const Aabb& box) {
    const F4 px = LoadF(x), py = LoadF(y), pz = LoadF(z), pw = LoadF(w);
    const I4 sx = LoadI(mx), sy = LoadI(my), sz = LoadI(mz);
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
