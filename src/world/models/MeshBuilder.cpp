/*
 * Turns shape calls into arrays of positions, normals, colours and indices. The shapes work out
 * local corners and an outward hint and pass them to Face, which transforms them, drops empty
 * faces, settles the winding and appends vertices; Cylinder, Limb, Spike and Capsule get there
 * through Lathe, while Append writes the arrays itself. Transform, colour, jitter and smoothing
 * are read as a shape is added, so they must be set before it. With jitter on, each kept face
 * takes one random draw, so reordering calls changes the colours. Build copies the arrays out.
 */
#include "world/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace velmora {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kMinArea = 1e-10f;  // twice a face's area below which it counts as empty

// Twice the area along the polygon's normal (Newell's method): robust for slightly bent quads.
glm::vec3 NewellNormal(const glm::vec3* p, int count) {
    // For (0,0,0), (1,0,0), (0,1,0) only the second edge adds to z, (1 - 0) * (0 + 1), giving (0,
    // 0, 1): the length is twice the area of 0.5, and the direction is the side from which the
    // corners run counter-clockwise.
    glm::vec3 n(0.0f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Angles run from +X towards +Z, which is clockwise seen from above, so callers leave the winding
// to Face's hint.
glm::vec3 Ring(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// Signed area of a polygon in the plane: positive when counter-clockwise.
float SignedArea(const std::vector<glm::vec2>& poly) {
    // The unit square from (0,0) counter-clockwise sums to 0 + 1 + 1 + 0 = 2, halved to 1; the
    // reverse order gives -1.
    float a = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2& p = poly[i];
        const glm::vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5f * a;
}

// Twice the signed area of abc: positive when c lies to the left of the line from a to b, zero
// when it lies on it.
float Cross2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon: index triples into `poly`.
std::vector<int> Triangulate(const std::vector<glm::vec2>& poly) {
    // Corners not yet cut off, in outline order. Each clip removes one and adds one triangle, so a
    // simple outline of 6 corners ends as 4 triangles, or 12 indices.
    std::vector<int> left(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<int>(i);
    std::vector<int> out;
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()];
            const int ib = left[i];
            const int ic = left[(i + 1) % left.size()];
            // A straight corner, where the cross product is 0, is passed over too, since its
            // triangle would have no area.
            if (Cross2(poly[ia], poly[ib], poly[ic]) <= 0.0f) continue;  // reflex corner
            bool inside = false;
            for (int j : left)
                if (j != ia && j != ib && j != ic && InTriangle(poly[j], poly[ia], poly[ib], poly[ic])) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            // The search then starts again, because removing a corner changes the angles at both
            // its neighbours.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple after all: fan the rest
    }
    // After normal clipping just three corners are left and this adds the last triangle.
    for (std::size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

}  // namespace

MeshBuilder::MeshBuilder(std::uint64_t seed) : random_(seed) {}

// Replaces the current transform rather than adding to it. The upper 3 × 3 must be invertible, so
// no axis may have a scale of 0.
MeshBuilder& MeshBuilder::SetTransform(const glm::mat4& transform) {
    transform_ = transform;
    const glm::mat3 linear(transform);
    // Keeps normals perpendicular under uneven scale: with scale (2, 1, 1), the normal (1, 1, 0)
    // becomes (0.5, 1, 0), still at right angles to the surface direction (1, -1, 0), which
    // becomes (2, -1, 0).
    normalMatrix_ = glm::transpose(glm::inverse(linear));
    // Read by Append alone; Face finds the winding from its hint instead.
    mirrored_ = glm::determinant(linear) < 0.0f;
    return *this;
}

// A point is scaled first and moved last: with position (1, 0, 0), scale 2 and no rotation, (1, 0,
// 0) lands on (3, 0, 0).
glm::mat4 MeshBuilder::Pose(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(engine::Transform::EulerToQuat(eulerDegrees));
    return glm::scale(m, scale);
}

MeshBuilder& MeshBuilder::SetColor(const glm::vec4& color) {
    color_ = color;
    return *this;
}

MeshBuilder& MeshBuilder::SetJitter(float amount) {
    jitter_ = std::max(0.0f, amount);
    return *this;
}

MeshBuilder& MeshBuilder::SetSmooth(bool smooth) {
    smooth_ = smooth;
    return *this;
}

glm::vec4 MeshBuilder::FaceColor() {
    if (jitter_ <= 0.0f) return color_;
    // With jitter 0.1 a draw of 0.75 gives k = 1.05, so a channel of 0.5 becomes 0.525. One factor
    // for all three channels keeps their proportions until the clamp cuts in; alpha stays as set.
    const float k = 1.0f + jitter_ * (2.0f * random_.Value() - 1.0f);
    return {glm::clamp(glm::vec3(color_) * k, 0.0f, 1.0f), color_.a};
}

void MeshBuilder::Face(const glm::vec3* points, int count, const glm::vec3& hint, const glm::vec3* normals) {
    // Drop repeated corners (a cone's tip, a pole of a sphere).
    glm::vec3 p[4];
    // Filled in step with p, so a dropped corner takes its normal with it. Both arrays hold 4
    // entries, so count must not exceed 4.
    glm::vec3 n[4];
    int m = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 w = glm::vec3(transform_ * glm::vec4(points[i], 1.0f));
        if (m > 0 && glm::all(glm::equal(w, p[m - 1]))) continue;
        p[m] = w;
        n[m] = normals ? normalMatrix_ * normals[i] : glm::vec3(0.0f);
        ++m;
    }
    // The loop compares a corner only with the one before it, so a last corner equal to the first
    // is caught here.
    if (m > 1 && glm::all(glm::equal(p[0], p[m - 1]))) --m;
    if (m < 3) return;
    glm::vec3 faceNormal = NewellNormal(p, m);
    const float area = glm::length(faceNormal);
    // Measured after the transform, so a small scale can empty a face: a square of side 0.000005
    // has twice the area 5e-11 and is dropped. The negated test also drops a NaN area.
    if (!(area > kMinArea)) return;
    faceNormal /= area;
    // The hint goes through the normal matrix, so it still points outward under a mirroring
    // transform, where the corners come out in the opposite order and are turned round here. The
    // normals must be reversed with them to stay on their own corners.
    if (glm::dot(faceNormal, normalMatrix_ * hint) < 0.0f) {
        std::reverse(p, p + m);
        std::reverse(n, n + m);
        faceNormal = -faceNormal;
    }
    // Drawn after the tests for empty faces, so a dropped face does not advance the random stream.
    const glm::vec4 c = FaceColor();
    const auto first = static_cast<std::uint32_t>(positions_.size());
    for (int i = 0; i < m; ++i) {
        glm::vec3 normal = faceNormal;
        if (normals && smooth_) {
            const float len = glm::length(n[i]);
            // A surface normal that has no length or leans away from the face gives way to the
            // face's own.
            if (len > 1e-12f && glm::dot(n[i], faceNormal) > 0.0f) normal = n[i] / len;
        }
        positions_.push_back(p[i]);
        normals_.push_back(normal);
        colors_.push_back(c);
    }
    // A fan from the first corner: a quad gives (0, 1, 2) and (0, 2, 3), which relies on the face
    // being convex.
    for (int i = 1; i + 1 < m; ++i) indices_.insert(indices_.end(), {first, first + i, first + i + 1});
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 p[3] = {a, b, c};
    // The hint is the triangle's own normal, so the caller's corner order decides the outer side,
    // and a mirroring transform does not turn it inside out.
    Face(p, 3, NewellNormal(p, 3));
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 p[4] = {a, b, c, d};
    Face(p, 4, NewellNormal(p, 4));
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size) {
    // Negative sizes count as positive. A size of 0 on one axis leaves two faces back to back, as
    // the other four have no area.
    const glm::vec3 h = glm::abs(size) * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            // The signs go round the rim, (-1,-1), (1,-1), (1,1), (-1,1), so the quad does not
            // cross itself.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 q(0.0f);
                q[axis] = side * h[axis];
                q[u] = su[k] * h[u];
                q[v] = sv[k] * h[v];
                corner[k] = center + q;
            }
            glm::vec3 out(0.0f);
            out[axis] = side;
            Face(corner, 4, out);
        }
}

