#include "support/UiTestKit.h"

#include <cmath>

#include <imgui.h>

#include "engine/graphics/Camera.h"
#include "packages/energybars/EnergyBar.h"
#include "packages/minimap/MapCanvas.h"
#include "packages/minimap/MapItem.h"
#include "packages/joystick/VirtualJoystick.h"
#include "packages/energybars/EnergyBarOverlay.h"
#include "engine/ui/Fonts.h"
#include "packages/joystick/JoystickPad.h"
#include "packages/minimap/MapView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using engine::ui::Image;
using packages::MapView;
using uitest::ExpectRectNear;
using uitest::RecordingPainter;
using uitest::Rect;

namespace {

class UiDrawingTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
    }
    RecordingPainter Painted() {
        RecordingPainter painter;
        ui.Paint(painter, ui.screenSize());
        return painter;
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiDrawingTest, ImagesFillTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect drawn;
    };
    const std::vector<Case> cases = {
        {Image::FillMethod::None, 0, {{100, 100}, {200, 100}}},
        {Image::FillMethod::Horizontal, 0, {{100, 100}, {50, 100}}},
        {Image::FillMethod::Horizontal, 1, {{250, 100}, {50, 100}}},
        {Image::FillMethod::Vertical, 0, {{100, 100}, {200, 25}}},
        {Image::FillMethod::Vertical, 1, {{100, 175}, {200, 25}}},
    };
    Image& bar = Make<Image>("StaminaFill", *canvas, {{100, 100}, {200, 100}});
    bar.SetFillAmount(0.25f);
    bar.color = {0.1f, 0.2f, 0.9f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        const auto sprites = Painted().Of("sprite");
        ASSERT_EQ(sprites.size(), 1u);
        ExpectRectNear(sprites[0].rect, c.drawn);
        EXPECT_EQ(sprites[0].color, bar.color);
    }

    bar.fillMethod = Image::FillMethod::Radial360;  // a cooldown pie from the top, clockwise
    bar.fillOrigin = 0;
    const auto pies = Painted().Of("pie");
    ASSERT_EQ(pies.size(), 1u);
    EXPECT_NEAR(pies[0].to - pies[0].from, 2.0f * 3.14159265f * 0.25f, 1e-5f);
    EXPECT_NEAR(pies[0].to, 3.14159265f / 2.0f, 1e-5f);
    EXPECT_EQ(pies[0].centre, glm::vec2(200, 150));

    bar.SetFillAmount(7.0f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    bar.SetFillAmount(std::nanf(""));
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    bar.SetFillAmount(0.0f);
    EXPECT_TRUE(Painted().Of("pie").empty());
}

TEST_F(UiDrawingTest, HudPiecesDrawInHierarchyOrderAtCanvasScale) {
    Make<engine::ui::Panel>("Backdrop", *canvas, {{0, 0}, {600, 300}});
    auto& water = Make<engine::ui::Slider>("waterSlider", *canvas, {{20, 20}, {400, 30}});
    water.SetValue(0.75f);
    water.interactable = false;
    water.colors.disabledColor = glm::vec4(1.0f);  // keep the bar's own colours
    auto& label = Make<engine::ui::Text>("levelTextGameplay", *canvas, {{20, 100}, {200, 60}});
    label.text = "3";
    label.fontSize = 40.0f;
    SetScreen(1280, 720);

    const RecordingPainter painter = Painted();
    ASSERT_EQ(painter.calls.size(), 4u);
    EXPECT_EQ(painter.calls[0].kind, "sprite");  // the panel (a solid colour)
    ExpectRectNear(painter.calls[0].rect, {{0, 0}, {400, 200}});
    EXPECT_EQ(painter.calls[1].kind, "rect");  // slider background
    ExpectRectNear(painter.calls[2].rect, Rect{{20, 20}, {300, 30}}.Scaled(2.0f / 3.0f));  // 3/4 filled
    EXPECT_EQ(painter.calls[2].color, water.fillColor);
    EXPECT_EQ(painter.calls[3].kind, "text");
    EXPECT_EQ(painter.calls[3].text, "3");
    EXPECT_NEAR(painter.calls[3].pixelSize, 40.0f * 2.0f / 3.0f, 1e-4f);
}

