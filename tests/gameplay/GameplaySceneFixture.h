#pragma once
// The real gameplay scene on a headless engine with a manual clock, silent audio, a fresh
// settings file per test and the desktop platform. LoadGameplay() builds the scene and runs
// the frame in which its components start; `startTime` is that frame's game time, so
// RunUntil(t) reaches t seconds of game time after start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "data/ProgressAnnouncer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoredSettings.h"
#include "support/TestDir.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/GameNotices.h"
#include "gameplay/GameplayScene.h"
#include "support/EngineFixture.h"
#include "ui/UIController.h"
#include "world/scene/GameLayers.h"

using namespace velmora;

class GameplaySceneFixture : public EngineFixture {
public:
    void SetUp() override {
        engine::AudioSystem::Configure(engine, engine::AudioMode::Silent);
        OpenStore();
        Controller::ResetRunValuesForTests();
        ProgressAnnouncer::SetCurrent(nullptr);
        engine::Platform::Get().ResetToDefaults();
        GameLayers::Name();
        engine.scenes().Register("GamePlayScene", GameplayScene::Build);
        engine.scenes().Register("MenuScene", [](engine::Engine& e) { e.CreateObject("Menu"); });
    }

    void TearDown() override {
        engine.Clear();
        ProgressAnnouncer::SetCurrent(nullptr);
        engine::StoredSettings::SetCurrent(nullptr);
        store.reset();
        Controller::ResetRunValuesForTests();
        engine::Platform::Get().ResetToDefaults();
    }

    // Builds the scene (as a scene load does, at the end of a frame) and runs the frame in
    // which it starts. With `menuOpen` false the in-game menu panel is closed before start.
    void LoadGameplay(bool menuOpen = true) {
        engine.scenes().LoadScene("GamePlayScene");
        Frame();
        GameController* built = GameController::SharedController();
        ASSERT_NE(built, nullptr) << "the scene has no game controller";
        if (!menuOpen) {
            engine::Transform* menu = built->menuUITransform.Get();
            ASSERT_NE(menu, nullptr) << "the controller has no menu panel";
            menu->gameObject().SetActive(false);
        }
        Frame();
        startTime = engine.time().time;
    }

    // Game time since start-up.
    double Elapsed() const { return engine.time().time - startTime; }

    // Frames of 1/60 s until `seconds` of game time have passed since start-up; once the
    // game is paused, the rest passes as real time.
    void RunUntil(double seconds) {
        const double end = startTime + seconds;
        while (engine.time().time + 1e-9 < end) {
            if (engine.time().timeScale == 0.0f) {
                Run(end - engine.time().time);
                return;
            }
            Frame();
        }
    }

    GameController& game() { return *GameController::SharedController(); }
    GameNotices& notices() { return *game().notices; }
    UIController& ui() { return *game().uiController; }
    SoundManager& sounds() { return *game().soundManager; }

    bool MessageShown() {
        auto* text = ui().msgText.Get();
        return text && text->gameObject().activeInHierarchy();
    }
    bool HelpShown() {
        auto* text = ui().helpText.Get();
        return text && text->gameObject().activeInHierarchy();
    }
    std::string MessageText() {
        auto* text = ui().msgText.Get();
        return text ? text->text : std::string();
    }
    std::string HelpText() {
        auto* text = ui().helpText.Get();
        return text ? text->text : std::string();
    }

    // How many one-shot sources for `clip` sit on the listener's object.
    int OneShotsOf(const SoundManager::Clip& clip) {
        engine::Camera* camera = engine::Camera::Main(engine);
        if (!camera || !clip) return 0;
        const auto sources = camera->gameObject().GetComponents<engine::AudioSource>();
        return static_cast<int>(std::count_if(sources.begin(), sources.end(),
                                               [&](engine::AudioSource* s) { return s->clip() == clip; }));
    }

    TestDir dir;
    std::unique_ptr<engine::StoredSettings> store;
    double startTime = 0.0;

private:
    void OpenStore() {
        std::string error;
        store = engine::StoredSettings::Open(dir / "prefs.db", &error);
        ASSERT_NE(store, nullptr) << error;
        engine::StoredSettings::SetCurrent(store.get());
    }
};
