#include "engine/graphics/RenderSettings.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "packages/skyclock/SkyClock.h"
#include "engine/graphics/Fog.h"

namespace engine {

RenderSettings& RenderSettings::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<RenderSettings>()) return *existing;
    return engine.AddSystem(std::make_unique<RenderSettings>());
}

void RenderSettings::Register(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void RenderSettings::Unregister(Light& light) { std::erase(lights_, &light); }

void RenderSettings::Register(Fog& fog) {
    std::erase(fogs_, &fog);
    fogs_.push_back(&fog);
}

void RenderSettings::Unregister(Fog& fog) { std::erase(fogs_, &fog); }

Light* RenderSettings::sun() const {
    for (Light* l : lights_)
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    return nullptr;
}

SunState RenderSettings::ResolveSun(const SkyClock* clock) const {
    SunState s;
    const Light* light = sun();
    glm::vec3 color = light ? light->color : defaultSunColor;
    s.shadows = light ? light->shadows : defaultShadows;
    if (clock) {
        s.direction = clock->LightDirection();
        // Sun and moon fade into each other, so their sum changes smoothly at dusk and dawn.
        s.color = color * (clock->SunLightIntensity() + clock->MoonLightIntensity());
        s.ambient = clock->AmbientColor();
        const SkyClock::SkyColors sky = clock->SkyColor();
        s.skyZenith = sky.zenith;
        s.skyHorizon = sky.horizon;
        s.sunDiscDirection = clock->SunDirection();
        s.sunDiscBrightness = clock->SunBrightness();
    } else {
        s.direction = light ? light->transform().forward() : defaultLightDirection;
        s.color = color * (light ? light->intensity : defaultSunIntensity);
        s.ambient = ambient;
        s.skyZenith = skyZenith;
        s.skyHorizon = skyHorizon;
        s.sunDiscDirection = -s.direction;
        s.sunDiscBrightness = 1.0f;
    }
    const float len = glm::length(s.direction);
    s.direction = len > 1e-6f ? s.direction / len : glm::vec3(0.0f, -1.0f, 0.0f);
    return s;
}

}  // namespace engine
