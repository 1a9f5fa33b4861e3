#pragma once
// What the renderer draws besides the mesh renderers, per engine: the enabled lights, fogs,
// sky sources and flash sources (they add themselves), and the look used when the scene does
// not say: the afternoon sun without a sky source or a directional light, its ambient light
// and sky colours.
// Headless code can set all of this without a window.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/graphics/DetailSettings.h"
#include "engine/graphics/FlashSource.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/SkySource.h"

namespace engine {

class Engine;
class Fog;

// The sun, ambient light and sky for one frame, as the renderer resolved them.
struct SunState {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
    glm::vec3 color{1.0f};                    // colour × intensity
    LightShadows shadows = LightShadows::Soft;
    glm::vec3 ambient{0.5f};
    glm::vec3 skyZenith{0.25f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.7f, 0.82f, 0.95f};
    glm::vec3 sunDiscDirection{0.0f, 1.0f, 0.0f};  // towards the drawn sun, unit length
    float sunDiscBrightness = 1.0f;                // 0: no disc
};

class RenderSettings final : public EngineSystem {
public:
    RenderSettings() = default;
    static RenderSettings& Of(Engine& engine);

    // --- registration (by the components) ---
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(Fog& fog);
    void Unregister(Fog& fog);
    void Register(SkySource& sky);
    void Unregister(SkySource& sky);
    void Register(FlashSource& flash);
    void Unregister(FlashSource& flash);
    void Register(LensFlare& flare);
    void Unregister(LensFlare& flare);

    // --- queries ---
    const std::vector<Light*>& lights() const { return lights_; }  // enabled, in enabling order
    // The first enabled directional light on an active object; nullptr for none.
    Light* sun() const;
    // The most recently enabled fog; nullptr for none.
    Fog* fog() const { return fogs_.empty() ? nullptr : fogs_.back(); }
    // The first enabled sky source that is on (SkyOn); nullptr for none.
    const SkySource* sky() const;
    const std::vector<FlashSource*>& flashes() const { return flashes_; }  // enabled, in enabling order
    const std::vector<LensFlare*>& flares() const { return flares_; }  // enabled, in enabling order
    // The sun for this frame: from `sky` when given, else from sun(), else the defaults.
    SunState ResolveSun(const SkySource* sky) const;

    // --- defaults, used when no sky source or directional light says otherwise ---
    glm::vec3 defaultLightDirection = glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f));  // afternoon
    float defaultSunIntensity = 1.0f;
    glm::vec3 defaultSunColor{1.0f, 0.96f, 0.88f};
    LightShadows defaultShadows = LightShadows::Soft;  // with no directional light at all
    glm::vec3 ambient{0.45f, 0.48f, 0.55f};
    glm::vec3 skyZenith{0.25f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.7f, 0.82f, 0.95f};

    // --- how much is drawn: draw distance, levels of detail, grass, particles ---
    DetailSettings detail;

private:
    std::vector<Light*> lights_;
    std::vector<Fog*> fogs_;
    std::vector<SkySource*> skies_;
    std::vector<FlashSource*> flashes_;
    std::vector<LensFlare*> flares_;
};

}  // namespace engine
