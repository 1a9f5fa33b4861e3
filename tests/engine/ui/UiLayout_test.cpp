/*
 * Checks where widgets end up on the screen. A canvas turns the window size into a scale, and each
 * RectTransform works out its rectangle from its parent's rectangle, its anchors, pivot, position
 * and size, with y upwards from the bottom. Most tests ask ScreenRect for a given window size,
 * which needs no frame; others run frames and read screenRect, or click to see that presses follow
 * the layout. Expected rectangles are written as a corner and a size.
 */
#include "support/UiTestKit.h"

#include <cmath>

#include "engine/animation/Tweens.h"
#include "engine/ui/Text.h"

using engine::ui::Canvas;
using engine::ui::RectTransform;
using uitest::ExpectRectNear;
using uitest::Rect;

namespace {

class UiLayoutTest : public uitest::UiTest {};

TEST_F(UiLayoutTest, CanvasScaleBlendsWidthAndHeightRatios) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // The scale is (width / 1920) to the power 1 - match, times (height / 1080) to the power
    // match. At 1024×768 the two ratios are 0.5333 and 0.7111, which are the results for match 0
    // and match 1.
    const std::vector<Case> cases = {
        {{1920, 1080}, 0.5f, 1.0f},      {{1280, 720}, 0.5f, 2.0f / 3.0f}, {{3840, 2160}, 0.5f, 2.0f},
        {{1024, 768}, 0.5f, 0.615840f},  // sqrt(1024/1920 × 768/1080)
        {{1024, 768}, 0.0f, 0.533333f},  {{1024, 768}, 1.0f, 0.711111f},
        {{0, 0}, 0.5f, 1.0f},            // a minimised window lays nothing out at a silly scale
    };
    GameObject& canvasObject = MakeCanvas();
    auto& canvas = *canvasObject.GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f);
    }
    // Nothing can be divided by a reference size of zero, so the canvas falls back to a scale of
    // 1.
    canvas.referenceResolution = {0.0f, 0.0f};
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({1024, 768}), 1.0f);
}

