/*
 * Lists the flare in RenderSettings while enabled and works out the sprite's world size for a
 * given distance.
 */
#include "engine/graphics/LensFlare.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace engine {

void LensFlare::OnEnable() {
    RenderSettings::Of(engine()).Register(*this);
    registered_ = true;
}

void LensFlare::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* settings = engine().GetSystem<RenderSettings>()) settings->Unregister(*this);
}

float LensFlare::WorldSizeAt(float distance, float fovDegrees) const {
    const float halfFov = 0.5f * fovDegrees * glm::pi<float>() / 180.0f;
    // At 10 metres and 90 degrees the view is 20 metres high, so screenSize 0.25 gives 5.
    return screenSize * 2.0f * distance * std::tan(halfFov);
}

}  // namespace engine
