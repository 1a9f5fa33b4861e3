#pragma once
// Colour arithmetic for the procedural models: colours written as 0xRRGGBB, shaded, mixed
// and varied. Components are 0..1, used as given by the renderer (no gamma conversion).

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Random.h"

namespace velmora {

class Palette {
public:
    // --- Operations --------------------------------------------------------------------
    static glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f);
    // Brightness × `factor`, clamped to 0..1; alpha kept.
    static glm::vec4 Shade(const glm::vec4& color, float factor);
    // From `a` (t = 0) to `b` (t = 1).
    static glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t);
    // Brightness varied by up to ±`amount` and hue nudged a little, from `random`.
    static glm::vec4 Vary(const glm::vec4& color, engine::Random& random, float amount);
    // Component-wise product, e.g. a tint over a base colour.
    static glm::vec4 Tint(const glm::vec4& color, const glm::vec4& tint);
};

}  // namespace velmora
