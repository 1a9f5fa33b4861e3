#pragma once
// A headless gameplay interface on a real engine: a fresh settings file, the progression store
// as at program start, a 1920 × 1080 screen, the whole interface built and connected to a game
// controller, exactly as the gameplay scene puts them together (without the world).

#include <memory>
#include <string>
#include <vector>

#include "data/Controller.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoredSettings.h"
#include "support/TestDir.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/GameNotices.h"
#include "support/EngineFixture.h"
#include "ui/GameplayInterface.h"
#include "ui/UIController.h"

using namespace velmora;

class StoreOnly {
protected:
    StoreOnly() {
        std::string error;
        store = engine::StoredSettings::Open(dir / "prefs.db", &error);
        EXPECT_NE(store, nullptr) << error;
        engine::StoredSettings::SetCurrent(store.get());
        Controller::ResetRunValuesForTests();
        engine::Platform& platform = engine::Platform::Get();
        platform.ResetToDefaults();
        platform.screenWidth = 1920;
        platform.screenHeight = 1080;
    }
    ~StoreOnly() {
        engine::StoredSettings::SetCurrent(nullptr);
        Controller::ResetRunValuesForTests();
        engine::Platform::Get().ResetToDefaults();
    }

    TestDir dir;
    std::unique_ptr<engine::StoredSettings> store;
};

// The store comes first so that it outlives the engine's objects.
class UiSceneFixture : public StoreOnly, public EngineFixture {
protected:
    void TearDown() override { engine.Clear(); }

    // Builds the interface and a game controller wired to it; `start` runs the first frame.
    void BuildScene(bool start = true) {
        engine.time().timeScale = 1.0f;  // as the splash scene leaves it
        hud = GameplayInterface::Build(engine, nullptr);
        engine::GameObject& gcObject = engine.CreateObject("GameController");
        gcObject.SetActive(false);
        auto& controller = gcObject.AddComponent<GameController>();
        auto& controllerNotices = gcObject.AddComponent<GameNotices>();
        controller.notices = engine::Ref<GameNotices>(controllerNotices);
        hud.ConnectTo(controller);
        hud.ConnectTo(controllerNotices);
        gcObject.SetActive(true);
        gc = &controller;
        notices = &controllerNotices;
        ui = hud.uiController.Get();
        if (start) Frame();
    }

    // The menu closed and the run going (past the loading wait).
    void StartPlaying() {
        ASSERT_TRUE(Click("resumeButton"));
        Run(1.1);
        ASSERT_EQ(gc->state, Constants::GameState::kGameStateStarted);
    }

    engine::ui::Interface& Ui() { return engine::ui::Interface::Of(engine); }
    bool Click(const std::string& name) { return Ui().Click(name); }

    // Text of the named label, or "<missing>".
    std::string TextOf(const std::string& name) {
        auto* text = Ui().Find<engine::ui::Text>(name);
        return text ? text->text : "<missing>";
    }
    // Whether a label with this object name is on screen.
    bool Visible(const std::string& name) {
        for (const auto& t : Ui().VisibleTexts())
            if (t.objectName == name) return true;
        return false;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* object = Ui().FindWidget(name);
        return object && object->activeInHierarchy();
    }
    void Key(engine::Key key) {
        engine::Input::Of(engine).InjectKey(key, true);
        engine::Input::Of(engine).InjectKey(key, false);
        Frame();
    }

    GameplayInterface hud;
    GameController* gc = nullptr;
    GameNotices* notices = nullptr;  // on the controller's object
    UIController* ui = nullptr;
};

// The scene built, its first frame run, before each test.
class BuiltUiScene : public UiSceneFixture {
protected:
    void SetUp() override { BuildScene(); }
};