TEST_F(UiDrawingTest, JoystickPadTellsTheJoystickWhereItIsAndDrawsTheThumb) {
    auto& joystick = engine.CreateObject("Joystick").AddComponent<packages::VirtualJoystick>();
    auto& pad = Make<packages::JoystickPad>("JoystickPad", *canvas, {{40, 40}, {250, 250}});
    pad.joystick = &joystick;
    Frame();
    EXPECT_EQ(joystick.padCentre(), glm::vec2(165, 165));
    EXPECT_FLOAT_EQ(joystick.padRadius(), 125.0f);

    MouseDown({165, 165});
    MouseMove({165 + 125, 165});  // pushed fully to the right
    ASSERT_TRUE(joystick.isActive());
    EXPECT_NEAR(joystick.axis().x, 1.0f, 1e-5f);
    const auto circles = Painted().Of("circle");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].centre, glm::vec2(165, 165));
    EXPECT_NEAR(circles[1].centre.x, 290.0f, 1e-3f);
    EXPECT_NEAR(circles[1].centre.y, 165.0f, 1e-3f);
    EXPECT_FLOAT_EQ(circles[1].radius, 125.0f * pad.thumbFraction);
    EXPECT_FALSE(ui.IsPointerConsumed(engine::ui::Interface::kMousePointer));  // the joystick's own press
    MouseUp({290, 165});

    SetScreen(1280, 720);
    Frame();
    EXPECT_NEAR(joystick.padCentre().x, 165.0f * 2 / 3.0f, 1e-3f);
    EXPECT_NEAR(joystick.padRadius(), 125.0f * 2 / 3.0f, 1e-3f);

    pad.gameObject().SetActive(false);  // hidden during the loading sequence
    EXPECT_FALSE(joystick.IsInsidePad(joystick.padCentre()));
}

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
        const auto rect = packages::EnergyBarOverlay::ScreenRectOf(*camera, bar, {1920, 1080});
        ASSERT_EQ(rect.has_value(), c.drawn);
        if (c.drawn) {
            EXPECT_NEAR(rect->center().x, c.centre.x, 0.05f);
            EXPECT_NEAR(rect->center().y, c.centre.y, 0.05f);
            EXPECT_NEAR(rect->size.x, c.width, 0.05f);
        }
        engine.DestroyImmediate(bar.gameObject());
    }
}

TEST_F(UiWorldOverlayTest, HealthBarShowsItsValueInItsColourWhileShown) {
    packages::EnergyBar& bar = Bar({0, 0, 10});
    bar.SetValue(25.0f);
    bar.SetFillColor(packages::EnergyBar::kRed);
    auto rects = Painted().Of("rect");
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
    packages::EnergyBar& other = Bar({1, 0, 10});
    engine.Destroy(other.gameObject());
    EXPECT_EQ(Painted().Of("rect").size(), 2u);
    camera->gameObject().SetActive(false);  // no main camera: nothing to project with
    EXPECT_TRUE(Painted().Of("rect").empty());
}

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

// Drawing through Dear ImGui without a window: the draw list holds the button's rectangle in
// ImGui's top-down pixels and the label's glyphs inside the label's box.
TEST_F(UiDrawingTest, DrawsIntoImGuisBackgroundList) {
    ui.Draw(1920, 1080);  // no context yet: reported, nothing drawn, no crash

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.0f / 60.0f;
    engine::ui::Fonts::Load(io, 1.0f);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    auto& button = MakeButton("Play", *canvas, {{100, 100}, {200, 100}});
    button.GetComponent<Image>()->color = {1, 0, 0, 1};
    auto& label = Make<engine::ui::Text>("PlayLabel", *canvas, {{600, 500}, {400, 100}});
    label.text = "Play";
    label.fontSize = 40.0f;
    label.color = {0, 1, 0, 1};
    label.alignment = engine::ui::TextAnchor::MiddleCenter;
    Frame();

    ImGui::NewFrame();
    ui.Draw(1920, 1080);
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    ImVec2 redMin(1e9f, 1e9f), redMax(-1e9f, -1e9f), greenMin(1e9f, 1e9f), greenMax(-1e9f, -1e9f);
    int green = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            const bool red = v.col == IM_COL32(255, 0, 0, 255);
            const bool isGreen = v.col == IM_COL32(0, 255, 0, 255);
            if (!red && !isGreen) continue;
            green += isGreen ? 1 : 0;
            ImVec2& lo = red ? redMin : greenMin;
            ImVec2& hi = red ? redMax : greenMax;
            lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
            hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
        }
    }
    EXPECT_FLOAT_EQ(redMin.x, 100.0f);
    EXPECT_FLOAT_EQ(redMin.y, 1080.0f - 200.0f);
    EXPECT_FLOAT_EQ(redMax.x, 300.0f);
    EXPECT_FLOAT_EQ(redMax.y, 1080.0f - 100.0f);
    EXPECT_GE(green, 4 * 4);  // four glyphs, four corners each
    EXPECT_GT(greenMin.x, 600.0f);
    EXPECT_LT(greenMax.x, 1000.0f);
    EXPECT_GT(greenMin.y, 1080.0f - 600.0f);  // inside the label's box, centred on y 550
    EXPECT_LT(greenMax.y, 1080.0f - 500.0f);
    engine::ui::Fonts::Clear();
    ImGui::DestroyContext();
}

}  // namespace
