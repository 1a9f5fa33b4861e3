/*
 * Lists the light in RenderSettings while enabled; registered_ is cleared first, so a second
 * disable finds nothing to undo.
 */
#include "engine/graphics/Light.h"

#include "engine/core/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace engine {

void Light::OnEnable() {
    RenderSettings::Of(engine()).Register(*this);
    registered_ = true;
}

void Light::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* settings = engine().GetSystem<RenderSettings>()) settings->Unregister(*this);
}

}  // namespace engine