void MeshBuilder::BevelBox(const glm::vec3& center, const glm::vec3& size, float bevel) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // Stopping just short of half the shortest edge keeps some width on all six faces. Size (2, 1,
    // 1) with bevel 0.8 is held to 0.4995, leaving 0.001 between the bevels on the short axes.
    const float b = glm::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    if (b <= 0.0f) {
        Box(center, size);
        return;
    }
    const glm::vec3 in = h - glm::vec3(b);
    // The point of corner (sx, sy, sz) that lies on the face of `axis`.
    auto at = [&](int axis, float sx, float sy, float sz) {
        const glm::vec3 s(sx, sy, sz);
        // Each box corner is split into three points, one per axis. With half size 1 and bevel
        // 0.25, corner (1, 1, 1) gives (1, 0.75, 0.75) for axis 0 and (0.75, 1, 0.75) for axis 1;
        // faces, strips and corner triangles all use these points, so they meet without gaps.
        glm::vec3 q = in * s;
        q[axis] = h[axis] * s[axis];
        return center + q;
    };
    // Six faces.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 s(0.0f);
                s[axis] = side;
                s[u] = su[k];
                s[v] = sv[k];
                corner[k] = at(axis, s.x, s.y, s.z);
            }
            glm::vec3 out(0.0f);
            out[axis] = side;
            Face(corner, 4, out);
        }
    // Twelve edge strips: between the faces of axes a and b, running along the third.
    for (int a = 0; a < 3; ++a)
        for (int bAxis = a + 1; bAxis < 3; ++bAxis) {
            // The axis indices add up to 3, so axes 0 and 2 leave 1.
            const int c = 3 - a - bAxis;
            for (float sa : {-1.0f, 1.0f})
                for (float sb : {-1.0f, 1.0f}) {
                    glm::vec3 s0(0.0f), s1(0.0f);
                    s0[a] = s1[a] = sa;
                    s0[bAxis] = s1[bAxis] = sb;
                    s0[c] = -1.0f;
                    s1[c] = 1.0f;
                    // Two points on the face of a, then two on the face of bAxis in the opposite
                    // direction, which keeps the rim in order.
                    const glm::vec3 q[4] = {at(a, s0.x, s0.y, s0.z), at(a, s1.x, s1.y, s1.z), at(bAxis, s1.x, s1.y, s1.z),
                                            at(bAxis, s0.x, s0.y, s0.z)};
                    glm::vec3 out(0.0f);
                    out[a] = sa;
                    out[bAxis] = sb;
                    Face(q, 4, out);
                }
        }
    // Eight corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 q[3] = {at(0, sx, sy, sz), at(1, sx, sy, sz), at(2, sx, sy, sz)};
                Face(q, 3, glm::vec3(sx, sy, sz));
            }
}

