/*
 * Presses keys against a fully built UI scene and checks the effect in three places: the
 * Controller store, the widgets and the game state. Key cases select a tab first and then press
 * the control's key, because the same key can mean different things on different tabs. The
 * remaining tests walk the widget tree, once to match controls against the key bindings and once
 * to measure their rectangles at several window sizes. Controller is reached through static calls,
 * so the tests change its values before asking the menu to read them again with UpdateMenuUI.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/InterfaceBindings.h"
#include "UiSceneFixture.h"

using namespace velmora;

namespace {

using BookType = Constants::BookType;
using engine::Key;

class KeysTest : public BuiltUiScene {
protected:
    // Dereferences the result of Find directly, so the name has to belong to a Slider in the built
    // scene.
    engine::ui::Slider& SliderNamed(const char* name) { return *Ui().Find<engine::ui::Slider>(name); }
};

// Every control of the in-game menu answers a key on its own tab, and the same key does
// nothing there on another tab.
TEST_F(KeysTest, MenuControlsAnswerTheirKeysOnTheirOwnTab) {
    // One row of the table: arrange prepares the store before the menu reads it, then tab and key
    // are pressed in that order, and check runs last. The checks that look at widgets capture this
    // to reach the fixture's helpers.
    struct Case {
        const char* name;
        engine::Key tab;
        engine::Key key;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Z buys strength", Key::Alpha3, Key::Z, [] { Controller::UpdateCurrency(100); },
         [] { EXPECT_EQ(Controller::GetStrength(), Controller::strengthStartingValue + 20); }},
        {"X buys attack", Key::Alpha3, Key::X, [] { Controller::UpdateCurrency(100); },
         [] { EXPECT_EQ(Controller::GetAttackUpgradePrice(), 200); }},
        {"C buys magic", Key::Alpha3, Key::C, [] { Controller::UpdateCurrency(100); },
         [] { EXPECT_EQ(Controller::GetMagicUpgradePrice(), 200); }},
        {"8 buys fireballs", Key::Alpha3, Key::Alpha8,
         [] {
             // 2000 is the price of one fireball purchase, which adds three uses, and the earth
             // book is what unlocks it. With either missing the count would not reach 3.
             Controller::UpdateCurrency(2000);
             Controller::BookPicked(BookType::kBookEarth);
         },
         [] { EXPECT_EQ(Controller::GetFireballs(), 3); }},
        {"9 without the book buys nothing", Key::Alpha3, Key::Alpha9, [] { Controller::UpdateCurrency(4000); },
         [] {
             // Both numbers matter: nothing may be handed over, and the 4000 must not be charged
             // either.
             EXPECT_EQ(Controller::GetLightenings(), 0);
             EXPECT_EQ(Controller::GetCurrency(), 4000);
         }},
        {"Z on the settings tab picks low graphics and buys nothing", Key::Alpha4, Key::Z,
         [] { Controller::UpdateCurrency(100); },
         [] {
             // Z is also the strength key on the upgrades tab. The untouched 100, enough for one
             // strength upgrade, shows that the press went to the settings tab alone.
             EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityLow);
             EXPECT_EQ(Controller::GetCurrency(), 100);
         }},
        {"X picks medium graphics", Key::Alpha4, Key::X, [] {},
         [] { EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityMedium); }},
        {"V asks for a video", Key::Alpha5, Key::V, [] {},
         [this] { EXPECT_EQ(TextOf("messageLabel"), "No Video Available\nTry Again Later."); }},
        {"N starts typing the name", Key::Alpha1, Key::N, [] {},
         [this] { EXPECT_EQ(Ui().focusedField(), Ui().Find<engine::ui::InputField>("nameField")); }},
        {"V on the player tab asks for nothing", Key::Alpha1, Key::V, [] {}, [this] { EXPECT_FALSE(Shown("popup")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        // Adding the negated balance leaves exactly zero, whatever the previous row left unspent,
        // so a row can compare the currency with the exact amount its own arrange step gave.
        Controller::UpdateCurrency(-Controller::GetCurrency());
        BuildScene();
        c.arrange();
        ui->UpdateMenuUI();  // as the menu would read the store at the start of a run
        // The tab has to be selected first, since it decides what the second key does.
        Key(c.tab);
        Key(c.key);
        c.check();
    }
}

TEST_F(KeysTest, VolumeKeysStepTheSlidersAndShowThePercentage) {
    Key(Key::Alpha4);
    // Starts the music from a known middle value, so that steps in both directions have room and
    // can be predicted.
    ASSERT_TRUE(Ui().DragSlider("musicSlider", 0.5f));
    struct Case {
        engine::Key key;
        const char* slider;
        const char* label;
        float value;
        const char* text;
    };
    // The rows share one scene and build on each other, so their order matters: music goes 0.5,
    // 0.55, 0.6 and back to 0.55 in steps of 0.05, while the effects slider starts at 1.0, stays
    // there on Period and drops to 0.95 on Comma.
    const Case cases[] = {
        {Key::Equals, "musicSlider", "musicText", 0.55f, "55 %"},
        {Key::Equals, "musicSlider", "musicText", 0.6f, "60 %"},
        {Key::Minus, "musicSlider", "musicText", 0.55f, "55 %"},
        {Key::Period, "sfxSlider", "sfxText", 1.0f, "100 %"},  // already full
        {Key::Comma, "sfxSlider", "sfxText", 0.95f, "95 %"},
    };
    for (const Case& c : cases) {
        Key(c.key);
        // Adding and subtracting 0.05 in floats gathers small rounding errors, hence the
        // tolerance. The label is still compared exactly, so such an error must not turn 55 into
        // 54.
        EXPECT_NEAR(SliderNamed(c.slider).value(), c.value, 1e-5f) << c.slider << " " << c.text;
        EXPECT_EQ(TextOf(c.label), c.text);
    }
    // Twenty steps down reach silence and stop there.
    for (int i = 0; i < 25; ++i) Key(Key::Minus);
    // From 0.55 about eleven presses are enough and the rest push against the bottom. The exact
    // comparison with zero would fail if the value went negative or stopped at a rounding
    // remainder.
    EXPECT_EQ(SliderNamed("musicSlider").value(), 0.0f);
    EXPECT_EQ(TextOf("musicText"), "0 %");
    // Stored when the menu closes, as after dragging.
    Key(Key::Tab);
    EXPECT_EQ(Controller::GetMusicValue(), 0.0f);
    EXPECT_NEAR(Controller::GetSFXValue(), 0.95f, 1e-5f);
    // Off the settings tab the volume keys do nothing.
    Key(Key::Tab);
    // The menu has just been reopened, and this moves it to the player tab. If Equals still
    // reached the slider there, the music would rise from 0 to 0.05.
    Key(Key::Alpha1);
    Key(Key::Equals);
    EXPECT_EQ(SliderNamed("musicSlider").value(), 0.0f);
}

TEST_F(KeysTest, MenuKeysDoNothingInPlay) {
    StartPlaying();
    // Enough for one strength upgrade, so an unchanged balance means that Z was ignored and not
    // merely refused for lack of points.
    Controller::UpdateCurrency(100);
    Key(Key::Z);
    Key(Key::Alpha8);
    EXPECT_EQ(Controller::GetCurrency(), 100);
    EXPECT_EQ(gc->state, Constants::GameState::kGameStateStarted);
}

TEST_F(KeysTest, EveryControlOnScreenHasAKey) {
    const std::string help = TextOf("helpPanelText") + "\n" + TextOf("helpPanelMenuText");
    std::vector<std::string> bound;
    // Bindings without a target name no widget, so they cannot be matched here; the controls they
    // serve are listed in byAction.
    for (const auto& b : hud.bindings->bindings)
        if (!b.target.empty()) bound.push_back(b.target);
    const auto isBound = [&](const std::string& name) {
        return std::find(bound.begin(), bound.end(), name) != bound.end();
    };
    // Controls served by an action instead of a named target.
    const std::vector<std::string> byAction = {"helpButton", "helpCloseButton", "musicSlider", "sfxSlider"};
    int checked = 0;
    for (const char* root : {"HudCanvas", "MenuCanvas", "PopupCanvas"}) {
        engine::GameObject* canvas = Ui().FindWidget(root);
        ASSERT_NE(canvas, nullptr) << root;
        // Depth-first walk with an explicit stack. Children are pushed before the object itself is
        // tested, so plain containers are still searched even though they are no controls.
        std::vector<engine::GameObject*> stack{canvas};
        while (!stack.empty()) {
            engine::GameObject* object = stack.back();
            stack.pop_back();
            for (engine::GameObject* child : object->children()) stack.push_back(child);
            auto* control = object->GetComponent<engine::ui::Selectable>();
            if (!control) continue;
            // Gauges (the bars, the upgrade points) are sliders nobody drags.
            if (dynamic_cast<engine::ui::Slider*>(control) && !control->interactable) continue;
            ++checked;
            const std::string name = object->name();
            const bool served = isBound(name) || std::find(byAction.begin(), byAction.end(), name) != byAction.end();
            EXPECT_TRUE(served) << name << " has no key";
        }
    }
    // Keeps the test from passing on an empty walk: if the controls were no longer found, the loop
    // would have nothing to fail on.
    EXPECT_GT(checked, 30);
    EXPECT_NE(help.find("Upgrades: strength"), std::string::npos);
}

// Two rectangles overlap when their ranges cross on both axes. The comparisons are strict, so
// touching edges do not count: x ranges 0..10 and 10..20 fail the test 10 < 10 and are reported as
// apart.
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Each tab of the menu, the popup and the help panel fit the window at 16:9 and at 4:3, and no
// two of the controls or tiles on a tab overlap.
TEST_F(KeysTest, MenuTabsFitAndDoNotOverlapAtSixteenByNineAndFourByThree) {
    // Marks family, clans, bosses and powers as earned, so that the pages are measured with their
    // earned content in place. UpdateMenuUI has to follow these calls, because the menu shows what
    // it last read from the store.
    for (int i = 1; i <= 4; ++i) {
        Controller::UnlockFamilyMember(i);
        Controller::KillEnemyClan(i);
    }
    for (auto type : {Constants::EnemyBossType::kBossDarkLord, Constants::EnemyBossType::kBossPlantMonster,
                      Constants::EnemyBossType::kBossElemental, Constants::EnemyBossType::kBossFlyingMonster,
                      Constants::EnemyBossType::kBossHorse, Constants::EnemyBossType::kBossCerebus}) {
        Controller::KillBoss(type);
        Controller::KillSuperBoss(type);
    }
    Controller::UpdateFireballs(3);
    Controller::UpdateHealings(1);
    Controller::UpdateInvincibilites(1);
    Controller::UpdateLightenings(3);
    ui->UpdateMenuUI();
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(800, 600)}) {
        engine::Platform::Get().screenWidth = static_cast<int>(screen.x);
        engine::Platform::Get().screenHeight = static_cast<int>(screen.y);
        // Edges are inclusive: a rectangle that ends exactly at the window border still fits.
        const auto onScreen = [&](const engine::ui::Rect& r, const std::string& what) {
            EXPECT_GE(r.min.x, 0.0f) << what;
            EXPECT_GE(r.min.y, 0.0f) << what;
            EXPECT_LE(r.max().x, screen.x) << what;
            EXPECT_LE(r.max().y, screen.y) << what;
        };
        for (const char* tab : GameplayInterface::kTabNames) {
            SCOPED_TRACE(std::string(tab) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            ASSERT_TRUE(Click(std::string(tab) + "TabButton"));
            // Runs a frame after the resize and the tab change before any rectangle is read.
            Frame();
            std::vector<std::pair<std::string, engine::ui::Rect>> items;
            for (engine::ui::Widget* w : Ui().WidgetsInDrawOrder()) {
                engine::GameObject& object = w->gameObject();
                const bool control = dynamic_cast<engine::ui::Selectable*>(w) != nullptr;
                const bool tile = object.GetComponent<Avatar>() != nullptr;
                if (!(control || tile) || !hud.menuUI->activeInHierarchy()) continue;
                // Only what the menu shows.
                engine::GameObject* up = &object;
                while (up && up != hud.menuUI.Get()) up = up->parent();
                if (!up) continue;
                const engine::ui::Rect r = w->rectTransform().screenRect();
                onScreen(r, object.name());
                // Comparing with the widgets collected so far covers each pair once; nine items
                // make 36 comparisons.
                for (const auto& [other, rect] : items)
                    EXPECT_FALSE(Overlap(rect, r)) << object.name() << " overlaps " << other;
                items.emplace_back(object.name(), r);
            }
            // A tab on which nothing was collected would pass the overlap check, so a minimum
            // count is required.
            EXPECT_GT(items.size(), 8u);
        }
        // These boxes lie over the menu, so they are held to the window bounds but not to the
        // overlap rule.
        for (const char* box : {"popupBox", "helpPanel"})
            onScreen(Ui().FindWidget(box)->GetComponent<engine::ui::RectTransform>()->screenRect(), box);
    }
}

}  // namespace
