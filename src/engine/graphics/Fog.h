#pragma once
// Exponential distance fog: what is d metres away keeps exp(-density × d) of its own colour
// and takes the rest from `color`. The most recently enabled fog in the scene is the one
// drawn, so a cave enables its own fog object on the way in and disabling it on the way out
// brings the outdoor fog back. No enabled fog: no fog.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Fog : public Cloneable<Fog> {
public:
    Fog() = default;
    Fog(glm::vec3 color, float density) : color(color), density(density) {}

    void OnEnable() override;
    void OnDisable() override;

    // --- settings ---
    glm::vec3 color{0.7f, 0.8f, 0.9f};  // 0..1 per channel
    float density = 0.01f;              // per metre; 0 is no fog, negative counts as 0

private:
    RunState<bool> registered_{false};
};

}  // namespace engine
