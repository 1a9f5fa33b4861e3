// Map views drawn by the interface: icons on the map or at its border, taps on them, and
// views that no widget shows.

#include "support/UiTestKit.h"

#include "packages/minimap/MapCanvas.h"
#include "packages/minimap/MapItem.h"
#include "packages/minimap/MapView.h"

using packages::MapView;
using uitest::ExpectRectNear;
using uitest::RecordingPainter;
using uitest::Rect;

namespace {

using uitest::UiDrawingTest;

class UiMapTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        horse = &engine.CreateObject("Horse");
        GameObject& small = MakeRect("miniMap", *canvas, {{1600, 760}, {300, 300}});
        view = &small.AddComponent<packages::MapCanvas>();
        view->SetTarget(&horse->transform());  // 200 world units across
        mapView = &small.AddComponent<MapView>();
        Frame();
    }
    packages::MapItem& Item(glm::vec3 at) {
        GameObject& o = engine.CreateObject("Boss");
        o.transform().SetPosition(at);
        return o.AddComponent<packages::MapItem>();
    }
    std::vector<MapView::Icon> Icons() {
        return MapView::Icons(engine, *view, mapView->ViewRect(mapView->rectTransform().screenRect(), ui.screenSize()), 1.0f);
    }
    GameObject* horse = nullptr;
    packages::MapCanvas* view = nullptr;
    MapView* mapView = nullptr;
};

TEST_F(UiMapTest, ItemsLandOnTheMapOrAtItsBorder) {
    packages::MapItem& near = Item({50, 0, 50});
    packages::MapItem& far = Item({1000, 0, 0});
    packages::MapItem& farAndLoose = Item({0, 0, -1000});
    farAndLoose.keepInBounds = false;
    packages::MapItem& hidden = Item({10, 0, 0});
    hidden.Hide();
    EXPECT_EQ(view->pixelSize, glm::vec2(300, 300));  // set from the widget

    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].item, &near);
    EXPECT_NEAR(icons[0].centre.x, 1600 + 0.75f * 300, 1e-3f);
    EXPECT_NEAR(icons[0].centre.y, 760 + 0.75f * 300, 1e-3f);
    EXPECT_FLOAT_EQ(icons[0].radius, near.size * 0.5f);
    EXPECT_FALSE(icons[0].atBorder);
    EXPECT_EQ(icons[1].item, &far);
    EXPECT_TRUE(icons[1].atBorder);
    EXPECT_NEAR(icons[1].centre.x, 1600 + (1.0f - far.borderOffset) * 300, 1e-3f);
    EXPECT_NEAR(icons[1].centre.y, 760 + 150, 1e-3f);

    // Drawn: the dot for the near item, an outward arrow for the far one, the horse's arrow.
    const RecordingPainter painter = Painted();
    const auto dots = painter.Of("circle");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].centre, icons[0].centre);
    const auto arrows = painter.Of("triangle");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_GT(arrows[0].a.x, arrows[0].b.x);  // points right, off the map
    EXPECT_NEAR(arrows[1].a.y - 910.0f, 10.0f, 1e-3f);  // the horse faces north: up
    EXPECT_EQ(painter.Of("clip").size(), 1u);
}

TEST_F(UiMapTest, FullScreenMapCoversTheScreenAndTapsReachInteractableItems) {
    packages::MapItem& guide = Item({50, 0, 50});
    guide.interactable = true;
    int taps = 0;
    guide.onClick.Subscribe([&taps] { ++taps; });

    EXPECT_EQ(ui.Raycast({100, 100}), nullptr);
    MouseClick(Icons()[0].centre);
    EXPECT_EQ(taps, 1);

    view->SetFullScreen(true);
    Frame();
    EXPECT_EQ(ui.Raycast({100, 100}), mapView);  // the whole screen is map now
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NEAR(icons[0].centre.x, 0.75f * 1920, 1e-2f);
    MouseClick(icons[0].centre);
    EXPECT_EQ(taps, 2);
    MouseClick({100, 100});  // map, but no item there
    EXPECT_EQ(taps, 2);
}

TEST_F(UiMapTest, ViewsWithoutAWidgetAreDrawnInTheCorner) {
    GameObject& other = engine.CreateObject("fullMiniMap");
    auto& unclaimed = other.AddComponent<packages::MapCanvas>();
    unclaimed.pixelSize = {220, 220};
    const auto backgrounds = [this] {
        std::vector<Rect> out;
        for (const auto& call : Painted().Of("rect"))
            if (call.color == MapView::Look{}.backgroundColor) out.push_back(call.rect);
        return out;
    };
    auto seen = backgrounds();
    ASSERT_EQ(seen.size(), 2u);  // the unclaimed view first, under every canvas
    ExpectRectNear(seen[0], {{1920 - 240, 1080 - 240}, {220, 220}});
    ExpectRectNear(seen[1], {{1600, 760}, {300, 300}});

    mapView->map = &unclaimed;  // now the widget shows that one and the other is unclaimed
    seen = backgrounds();
    ASSERT_EQ(seen.size(), 2u);
    ExpectRectNear(seen[1], {{1600, 760}, {300, 300}});
}

}  // namespace
