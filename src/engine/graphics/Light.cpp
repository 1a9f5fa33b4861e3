#include "engine/graphics/Light.h"

#include "engine/core/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace engine {

Light::Light(const Light& other)
    : Cloneable<Light>(other),
      type(other.type),
      color(other.color),
      intensity(other.intensity),
      range(other.range),
      shadows(other.shadows) {}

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
