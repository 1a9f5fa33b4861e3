#pragma once
// One piece of scenery the world places: what it is and where it stands.

#include <cstdint>

#include <glm/glm.hpp>

namespace velmora {

enum class ScatterKind : std::uint8_t { TreePine, TreeOak, TreePalm, RockSmall, RockLarge, Grass, Count };

inline constexpr int kScatterKindCount = static_cast<int>(ScatterKind::Count);

inline bool IsTree(ScatterKind kind) {
    return kind == ScatterKind::TreePine || kind == ScatterKind::TreeOak || kind == ScatterKind::TreePalm;
}

struct ScatterItem {
    ScatterKind kind = ScatterKind::Grass;
    glm::vec3 position{0.0f};  // the foot, at or just below the ground
    float yaw = 0.0f;          // degrees about +Y
    float scale = 1.0f;        // uniform

    bool operator==(const ScatterItem&) const = default;
};

}  // namespace velmora
