// The home screen the Home buttons lead to: what it shows from the store, and every way back
// into the world or out of the game.

#include <functional>
#include <memory>
#include <string>

#include "data/Controller.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Text.h"
#include "menu/HomeScreen.h"
#include "ui/UiSceneFixture.h"

using namespace velmora;

namespace {

// An engine with the home screen and a stand-in world to play in; a fresh one per case, since
// a quit cannot be taken back.
struct Home {
    Home() {
        engine.scenes().Register("MenuScene", HomeScreen::Build);
        engine.scenes().Register(HomeScreen::kGameplayScene, [](engine::Engine& e) { e.CreateObject("World"); });
    }
    ~Home() { engine.Clear(); }

    void Frame() {
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    bool Open() {
        engine.time().timeScale = 0.0f;  // as a paused in-game menu leaves it
        if (!engine.scenes().LoadScene("MenuScene")) return false;
        Frame();
        Frame();
        return engine.scenes().activeSceneName() == "MenuScene";
    }
    std::string TextOf(const std::string& name) const {
        engine::GameObject* object = engine.Find(name);
        auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Input& input = engine::Input::Of(engine);
};

class HomeScreenTest : public StoreOnly, public ::testing::Test {};

TEST_F(HomeScreenTest, ShowsTheStoredLevelAndAdventurePoints) {
    Controller::UpdateCurrency(2150);  // earned: level 3 at 1,000 a level
    Controller::UpdateCurrency(-150);  // spent
    Home home;
    ASSERT_TRUE(home.Open());
    EXPECT_EQ(home.engine.time().timeScale, 1.0f) << "not frozen by the paused menu it came from";
    EXPECT_EQ(home.TextOf("homeTitle"), "Velmora");
    EXPECT_EQ(Controller::GetLevel(), 3);
    EXPECT_EQ(home.TextOf("homeLevelText"), "Level 3");
    EXPECT_EQ(home.TextOf("homeAdventurePointsText"), "2000 Adventure Points");
}

TEST_F(HomeScreenTest, EveryWayBackIntoTheWorldOrOutOfTheGame) {
    using Act = std::function<void(Home&)>;
    const auto key = [](engine::Key k) -> Act {
        return [k](Home& h) {
            h.input.InjectKey(k, true);
            h.Frame();
            h.input.InjectKey(k, false);
        };
    };
    const auto padButton = [](engine::GamepadButton b) -> Act {
        return [b](Home& h) {
            h.input.InjectGamepadButton(b, true);
            h.Frame();
            h.input.InjectGamepadButton(b, false);
        };
    };
    const auto click = [](const char* widget) -> Act {
        return [widget](Home& h) { EXPECT_TRUE(engine::ui::Interface::Of(h.engine).Click(widget)); };
    };
    struct Case {
        const char* name;
        Act act;
        bool plays;  // else quits
    };
    const Case cases[] = {
        {"Play clicked", click("homePlayButton"), true},
        {"Enter", key(engine::Key::Enter), true},
        {"pad A", padButton(engine::GamepadButton::South), true},
        {"Quit clicked", click("homeQuitButton"), false},
        {"Escape", key(engine::Key::Escape), false},
        {"pad Back", padButton(engine::GamepadButton::Back), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        ASSERT_TRUE(home.Open());
        c.act(home);
        home.Frame();
        home.Frame();
        EXPECT_EQ(home.engine.scenes().activeSceneName(), c.plays ? HomeScreen::kGameplayScene : "MenuScene");
        EXPECT_EQ(home.engine.quitRequested(), !c.plays);
    }
}

}  // namespace
