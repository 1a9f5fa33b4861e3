#pragma once
// Low-poly geometry for the procedural models: boxes, bevelled boxes, cylinders, cones,
// spheres, capsules, lathes and extrusions, coloured per vertex, merged into one Mesh.
//
// Every shape goes through the current transform (SetTransform), so a part can be placed,
// turned and stretched without the shape functions knowing. Faces are written counter-
// clockwise about their outward normal even under a mirroring transform, and each face gets
// its own vertices: the normals are those of the face (faceted look), or of the curved
// surface for the curved shapes when smooth shading is on. Faces of no area are dropped, so
// every normal is unit length.
//
// Colour: each face takes the current colour; with jitter set, its brightness is varied by a
// draw from the builder's own seeded random stream (never the game's shared one), so the same
// seed and the same calls give the same mesh, vertex for vertex.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Mesh.h"
#include "engine/core/Random.h"

namespace velmora {

class MeshBuilder {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    explicit MeshBuilder(std::uint64_t seed = 1);

    // --- Placement and colour (for the shapes added afterwards) -----------------------------
    MeshBuilder& SetTransform(const glm::mat4& transform);
    MeshBuilder& ResetTransform() { return SetTransform(glm::mat4(1.0f)); }
    const glm::mat4& transform() const { return transform_; }
    // Translation × rotation (Euler degrees, applied Z, X, Y like Transform's) × scale.
    static glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                          const glm::vec3& scale = glm::vec3(1.0f));
    MeshBuilder& SetColor(const glm::vec4& color);
    MeshBuilder& SetColor(const glm::vec3& color) { return SetColor(glm::vec4(color, 1.0f)); }
    const glm::vec4& color() const { return color_; }
    // Each face's brightness × (1 ± up to `amount`); 0 turns it off.
    MeshBuilder& SetJitter(float amount);
    // Curved shapes take the normals of their surface instead of their faces.
    MeshBuilder& SetSmooth(bool smooth);

    // --- Shapes ------------------------------------------------------------------------
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Corners in order around the face; which side faces out follows from their order.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    // Axis-aligned box: `size` is the full edge lengths.
    void Box(const glm::vec3& center, const glm::vec3& size);
    // A box with its edges and corners cut at 45 degrees by `bevel` (at most half the
    // shortest edge).
    void BevelBox(const glm::vec3& center, const glm::vec3& size, float bevel);
    // Along +Y from `base`; a top radius of 0 makes a cone. Caps close the ends.
    void Cylinder(const glm::vec3& base, float height, float radiusBottom, float radiusTop, int segments,
                  bool caps = true);
    // A tapered round limb from `from` to `to`, closed at both ends.
    void Limb(const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo, int segments);
    // A cone from `base` (radius `radius`) to the point `tip`.
    void Spike(const glm::vec3& base, const glm::vec3& tip, float radius, int segments);
    // An ellipsoid with the given radii along X, Y and Z.
    void Sphere(const glm::vec3& center, const glm::vec3& radii, int segments, int rings);
    // Along +Y from `base`: a cylinder of `height` between the centres of two half spheres.
    void Capsule(const glm::vec3& base, float height, float radius, int segments, int rings);
    // Revolves `profile` (radius, height) points, bottom to top, about +Y through `base`.
    // A radius of 0 at either end closes it to a point; other ends get flat caps unless
    // `caps` is off.
    void Lathe(const glm::vec3& base, const std::vector<glm::vec2>& profile, int segments, bool caps = true);
    // A prism: the simple polygon `outline` (XY plane, either winding) from z0 to z1, capped.
    void Extrude(const std::vector<glm::vec2>& outline, float z0, float z1);
    // The other builder's faces, through this builder's transform.
    void Append(const MeshBuilder& other);

    // --- Output ------------------------------------------------------------------------
    engine::Mesh Build(const std::string& name) const;
    std::shared_ptr<const engine::Mesh> BuildShared(const std::string& name) const;
    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

private:
    // One face of 3 or 4 local points; `hint` is a local direction the face's outward normal
    // leans towards (it decides the winding); `normals` are local surface normals, or null for
    // the face's own.
    void Face(const glm::vec3* points, int count, const glm::vec3& hint, const glm::vec3* normals = nullptr);
    glm::vec4 FaceColor();

    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};  // inverse transpose of the transform's upper 3 × 3
    bool mirrored_ = false;         // the transform turns space inside out (negative determinant)
    glm::vec4 color_{1.0f};
    float jitter_ = 0.0f;
    bool smooth_ = false;
    engine::Random random_;

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace velmora
