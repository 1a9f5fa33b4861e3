/*
 * Checks what widgets draw, in two ways. The first tests paint into a recording painter and
 * compare the kind, rectangle and colour of the recorded calls with figures worked out by hand.
 * The last one runs a real Dear ImGui frame without a window and finds the widgets again in the
 * vertex buffers by their colour. Widget rectangles are given as a corner and a size in canvas
 * units with y upwards from the bottom, so the ImGui figures are flipped against the screen
 * height.
 */
#include "support/UiTestKit.h"

#include <cmath>

#include <imgui.h>

#include "engine/ui/Fonts.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using engine::ui::Image;
using uitest::ExpectRectNear;
using uitest::RecordingPainter;
using uitest::Rect;

namespace {

using uitest::UiDrawingTest;

TEST_F(UiDrawingTest, ImagesFillTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect drawn;
    };
    // The bar spans x 100..300 and y 100..200 and is filled to a quarter, so 50 units of its width
    // or 25 of its height remain. Origin 1 fills from the far side: 300 - 50 = 250 across, 200 -
    // 25 = 175 up.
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
        // Packs both inputs into one number for the failure message: the tens are the fill method,
        // the last digit the origin.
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
    // A quarter of the circle is π/2. With `to` fixed at π/2, the top, `from` comes out at 0, the
    // right-hand side, which is the clockwise quarter.
    EXPECT_NEAR(pies[0].to - pies[0].from, 2.0f * 3.14159265f * 0.25f, 1e-5f);
    EXPECT_NEAR(pies[0].to, 3.14159265f / 2.0f, 1e-5f);
    EXPECT_EQ(pies[0].centre, glm::vec2(200, 150));

    // Too large a fill is clamped to 1, and a NaN after that leaves it at 1. Zero then has to draw
    // no pie at all, not one with an empty angle.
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
    // 1280/1920 and 720/1080 are both 2/3, so every canvas unit is 2/3 of a pixel whichever way
    // the canvas blends the two ratios.
    SetScreen(1280, 720);

    const RecordingPainter painter = Painted();
    // One call for the panel, two for the slider (background, then fill) and one for the text, in
    // the order the widgets were made. The count must hold before the calls are indexed.
    ASSERT_EQ(painter.calls.size(), 4u);
    EXPECT_EQ(painter.calls[0].kind, "sprite");  // the panel (a solid colour)
    ExpectRectNear(painter.calls[0].rect, {{0, 0}, {400, 200}});
    EXPECT_EQ(painter.calls[1].kind, "rect");  // slider background
    // Three quarters of 400 units is 300, which becomes 200 pixels on this screen.
    ExpectRectNear(painter.calls[2].rect, Rect{{20, 20}, {300, 30}}.Scaled(2.0f / 3.0f));  // 3/4 filled
    EXPECT_EQ(painter.calls[2].color, water.fillColor);
    EXPECT_EQ(painter.calls[3].kind, "text");
    EXPECT_EQ(painter.calls[3].text, "3");
    EXPECT_NEAR(painter.calls[3].pixelSize, 40.0f * 2.0f / 3.0f, 1e-4f);
}

// Drawing through Dear ImGui without a window: the draw list holds the button's rectangle in
// ImGui's top-down pixels and the label's glyphs inside the label's box.
TEST_F(UiDrawingTest, DrawsIntoImGuisBackgroundList) {
    ui.Draw(1920, 1080);  // no context yet: reported, nothing drawn, no crash

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes its settings file, so the test leaves
    // nothing behind.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.0f / 60.0f;
    engine::ui::Fonts::Load(io, 1.0f);
    // Asking for the texture data builds the font atlas, which has to be done before NewFrame when
    // no rendering backend does it. The pixels themselves are not used.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    auto& button = MakeButton("Play", *canvas, {{100, 100}, {200, 100}});
    // Pure red for the button and pure green for the label let the vertices be told apart by
    // colour alone further down.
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
    // The bounds start inside out, so the first vertex of each colour replaces both ends. If a
    // colour were never drawn, its bounds would stay that way and the comparisons below would
    // fail.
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
    // The button's top edge is at y 200 from the bottom, which is 1080 - 200 = 880 from the top
    // and so the smaller y in ImGui.
    EXPECT_FLOAT_EQ(redMin.y, 1080.0f - 200.0f);
    EXPECT_FLOAT_EQ(redMax.x, 300.0f);
    EXPECT_FLOAT_EQ(redMax.y, 1080.0f - 100.0f);
    EXPECT_GE(green, 4 * 4);  // four glyphs, four corners each
    EXPECT_GT(greenMin.x, 600.0f);
    EXPECT_LT(greenMax.x, 1000.0f);
    EXPECT_GT(greenMin.y, 1080.0f - 600.0f);  // inside the label's box, centred on y 550
    EXPECT_LT(greenMax.y, 1080.0f - 500.0f);
    // The fonts are cleared while the context still exists, because destroying it also frees the
    // atlas that holds them.
    engine::ui::Fonts::Clear();
    ImGui::DestroyContext();
}

}  // namespace
