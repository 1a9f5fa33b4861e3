/*
 * Checks a triangle mesh, stores it as a block that is not changed afterwards, and wraps that
 * block in a Bullet BVH shape on request. SetMesh fills a new Mesh and swaps it in only once the
 * whole input has passed, so a refusal leaves the old one in use. The collider and its built
 * shapes share the block, so a shape made earlier keeps its own data after the mesh is replaced.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

// Keeps the mesh data and Bullet's view of it alive as long as the shape.
struct MeshHolder {
    std::shared_ptr<const MeshCollider::Mesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    MeshHolder(std::shared_ptr<const MeshCollider::Mesh> m, const glm::vec3& scale) : mesh(std::move(m)) {
        // Bullet stores these raw pointers and copies nothing, so the vectors must keep their
        // storage for as long as the array exists.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        // The stride runs from triangle to triangle, not from index to index: 3 × 4 = 12 bytes.
        part.m_triangleIndexStride = 3 * sizeof(std::int32_t);
        part.m_numVertices = static_cast<int>(mesh->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        array = std::make_unique<btTriangleIndexVertexArray>();
        array->addIndexedMesh(part, PHY_INTEGER);
        // Scaling is applied as Bullet reads the vertices; the shared data stays unscaled, so
        // shapes of different scales can use it.
        array->setScaling(ToBt(scale));
    }
};

// MeshHolder must stay the first base: the Bullet constructor reads the array to build its tree,
// and bases are destroyed in reverse order, so the data goes last.
struct OwningMeshShape : MeshHolder, btBvhTriangleMeshShape {
    OwningMeshShape(std::shared_ptr<const MeshCollider::Mesh> m, const glm::vec3& scale)
        : MeshHolder(std::move(m), scale), btBvhTriangleMeshShape(array.get(), true) {}
};

}  // namespace

MeshCollider::MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    SetMesh(std::move(vertices), std::move(indices));
}

bool MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        spdlog::warn("MeshCollider: {} indices do not make whole triangles; mesh kept", indices.size());
        return false;
    }
    // Bullet counts in int and the indices are stored as int32, so the casts below rely on these
    // limits.
    if (vertices.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        indices.size() / 3 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        spdlog::warn("MeshCollider: the mesh is too large; mesh kept");
        return false;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->min = glm::vec3(std::numeric_limits<float>::max());
    mesh->max = glm::vec3(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            spdlog::warn("MeshCollider: a vertex is not finite; mesh kept");
            return false;
        }
        mesh->min = glm::min(mesh->min, v);
        mesh->max = glm::max(mesh->max, v);
    }
    mesh->indices.reserve(indices.size());
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            spdlog::warn("MeshCollider: index {} is past the {} vertices; mesh kept", i, vertices.size());
            return false;
        }
        mesh->indices.push_back(static_cast<std::int32_t>(i));
    }
    // Without vertices the bounds still hold their inverted start values; zero gives an empty box
    // at the origin.
    if (vertices.empty()) mesh->min = mesh->max = glm::vec3(0.0f);
    mesh->vertices = std::move(vertices);
    mesh_ = std::move(mesh);
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) const {
    // No triangles means no shape, and Attach then leaves the collider without a Bullet object.
    if (!mesh_ || mesh_->indices.empty()) return nullptr;
    return std::make_unique<OwningMeshShape>(mesh_, scale);
}

Bounds MeshCollider::ShapeBounds(const glm::vec3& scale) const {
    if (!mesh_) return {};
    // Centre and half size, each scaled: x from 1 to 5 at scale 2 gives centre 6 and half size 4.
    return {(mesh_->min + mesh_->max) * 0.5f * scale, (mesh_->max - mesh_->min) * 0.5f * scale};
}

}  // namespace engine
