// The interface on a real window (Xvfb when there is no display): a button and a label drawn
// by Dear ImGui over the scene, checked in the screenshot, and the button's pressed tint.

#include "support/DisplayKit.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using rendertest::Brightness;
using rendertest::ColorDistance;
using rendertest::MeanColor;

class UiScreenTest : public rendertest::DisplayTest {
protected:
    engine::GameObject& Place(const char* name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size) {
        engine::GameObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<engine::ui::RectTransform>().Place(anchor, anchor, {0, 0}, size);
        return o;
    }
};

// On the 320 × 240 window the canvas scale is √(320/1920 × 240/1080): the left half of the
// screen holds a red button, the right half a black panel with a white label.
TEST_F(UiScreenTest, ButtonAndLabelAppearWhereTheLayoutPutsThem) {
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& buttonObject = Place("PlayButton", canvas, {0.25f, 0.5f}, {700, 500});
    auto& image = buttonObject.AddComponent<engine::ui::Image>();
    image.color = {0.9f, 0.1f, 0.1f, 1.0f};
    auto& button = buttonObject.AddComponent<engine::ui::Button>();
    button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });

    engine::GameObject& backdrop = Place("LabelBackdrop", canvas, {0.75f, 0.5f}, {800, 600});
    backdrop.AddComponent<engine::ui::Panel>().color = {0.0f, 0.0f, 0.0f, 1.0f};
    engine::GameObject& labelObject = Place("Title", backdrop, {0.5f, 0.5f}, {800, 300});
    auto& label = labelObject.AddComponent<engine::ui::Text>();
    label.text = "HHHH";
    label.fontSize = 200.0f;
    label.bold = true;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.alignment = engine::ui::TextAnchor::MiddleCenter;

    const engine::Texture picture = Frame();
    // Rows from the top. The button spans about 0.14..0.36 of the width, 0.28..0.72 of the height.
    EXPECT_LT(ColorDistance(MeanColor(picture, 0.17f, 0.35f, 0.33f, 0.65f), {0.9f, 0.1f, 0.1f}), 0.03f);
    // The backdrop's corners are black; the label's middle mixes white glyphs with black.
    EXPECT_LT(Brightness(MeanColor(picture, 0.55f, 0.30f, 0.60f, 0.34f)), 0.02f);
    const float text = Brightness(MeanColor(picture, 0.65f, 0.45f, 0.85f, 0.55f));
    EXPECT_GT(text, 0.25f);
    EXPECT_LT(text, 0.95f);

    // Held down, the button shows its pressed tint; released over it, it clicks.
    engine::Input& input = engine::Input::Of(engine);
    input.InjectMousePosition({0.25f * kWidth, 0.5f * kHeight});
    input.InjectMouseButton(engine::MouseButton::Left, true);
    const engine::Texture pressed = Frame();
    EXPECT_LT(ColorDistance(MeanColor(pressed, 0.17f, 0.35f, 0.33f, 0.65f), {0.45f, 0.05f, 0.05f}), 0.03f);
    input.InjectMouseButton(engine::MouseButton::Left, false);
    Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
