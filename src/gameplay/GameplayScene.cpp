#include "gameplay/GameplayScene.h"

#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "packages/minimap/MapCanvas.h"
#include "packages/skyclock/SkyClock.h"
#include "engine/graphics/Light.h"
#include "gameplay/GameController.h"
#include "player/OrvCamera.h"
#include "player/OrvPlayer.h"
#include "player/PlayerBuilder.h"
#include "ui/GameplayInterface.h"
#include "world/models/ModelKit.h"
#include "world/scene/WorldBuilder.h"
#include "world/scene/WorldLayout.h"
#include "world/sound/SoundKit.h"

namespace velmora {

namespace {

SoundManager::Clip Clip(const SoundKit& kit, const char* field) {
    return kit.Find(std::string("SoundManager.") + field);
}

// The manager's clip fields; the kit names each clip after its field.
constexpr std::pair<const char*, SoundManager::Clip SoundManager::*> kManagerClips[] = {
    {"dayBackgroundClip", &SoundManager::dayBackgroundClip},
    {"nightBackgroundClip", &SoundManager::nightBackgroundClip},
    {"caveClip", &SoundManager::caveClip},
    {"gameOverClip", &SoundManager::gameOverClip},
    {"familyClip", &SoundManager::familyClip},
    {"bossClip", &SoundManager::bossClip},
    {"levelUpClip", &SoundManager::levelUpClip},
    {"clanBossDefeatClip", &SoundManager::clanBossDefeatClip},
    {"allBossesDefeatClip", &SoundManager::allBossesDefeatClip},
    {"allSuperBossesDefeatClip", &SoundManager::allSuperBossesDefeatClip},
    {"homeCompleteClip", &SoundManager::homeCompleteClip},
    {"gameWonClip", &SoundManager::gameWonClip},
    {"eatClip", &SoundManager::eatClip},
    {"lowEnergyClip", &SoundManager::lowEnergyClip},
    {"taskClip", &SoundManager::taskClip},
    {"fireClip", &SoundManager::fireClip},
    {"logTouchClip", &SoundManager::logTouchClip},
    {"drinkClip", &SoundManager::drinkClip},
    {"bossAttackClip", &SoundManager::bossAttackClip},
    {"mushroomClip", &SoundManager::mushroomClip},
    {"invincibilityClip", &SoundManager::invincibilityClip},
    {"healthRechargeClip", &SoundManager::healthRechargeClip},
    {"callClip", &SoundManager::callClip},
    {"clanFoundClip", &SoundManager::clanFoundClip},
    {"wiseClip", &SoundManager::wiseClip},
};

engine::Light& AddSun(engine::Engine& engine) {
    engine::GameObject& object = engine.CreateObject("Sun");
    object.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = object.AddComponent<engine::Light>(engine::LightType::Directional);
    light.color = {1.0f, 0.96f, 0.88f};
    light.shadows = engine::LightShadows::Soft;
    return light;
}

// The small corner map (shown once the run has loaded) and the full-screen map (opened
// from the interface), both following the horse.
engine::GameObject& AddMap(engine::Engine& engine, const char* name, OrvPlayer& horse, bool fullScreen) {
    engine::GameObject& object = engine.CreateObject(name);
    auto& canvas = object.AddComponent<packages::MapCanvas>();
    canvas.SetTarget(&horse.transform());
    canvas.fullScreen = fullScreen;
    canvas.worldSize = fullScreen ? 2400.0f : 300.0f;
    object.SetActive(false);
    return object;
}

}  // namespace

const SoundKit& GameplayScene::Sounds() {
    static const SoundKit kit(kContentSeed);
    return kit;
}

ModelKit& GameplayScene::Models() {
    static ModelKit kit(kContentSeed);
    return kit;
}

std::shared_ptr<const WorldLayout> GameplayScene::Layout() {
    static const std::shared_ptr<const WorldLayout> layout = WorldLayout::Make(kContentSeed);
    return layout;
}

SoundManager& GameplayScene::AddSoundManager(engine::Engine& engine, const SoundKit& kit) {
    engine::GameObject& object = engine.CreateObject("SoundManager");
    object.SetActive(false);  // filled in before it wakes
    auto& sound = object.AddComponent<SoundManager>();
    for (const auto& [field, clip] : kManagerClips) sound.*clip = Clip(kit, field);

    // The island's ambience under the music: wind and birds.
    engine::GameObject& ambience = engine.CreateObject("Ambience", &object);
    auto& day = ambience.AddComponent<engine::AudioSource>();
    day.SetClip(Clip(kit, "extraBackgroundSources.day"));
    day.SetLoop(true);
    day.SetPlayOnAwake(true);
    sound.extraBackgroundSources.push_back(engine::Ref<engine::AudioSource>(day));

    object.SetActive(true);
    return sound;
}

void GameplayScene::Build(engine::Engine& engine) {
    const SoundKit& kit = Sounds();
    ModelKit& models = Models();

    WorldBuilder worldBuilder(&models);
    GameWorld world = worldBuilder.Build(engine, Layout());

    HorseSettings horseSettings;
    const Spot& start = world.startPoint();
    horseSettings.position = start.position;
    horseSettings.yaw = start.yaw;
    const PlayableBounds& bounds = world.bounds();
    horseSettings.limitsMin = {bounds.xDownLimit, bounds.zDownLimit};
    horseSettings.limitsMax = {bounds.xUpLimit, bounds.zUpLimit};
    OrvPlayer& horse = PlayerBuilder::BuildHorse(engine, models, &kit, horseSettings);
    PlayerBuilder::BuildCameraRig(engine, horse);

    engine::GameObject& sky = engine.CreateObject("SkyClock");
    sky.AddComponent<packages::SkyClock>();
    engine::Light& sun = AddSun(engine);

    engine::GameObject& miniMap = AddMap(engine, "miniMap", horse, false);
    engine::GameObject& fullMiniMap = AddMap(engine, "fullMiniMap", horse, true);

    SoundManager& sound = AddSoundManager(engine, kit);
    GameplayInterface hud = GameplayInterface::Build(engine, kit.Find("UIController.upgradeSource"));

    engine::GameObject& controllerObject = engine.CreateObject("GameController");
    controllerObject.SetActive(false);  // its references are set before it wakes
    auto& game = controllerObject.AddComponent<GameController>();
    game.soundManager = engine::Ref<SoundManager>(sound);
    game.shadowsLight = engine::Ref<engine::Light>(sun);
    game.player = engine::Ref<OrvPlayer>(horse);
    game.terrain = world.terrain;
    game.miniMap = engine::Ref<engine::GameObject>(miniMap);
    game.fullMiniMap = engine::Ref<engine::GameObject>(fullMiniMap);
    hud.ConnectTo(game);
    controllerObject.SetActive(true);
}

}  // namespace velmora
