#pragma once
// Shapes the model builders use again and again, on top of MeshBuilder: flat outlines given
// in a side or top view and thickened (fins, manes, wings, leaves, ears), and mirrored pairs.

#include <vector>

#include <glm/glm.hpp>

#include "world/models/MeshBuilder.h"

namespace velmora {

class PartShapes {
public:
    // --- Operations --------------------------------------------------------------------
    // An outline seen from the side, points (z, y), thickened along X around `x`.
    static void Fin(MeshBuilder& b, const std::vector<glm::vec2>& zy, float thickness, float x = 0.0f);
    // An outline seen from above, points (x, z), thickened along Y around `y`.
    static void Plate(MeshBuilder& b, const std::vector<glm::vec2>& xz, float thickness, float y = 0.0f);
    // Two boxes mirrored across X = 0; `center` is the one on the +X side.
    static void BoxPair(MeshBuilder& b, const glm::vec3& center, const glm::vec3& size);
    static void SpherePair(MeshBuilder& b, const glm::vec3& center, const glm::vec3& radii, int segments, int rings);
    static void SpikePair(MeshBuilder& b, const glm::vec3& base, const glm::vec3& tip, float radius, int segments);
    static void LimbPair(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo,
                         int segments);
    // The outline mirrored across its first axis (x → −x), for the other side's wing or leaf.
    static std::vector<glm::vec2> MirrorX(std::vector<glm::vec2> outline);
};

}  // namespace velmora
