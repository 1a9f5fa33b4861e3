/*
 * Stateless functions on RGBA vectors; Shade and Vary clamp the colour and keep alpha, while Mix
 * and Tint treat alpha like the other channels.
 */
#include "world/models/Palette.h"

namespace velmora {

glm::vec4 Palette::Hex(std::uint32_t rgb, float alpha) {
    // 0xff7a20 gives about 1.0, 0.478, 0.125; bits above the low 24 are ignored.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

glm::vec4 Palette::Shade(const glm::vec4& color, float factor) {
    return {glm::clamp(glm::vec3(color) * factor, 0.0f, 1.0f), color.a};
}

glm::vec4 Palette::Mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

glm::vec4 Palette::Vary(const glm::vec4& color, engine::Random& random, float amount) {
    const float k = 1.0f + amount * random.Range(-1.0f, 1.0f);
    // With amount 0.1, brightness moves by up to 10 % and each channel by up to 0.025 more.
    const glm::vec3 hue(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    return {glm::clamp(glm::vec3(color) * k + hue * (amount * 0.25f), 0.0f, 1.0f), color.a};
}

glm::vec4 Palette::Tint(const glm::vec4& color, const glm::vec4& tint) { return color * tint; }

}  // namespace velmora
