#pragma once
// The real menu scene on a headless engine with a manual frame clock, a fresh settings file and
// a wall clock the test sets (`now`, seconds since 1970 UTC). The gameplay scene is a stand-in
// unless a test registers the real one.

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "data/Controller.h"
#include "data/SceneNames.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Text.h"
#include "menu/FamilyPanel.h"
#include "menu/Menu.h"
#include "menu/MenuScene.h"
#include "ui/UiSceneFixture.h"

class MenuSceneFixture : public StoreOnly, public EngineFixture {
protected:
    MenuSceneFixture() {
        engine::Platform::Get().utcNow = [this] { return now; };
        engine.scenes().Register(velmora::kMenuScene, velmora::MenuScene::Build);
        engine.scenes().Register(velmora::kGamePlayScene, [](engine::Engine& e) { e.CreateObject("World"); });
    }
    void TearDown() override { engine.Clear(); }

    // Loads the menu scene as the Home button does and runs its first frames.
    void Open() {
        engine.time().timeScale = 0.0f;  // as a paused in-game menu leaves it
        ASSERT_TRUE(engine.scenes().LoadScene(velmora::kMenuScene));
        Frame();
        Frame();
        ASSERT_EQ(engine.scenes().activeSceneName(), velmora::kMenuScene);
        menu = engine.FindObjectOfType<velmora::Menu>();
        family = engine.FindObjectOfType<velmora::FamilyPanel>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(family, nullptr);
    }
    // Past a whole slide.
    void Settle() { Run(velmora::Menu::kSlideSeconds + 0.1); }
    bool Click(const std::string& name) { return engine::ui::Interface::Of(engine).Click(name); }
    void Tap(engine::Key key) {
        engine::Input& input = engine::Input::Of(engine);
        input.InjectKey(key, true);
        Frame();
        input.InjectKey(key, false);
    }
    void Pad(engine::GamepadButton button) {
        engine::Input& input = engine::Input::Of(engine);
        input.InjectGamepadButton(button, true);
        Frame();
        input.InjectGamepadButton(button, false);
    }
    std::string TextOf(const std::string& name) {
        const auto* text = engine::ui::Interface::Of(engine).Find<engine::ui::Text>(name);
        return text ? text->text : "<missing>";
    }
    bool Shown(const std::string& name) {
        const engine::GameObject* o = engine::ui::Interface::Of(engine).FindWidget(name);
        return o && o->activeInHierarchy();
    }
    static glm::vec2 At(const engine::Ref<engine::Transform>& panel) {
        const glm::vec3 p = panel->localPosition();
        return {p.x, p.y};
    }

    std::int64_t now = 1'800'000'000;  // what the wall clock reads
    velmora::Menu* menu = nullptr;
    velmora::FamilyPanel* family = nullptr;
};