// Anchors, pivots and positions against rectangles measured on the screen itself: edges and
// centres of the window, and canvas units times the scale of each window.
TEST_F(UiLayoutTest, AnchorsAndPivotsPlaceWidgetsOnEveryScreen) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect at1080p, at720p, at768;
    };
    const float s = 0.615840f;  // canvas scale at 1024×768
    // Size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus the
    // position. For the bottom bar at 1080p the width is 1920 - 40 = 1880 and its middle is at
    // 960, so it starts at 960 - 940 = 20. For the pivot off the corner, x is 100 - 0.25 × 200 =
    // 50 and y is 200 - 0.5 × 100 = 150. On other screens offsets and sizes are scaled, while
    // anchors follow the real edges.
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         {{860, 490}, {200, 100}},
         {{640 - 200 / 3.0f, 360 - 100 / 3.0f}, {400 / 3.0f, 200 / 3.0f}},
         {{512 - 100 * s, 384 - 50 * s}, {200 * s, 100 * s}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 80},
         {{1600, 980}, {300, 80}},
         {{1280 - 320 * 2 / 3.0f, 720 - 100 * 2 / 3.0f}, {200, 80 * 2 / 3.0f}},
         {{1024 - 320 * s, 768 - 100 * s}, {300 * s, 80 * s}}},
        {"bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 120},
         {{20, 10}, {1880, 120}},
         {{20 * 2 / 3.0f, 10 * 2 / 3.0f}, {1280 - 40 * 2 / 3.0f, 80}},
         {{20 * s, 10 * s}, {1024 - 40 * s, 120 * s}}},
        {"full screen with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
         {{50, 50}, {1820, 980}},
         {{50 * 2 / 3.0f, 50 * 2 / 3.0f}, {1280 - 100 * 2 / 3.0f, 720 - 100 * 2 / 3.0f}},
         {{50 * s, 50 * s}, {1024 - 100 * s, 768 - 100 * s}}},
        {"bottom-left, pivot off the corner", {0, 0}, {0, 0}, {0.25f, 0.5f}, {100, 200}, {200, 100},
         {{50, 150}, {200, 100}},
         {{50 * 2 / 3.0f, 150 * 2 / 3.0f}, {200 * 2 / 3.0f, 100 * 2 / 3.0f}},
         {{50 * s, 150 * s}, {200 * s, 100 * s}}},
        {"right half, vertically centred", {0.5f, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 200},
         {{960, 440}, {960, 200}},
         {{640, 360 - 200 / 3.0f}, {640, 400 / 3.0f}},
         {{512, 384 - 100 * s}, {512, 200 * s}}},
    };
    GameObject& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.CreateObject(c.name, &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.SetAnchoredPosition(c.position);
        // The window size is an argument, so one widget can be measured on three screens without
        // resizing anything.
        ExpectRectNear(rt.ScreenRect({1920, 1080}), c.at1080p);
        ExpectRectNear(rt.ScreenRect({1280, 720}), c.at720p);
        ExpectRectNear(rt.ScreenRect({1024, 768}), c.at768);
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = engine.CreateObject("Panel", &canvas);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.Place({1, 1}, {1, 1}, {-20, -20}, {300, 80});  // 1600..1900 × 980..1060
    GameObject& child = engine.CreateObject("Child", &panel);
    auto& childRect = child.AddComponent<RectTransform>();
    // Hangs from the middle of the panel's bottom edge, at x 1750 and y 980. Half its width to the
    // left gives 1700, and the offset of 10 gives 990.
    childRect.Place({0.5f, 0}, {0.5f, 0}, {0, 10}, {100, 20});
    ExpectRectNear(childRect.ScreenRect({1920, 1080}), {{1700, 990}, {100, 20}});

    // A plain object in between is looked through.
    GameObject& group = engine.CreateObject("Group", &panel);
    GameObject& grandchild = engine.CreateObject("Grandchild", &group);
    auto& grandRect = grandchild.AddComponent<RectTransform>();
    // An inset of 10 on each side of the panel, not of the group: 1600 + 10 across, 980 + 10 up,
    // and 20 less in both width and height.
    grandRect.Stretch(10);
    ExpectRectNear(grandRect.ScreenRect({1920, 1080}), {{1610, 990}, {280, 60}});

    // Half scale shrinks the panel about its pivot (the top-right corner), children with it.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRectNear(panelRect.ScreenRect({1920, 1080}), {{1750, 1020}, {150, 40}});
    // Every distance from the panel's pivot at (1900, 1060) is halved. The child's corner was 200
    // to the left and 70 below, so it is now at 1900 - 100 = 1800 and 1060 - 35 = 1025.
    ExpectRectNear(childRect.ScreenRect({1920, 1080}), {{1800, 1025}, {50, 10}});
    ExpectRectNear(grandRect.ScreenRect({1920, 1080}), {{1755, 1025}, {140, 30}});
}

TEST_F(UiLayoutTest, TransformLocalPositionIsTheAnchoredPosition) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = engine.CreateObject("Panel", &canvas);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    ExpectRectNear(rt.ScreenRect({1920, 1080}), {{760, 390}, {400, 300}});

    // The local position's x and y are the anchored position itself, so code that moves the
    // transform moves the widget: 390 + 1200 = 1590. The 5 in z has no effect on the rectangle.
    panel.transform().SetLocalPosition({0, 1200, 5});  // a panel pushed off the top
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(0, 1200));
    ExpectRectNear(rt.ScreenRect({1920, 1080}), {{760, 1590}, {400, 300}});

    // The same link the other way round: setting the anchored position writes x and y of the
    // transform.
    rt.SetAnchoredPosition({-300, 0});
    EXPECT_EQ(panel.transform().localPosition(), glm::vec3(-300, 0, 5));  // z is kept
    ExpectRectNear(rt.ScreenRect({1920, 1080}), {{460, 390}, {400, 300}});
}

// Menu panels slide by tweening local positions: the widget is where the tween puts it.
TEST_F(UiLayoutTest, TweenedPanelSlidesOnScreen) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = engine.CreateObject("UpgradesMenu", &canvas);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.Stretch();
    // Set after Stretch, as an offset of one full screen height from the stretched place.
    rt.SetAnchoredPosition({0, -1080});  // waiting below the screen
    bool arrived = false;
    engine::Tweens::MoveLocal(panel, {0, 0, 0}, 0.5f, engine::Ease::EaseInOutQuad, [&arrived] { arrived = true; });
    // Four frames of 0.1 come to 0.4 of the 0.5 second slide, so the panel is still on its way.
    // The bounds below ask only that it has left the start and not reached the end; they do not
    // pin the easing curve.
    Frame(0.1);
    for (int i = 0; i < 3; ++i) Frame(0.1);
    const float midway = rt.screenRect().min.y;
    EXPECT_GT(midway, -1080.0f);
    EXPECT_LT(midway, 0.0f);
    // Seven frames make 0.7 seconds, past the end of the tween, so the callback must have run and
    // the panel must rest exactly on the screen.
    for (int i = 0; i < 3; ++i) Frame(0.1);
    EXPECT_TRUE(arrived);
    ExpectRectNear(rt.screenRect(), {{0, 0}, {1920, 1080}});
}

