#pragma once
// Triangle geometry shared between renderers (through std::shared_ptr<const Mesh>). Vertex
// attributes live in parallel arrays: every non-empty array has one entry per position.
// Changing the geometry goes through Set*, which checks it, recomputes the local bounds and
// bumps `version`, so a GPU copy knows to refresh itself.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Aabb.h"

namespace engine {

class Mesh {
public:
    struct Data {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;       // empty, or one per position (unit length)
        std::vector<glm::vec4> colors;        // empty, or one per position (0..1)
        std::vector<glm::vec2> uvs;           // empty, or one per position
        std::vector<std::uint32_t> indices;   // three per triangle, each < positions.size()
    };

    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    // --- geometry ---
    // Replaces everything. Invalid data (wrong array sizes, an index out of range, a count of
    // indices not divisible by 3, a coordinate that is not a number) is refused with a
    // message in *error (and the log) and the mesh keeps what it had.
    bool Set(Data data, std::string* error = nullptr);
    // Replaces one attribute; the same checks against the current positions and indices.
    bool SetNormals(std::vector<glm::vec3> normals, std::string* error = nullptr);
    bool SetColors(std::vector<glm::vec4> colors, std::string* error = nullptr);
    bool SetUVs(std::vector<glm::vec2> uvs, std::string* error = nullptr);
    // Smooth normals from the triangles (area weighted); positions without a triangle get +Y.
    void RecalculateNormals();
    void Clear();

    // An axis-aligned box of `size` centred on the origin: 24 vertices with face normals, one
    // colour, uvs 0..1 per face; each triangle winds counter-clockwise about its outward normal.
    static Mesh Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.0f));

    // --- reading ---
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Data& data() const { return data_; }
    const std::vector<glm::vec3>& positions() const { return data_.positions; }
    const std::vector<glm::vec3>& normals() const { return data_.normals; }
    const std::vector<glm::vec4>& colors() const { return data_.colors; }
    const std::vector<glm::vec2>& uvs() const { return data_.uvs; }
    const std::vector<std::uint32_t>& indices() const { return data_.indices; }
    std::size_t vertexCount() const { return data_.positions.size(); }
    std::size_t triangleCount() const { return data_.indices.size() / 3; }
    bool hasUVs() const { return !data_.uvs.empty(); }
    const Aabb& bounds() const { return bounds_; }  // local space; empty for an empty mesh
    unsigned version() const { return version_; }   // bumped on every change
    // Counts, over the whole program, the changes that moved some mesh's bounds; caches of
    // world bounds that do not follow each mesh look here to know when to look again.
    static unsigned boundsEdits();

    // "" when `data` is usable, else what is wrong with it.
    static std::string Validate(const Data& data);

private:
    bool Accept(Data&& data, std::string* error);
    void Changed();

    std::string name_;
    Data data_;
    Aabb bounds_;
    unsigned version_ = 0;
};

}  // namespace engine
