/*
 * Checks the bar component by itself, without painting: how it keeps its value inside its range,
 * and when it counts as drawn. Setters report through their result whether the input was accepted,
 * and a refused call leaves the earlier state in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "packages/energybars/EnergyBar.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace packages;

namespace {
class EnergyBarTest : public EngineFixture {
protected:
    EnergyBar& bar = engine.CreateObject("creature").AddComponent<EnergyBar>();
};
}  // namespace

TEST_F(EnergyBarTest, ValueStaysInsideTheRange) {
    ASSERT_TRUE(bar.SetRange(0.0f, 250.0f));
    struct Case {
        float set, expected;
    };
    // Values outside 0..250 are accepted but clamped, so SetValue still returns true for -20 and
    // 300.
    const std::vector<Case> cases = {{100.0f, 100.0f}, {-20.0f, 0.0f}, {300.0f, 250.0f}, {250.0f, 250.0f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(bar.SetValue(c.set));
        EXPECT_FLOAT_EQ(bar.value(), c.expected) << c.set;
    }
    EXPECT_FALSE(bar.SetValue(std::nanf("")));
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    bar.SetValue(200.0f);
    EXPECT_FLOAT_EQ(bar.normalizedValue(), 0.8f);

    // Shrinking the range pulls the value in; a backwards range is refused.
    ASSERT_TRUE(bar.SetMaximum(100.0f));
    EXPECT_FLOAT_EQ(bar.value(), 100.0f);
    // Equal bounds count as backwards too, as a range must have some width; the checks below show
    // that no refused call changed anything.
    EXPECT_FALSE(bar.SetRange(50.0f, 50.0f));
    EXPECT_FALSE(bar.SetMinimum(150.0f));
    EXPECT_FALSE(bar.SetMaximum(std::nanf("")));
    EXPECT_FLOAT_EQ(bar.minimum(), 0.0f);
    EXPECT_FLOAT_EQ(bar.maximum(), 100.0f);
    EXPECT_FLOAT_EQ(bar.value(), 100.0f);
}

TEST_F(EnergyBarTest, ShownBarsAreDrawnAboveTheirObject) {
    bar.transform().SetPosition({1.0f, 2.0f, 3.0f});
    bar.offset = {0.0f, 1.5f, 0.0f};
    EXPECT_EQ(bar.WorldPosition(), glm::vec3(1.0f, 3.5f, 3.0f));
    EXPECT_TRUE(bar.isDrawn());
    bar.Hide();
    EXPECT_FALSE(bar.isDrawn());
    bar.Show();
    bar.gameObject().SetActive(false);
    EXPECT_FALSE(bar.isDrawn());
    // Being shown is the bar's own flag and survives deactivating the object, while being drawn
    // also needs the object active.
    EXPECT_TRUE(bar.isShown());
    EXPECT_EQ(bar.fillColor(), EnergyBar::kGreen);
    bar.SetFillColor(EnergyBar::kRed);
    EXPECT_EQ(bar.fillColor(), EnergyBar::kRed);
}
