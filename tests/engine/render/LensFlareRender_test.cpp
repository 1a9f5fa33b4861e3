// Lens flares drawn over the known scene: a glow where the flare's object lands on screen,
// hidden by nearer geometry and gone with its object.

#include <gtest/gtest.h>

#include "engine/graphics/LensFlare.h"
#include "support/DisplayKit.h"

namespace {

using rendertest::Brightness;
using rendertest::MeanColor;

class LensFlareRenderTest : public rendertest::DisplayTest {
protected:
    // Brightness of a small region around where `world` lands on screen.
    float BrightnessAt(const engine::Texture& image, glm::vec3 world, float half = 0.02f) {
        const glm::vec3 v = engine::Camera::Main(engine)->WorldToViewportPoint(world);
        return Brightness(MeanColor(image, v.x - half, 1.0f - v.y - half, v.x + half, 1.0f - v.y + half));
    }
};

TEST_F(LensFlareRenderTest, AGlowShowsWhereTheFlareIsUnlessGeometryIsNearerOrItsObjectIsHidden) {
    KnownScene();
    engine::GameObject& lamp = engine.CreateObject("Lamp");
    engine::LensFlare& flare = lamp.AddComponent<engine::LensFlare>();
    flare.color = glm::vec3(1.0f);
    flare.screenSize = 0.2f;
    lamp.SetActive(false);

    struct Case {
        const char* name;
        glm::vec3 position;  // where the lamp stands
        glm::vec3 look;      // where on screen the glow is looked for
        bool seen;
    };
    // Over the grass to the box's left, and behind the box (hidden by it).
    const Case cases[] = {
        {"in the open", {-3.0f, 0.5f, 0.0f}, {-3.0f, 0.5f, 0.0f}, true},
        {"behind the box", {0.0f, 1.0f, 4.0f}, {0.0f, 1.0f, -1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lamp.SetActive(false);
        const float without = BrightnessAt(Frame(), c.look);
        lamp.transform().SetPosition(c.position);
        lamp.SetActive(true);
        const float with = BrightnessAt(Frame(), c.look);
        if (c.seen) EXPECT_GT(with, without + 0.2f) << "the glow should brighten the grass";
        else EXPECT_NEAR(with, without, 0.02f) << "the box in front should hide the glow";
    }

    // Same size on screen whatever the distance: twice as far still covers the same spot.
    lamp.transform().SetPosition({-6.0f, 3.0f, 10.0f});
    lamp.SetActive(false);
    const engine::Texture before = Frame();
    lamp.SetActive(true);
    const engine::Texture after = Frame();
    const glm::vec3 v = engine::Camera::Main(engine)->WorldToViewportPoint({-6.0f, 3.0f, 10.0f});
    const float edge = 0.05f;  // half way from the glow's centre to its top edge, still lit
    EXPECT_GT(Brightness(MeanColor(after, v.x - 0.01f, 1.0f - v.y - edge - 0.01f, v.x + 0.01f, 1.0f - v.y - edge + 0.01f)),
              Brightness(MeanColor(before, v.x - 0.01f, 1.0f - v.y - edge - 0.01f, v.x + 0.01f, 1.0f - v.y - edge + 0.01f)) +
                  0.05f);

    flare.brightness = 0.0f;
    EXPECT_NEAR(BrightnessAt(Frame(), {-6.0f, 3.0f, 10.0f}), BrightnessAt(before, {-6.0f, 3.0f, 10.0f}), 0.02f)
        << "a flare of no brightness draws nothing";
}

}  // namespace
