/*
 * Checks a slider both as a value holder and as a target for pointer input. The fixture builds one
 * slider on a canvas and appends every value it reports to a shared list, which tests empty after
 * their setup so that they count only the reports they mean to check. Values arrive by direct
 * setters, by scripted drags that go through the interface's routing, and by simulated mouse
 * moves. The last test hands the mapping functions a rectangle of its own, so it does not depend
 * on the layout.
 */
#include "support/UiTestKit.h"

#include <cmath>
#include <limits>

#include "engine/ui/Slider.h"

using engine::ui::Slider;

namespace {

class UiSliderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        // With the starting range of 0 to 1, a pointer at x gives (x - 100) / 1000.
        slider = &Make<Slider>("MusicSlider", *canvas, {{100, 100}, {1000, 40}});  // 1 unit = 1/1000
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
    GameObject* canvas = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(UiSliderTest, ValuesAreClampedAndOnlyRealChangesAreReported) {
    struct Step {
        const char* what;
        float set;
        float value;
        bool reported;
    };
    slider->SetMinValue(0.0f);
    // The maximum is raised before the value is set; under the starting maximum of 1, the 250
    // would be clamped.
    slider->SetMaxValue(250.0f);  // the energy bar after a first run
    slider->SetValue(250.0f);
    changes.clear();
    const std::vector<Step> steps = {
        {"inside", 100.0f, 100.0f, true},
        {"same again", 100.0f, 100.0f, false},
        {"below the minimum", -30.0f, 0.0f, true},
        {"further below", -500.0f, 0.0f, false},
        {"above the maximum", 1000.0f, 250.0f, true},
        {"at the maximum", 250.0f, 250.0f, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 250.0f, false},
        {"infinite", std::numeric_limits<float>::infinity(), 250.0f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Counted afresh for each step, since the steps run on one slider and each starts from the
        // value the last one left.
        const std::size_t before = changes.size();
        slider->SetValue(s.set);
        EXPECT_EQ(slider->value(), s.value);
        ASSERT_EQ(changes.size(), before + (s.reported ? 1 : 0));
        if (s.reported) {
            EXPECT_EQ(changes.back(), s.value);
        }
    }
    slider->SetValueWithoutNotify(10.0f);
    EXPECT_EQ(slider->value(), 10.0f);
    // Still the three reports from the table (100, 0 and 250); the silent set added none.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UiSliderTest, WholeNumbersRound) {
    struct Case {
        float set;
        float value;
    };
    slider->SetMaxValue(10.0f);
    slider->SetMinValue(1.0f);  // upgrade points 1 to 10
    slider->SetWholeNumbers(true);
    // Rounding and the range work together: 0.2 would round to 0 but ends at the minimum 1, and 12
    // is held at 10.
    for (const Case& c : std::vector<Case>{{3.4f, 3.0f}, {3.6f, 4.0f}, {9.7f, 10.0f}, {0.2f, 1.0f}, {12.0f, 10.0f}}) {
        SCOPED_TRACE(c.set);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value);
    }
    changes.clear();
    slider->SetValue(10.4f);  // rounds to the value it already has
    EXPECT_TRUE(changes.empty());
}

TEST_F(UiSliderTest, RangeChangesPullTheValueIn) {
    slider->SetValue(0.75f);
    changes.clear();
    // The value 0.75 no longer fits, so it drops to 0.5, and listeners hear of it although nobody
    // called SetValue.
    slider->SetMaxValue(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(changes, std::vector<float>{0.5f});

    // Level progress: the minimum goes above the old maximum first, then the maximum follows.
    slider->SetMinValue(2000.0f);
    // For a moment the minimum 2000 lies above the maximum 0.5; the value follows the minimum.
    EXPECT_EQ(slider->value(), 2000.0f);
    slider->SetMaxValue(3000.0f);
    slider->SetValue(2350.0f);
    EXPECT_EQ(slider->value(), 2350.0f);
    // (2350 - 2000) / (3000 - 2000) = 0.35: the fraction is measured from the minimum, not from
    // zero.
    EXPECT_NEAR(slider->normalizedValue(), 0.35f, 1e-6f);

    slider->SetMaxValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->maxValue(), 3000.0f);
}

TEST_F(UiSliderTest, ScriptedDragSetsTheExactFractionThroughTheRouting) {
    EXPECT_TRUE(ui.DragSlider("MusicSlider", 0.555f));
    // Compared exactly: a scripted drag must not lose precision by going through a pixel position.
    EXPECT_EQ(slider->value(), 0.555f);
    // The cast truncates 55.5 to 55, so a value slightly off could show another number on the
    // label.
    EXPECT_EQ(static_cast<int>(slider->value() * 100.0f), 55);  // the settings label's reading
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(ui.DragSlider(*slider, 0.555f));
    EXPECT_EQ(changes.size(), 1u);  // the same value again
    EXPECT_TRUE(ui.DragSlider(*slider, 7.0f));
    EXPECT_EQ(slider->value(), 1.0f);

    slider->interactable = false;
    EXPECT_FALSE(ui.DragSlider(*slider, 0.2f));
    EXPECT_EQ(slider->value(), 1.0f);
    slider->interactable = true;

    // A panel over the slider takes the press; nothing under it is clicked or dragged.
    auto& cover = Make<engine::ui::Panel>("Cover", *canvas, {{0, 0}, {1920, 1080}});
    EXPECT_FALSE(ui.DragSlider(*slider, 0.2f));
    EXPECT_EQ(slider->value(), 1.0f);
    cover.Hide();
    // The cover is hidden again and the slider interactable, so only the NaN can be the reason for
    // this refusal.
    EXPECT_FALSE(ui.DragSlider(*slider, std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(UiSliderTest, MouseDragMovesTheValueAlongTheBar) {
    // (350 - 100) / 1000 = 0.25: the press alone sets the value, before any move.
    MouseDown({350, 120});  // a quarter along
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    // y = 500 is far outside the bar's 100 to 140; only x counts here, giving (850 - 100) / 1000 =
    // 0.75.
    MouseMove({850, 500});  // off the bar, still dragging
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    MouseMove({5000, 120});
    EXPECT_EQ(slider->value(), 1.0f);
    MouseUp({5000, 120});
    MouseMove({100, 120});  // released: moving does nothing
    EXPECT_EQ(slider->value(), 1.0f);
    // One report each for 0.25, 0.75 and 1; the release and the move after it add none.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UiSliderTest, DirectionsMapThePointerAndTheFill) {
    struct Case {
        Slider::Direction direction;
        glm::vec2 point;
        float normalized;
        uitest::Rect fillAtQuarter;
    };
    // y grows upwards, so the TopToBottom fill of a quarter is the strip from y = 75 to 100.
    const uitest::Rect bar{{0, 0}, {200, 100}};
    const std::vector<Case> cases = {
        {Slider::Direction::LeftToRight, {50, 10}, 0.25f, {{0, 0}, {50, 100}}},
        {Slider::Direction::RightToLeft, {50, 10}, 0.75f, {{150, 0}, {50, 100}}},
        {Slider::Direction::BottomToTop, {10, 25}, 0.25f, {{0, 0}, {200, 25}}},
        {Slider::Direction::TopToBottom, {10, 25}, 0.75f, {{0, 75}, {200, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slider->direction = c.direction;
        // The reversed directions count from the far edge: RightToLeft at x = 50 of 200 gives 1 -
        // 0.25 = 0.75.
        EXPECT_FLOAT_EQ(slider->NormalizedAt(c.point, bar), c.normalized);
        // PointAt and NormalizedAt must undo each other in every direction, or a drag aimed at a
        // fraction would land on a different one.
        EXPECT_FLOAT_EQ(slider->NormalizedAt(slider->PointAt(0.3f, bar), bar), 0.3f);
        slider->SetValue(0.25f);
        uitest::ExpectRectNear(slider->FillRect(bar), c.fillAtQuarter);
    }
}

}  // namespace
