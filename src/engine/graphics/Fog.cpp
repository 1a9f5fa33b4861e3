/*
 * Lists the fog in RenderSettings while enabled; registered_ makes a disable without a preceding
 * enable do nothing.
 */
#include "engine/graphics/Fog.h"

#include "engine/core/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace engine {

void Fog::OnEnable() {
    RenderSettings::Of(engine()).Register(*this);
    registered_ = true;
}

void Fog::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* settings = engine().GetSystem<RenderSettings>()) settings->Unregister(*this);
}

}  // namespace engine