void MeshBuilder::Cylinder(const glm::vec3& base, float height, float radiusBottom, float radiusTop, int segments,
                           bool caps) {
    // The height should be positive, since Lathe takes the outer side from a profile that runs
    // upwards.
    Lathe(base, {{radiusBottom, 0.0f}, {radiusTop, height}}, segments, caps);
}

void MeshBuilder::Limb(const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo, int segments) {
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    // Too short to give a direction; nothing is added.
    if (!(length > 1e-6f)) return;
    const glm::vec3 y = axis / length;
    // The helper must not be parallel to the limb, or the cross product vanishes. A limb straight
    // up takes the X axis and gets x = (0, 0, 1), z = (-1, 0, 0).
    const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    const glm::mat4 frame(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(from, 1));
    const glm::mat4 saved = transform_;
    // The limb is built along +Y in its own frame, nested in the caller's transform, which is put
    // back afterwards.
    SetTransform(saved * frame);
    Lathe(glm::vec3(0.0f), {{radiusFrom, 0.0f}, {radiusTo, length}}, segments);
    SetTransform(saved);
}

void MeshBuilder::Spike(const glm::vec3& base, const glm::vec3& tip, float radius, int segments) {
    // The zero radius closes the tip to a point, so only the base gets a cap.
    Limb(base, tip, radius, 0.0f, segments);
}