// The game-over buttons rise by 113 units from where the scene put them.
TEST_F(UiLayoutTest, AnchoredPositionPlus113RaisesTheButtonOnEveryScreen) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    auto& restart = MakeButton("RestartButton", canvas, {}, &clicks);
    auto& rt = restart.rectTransform();
    // Replaces the empty rectangle the button was made with. The pivot is its centre, so the
    // anchored y is also the height of the centre above the bottom edge.
    rt.Place({0.5f, 0}, {0.5f, 0.5f}, {0, 60}, {300, 100});  // centre 60 units above the bottom

    // 60 + 113 = 173 canvas units, which the smaller screens multiply by their own scale.
    rt.SetAnchoredPosition(rt.anchoredPosition() + glm::vec2(0, 113));
    EXPECT_NEAR(rt.ScreenRect({1920, 1080}).center().y, 173.0f, 1e-3f);
    EXPECT_NEAR(rt.ScreenRect({1280, 720}).center().y, 173.0f * 2 / 3.0f, 1e-3f);
    EXPECT_NEAR(rt.ScreenRect({1024, 768}).center().y, 173.0f * 0.615840f, 1e-3f);

    // Presses follow: where the button was (y 20..100) is empty now, and it is clicked at y 173.
    MouseClick({960, 30});
    EXPECT_EQ(clicks, 0);
    // The raised button covers y 123..223, so the press at 30 missed it and this one meets its
    // centre.
    MouseClick({960, 173});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayoutTest, CrossedAnchorsLeaveAnEmptyRectangle) {
    GameObject& canvas = MakeCanvas();
    auto& rt = engine.CreateObject("Squeezed", &canvas).AddComponent<RectTransform>();
    // The size would be 1920 - 2000 = -80 by 1080 - 2000 = -920. Negative sizes become zero, and
    // the rectangle keeps its centre in the middle of the screen.
    rt.Stretch(1000);  // insets wider than the screen
    const Rect r = rt.ScreenRect({1920, 1080});
    EXPECT_EQ(r.size, glm::vec2(0.0f));
    EXPECT_EQ(r.center(), glm::vec2(960, 540));
}

TEST_F(UiLayoutTest, NotANumberInTheLayoutTakesNoPressesAndHarmsNothingElse) {
    GameObject& canvas = MakeCanvas();
    int broken = 0, fine = 0;
    // Covers the whole screen before its size is spoiled, so with a sound layout it would receive
    // the press at (960, 540).
    auto& bad = MakeButton("Broken", canvas, {{0, 0}, {1920, 1080}}, &broken);
    bad.rectTransform().sizeDelta = {std::nanf(""), 100.0f};
    MakeButton("Fine", canvas, {{100, 100}, {100, 100}}, &fine);
    MouseClick({960, 540});
    // A click by name is refused as well, not only one by position, and the other button must go
    // on working.
    EXPECT_FALSE(ui.Click("Broken"));
    EXPECT_TRUE(ui.Click("Fine"));
    MouseClick({150, 150});
    EXPECT_EQ(broken, 0);
    // One from the click by name and one from the mouse at (150, 150), the button's centre.
    EXPECT_EQ(fine, 2);
    uitest::RecordingPainter painter;
    ui.Paint(painter, {1920, 1080});  // drawn or not, nothing breaks
}

TEST_F(UiLayoutTest, WidgetGetsALayoutWhenItHasNone) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = engine.CreateObject("Label", &canvas);
    auto& text = o.AddComponent<engine::ui::Text>();
    // Adding a text does not add a RectTransform; the frame below does.
    EXPECT_EQ(o.GetComponent<RectTransform>(), nullptr);
    Frame();  // the interface lays every widget out
    ASSERT_NE(o.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(&text.rectTransform(), o.GetComponent<RectTransform>());
    // The default layout is 100 by 100 units centred on the parent: 960 - 50 = 910 and 540 - 50 =
    // 490.
    ExpectRectNear(text.rectTransform().screenRect(), {{910, 490}, {100, 100}});
}

}  // namespace
