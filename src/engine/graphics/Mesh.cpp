/*
 * Holds a mesh's vertex arrays and triangle indices and lets new geometry in only after checking
 * it as a whole. Set and the single-array setters go through Accept, which validates, stores and
 * then calls Changed; RecalculateNormals and Clear write data that is valid by construction and
 * call Changed themselves. Changed refits the bounds and raises the version, so any new code that
 * edits data_ must end with it.
 */
#include "engine/graphics/Mesh.h"

#include <atomic>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
template <class V> bool AllFinite(const std::vector<V>& values) {
    for (const V& v : values)
        for (int i = 0; i < V::length(); ++i)
            if (!std::isfinite(v[i])) return false;
    return true;
}
}  // namespace

// Returns the first problem found, worded to follow the mesh's name, or an empty string when the
// data is valid. Normals, colours and uvs may each be absent, but when present need one entry per
// position.
std::string Mesh::Validate(const Data& d) {
    const std::size_t n = d.positions.size();
    if (!d.normals.empty() && d.normals.size() != n)
        return "has " + std::to_string(d.normals.size()) + " normals for " + std::to_string(n) + " positions";
    if (!d.colors.empty() && d.colors.size() != n)
        return "has " + std::to_string(d.colors.size()) + " colours for " + std::to_string(n) + " positions";
    if (!d.uvs.empty() && d.uvs.size() != n)
        return "has " + std::to_string(d.uvs.size()) + " uvs for " + std::to_string(n) + " positions";
    if (d.indices.size() % 3 != 0)
        return "has " + std::to_string(d.indices.size()) + " indices, not a whole number of triangles";
    for (std::size_t i = 0; i < d.indices.size(); ++i)
        if (d.indices[i] >= n)
            return "index " + std::to_string(i) + " is " + std::to_string(d.indices[i]) + ", beyond the " +
                   std::to_string(n) + " positions";
    if (!AllFinite(d.positions) || !AllFinite(d.normals) || !AllFinite(d.colors) || !AllFinite(d.uvs))
        return "has a coordinate that is not a number";
    return {};
}

bool Mesh::Accept(Data&& data, std::string* error) {
    const std::string problem = Validate(data);
    if (!problem.empty()) {
        spdlog::warn("Mesh '{}' {}; kept the previous geometry", name_, problem);
        if (error) *error = problem;
        return false;
    }
    data_ = std::move(data);
    Changed();
    return true;
}

bool Mesh::Set(Data data, std::string* error) { return Accept(std::move(data), error); }

bool Mesh::SetNormals(std::vector<glm::vec3> normals, std::string* error) {
    // Works on a full copy, so a refused array leaves the mesh as it was.
    Data d = data_;
    d.normals = std::move(normals);
    return Accept(std::move(d), error);
}

bool Mesh::SetColors(std::vector<glm::vec4> colors, std::string* error) {
    Data d = data_;
    d.colors = std::move(colors);
    return Accept(std::move(d), error);
}

bool Mesh::SetUVs(std::vector<glm::vec2> uvs, std::string* error) {
    Data d = data_;
    d.uvs = std::move(uvs);
    return Accept(std::move(d), error);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(data_.positions.size(), glm::vec3(0.0f));
    // Indices were range-checked by Accept, so they can be used here unchecked.
    for (std::size_t i = 0; i + 2 < data_.indices.size(); i += 3) {
        const auto a = data_.indices[i], b = data_.indices[i + 1], c = data_.indices[i + 2];
        // The cross product's length is twice the triangle's area: bigger faces weigh more.
        const glm::vec3 n = glm::cross(data_.positions[b] - data_.positions[a], data_.positions[c] - data_.positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex in no triangle, or whose face normals cancel out, has no direction to normalise
        // and gets straight up.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    data_.normals = std::move(normals);
    Changed();
}

void Mesh::Clear() {
    data_ = Data{};
    Changed();
}

namespace {
std::atomic<unsigned> g_boundsEdits{0};  // meshes may be built off the main thread
}  // namespace

// Relaxed order is enough for a bare counter, but seeing a new count does not make another
// thread's mesh data visible.
unsigned Mesh::boundsEdits() { return g_boundsEdits.load(std::memory_order_relaxed); }

void Mesh::Changed() {
    const Aabb before = bounds_;
    bounds_ = Aabb{};
    for (const glm::vec3& p : data_.positions) bounds_.Encapsulate(p);
    // The shared counter moves only when the box differs, while version_ rises even for a change
    // of colours alone.
    if (!(bounds_ == before)) g_boundsEdits.fetch_add(1, std::memory_order_relaxed);
    ++version_;
}

Mesh Mesh::Box(const glm::vec3& size, const glm::vec4& color) {
    // The absolute value keeps a negative size from turning the faces inside out.
    const glm::vec3 h = glm::abs(size) * 0.5f;
    Data d;
    // Each face: its normal and two in-plane axes u, v with u × v = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& f : faces) {
        // Faces do not share vertices, since each corner needs a separate normal per face: 24
        // vertices and 36 indices in total.
        const auto base = static_cast<std::uint32_t>(d.positions.size());
        for (const glm::vec2& c : corners) {
            // Size (2, 4, 6) gives h = (1, 2, 3); the first corner of the +X face is (1, -1, 1)
            // before scaling and (1, -2, 3) after.
            d.positions.push_back((f[0] + f[1] * c.x + f[2] * c.y) * h);
            d.normals.push_back(f[0]);
            d.colors.push_back(color);
            d.uvs.push_back((c + 1.0f) * 0.5f);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) d.indices.push_back(base + i);
    }
    Mesh m("Box");
    m.Set(std::move(d));
    return m;
}

}  // namespace engine
