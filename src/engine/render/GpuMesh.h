#pragma once
// A Mesh copied to the GPU: one interleaved vertex buffer, one index buffer and a vertex array
// that also carries the per-instance attributes (a model matrix and a normal matrix per
// instance, read from whatever instance buffer the draw points them at). Every draw is
// instanced, a single object being one instance.
//
// Attribute locations are fixed so every mesh shader agrees with every vertex array.

#include <cstddef>
#include <cstdint>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class Mesh;

enum MeshAttribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribColor = 2,
    kAttribUv = 3,
    kAttribModel = 4,         // 4 columns: 4..7
    kAttribNormalMatrix = 8,  // 3 columns: 8..10
};

// One instance as the instance buffer holds it.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 normalColumns[3]{};  // inverse-transpose of the model's 3×3 part; .w unused
};

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // --- lifecycle ---
    // (Re)uploads `mesh`; an empty mesh leaves nothing to draw.
    void Upload(const Mesh& mesh);
    void Release();

    // --- operations ---
    // Binds the vertex array and points the instance attributes at `instanceBuffer` from
    // byte `offset`; then DrawInstanced draws `count` instances from there.
    void Bind(GLuint instanceBuffer, std::size_t offset) const;
    void DrawInstanced(int count) const;

    bool isEmpty() const { return indexCount_ == 0; }
    int indexCount() const { return indexCount_; }
    int triangleCount() const { return indexCount_ / 3; }
    std::size_t byteSize() const { return bytes_; }

private:
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int indexCount_ = 0;
    GLenum indexType_ = GL_UNSIGNED_INT;
    std::size_t bytes_ = 0;  // vertex + index bytes on the GPU
};

}  // namespace engine
