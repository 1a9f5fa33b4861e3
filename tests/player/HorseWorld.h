#pragma once
// A real horse on a real physics world: a stored-settings file of its own, a game controller,
// a flat heightfield tagged "Terrain" with a lake (its bed lowered, a "Water" surface over it)
// east of the start point, the horse from the content kit and, on request, its camera rig.
// Frames are exactly one physics step (0.02 s).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Controller.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoredSettings.h"
#include "engine/physics/TerrainCollider.h"
#include "support/TestDir.h"
#include "SimpleHorse.h"
#include "gameplay/GameController.h"
#include "player/OrvCamera.h"
#include "player/OrvPlayer.h"
#include "player/PlayerBuilder.h"
#include "world/models/ModelKit.h"
#include "world/scene/GameLayers.h"

using namespace velmora;

class HorseWorld : public ::testing::Test {
protected:
    static constexpr float kShoreX = 60.0f;  // the lake starts east of here
    static constexpr float kStep = 0.02f;

    HorseWorld() : engine(clock), models(7) {}

    void SetUp() override {
        engine::Layers::ResetToDefaults();
        GameLayers::Name();
        engine::Platform::Get().ResetToDefaults();
        engine::AudioSystem::Configure(engine, engine::AudioMode::Silent);  // no device: sources keep their own books
        std::string error;
        store = engine::StoredSettings::Open(dir / "prefs.db", &error);
        ASSERT_NE(store, nullptr) << error;
        engine::StoredSettings::SetCurrent(store.get());
        Controller::ResetRunValuesForTests();
        Controller::Init();
    }

    void TearDown() override {
        engine.Clear();
        engine::StoredSettings::SetCurrent(nullptr);
        store.reset();
        Controller::ResetRunValuesForTests();
        engine::Platform::Get().ResetToDefaults();
        engine::Layers::ResetToDefaults();
    }

    // Ground 400 × 400 around the origin at height 0, with a lake bed 3 below from kShoreX
    // eastwards and the water's surface at 0 over it.
    void BuildGround() {
        const int n = 41;
        const float cell = 10.0f;
        std::vector<float> heights(static_cast<std::size_t>(n * n), 0.0f);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                if (-200.0f + static_cast<float>(x) * cell > kShoreX) heights[static_cast<std::size_t>(z * n + x)] = -3.0f;
        engine::GameObject& ground = engine.CreateObject("Ground");
        ground.SetTag("Terrain");
        ground.transform().SetPosition({-200.0f, 0.0f, -200.0f});
        ground.AddComponent<engine::TerrainCollider>(n, n, heights, cell);

        engine::GameObject& water = engine.CreateObject("Lake");
        water.SetTag("Water");
        water.transform().SetPosition({kShoreX + 5.0f + 70.0f, -0.5f, 0.0f});
        water.AddComponent<engine::BoxCollider>(glm::vec3(140.0f, 1.0f, 400.0f));
    }

    // The game controller, the ground and the horse at `position` heading `yaw` degrees.
    OrvPlayer& BuildScene(glm::vec3 position = {0.0f, 0.0f, 0.0f}, float yaw = 0.0f, bool withController = true) {
        if (withController) game = &engine.CreateObject("GameController").AddComponent<GameController>();
        BuildGround();
        HorseSettings settings;
        settings.position = position;
        settings.yaw = yaw;
        player = &PlayerBuilder::BuildHorse(engine, models, nullptr, settings);
        if (game) game->player = player;
        return *player;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(kStep);
            engine.Frame();
        }
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    // The horse can move: as if the camera's opening move had ended.
    void Release() { player->CameraRotationComplete(); }

    // The clip the model shows most (the one a cross-fade is heading for, once it is done).
    std::string Clip() { return simplehorse::LeadingClip(*player->model); }
    std::string SlotName(int slot) const { return player->animations.at(static_cast<std::size_t>(slot)); }

    float ModelY() const { return player->model->transform().localPosition().y; }
    glm::vec3 Position() const { return player->transform().position(); }

    engine::ManualClock clock;
    engine::Engine engine;
    ModelKit models;
    TestDir dir;
    std::unique_ptr<engine::StoredSettings> store;
    GameController* game = nullptr;
    OrvPlayer* player = nullptr;
};
