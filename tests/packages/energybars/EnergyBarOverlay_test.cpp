// Health bars drawn over the world by the interface, through the main camera.

#include "support/UiTestKit.h"

#include <cmath>

#include "engine/graphics/Camera.h"
#include "packages/energybars/EnergyBar.h"
#include "packages/energybars/EnergyBarOverlay.h"

using uitest::RecordingPainter;

namespace {

using uitest::UiDrawingTest;

// Adds a camera tagged MainCamera to the drawing fixture, since the overlay needs one to project
// the bars. Each test places its own creatures through Bar.
class UiWorldOverlayTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        GameObject& camObject = engine.CreateObject("Main Camera");
        camObject.SetTag("MainCamera");
        camera = &camObject.AddComponent<engine::Camera>();  // at the origin, looking along +Z
    }
    packages::EnergyBar& Bar(glm::vec3 at) {
        GameObject& o = engine.CreateObject("Creature");
        o.transform().SetPosition(at);
        auto& bar = o.AddComponent<packages::EnergyBar>();
        // With no offset the bar sits exactly at the creature's position, so the expected centres
        // follow from that position alone.
        bar.offset = glm::vec3(0.0f);
        return bar;
    }
    engine::Camera* camera = nullptr;
};

TEST_F(UiWorldOverlayTest, HealthBarsFollowCreaturesAndVanishBehindOrOffScreen) {
    // Vertical fov 60°: at 10 units 1080 px cover 2 × 10 × tan 30° units.
    const float perUnitAt10 = 1080.0f / (20.0f * std::tan(glm::radians(30.0f)));
    struct Case {
        const char* name;
        glm::vec3 at;
        bool drawn;
        glm::vec2 centre;
        float width;
    };
    // One unit at depth 10 is about 93.5 px, so {2, 1, 10} lands near (1147, 633.5), with y
    // growing upwards. The expected width is one unit's worth of pixels and halves when the
    // distance doubles. The last case would be centred beyond x = 10000, far outside the 1920 px
    // screen.
    const std::vector<Case> cases = {
        {"ahead", {0, 0, 10}, true, {960, 540}, perUnitAt10},
        {"twice as far", {0, 0, 20}, true, {960, 540}, perUnitAt10 / 2},
        {"up and to the right", {2, 1, 10}, true, {960 + 2 * perUnitAt10, 540 + perUnitAt10}, perUnitAt10},
        {"behind the camera", {0, 0, -10}, false, {}, 0},
        {"beside the camera", {5, 0, 0}, false, {}, 0},
        {"far off to the side", {100, 0, 10}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        packages::EnergyBar& bar = Bar(c.at);
        // Asks for the rectangle directly, without painting. The optional is empty when the bar is
        // not to be drawn, so the rectangle may be read only in the drawn cases.
        const auto rect = packages::EnergyBarOverlay::ScreenRectOf(*camera, bar, {1920, 1080});
        ASSERT_EQ(rect.has_value(), c.drawn);
        if (c.drawn) {
            EXPECT_NEAR(rect->center().x, c.centre.x, 0.05f);
            EXPECT_NEAR(rect->center().y, c.centre.y, 0.05f);
            EXPECT_NEAR(rect->size.x, c.width, 0.05f);
        }
        // Ends the life of this case's creature before the next is made; the bar reference must
        // not be used after this.
        engine.DestroyImmediate(bar.gameObject());
    }
}

TEST_F(UiWorldOverlayTest, HealthBarShowsItsValueInItsColourWhileShown) {
    packages::EnergyBar& bar = Bar({0, 0, 10});
    bar.SetValue(25.0f);
    bar.SetFillColor(packages::EnergyBar::kRed);
    auto rects = Painted().Of("rect");
    // The background is painted first and the fill over it. The value 25 in the untouched default
    // range gives a quarter of the width, and both share the same min corner, so the fill shrinks
    // towards that side.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].color, bar.backgroundColor);
    EXPECT_EQ(rects[1].color, packages::EnergyBar::kRed);
    EXPECT_NEAR(rects[1].rect.size.x, rects[0].rect.size.x * 0.25f, 1e-3f);
    EXPECT_EQ(rects[1].rect.min, rects[0].rect.min);

    bar.Hide();
    EXPECT_TRUE(Painted().Of("rect").empty());
    bar.Show();
    // A bar switched off, on an inactive creature, or on one marked for destruction is gone.
    bar.SetEnabled(false);
    EXPECT_TRUE(Painted().Of("rect").empty());
    bar.SetEnabled(true);
    bar.gameObject().SetActive(false);
    EXPECT_TRUE(Painted().Of("rect").empty());
    bar.gameObject().SetActive(true);
    EXPECT_EQ(Painted().Of("rect").size(), 2u);
    // At depth 10 this creature is only about 94 px right of the centre, well on screen, so it is
    // the pending destruction and not its position that keeps the count at 2.
    packages::EnergyBar& other = Bar({1, 0, 10});
    engine.Destroy(other.gameObject());
    EXPECT_EQ(Painted().Of("rect").size(), 2u);
    camera->gameObject().SetActive(false);  // no main camera: nothing to project with
    EXPECT_TRUE(Painted().Of("rect").empty());
}

}  // namespace
