/*
 * Draws through the MeshBuilder it is given. The flat shapes remap axes on top of the builder's
 * current transform and put that transform back, so they can be used inside a posed part; the
 * pairs repeat one primitive with the X coordinates negated.
 */
#include "world/models/PartShapes.h"

namespace velmora {

void PartShapes::Fin(MeshBuilder& b, const std::vector<glm::vec2>& zy, float thickness, float x) {
    const glm::mat4 saved = b.transform();
    // Outline u → Z, v → Y; extrusion → X.
    const glm::mat4 swap(glm::vec4(0, 0, 1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(1, 0, 0, 0), glm::vec4(x, 0, 0, 1));
    // Multiplying after `saved` applies the axis swap first and the caller's pose second. A point
    // (0.3, 1.0) at thickness 0.02 and x 0 becomes z 0.3, y 1.0, from x -0.01 to 0.01.
    b.SetTransform(saved * swap);
    b.Extrude(zy, -0.5f * thickness, 0.5f * thickness);
    b.SetTransform(saved);
}

void PartShapes::Plate(MeshBuilder& b, const std::vector<glm::vec2>& xz, float thickness, float y) {
    const glm::mat4 saved = b.transform();
    // Outline u → X, v → Z; extrusion → Y.
    const glm::mat4 swap(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, y, 0, 1));
    b.SetTransform(saved * swap);
    b.Extrude(xz, -0.5f * thickness, 0.5f * thickness);
    b.SetTransform(saved);
}

void PartShapes::BoxPair(MeshBuilder& b, const glm::vec3& center, const glm::vec3& size) {
    b.Box(center, size);
    b.Box({-center.x, center.y, center.z}, size);
}

void PartShapes::SpherePair(MeshBuilder& b, const glm::vec3& center, const glm::vec3& radii, int segments, int rings) {
    b.Sphere(center, radii, segments, rings);
    b.Sphere({-center.x, center.y, center.z}, radii, segments, rings);
}

void PartShapes::SpikePair(MeshBuilder& b, const glm::vec3& base, const glm::vec3& tip, float radius, int segments) {
    b.Spike(base, tip, radius, segments);
    // Base and tip are both mirrored, so an ear leaning out from 0.08 to 0.12 has a twin from
    // -0.08 to -0.12.
    b.Spike({-base.x, base.y, base.z}, {-tip.x, tip.y, tip.z}, radius, segments);
}

void PartShapes::LimbPair(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo,
                          int segments) {
    b.Limb(from, to, radiusFrom, radiusTo, segments);
    b.Limb({-from.x, from.y, from.z}, {-to.x, to.y, to.z}, radiusFrom, radiusTo, segments);
}

std::vector<glm::vec2> PartShapes::MirrorX(std::vector<glm::vec2> outline) {
    for (glm::vec2& p : outline) p.x = -p.x;
    return outline;
}

}  // namespace velmora