void MeshBuilder::Sphere(const glm::vec3& center, const glm::vec3& radii, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto point = [&](int ring, int seg) {
        // Ring 0 is the bottom pole and the last ring the top one.
        const float phi = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        const float theta = kTwoPi * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    };
    // An ellipsoid's normal follows the position divided by the squared radii, not the position
    // itself. All three radii must be non-zero.
    const glm::vec3 inv2 = 1.0f / (radii * radii);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 unit[4] = {point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)};
            glm::vec3 q[4], n[4];
            glm::vec3 mid(0.0f);
            for (int k = 0; k < 4; ++k) {
                const glm::vec3 local = unit[k] * radii;
                q[k] = center + local;
                n[k] = local * inv2;
                mid += unit[k];
            }
            // The sum of the four unit corners, divided by the radii, points outward from the
            // middle of the face; only its direction matters.
            Face(q, 4, mid * inv2 * radii, n);
        }
}

void MeshBuilder::Capsule(const glm::vec3& base, float height, float radius, int segments, int rings) {
    // Two quarter arcs, with the straight side formed by the piece between them. For height 1 and
    // radius 0.5 the profile runs from 0 to 0.5, straight up to 1.5, then to 2; with height 0 that
    // piece has no area and Face drops it.
    rings = std::max(2, rings);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -1.5707963f + 1.5707963f * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), radius + radius * std::sin(a)});
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), radius + height + radius * std::sin(a)});
    }
    Lathe(base, profile, segments);
}

void MeshBuilder::Lathe(const glm::vec3& base, const std::vector<glm::vec2>& profile, int segments, bool caps) {
    segments = std::max(3, segments);
    const std::size_t n = profile.size();
    if (n < 2) return;
    // Outward 2D normals of the profile's pieces, and averaged ones at its points.
    std::vector<glm::vec2> pieceNormal(n - 1), pointNormal(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 d = profile[i + 1] - profile[i];
        // Points outward when the profile runs upwards: a straight wall (0, 1) gives (1, 0), and a
        // cone side (-1, 1) gives (1, 1), outward and up. A profile listed top to bottom would
        // face inwards.
        const glm::vec2 nn(d.y, -d.x);
        const float len = glm::length(nn);
        pieceNormal[i] = len > 0.0f ? nn / len : glm::vec2(1, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 sum(0.0f);
        if (i > 0) sum += pieceNormal[i - 1];
        if (i + 1 < n) sum += pieceNormal[i];
        // At a tip the slanted normals all round would disagree, so it takes the axis direction.
        if (profile[i].x <= 0.0f) sum = glm::vec2(0.0f, i == 0 ? -1.0f : 1.0f);  // a closed end
        const float len = glm::length(sum);
        pointNormal[i] = len > 0.0f ? sum / len : glm::vec2(1, 0);
    }
    const float step = kTwoPi / static_cast<float>(segments);
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int s = 0; s < segments; ++s) {
            const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
            // The hint is taken at the middle of the segment, so it leans equally towards both
            // sides of the quad.
            const float am = 0.5f * (a0 + a1);
            const glm::vec2 p0 = profile[i], p1 = profile[i + 1];
            const glm::vec3 q[4] = {base + Ring(p0.x, a0, p0.y), base + Ring(p0.x, a1, p0.y), base + Ring(p1.x, a1, p1.y),
                                    base + Ring(p1.x, a0, p1.y)};
            const glm::vec3 nq[4] = {Ring(pointNormal[i].x, a0, pointNormal[i].y),
                                     Ring(pointNormal[i].x, a1, pointNormal[i].y),
                                     Ring(pointNormal[i + 1].x, a1, pointNormal[i + 1].y),
                                     Ring(pointNormal[i + 1].x, a0, pointNormal[i + 1].y)};
            Face(q, 4, Ring(pieceNormal[i].x, am, pieceNormal[i].y), nq);
        }
    // Flat caps where an end is open.
    for (int end = 0; caps && end < 2; ++end) {
        const glm::vec2 p = end == 0 ? profile.front() : profile.back();
        if (p.x <= 0.0f) continue;
        const glm::vec3 hint(0.0f, end == 0 ? -1.0f : 1.0f, 0.0f);
        const glm::vec3 centre = base + glm::vec3(0.0f, p.y, 0.0f);
        for (int s = 0; s < segments; ++s) {
            // Caps pass no surface normals, so their rim stays a hard edge even with smoothing on.
            const glm::vec3 q[3] = {centre, base + Ring(p.x, step * static_cast<float>(s), p.y),
                                    base + Ring(p.x, step * static_cast<float>(s + 1), p.y)};
            Face(q, 3, hint);
        }
    }
}

