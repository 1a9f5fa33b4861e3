/*
 * Turns a CPU mesh into GL buffers and draws it instanced. Upload interleaves the mesh's arrays
 * into Vertex records and records their layout in the vertex array, but leaves the per-instance
 * attributes without a source. Bind supplies that source for each draw, and DrawInstanced relies
 * on the vertex array Bind left bound, so the order is Upload, Bind, DrawInstanced. All of it,
 * destruction included, needs the GL context current.
 */
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Mesh.h"

namespace engine {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    std::uint8_t color[4];
    glm::vec2 uv;
};

// Clamping first keeps out-of-range colours from wrapping in the cast: 1.5 gives 255, -0.2 gives
// 0, and 0.5 gives 127.5, rounded to 128.
std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::~GpuMesh() { Release(); }

// Zeroing the names makes a second call harmless and lets a later Upload create fresh objects.
void GpuMesh::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    vao_ = vertexBuffer_ = indexBuffer_ = 0;
    indexCount_ = 0;
    bytes_ = 0;
}

void GpuMesh::Upload(const Mesh& mesh) {
    // The three objects are created and released together, so vao_ answers for all of them; a
    // repeated Upload keeps the names and replaces only the contents.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
    }
    const auto& d = mesh.data();
    // A non-empty normals, colors or uvs array is read at every position's index, so it must be at
    // least as long as positions.
    std::vector<Vertex> vertices(d.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = d.positions[i];
        // A mesh without normals is lit as if it faced up; without colours it is white.
        v.normal = d.normals.empty() ? glm::vec3(0, 1, 0) : d.normals[i];
        const glm::vec4 c = d.colors.empty() ? glm::vec4(1.0f) : d.colors[i];
        for (int k = 0; k < 4; ++k) v.color[k] = ToByte(c[k]);
        v.uv = d.uvs.empty() ? glm::vec2(0.0f) : d.uvs[i];
    }

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttribColor);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kAttribModel + i);
        // Divisor 1 advances the attribute once per instance instead of once per vertex; a matrix
        // takes one location per column, hence the loop.
        glVertexAttribDivisor(kAttribModel + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(kAttribNormalMatrix + i);
        glVertexAttribDivisor(kAttribNormalMatrix + i, 1);
    }

    // 16-bit indices halve the index traffic of every mesh under 65536 vertices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    std::size_t indexBytes;
    // At the limit of 65535 vertices the highest index is 65534, which still fits 16 bits.
    if (vertices.size() <= 0xFFFF) {
        std::vector<std::uint16_t> small(d.indices.begin(), d.indices.end());
        indexBytes = small.size() * sizeof(std::uint16_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), small.data(), GL_STATIC_DRAW);
        indexType_ = GL_UNSIGNED_SHORT;
    } else {
        indexBytes = d.indices.size() * sizeof(std::uint32_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), d.indices.data(), GL_STATIC_DRAW);
        indexType_ = GL_UNSIGNED_INT;
    }
    // The vertex array remembers its index buffer, so it is unbound here to keep later index
    // buffer bindings from changing it.
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(d.indices.size());
    bytes_ = vertices.size() * sizeof(Vertex) + indexBytes;
}

void GpuMesh::Bind(GLuint instanceBuffer, std::size_t offset) const {
    glBindVertexArray(vao_);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this must
    // precede the loops.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kAttribModel + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + sizeof(glm::vec4) * i));
    // With offset 224, the model columns start at 224, 240, 256 and 272, and the normal columns at
    // 288, 304 and 320.
    const std::size_t normals = offset + offsetof(InstanceData, normalColumns);
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kAttribNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride, Offset(normals + sizeof(glm::vec4) * i));
}

void GpuMesh::DrawInstanced(int count) const {
    if (indexCount_ == 0 || count <= 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, indexType_, nullptr, count);
}

}  // namespace engine
