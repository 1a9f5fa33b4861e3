/*
 * Lets tests build widgets in code, feed them pointer input and look at the result without a
 * window. Input is injected first and then a frame is run, since the frame is what advances the
 * clock and lets the engine act on it. Drawing is checked apart from that: the interface paints
 * into a painter that stores each call as data, which a test then filters by kind. The screen size
 * lives in the shared Platform object, so it is set before each test and put back to its defaults
 * afterwards.
 */
#pragma once
// A headless engine with the interface system, a screen of a chosen size, and helpers that
// build widgets at exact canvas rectangles and drive the mouse and fingers through Input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Painter.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using engine::GameObject;
using engine::ui::Rect;

class UiTest : public ::testing::Test {
protected:
    using GameObject = engine::GameObject;

    void SetUp() override { SetScreen(1920, 1080); }
    void TearDown() override {
        engine.Clear();
        engine::Platform::Get().ResetToDefaults();
    }

    // Changes shared Platform state rather than anything in the fixture, which is why TearDown
    // resets it. It runs no frame itself.
    static void SetScreen(int width, int height) {
        engine::Platform::Get().screenWidth = width;
        engine::Platform::Get().screenHeight = height;
    }
    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        engine.Frame();
    }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& o = engine.CreateObject(name);
        o.AddComponent<engine::ui::Canvas>().sortOrder = sortOrder;
        o.AddComponent<engine::ui::RectTransform>();
        return o;
    }
    // An object whose rectangle is `r` in its parent's units, from the parent's bottom-left.
    GameObject& MakeRect(const std::string& name, GameObject& parent, Rect r) {
        GameObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<engine::ui::RectTransform>().Place({0.0f, 0.0f}, {0.0f, 0.0f}, r.min, r.size);
        return o;
    }
    // Returns the new component, not its object; the rectangle is already in place when the
    // component is added.
    template <class T> T& Make(const std::string& name, GameObject& parent, Rect r) {
        return MakeRect(name, parent, r).AddComponent<T>();
    }
    // A button with an image, counting its clicks into `clicks`.
    engine::ui::Button& MakeButton(const std::string& name, GameObject& parent, Rect r, int* clicks = nullptr) {
        GameObject& o = MakeRect(name, parent, r);
        o.AddComponent<engine::ui::Image>();
        auto& b = o.AddComponent<engine::ui::Button>();
        // The handler keeps the raw pointer, so the counter must outlive every click the button
        // can still receive.
        if (clicks) b.onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    // The mouse goes to `p`, presses, and releases in the next frame.
    void MouseClick(glm::vec2 p) {
        input.InjectMousePosition(p);
        input.InjectMouseButton(engine::MouseButton::Left, true);
        // The press gets a frame of its own; with both injections before one Frame() the button
        // would already be up again when the engine ran.
        Frame();
        input.InjectMouseButton(engine::MouseButton::Left, false);
        Frame();
    }
    void MouseDown(glm::vec2 p) {
        input.InjectMousePosition(p);
        input.InjectMouseButton(engine::MouseButton::Left, true);
        Frame();
    }
    // Leaves the button state alone, so between MouseDown and MouseUp it makes a drag, one frame
    // per step.
    void MouseMove(glm::vec2 p) {
        input.InjectMousePosition(p);
        Frame();
    }
    void MouseUp(glm::vec2 p) {
        // The position is set before the release, so the button comes up at `p` even if the last
        // move ended elsewhere.
        input.InjectMousePosition(p);
        input.InjectMouseButton(engine::MouseButton::Left, false);
        Frame();
    }

    // Declaration order matters here: the engine is built from the clock, and the two references
    // below are taken from the engine, so each needs the members above it to exist first.
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Input& input = engine::Input::Of(engine);
    engine::ui::Interface& ui = engine::ui::Interface::Of(engine);
};

// Records what widgets draw, in order.
class RecordingPainter final : public engine::ui::Painter {
public:
    // An aggregate filled from the front: {"rect", r, color} sets kind, rect and color and leaves
    // the rest at their defaults. Moving the first three fields would break those short
    // initialisers.
    struct Call {
        std::string kind;  // "rect", "stroke", "circle", "ring", "pie", "triangle", "sprite", "text", "clip", "unclip"
        Rect rect;
        glm::vec4 color{0.0f};
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
        float from = 0.0f, to = 0.0f;  // pie angles
        std::string text;              // text, or the sprite name
        float pixelSize = 0.0f;
        glm::vec2 a{0.0f}, b{0.0f}, c{0.0f};  // triangle corners
    };

    // The unnamed last argument is dropped, so tests cannot check it through the recording; the
    // same goes for the other unnamed parameters below.
    void FillRect(const Rect& r, glm::vec4 color, float) override { calls.push_back({"rect", r, color}); }
    void StrokeRect(const Rect& r, glm::vec4 color, float) override { calls.push_back({"stroke", r, color}); }
    void FillCircle(glm::vec2 c, float radius, glm::vec4 color) override {
        Call call{"circle", {}, color};
        call.centre = c;
        call.radius = radius;
        calls.push_back(call);
    }
    void StrokeCircle(glm::vec2 c, float radius, glm::vec4 color, float) override {
        Call call{"ring", {}, color};
        call.centre = c;
        call.radius = radius;
        calls.push_back(call);
    }
    void FillPie(glm::vec2 c, float radius, float from, float to, glm::vec4 color) override {
        Call call{"pie", {}, color};
        call.centre = c;
        call.radius = radius;
        call.from = from;
        call.to = to;
        calls.push_back(call);
    }
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) override {
        Call call{"triangle", {}, color};
        call.a = a;
        call.b = b;
        call.c = c;
        // The centroid gives a triangle one position to compare, as circles have: corners (0,0),
        // (3,0) and (0,3) give (1,1).
        call.centre = (a + b + c) / 3.0f;
        calls.push_back(call);
    }
    void Sprite(const Rect& r, std::string_view sprite, glm::vec4 tint, glm::vec2, glm::vec2) override {
        Call call{"sprite", r, tint};
        // Copied into an owning string, because the view may not outlive the paint call while the
        // recording does.
        call.text = std::string(sprite);
        calls.push_back(call);
    }
    void Text(const Rect& box, std::string_view text, float pixelSize, bool, glm::vec4 color, engine::ui::TextAnchor,
              bool) override {
        Call call{"text", box, color};
        call.text = std::string(text);
        call.pixelSize = pixelSize;
        calls.push_back(call);
    }
    void PushClip(const Rect& r) override { calls.push_back({"clip", r}); }
    void PopClip() override { calls.push_back({"unclip"}); }

    // Returns copies in drawing order, and an empty vector when nothing of that kind was drawn.
    std::vector<Call> Of(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
};

// A canvas on the screen and what the interface paints, for tests of what widgets draw.
class UiDrawingTest : public UiTest {
protected:
    // The base runs first so the screen has its size before the canvas is made.
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
    }
    // Starts from an empty painter, so the result holds one paint only. No frame is run here; a
    // test that needs the widgets updated calls Frame() beforehand.
    RecordingPainter Painted() {
        RecordingPainter painter;
        ui.Paint(painter, ui.screenSize());
        return painter;
    }
    GameObject* canvas = nullptr;
};

// Compares the corner and the size, so a failure tells a shifted rectangle from a stretched one.
inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.size.x, expected.size.x, tolerance);
    EXPECT_NEAR(actual.size.y, expected.size.y, tolerance);
}

}  // namespace uitest
