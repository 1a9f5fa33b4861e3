// Which sun, sky and fog the renderer uses for a scene, resolved headless.

#include <gtest/gtest.h>

#include "packages/skyclock/SkyClock.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "support/EngineFixture.h"

namespace {

using engine::Light;
using engine::LightShadows;
using engine::LightType;
using engine::RenderSettings;

class RenderSettingsTest : public EngineFixture {
protected:
    RenderSettings& settings() { return RenderSettings::Of(engine); }
    Light& AddLight(LightType type, const std::string& name = "Light") {
        return engine.CreateObject(name).AddComponent<Light>(type);
    }
};

TEST_F(RenderSettingsTest, WithoutClockOrDirectionalLightTheAfternoonDefaultsHold) {
    AddLight(LightType::Point);  // point lights are never the sun
    const engine::SunState s = settings().ResolveSun(nullptr);
    EXPECT_NEAR(glm::length(s.direction - settings().defaultLightDirection), 0.0f, 1e-5f);
    EXPECT_LT(s.direction.y, 0.0f) << "the sun shines downwards";
    EXPECT_EQ(s.color, settings().defaultSunColor * settings().defaultSunIntensity);
    EXPECT_EQ(s.shadows, settings().defaultShadows);
    EXPECT_EQ(s.skyZenith, settings().skyZenith);
    EXPECT_EQ(s.ambient, settings().ambient);
}

TEST_F(RenderSettingsTest, TheFirstActiveDirectionalLightIsTheSun) {
    Light& first = AddLight(LightType::Directional, "First");
    first.transform().SetForward({0.0f, -1.0f, 1.0f});
    first.intensity = 0.5f;
    first.color = {1.0f, 0.5f, 0.25f};
    first.shadows = LightShadows::Hard;
    Light& second = AddLight(LightType::Directional, "Second");
    second.transform().SetForward({1.0f, -1.0f, 0.0f});

    engine::SunState s = settings().ResolveSun(nullptr);
    EXPECT_NEAR(glm::length(s.direction - glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))), 0.0f, 1e-5f);
    EXPECT_EQ(s.color, glm::vec3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(s.shadows, LightShadows::Hard);

    first.gameObject().SetActive(false);
    EXPECT_EQ(settings().sun(), &second);
    s = settings().ResolveSun(nullptr);
    EXPECT_NEAR(glm::length(s.direction - glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f))), 0.0f, 1e-5f);
    EXPECT_EQ(s.shadows, LightShadows::None) << "a new light casts no shadows until told";
    engine.DestroyImmediate(second.gameObject());
    EXPECT_EQ(settings().sun(), nullptr);
}

TEST_F(RenderSettingsTest, ASkyClockDrivesTheSunsWayAndStrengthTheLightKeepsItsShadowMode) {
    Light& sun = AddLight(LightType::Directional);
    sun.shadows = LightShadows::Soft;
    sun.intensity = 7.0f;  // the clock decides how strong
    engine::SkyClock& clock = engine.CreateObject("Sky").AddComponent<engine::SkyClock>();
    for (float hour : {8.0f, 12.0f, 17.0f, 23.0f, 3.0f}) {
        SCOPED_TRACE(hour);
        clock.SetHour(hour);
        const engine::SunState s = settings().ResolveSun(&clock);
        EXPECT_NEAR(glm::length(s.direction - clock.LightDirection()), 0.0f, 1e-5f);
        EXPECT_NEAR(s.color.r, clock.SunLightIntensity() + clock.MoonLightIntensity(), 1e-5f);
        EXPECT_EQ(s.shadows, LightShadows::Soft);
        EXPECT_EQ(s.ambient, clock.AmbientColor());
        EXPECT_EQ(s.skyHorizon, clock.SkyColor().horizon);
        EXPECT_EQ(s.sunDiscBrightness, clock.SunBrightness());
    }
}

TEST_F(RenderSettingsTest, TheNewestEnabledFogIsDrawnAndLeavingBringsTheOldOneBack) {
    EXPECT_EQ(settings().fog(), nullptr);
    engine::Fog& outdoor = engine.CreateObject("Outdoor").AddComponent<engine::Fog>();
    engine::GameObject& caveObject = engine.CreateObject("Cave");
    engine::Fog& cave = caveObject.AddComponent<engine::Fog>();
    EXPECT_EQ(settings().fog(), &cave);
    caveObject.SetActive(false);
    EXPECT_EQ(settings().fog(), &outdoor);
    caveObject.SetActive(true);
    EXPECT_EQ(settings().fog(), &cave);
    outdoor.SetEnabled(false);
    outdoor.SetEnabled(true);
    EXPECT_EQ(settings().fog(), &outdoor) << "re-enabling makes it the newest";
    engine.DestroyImmediate(outdoor.gameObject());
    EXPECT_EQ(settings().fog(), &cave);
}

}  // namespace
