/*
 * Plays through the heads-up display in a built scene and checks what the player would see and
 * what the game state does. Most tests build the scene, start play, push a bar, button or total to
 * a chosen value, run some frames and then read labels, sliders and the game controller. Expected
 * values come from rates per second, so the amount of time run before a reading is part of each
 * check. Two tests loop over the energy and water bars and clear the engine after each pass, so
 * the second bar starts from a new scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "player/OrvSlider.h"
#include "UiSceneFixture.h"

using namespace velmora;

namespace {

using GameState = Constants::GameState;

class HudTest : public UiSceneFixture {};

// Strict comparisons let rectangles share an edge: one spanning x 0 to 10 and one starting at 10
// do not overlap, since 10 < 10 is false.
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(HudTest, ASceneOpensWithTheMenuOverThePausedWorldAndPlayResumes) {
    BuildScene();
    EXPECT_TRUE(Shown("menuPanel"));
    EXPECT_FALSE(Shown("joystick"));
    // The panel shows as soon as the scene is built, but the paused state and the zero time scale
    // are only checked after 0.6 s of frames.
    Run(0.6);
    EXPECT_EQ(gc->state, GameState::kGameStatePaused);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    ASSERT_TRUE(Click("resumeButton"));
    EXPECT_FALSE(Shown("menuPanel"));
    EXPECT_EQ(gc->state, GameState::kGameStateStarted);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    Run(1.0);
    EXPECT_TRUE(Shown("joystick"));
    // The heads-up display reads the stored progress from the first frame.
    EXPECT_EQ(TextOf("levelTextGameplay"), "1");
    // Level 1 spans 0 to 1000 points, so the text shows the total over the end of the level and
    // the slider below has the same limits.
    EXPECT_EQ(TextOf("currencyText"), "0/1000");
    auto* progress = Ui().Find<engine::ui::Slider>("levelProgressSlider");
    EXPECT_EQ(progress->minValue(), 0.0f);
    EXPECT_EQ(progress->maxValue(), 1000.0f);
}

TEST_F(HudTest, WaterStartsAtThreeQuartersDrainsAndFillsWhileDrinking) {
    BuildScene();
    StartPlaying();
    OrvSlider& water = *ui->waterSlider;
    const float start = water.value();
    // At 0.001 a second, the 0.0011 taken off stands for about 1.1 s of play that has passed by
    // the time StartPlaying returns. The 10 s run below then costs 0.01.
    EXPECT_NEAR(start, 0.75f - 0.001f * 1.1f, 1e-4f);
    Run(10.0);
    EXPECT_NEAR(water.value(), start - 0.01f, 1e-4f);

    ui->ShowDrinkButton(true);
    ASSERT_TRUE(Shown("drinkButton"));
    // Raises the button's event directly, so this test does not depend on pointer hit testing; the
    // menu test below goes through a real touch.
    Ui().Find<engine::ui::Button>("drinkButton")->onPointerDown.Raise();
    const float beforeDrink = water.value();
    Run(2.0);
    // Two seconds add 0.1, or 0.05 a second. The tolerance of 0.001 is tighter than the 0.002 that
    // the usual drain would take in that time, so 0.1 has to be the net gain.
    EXPECT_NEAR(water.value(), beforeDrink + 0.1f, 1e-3f);
    // Leaving the water hides the button, and drinking stops with it.
    ui->ShowDrinkButton(false);
    EXPECT_FALSE(ui->isDrinkButtonPressed);
    const float afterDrink = water.value();
    Run(1.0);
    EXPECT_LT(water.value(), afterDrink);
}

// A finger holding the drink button when the menu opens over it is let go over a hidden
// button: the drinking must stop with the button going out of sight, not keep on.
TEST_F(HudTest, OpeningTheMenuWhileDrinkingStopsTheDrinking) {
    BuildScene();
    StartPlaying();
    ui->ShowDrinkButton(true);
    // The touch position is read from the laid-out button, so the test keeps working if the button
    // is moved.
    const glm::vec2 centre = Ui().Find<engine::ui::RectTransform>("drinkButton")->screenRect().center();
    auto& input = engine::Input::Of(engine);
    // The finger id 3 is used again for the Ended phase, which makes the later release belong to
    // this same touch.
    input.InjectTouch(3, engine::TouchPhase::Began, centre);
    Frame();
    ASSERT_TRUE(ui->isDrinkButtonPressed);
    ASSERT_TRUE(Click("menuButton"));
    Frame();
    input.InjectTouch(3, engine::TouchPhase::Ended, centre);
    Frame();
    EXPECT_FALSE(ui->isDrinkButtonPressed);

    // Back in play the water drains again until the button is pressed anew.
    ASSERT_TRUE(Click("resumeButton"));
    // Read after the resume click, so the comparison covers only time in play.
    const float water = ui->waterSlider->value();
    Run(1.0);
    EXPECT_LT(ui->waterSlider->value(), water);
}

TEST_F(HudTest, NothingDrainsWhileTheMenuIsOpen) {
    BuildScene();
    Run(0.6);  // paused by the open menu
    const float water = ui->waterSlider->value();
    Run(5.0);
    // Exact equality is meant: the bar must not move at all, where 5 s of play would take about
    // 0.005.
    EXPECT_EQ(ui->waterSlider->value(), water);
}

TEST_F(HudTest, BothBarsWarnWhenLowThroughTheMessageLabel) {
    struct Case {
        const char* bar;
        const char* text;
    };
    for (const Case& c : {Case{"energy", "Energy Low,\nHunt Now!"}, Case{"water", "Water Level Low!"}}) {
        SCOPED_TRACE(c.bar);
        BuildScene();
        StartPlaying();
        if (std::string(c.bar) == "energy") {
            ui->ReduceHealth(Controller::GetStrength() - 40);  // 40 of 250 left: under a fifth
        } else {
            // Takes off all but 0.19, just under a fifth: from 0.749 the decrement is 0.559.
            ui->waterSlider->DecrementSliderValue(ui->waterSlider->value() - 0.19f);
        }
        Frame();
        EXPECT_EQ(TextOf("msgText"), c.text);
        EXPECT_TRUE(Visible("msgText"));
        // Both bars are expected to leave the same counter at 6, water included, despite the
        // energy in its name.
        EXPECT_EQ(notices->lowEnergyShowCount, 6);
        engine.Clear();
    }
}

TEST_F(HudTest, StaminaDrainsWhileDoubleRunningAndComesBack) {
    BuildScene();
    StartPlaying();
    auto& stamina = *ui->gameMenuStaminaSlider;
    EXPECT_EQ(stamina.value(), 1.0f);
    // One drain of a 0.02 s frame costs 0.003, and regeneration adds 0.001 in the same frame.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(ui->DepleteStaminaBar());
        Frame(0.02);
    }
    // Worked out: 50 drains cost 0.15 and 49 refills give back 0.049, leaving 0.899. The tolerance
    // of 0.002 is worth two refills of 0.001, so one refill more or less does not fail the test.
    EXPECT_NEAR(stamina.value(), 1.0f - 50 * 0.02f * 0.15f + 49 * 0.02f * 0.05f, 2e-3f);
    // 0.001 is less than the 0.003 that one drain costs at 0.02 s a frame, so the next call has to
    // refuse.
    stamina.SetValue(0.001f);
    EXPECT_FALSE(ui->DepleteStaminaBar());
    ui->RefillStamina();
    EXPECT_EQ(stamina.value(), 1.0f);
}

TEST_F(HudTest, AnEmptyBarEndsTheRunOnceWithTheGameOverPanel) {
    for (const char* bar : {"energy", "water"}) {
        SCOPED_TRACE(bar);
        BuildScene();
        StartPlaying();
        auto* restart = Ui().Find<engine::ui::RectTransform>("restartButton");
        // Taken before the run ends, because the game over panel moves the button up by 113 from
        // here. A second ending that moved it again would show up in the later check of the same
        // position.
        const float restartY = restart->anchoredPosition().y;
        // Both amounts are far more than the bar holds, so it empties in one step whatever play
        // has already used up.
        if (std::string(bar) == "energy") ui->ReduceHealth(100000);
        else ui->waterSlider->DecrementSliderValue(5.0f);
        Frame();
        EXPECT_EQ(gc->state, GameState::kGameStateEnded);
        EXPECT_TRUE(Visible("gameOverMessageText"));
        EXPECT_EQ(TextOf("gameOverMessageText"), "Game Over");
        EXPECT_EQ(TextOf("restartButtonLabel"), "Restart [Enter]");
        EXPECT_EQ(TextOf("moreGamesButtonLabel"), "More Games [G]");
        EXPECT_EQ(TextOf("gameOverHomeButtonLabel"), "Home [M]");
        EXPECT_TRUE(Visible("restartButtonLabel"));
        EXPECT_FLOAT_EQ(restart->anchoredPosition().y, restartY + 113.0f);
        // The other bar running out afterwards does not end the run again.
        if (std::string(bar) == "energy") ui->waterSlider->DecrementSliderValue(5.0f);
        else ui->ReduceHealth(100000);
        Frame();
        EXPECT_FLOAT_EQ(restart->anchoredPosition().y, restartY + 113.0f);
        engine.Clear();
    }
}

TEST_F(HudTest, ProgressTextAndBarFollowTheLifetimeTotal) {
    BuildScene();
    // With 1000 points to a level, 12500 falls in level 13, which runs from 12000 to 13000; the
    // bar then stands halfway.
    Controller::UpdateCurrency(12500);
    ui->UpdateGameplayCurrencyText(0);
    ui->UpdateGameplayLevel();
    EXPECT_EQ(TextOf("currencyText"), "12500/13000");
    EXPECT_EQ(TextOf("levelTextGameplay"), "13");
    auto* progress = Ui().Find<engine::ui::Slider>("levelProgressSlider");
    EXPECT_EQ(progress->minValue(), 12000.0f);
    EXPECT_EQ(progress->maxValue(), 13000.0f);
    EXPECT_EQ(progress->value(), 12500.0f);
    ui->UpdatePlayerUI();
    // This label groups thousands with a comma, while currencyText above prints the same total
    // without one.
    EXPECT_EQ(TextOf("adventurePointsText"), "12,500");
}

TEST_F(HudTest, FormatsReadAsThePlayerExpects) {
    struct Case {
        long long value;
        const char* text;
    };
    // The cases sit on both sides of the first separator (999 and 1000), need two separators, and
    // keep the minus sign out of the grouping.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{12500, "12,500"},
                          Case{1234567, "1,234,567"}, Case{-4500, "-4,500"}})
        EXPECT_EQ(UIController::FormatN0(c.value), c.text);
    struct Percent {
        float value;
        const char* text;
    };
    // Percentages round down, so 0.999 stays at 99 % and only a full 1.0 reads 100 %. As a float,
    // 0.57 is stored slightly below its value, and cutting off the exact product would give 56; it
    // must still read 57, while 0.569999 must read 56.
    for (const Percent& p : {Percent{0.555f, "55 %"}, Percent{0.999f, "99 %"}, Percent{1.0f, "100 %"},
                             Percent{0.0f, "0 %"}, Percent{0.57f, "57 %"},
                             Percent{0.569999f, "56 %"}, Percent{0.05f, "5 %"}})
        EXPECT_EQ(UIController::FormatPercent(p.value), p.text) << p.value;
}

// Every on-screen control of the heads-up display lies on screen and clear of the others, on
// a 16:9 window and on a 4:3 one.
TEST_F(HudTest, ControlsFitAndDoNotOverlapAtSixteenByNineAndFourByThree) {
    BuildScene();
    ui->ShowDrinkButton(true);
    // Controls that may be hidden are switched on so the layout is checked at its most crowded.
    for (const char* name : {"invincibilityButton", "healButton", "fireballButton", "lighteningButton", "joystick"})
        Ui().FindWidget(name)->SetActive(true);
    gc->gameUI->SetActive(true);
    const char* controls[] = {"healthSlider", "waterSlider", "gameMenuStaminaSlider", "gameMenuMagicSlider",
                              "levelBadge", "levelProgressSlider", "currencyText", "menuButton", "helpButton",
                              "flyButton", "doubleRunButton", "drinkButton", "callButton", "invincibilityButton",
                              "healButton", "fireballButton", "lighteningButton", "joystick"};
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(800, 600)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // No frame runs between this change and the reads below, so screenRect() has to follow the
        // current Platform size by itself.
        engine::Platform::Get().screenWidth = static_cast<int>(screen.x);
        engine::Platform::Get().screenHeight = static_cast<int>(screen.y);
        std::vector<engine::ui::Rect> rects;
        for (const char* name : controls) {
            const engine::ui::Rect r = Ui().FindWidget(name)->GetComponent<engine::ui::RectTransform>()->screenRect();
            EXPECT_GE(r.min.x, 0.0f) << name;
            EXPECT_GE(r.min.y, 0.0f) << name;
            EXPECT_LE(r.max().x, screen.x) << name;
            EXPECT_LE(r.max().y, screen.y) << name;
            // Pushed in the order of `controls`, so index i names the same widget in both when an
            // overlap is reported.
            rects.push_back(r);
        }
        // Starting j at i + 1 compares each pair once and no control with itself: 18 controls make
        // 153 pairs per screen size.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << controls[i] << " overlaps " << controls[j];
    }
}

}  // namespace
