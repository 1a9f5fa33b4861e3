/*
 * Keeps per-engine lists of the lights, fogs, skies, flashes and flares in a scene and resolves
 * from them the sun, ambient light and sky colours. The lists hold plain pointers they do not own,
 * so an object must be unregistered before it is destroyed. Registering twice leaves one entry,
 * and unregistering something absent does nothing. List order matters, because the queries pick by
 * position.
 */
#include "engine/graphics/RenderSettings.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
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
    // Removing first moves a fog registered again to the end, where `fog()` looks for the current
    // one; the other lists keep the earlier place.
    std::erase(fogs_, &fog);
    fogs_.push_back(&fog);
}

void RenderSettings::Unregister(Fog& fog) { std::erase(fogs_, &fog); }

void RenderSettings::Register(SkySource& sky) {
    if (std::find(skies_.begin(), skies_.end(), &sky) == skies_.end()) skies_.push_back(&sky);
}

void RenderSettings::Unregister(SkySource& sky) { std::erase(skies_, &sky); }

void RenderSettings::Register(FlashSource& flash) {
    if (std::find(flashes_.begin(), flashes_.end(), &flash) == flashes_.end()) flashes_.push_back(&flash);
}

void RenderSettings::Unregister(FlashSource& flash) { std::erase(flashes_, &flash); }

void RenderSettings::Register(LensFlare& flare) {
    if (std::find(flares_.begin(), flares_.end(), &flare) == flares_.end()) flares_.push_back(&flare);
}

void RenderSettings::Unregister(LensFlare& flare) { std::erase(flares_, &flare); }

const SkySource* RenderSettings::sky() const {
    for (const SkySource* s : skies_)
        if (s->SkyOn()) return s;
    return nullptr;
}

Light* RenderSettings::sun() const {
    for (Light* l : lights_)
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    return nullptr;
}

SunState RenderSettings::ResolveSun(const SkySource* sky) const {
    SunState s;
    const Light* light = sun();
    // The light supplies colour and shadows even under a sky source, but its intensity and
    // direction then give way to the sky's.
    glm::vec3 color = light ? light->color : defaultSunColor;
    s.shadows = light ? light->shadows : defaultShadows;
    if (sky) {
        const SkyLook look = sky->Look();
        s.direction = look.lightDirection;
        s.color = color * look.lightIntensity;
        s.ambient = look.ambient;
        s.skyZenith = look.zenith;
        s.skyHorizon = look.horizon;
        s.sunDiscDirection = look.sunDirection;
        s.sunDiscBrightness = look.sunBrightness;
    } else {
        s.direction = light ? light->transform().forward() : defaultLightDirection;
        s.color = color * (light ? light->intensity : defaultSunIntensity);
        s.ambient = ambient;
        s.skyZenith = skyZenith;
        s.skyHorizon = skyHorizon;
        // The disc lies opposite to the way the light travels.
        s.sunDiscDirection = -s.direction;
        s.sunDiscBrightness = 1.0f;
    }
    // A direction too short to normalise would mean dividing by nearly zero, so it becomes
    // straight down.
    const float len = glm::length(s.direction);
    s.direction = len > 1e-6f ? s.direction / len : glm::vec3(0.0f, -1.0f, 0.0f);
    return s;
}

}  // namespace engine
