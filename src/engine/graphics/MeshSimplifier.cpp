/*
 * Thins out a mesh by merging nearby vertices. One pass sums positions, colours and texture
 * coordinates per grid cell and records which cluster each vertex fell into; once the sums are
 * averages, a second pass rewrites the triangles through that table and drops collapsed and
 * repeated ones. The budgeted variant reruns this with growing cells until the triangle count
 * fits.
 */
#include "engine/graphics/MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

struct Cluster {
    glm::vec3 position{0.0f};
    glm::vec4 color{0.0f};
    glm::vec2 uv{0.0f};
    int count = 0;
};

// Packs the three cell indices into one key, 21 bits each, so they stay distinct from 0 to 2097151
// per axis and wrap beyond that. Measuring from the box's minimum keeps them from going negative.
// Cell (1, 2, 0) gives 1 + 2 * 2^21 = 4194305.
std::uint64_t CellKey(const glm::vec3& p, const glm::vec3& origin, float cell) {
    const glm::vec3 q = glm::floor((p - origin) / cell);
    const auto part = [](float v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) & 0x1FFFFF); };
    return part(q.x) | (part(q.y) << 21) | (part(q.z) << 42);
}

// A triangle by its clusters, turned so the smallest comes first (the winding kept).
std::array<std::uint32_t, 3> Canonical(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Corners (7, 2, 5) become (2, 5, 7). Rotation keeps the cyclic order, so the triangle facing
    // the other way, (2, 7, 5), has a different key and both sides survive.
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}

struct TriangleHash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& t) const {
        return (static_cast<std::size_t>(t[0]) * 73856093u) ^ (static_cast<std::size_t>(t[1]) * 19349663u) ^
               (static_cast<std::size_t>(t[2]) * 83492791u);
    }
};

}  // namespace

Mesh MeshSimplifier::Cluster(const Mesh& mesh, float cellSize) {
    if (mesh.triangleCount() == 0 || !(cellSize > 0.0f) || !std::isfinite(cellSize)) return mesh;
    const Mesh::Data& in = mesh.data();
    const glm::vec3 origin = mesh.bounds().min;
    std::unordered_map<std::uint64_t, std::uint32_t> byCell;
    std::vector<struct Cluster> clusters;
    std::vector<std::uint32_t> clusterOf(in.positions.size());
    for (std::size_t v = 0; v < in.positions.size(); ++v) {
        // The index offered is the size before the new cluster is appended, so it matches the slot
        // filled below.
        const auto [it, added] = byCell.try_emplace(CellKey(in.positions[v], origin, cellSize),
                                                    static_cast<std::uint32_t>(clusters.size()));
        if (added) clusters.emplace_back();
        struct Cluster& c = clusters[it->second];
        c.position += in.positions[v];
        c.color += in.colors.empty() ? glm::vec4(1.0f) : in.colors[v];
        if (!in.uvs.empty()) c.uv += in.uvs[v];
        ++c.count;
        clusterOf[v] = it->second;
    }
    for (struct Cluster& c : clusters) {
        const float n = static_cast<float>(c.count);
        c.position /= n;
        c.color /= n;
        c.uv /= n;
    }

    Mesh::Data out;
    std::unordered_set<std::array<std::uint32_t, 3>, TriangleHash> seen;
    for (std::size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const std::uint32_t a = clusterOf[in.indices[t]], b = clusterOf[in.indices[t + 1]],
                            c = clusterOf[in.indices[t + 2]];
        if (a == b || b == c || a == c) continue;
        if (!seen.insert(Canonical(a, b, c)).second) continue;
        const glm::vec3 normal = glm::cross(clusters[b].position - clusters[a].position,
                                            clusters[c].position - clusters[a].position);
        const float length = glm::length(normal);
        // The length is twice the triangle's area; the negated test also drops NaN.
        if (!(length > 1e-12f)) continue;  // merged flat
        for (std::uint32_t k : {a, b, c}) {
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(clusters[k].position);
            out.normals.push_back(normal / length);
            out.colors.push_back(clusters[k].color);
            if (!in.uvs.empty()) out.uvs.push_back(clusters[k].uv);
        }
    }
    Mesh simpler(mesh.name());
    if (!out.positions.empty()) simpler.Set(std::move(out));
    return simpler;
}

Mesh MeshSimplifier::ClusterTo(const Mesh& mesh, std::size_t maxTriangles) {
    if (mesh.triangleCount() <= maxTriangles) return mesh;
    const glm::vec3 size = mesh.bounds().max - mesh.bounds().min;
    // With a largest side of 64 the cells run 1, 1.25, 1.5625 and so on, at most 19 tries; a mesh
    // of zero size skips the loop.
    const float largest = std::max({size.x, size.y, size.z});
    // From fine to coarse: the finest clustering within the budget keeps the most shape.
    for (float cell = largest / 64.0f; cell > 0.0f && cell < largest; cell *= 1.25f) {
        Mesh simpler = Cluster(mesh, cell);
        // The first fit ends the search even when it is empty, and then the original comes back
        // over budget.
        if (simpler.triangleCount() <= maxTriangles) return simpler.triangleCount() > 0 ? simpler : mesh;
    }
    return mesh;
}

}  // namespace engine
