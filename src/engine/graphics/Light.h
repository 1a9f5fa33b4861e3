#pragma once
// A light on a scene object. A directional light shines along its object's forward axis over
// the whole world (the sun); a point light shines from its object's position out to `range`.
// Only the sun casts shadows; the game switches its shadow mode with the quality setting.
// While a sky source (SkySource, the game's day clock) is on, the sun's direction and strength
// follow it and the directional light gives only its colour and shadow mode.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class LightType : std::uint8_t { Directional, Point };
enum class LightShadows : std::uint8_t { None, Hard, Soft };

class Light : public Cloneable<Light> {
public:
    Light() = default;
    explicit Light(LightType type) : type(type) {}

    void OnEnable() override;
    void OnDisable() override;

    // --- settings ---
    LightType type = LightType::Point;
    glm::vec3 color{1.0f};           // 0..1 per channel
    float intensity = 1.0f;          // multiplies colour; 0 is off
    float range = 10.0f;             // metres a point light reaches (it fades to 0 there)
    LightShadows shadows = LightShadows::None;  // used by directional lights only

private:
    RunState<bool> registered_{false};
};

}  // namespace engine
