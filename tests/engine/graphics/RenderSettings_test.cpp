// Which sun, sky and fog the renderer uses for a scene, resolved headless.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/graphics/Fog.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "support/EngineFixture.h"

namespace {

using engine::Light;
using engine::LightShadows;
using engine::LightType;
using engine::RenderSettings;

// Checks which light, sky source and fog RenderSettings picks as objects are enabled, disabled and
// destroyed. The tests change components on the fixture's engine and then query the settings. Most
// queries follow a change at once, with no frame in between. Sky sources and directional lights
// are taken in order from the earliest, fogs from the newest, so enabling something again can
// change the answer. FixedSky takes part by registering itself as both a sky source and a flash
// source while it is enabled.
class RenderSettingsTest : public EngineFixture {
protected:
    RenderSettings& settings() { return RenderSettings::Of(engine); }
    Light& AddLight(LightType type, const std::string& name = "Light") {
        return engine.CreateObject(name).AddComponent<Light>(type);
    }
};

TEST_F(RenderSettingsTest, WithoutClockOrDirectionalLightTheAfternoonDefaultsHold) {
    AddLight(LightType::Point);  // point lights are never the sun
    // A null sky source leaves only the lights to ask, and a point light does not qualify, so the
    // defaults answer.
    const engine::SunState s = settings().ResolveSun(nullptr);
    EXPECT_NEAR(glm::length(s.direction - settings().defaultLightDirection), 0.0f, 1e-5f);
    EXPECT_LT(s.direction.y, 0.0f) << "the sun shines downwards";
    // The resolved colour already has the intensity multiplied in.
    EXPECT_EQ(s.color, settings().defaultSunColor * settings().defaultSunIntensity);
    EXPECT_EQ(s.shadows, settings().defaultShadows);
    EXPECT_EQ(s.skyZenith, settings().skyZenith);
    EXPECT_EQ(s.ambient, settings().ambient);
}

TEST_F(RenderSettingsTest, TheFirstActiveDirectionalLightIsTheSun) {
    Light& first = AddLight(LightType::Directional, "First");
    // This vector has length √2, and the check below expects the sun's direction at unit length.
    first.transform().SetForward({0.0f, -1.0f, 1.0f});
    first.intensity = 0.5f;
    first.color = {1.0f, 0.5f, 0.25f};
    first.shadows = LightShadows::Hard;
    Light& second = AddLight(LightType::Directional, "Second");
    second.transform().SetForward({1.0f, -1.0f, 0.0f});

    engine::SunState s = settings().ResolveSun(nullptr);
    EXPECT_NEAR(glm::length(s.direction - glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))), 0.0f, 1e-5f);
    // Intensity 0.5 times (1, 0.5, 0.25). These values are exact in binary, so plain equality
    // works.
    EXPECT_EQ(s.color, glm::vec3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(s.shadows, LightShadows::Hard);

    first.gameObject().SetActive(false);
    EXPECT_EQ(settings().sun(), &second);
    s = settings().ResolveSun(nullptr);
    EXPECT_NEAR(glm::length(s.direction - glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f))), 0.0f, 1e-5f);
    EXPECT_EQ(s.shadows, LightShadows::None) << "a new light casts no shadows until told";
    // Immediate destruction takes the light out of the choice without waiting for a frame.
    engine.DestroyImmediate(second.gameObject());
    EXPECT_EQ(settings().sun(), nullptr);
}

// A stand-in for the game's day clock and lightning: a component that adds itself while enabled.
class FixedSky : public engine::Cloneable<FixedSky>, public engine::SkySource, public engine::FlashSource {
public:
    explicit FixedSky(float strength = 1.0f) : strength(strength) {}
    void OnEnable() override {
        // Register is overloaded for both interfaces and this class derives from both, so a call
        // without the cast would be ambiguous.
        RenderSettings::Of(engine()).Register(static_cast<engine::SkySource&>(*this));
        RenderSettings::Of(engine()).Register(static_cast<engine::FlashSource&>(*this));
    }
    void OnDisable() override {
        RenderSettings::Of(engine()).Unregister(static_cast<engine::SkySource&>(*this));
        RenderSettings::Of(engine()).Unregister(static_cast<engine::FlashSource&>(*this));
    }
    // Follows the component's live state, so it turns false as soon as the object is marked for
    // destruction, even before the frame ends.
    bool SkyOn() const override { return isActiveAndEnabled(); }
    engine::SkyLook Look() const override {
        engine::SkyLook look;
        look.lightIntensity = strength;
        return look;
    }
    bool FlashOn() const override { return isActiveAndEnabled(); }
    float flashIntensity() const override { return strength; }
    bool isFlashing() const override { return true; }
    glm::vec3 boltStart() const override { return glm::vec3(0.0f); }
    glm::vec3 boltEnd() const override { return glm::vec3(0.0f); }
    std::uint64_t boltSeed() const override { return 0; }

    float strength;
};

TEST_F(RenderSettingsTest, TheEarliestEnabledSkySourceThatIsOnSetsTheSun) {
    EXPECT_EQ(settings().sky(), nullptr);
    FixedSky& first = engine.CreateObject("First").AddComponent<FixedSky>(0.25f);
    engine::GameObject& secondObject = engine.CreateObject("Second");
    FixedSky& second = secondObject.AddComponent<FixedSky>(0.5f);
    EXPECT_EQ(settings().sky(), &first);
    // The source's 0.25 takes the place of defaultSunIntensity here, and the default colour stays
    // since the scene has no light.
    EXPECT_EQ(settings().ResolveSun(settings().sky()).color, settings().defaultSunColor * 0.25f)
        << "the source's strength scales the sun's colour";
    first.SetEnabled(false);
    EXPECT_EQ(settings().sky(), &second);
    // Enabling runs OnEnable again, which registers the source anew behind the second one.
    first.SetEnabled(true);
    EXPECT_EQ(settings().sky(), &second) << "re-enabling puts it after the others";
    // An assertion, because the next line indexes the list.
    ASSERT_EQ(settings().flashes().size(), 2u);
    EXPECT_EQ(settings().flashes()[0], &second);
    // Destroy is deferred, so the reference to the second source can still be used until Frame()
    // runs.
    engine.Destroy(secondObject);
    EXPECT_FALSE(second.SkyOn());
    EXPECT_EQ(settings().sky(), &first) << "one going this frame no longer counts";
    // The end of the frame carries out the destruction, which leaves one flash source of the two.
    Frame();
    EXPECT_EQ(settings().flashes().size(), 1u);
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
    // Switching off and on moves the outdoor fog behind the cave's in the order, and the last one
    // wins.
    outdoor.SetEnabled(false);
    outdoor.SetEnabled(true);
    EXPECT_EQ(settings().fog(), &outdoor) << "re-enabling makes it the newest";
    engine.DestroyImmediate(outdoor.gameObject());
    EXPECT_EQ(settings().fog(), &cave);
}

}  // namespace