void MeshBuilder::Extrude(const std::vector<glm::vec2>& outline, float z0, float z1) {
    if (outline.size() < 3 || z0 == z1) return;
    std::vector<glm::vec2> poly = outline;
    // Both the side normals below and Triangulate need counter-clockwise order.
    if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    // With z1 below z0 the cap at z1 faces -Z instead.
    const float front = z1 > z0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const glm::vec2 d = b - a;
        const glm::vec3 q[4] = {{a, z0}, {b, z0}, {b, z1}, {a, z1}};
        // The outside of a counter-clockwise edge is to its right: a bottom edge (1, 0) gives (0,
        // -1).
        Face(q, 4, glm::vec3(d.y, -d.x, 0.0f));
    }
    const std::vector<int> tris = Triangulate(poly);
    // One triangulation serves both ends, with the hints turning the caps opposite ways. Each
    // triangle is its own face, so jitter can vary within a cap.
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const glm::vec2 a = poly[tris[t]], b = poly[tris[t + 1]], c = poly[tris[t + 2]];
        const glm::vec3 top[3] = {{a, z1}, {b, z1}, {c, z1}};
        Face(top, 3, glm::vec3(0, 0, front));
        const glm::vec3 bottom[3] = {{a, z0}, {b, z0}, {c, z0}};
        Face(bottom, 3, glm::vec3(0, 0, -front));
    }
}

// Gives every triangle its own three vertices, so a quad of 4 becomes 6. Colours come over
// unchanged, without this builder's colour or jitter. The other builder must not be this one,
// since its arrays are read while these grow.
void MeshBuilder::Append(const MeshBuilder& other) {
    for (std::size_t t = 0; t + 2 < other.indices_.size(); t += 3) {
        std::uint32_t idx[3] = {other.indices_[t], other.indices_[t + 1], other.indices_[t + 2]};
        // There is no hint here, so a mirroring transform has to be undone by swapping two
        // corners.
        if (mirrored_) std::swap(idx[1], idx[2]);
        const auto first = static_cast<std::uint32_t>(positions_.size());
        for (std::uint32_t i : idx) {
            positions_.push_back(glm::vec3(transform_ * glm::vec4(other.positions_[i], 1.0f)));
            glm::vec3 normal = normalMatrix_ * other.normals_[i];
            const float len = glm::length(normal);
            // Scaling changes the length of a normal, so it is made unit length again.
            normals_.push_back(len > 0.0f ? normal / len : glm::vec3(0, 1, 0));
            colors_.push_back(other.colors_[i]);
        }
        indices_.insert(indices_.end(), {first, first + 1, first + 2});
    }
}

engine::Mesh MeshBuilder::Build(const std::string& name) const {
    engine::Mesh mesh(name);
    engine::Mesh::Data data;
    // Copied, so the builder can take more shapes and build again.
    data.positions = positions_;
    data.normals = normals_;
    data.colors = colors_;
    data.indices = indices_;
    mesh.Set(std::move(data));
    return mesh;
}

std::shared_ptr<const engine::Mesh> MeshBuilder::BuildShared(const std::string& name) const {
    return std::make_shared<const engine::Mesh>(Build(name));
}

}  // namespace velmora
