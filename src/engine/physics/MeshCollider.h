#pragma once
// A triangle-mesh collider, for static scenery (or a kinematic body). Bullet does not collide
// two meshes (or a mesh and a terrain) with each other, so a mesh on a dynamic body only meets
// boxes, spheres and capsules.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);

    // --- settings ---
    // Vertices in the object's local space; three indices per triangle. An index past the
    // vertices, a count not divisible by 3 or a non-finite vertex is refused (the old mesh stays).
    bool SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    std::size_t vertexCount() const { return mesh_ ? mesh_->vertices.size() : 0; }
    std::size_t triangleCount() const { return mesh_ ? mesh_->indices.size() / 3 : 0; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    Bounds ShapeBounds(const glm::vec3& scale) const override;

public:
    // The mesh data, shared by copies of the collider and by the built shapes.
    struct Mesh {
        std::vector<glm::vec3> vertices;
        std::vector<std::int32_t> indices;
        glm::vec3 min{0.0f}, max{0.0f};  // local bounds of the vertices
    };

private:
    std::shared_ptr<const Mesh> mesh_;  // nullptr: no mesh yet
};

}  // namespace engine
