// The sky clock as the renderer's sky: RenderSettings resolves the sun from it.

#include <gtest/gtest.h>

#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "packages/skyclock/LightningStrike.h"
#include "packages/skyclock/SkyClock.h"
#include "support/EngineFixture.h"

namespace {

using engine::Light;
using engine::LightShadows;
using engine::LightType;
using engine::RenderSettings;

// Nothing here registers a clock or a strike by hand. The tests read back from RenderSettings what
// the components did by being created, enabled or destroyed.
class SkyClockSkyTest : public EngineFixture {
protected:
    RenderSettings& settings() { return RenderSettings::Of(engine); }
    Light& AddLight(LightType type, const std::string& name = "Light") {
        return engine.CreateObject(name).AddComponent<Light>(type);
    }
};

TEST_F(SkyClockSkyTest, ASkyClockDrivesTheSunsWayAndStrengthTheLightKeepsItsShadowMode) {
    Light& sun = AddLight(LightType::Directional);
    sun.shadows = LightShadows::Soft;
    sun.intensity = 7.0f;  // the clock decides how strong
    packages::SkyClock& clock = engine.CreateObject("Sky").AddComponent<packages::SkyClock>();
    // With the default day from 6 to 18, three of these hours are day and two are night, one on
    // each side of midnight.
    for (float hour : {8.0f, 12.0f, 17.0f, 23.0f, 3.0f}) {
        SCOPED_TRACE(hour);
        clock.SetHour(hour);
        const engine::SunState s = settings().ResolveSun(&clock);
        EXPECT_NEAR(glm::length(s.direction - clock.LightDirection()), 0.0f, 1e-5f);
        // The red channel is the sum of sun and moon strength. The light's own intensity of 7 has
        // no part in it.
        EXPECT_NEAR(s.color.r, clock.SunLightIntensity() + clock.MoonLightIntensity(), 1e-5f);
        EXPECT_EQ(s.shadows, LightShadows::Soft);
        EXPECT_EQ(s.ambient, clock.AmbientColor());
        EXPECT_EQ(s.skyHorizon, clock.SkyColor().horizon);
        EXPECT_EQ(s.sunDiscBrightness, clock.SunBrightness());
    }
}

TEST_F(SkyClockSkyTest, ClocksAndStrikesAreTheRenderersSkyAndFlashWhileEnabled) {
    packages::SkyClock& clock = engine.CreateObject("Sky").AddComponent<packages::SkyClock>();
    packages::LightningStrike& strike = engine.CreateObject("Lightning").AddComponent<packages::LightningStrike>();
    EXPECT_EQ(settings().sky(), &clock);
    ASSERT_EQ(settings().flashes().size(), 1u);
    EXPECT_EQ(settings().flashes()[0], &strike);
    // One goes by its component being disabled, the other by its whole object being made inactive.
    // Either way it must drop out.
    clock.SetEnabled(false);
    strike.gameObject().SetActive(false);
    EXPECT_EQ(settings().sky(), nullptr);
    EXPECT_TRUE(settings().flashes().empty());
    // The clock is enabled again first, so that its destruction is what removes it and not the
    // earlier disabling.
    clock.SetEnabled(true);
    engine.DestroyImmediate(clock.gameObject());
    EXPECT_EQ(settings().sky(), nullptr) << "a destroyed clock leaves";
}

}  // namespace
