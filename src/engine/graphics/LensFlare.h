#pragma once
// A glow drawn over a bright light source (a sun, a lamp): an additive sprite at the object's
// position that keeps the same size on screen however far away it is. The scene depth hides it
// behind nearer geometry. Listed in RenderSettings while enabled; drawn while its object is
// active and in the main camera's layers.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class LensFlare : public Cloneable<LensFlare> {
public:
    void OnEnable() override;
    void OnDisable() override;

    // --- settings ---
    glm::vec3 color{1.0f, 0.92f, 0.7f};  // 0..1, straight colour of the glow's core
    float brightness = 1.0f;             // 0..1 opacity of the glow; 0 draws nothing
    float screenSize = 0.25f;            // diameter as a fraction of the screen's height

    // Metres across the sprite must be at `distance` metres from a camera of vertical field
    // of view `fovDegrees` to cover screenSize of the screen's height.
    float WorldSizeAt(float distance, float fovDegrees) const;

private:
    RunState<bool> registered_{false};
};

}  // namespace engine
