#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "player/OrvSlider.h"
#include "support/EngineFixture.h"

using namespace velmora;

namespace {

// A gauge on a real slider widget, with counters on both events.
class OrvSliderTest : public EngineFixture {
protected:
    OrvSlider& MakeBar(bool lowMarkOfRange = false, bool listen = true) {
        engine::GameObject& object = engine.CreateObject("bar");
        object.AddComponent<engine::ui::Slider>();
        OrvSlider& bar = object.AddComponent<OrvSlider>();
        bar.lowMarkOfRange = lowMarkOfRange;
        if (listen) Listen(bar);
        return bar;
    }
    void Listen(OrvSlider& bar) {
        bar.SliderEmpty.Subscribe([this] { events.push_back("empty"); });
        bar.SliderLessThan20.Subscribe([this] { events.push_back("low"); });
    }
    std::vector<std::string> events;
};

// One step applied to a water-like bar (0..1 after Init(1)).
struct Step {
    char op;    // 'd' decrement, 'i' increment, 'r' refill, 'n' Init(value), 'h' IncrementCurrentHealth
    float arg;
};
struct BarCase {
    const char* name;
    std::vector<Step> steps;
    float value;                      // the value at the end
    std::vector<std::string> events;  // raised, in order
};

TEST_F(OrvSliderTest, WaterBarEventsFollowTheFixedLowMark) {
    const BarCase cases[] = {
        {"straight to empty raises only empty", {{'d', 1.5f}}, 0.0f, {"empty"}},
        // 0.4f - 0.2f and 0.1f + 0.1f are exactly 0.2f in floats.
        {"exactly 0.2 is not low", {{'n', 0.4f}, {'d', 0.2f}}, 0.2f, {}},
        {"just under 0.2 is low", {{'d', 0.81f}}, 0.19f, {"low"}},
        {"low fires once however often it falls", {{'d', 0.85f}, {'d', 0.05f}, {'d', 0.05f}}, 0.05f, {"low"}},
        {"rising above the mark re-arms", {{'d', 0.85f}, {'i', 0.1f}, {'d', 0.1f}}, 0.15f, {"low", "low"}},
        {"rising to exactly 0.2 does not re-arm", {{'n', 0.2f}, {'d', 0.1f}, {'i', 0.1f}, {'d', 0.05f}}, 0.15f, {"low"}},
        {"refill re-arms the low event", {{'d', 0.9f}, {'r', 0}, {'d', 0.9f}}, 0.1f, {"low", "low"}},
        {"empty is raised once in a life", {{'d', 2.0f}, {'r', 0}, {'d', 2.0f}, {'n', 1.0f}, {'d', 2.0f}}, 0.0f,
         {"empty"}},
        {"Init keeps the flags", {{'d', 0.9f}, {'n', 1.0f}, {'d', 0.9f}}, 0.1f, {"low"}},
        {"an increment is capped at the maximum", {{'i', 5.0f}}, 1.0f, {}},
        {"healing grows by a fraction of the value", {{'d', 0.5f}, {'h', 0.5f}}, 0.75f, {}},
        {"healing an empty bar leaves it empty", {{'d', 1.0f}, {'h', 0.5f}}, 0.0f, {"empty"}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        OrvSlider& bar = MakeBar();
        bar.Init(1.0f);
        for (const Step& s : c.steps) {
            switch (s.op) {
                case 'd': bar.DecrementSliderValue(s.arg); break;
                case 'i': bar.IncrementSliderValue(s.arg); break;
                case 'r': bar.Refill(); break;
                case 'n': bar.Init(s.arg); break;
                case 'h': bar.IncrementCurrentHealth(s.arg); break;
            }
        }
        EXPECT_NEAR(bar.value(), c.value, 1e-5f);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(OrvSliderTest, InitWorksBeforeStartAndSetsTheRange) {
    OrvSlider& bar = MakeBar();
    bar.Init(250.0f);  // before the component's first frame
    EXPECT_EQ(bar.minValue(), 0.0f);
    EXPECT_EQ(bar.maxValue(), 250.0f);
    EXPECT_EQ(bar.value(), 250.0f);
}

TEST_F(OrvSliderTest, NothingIsRecordedWithoutASubscriberSoALaterListenerHearsIt) {
    OrvSlider& bar = MakeBar(false, /*listen=*/false);
    bar.Init(1.0f);
    bar.DecrementSliderValue(0.9f);
    EXPECT_FALSE(bar.hasCalledLessThan20Delegate);
    Listen(bar);
    bar.DecrementSliderValue(0.01f);
    bar.DecrementSliderValue(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"low", "empty"}));
}

// The energy bar runs 0..strength and moves in whole damage steps: its low mark is 20 % of that
// range, so the warning fires in play.
TEST_F(OrvSliderTest, EnergyBarWarnsUnderAFifthOfItsRange) {
    OrvSlider& bar = MakeBar(/*lowMarkOfRange=*/true);
    bar.Init(250.0f);
    EXPECT_FLOAT_EQ(bar.LowMark(), 50.0f);
    bar.DecrementSliderValue(200.0f);  // exactly 50 left
    EXPECT_TRUE(events.empty());
    bar.DecrementSliderValue(1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"low"});
    bar.IncrementSliderValue(10.0f);  // 59: re-armed
    bar.DecrementSliderValue(20.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"low", "low"}));
    bar.Init(290.0f);  // a strength upgrade moves the mark with the range
    EXPECT_FLOAT_EQ(bar.LowMark(), 58.0f);
}

TEST_F(OrvSliderTest, AWaterBarKeepsTheFixedMarkWhateverItsRange) {
    OrvSlider& bar = MakeBar();
    bar.Init(250.0f);
    EXPECT_FLOAT_EQ(bar.LowMark(), 0.2f);
    bar.DecrementSliderValue(249.0f);
    EXPECT_TRUE(events.empty());
}

}  // namespace
