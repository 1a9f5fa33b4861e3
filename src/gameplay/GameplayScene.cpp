/*
 * Builds a complete playable scene in one pass: world, horse, creatures, story, sky, maps, sound,
 * effects and display, and near the end the controller that refers to them. Layout, models and
 * sounds sit in function-local statics, so repeated builds share them, while the scene's objects
 * are created in the engine given to the call. The helpers return what they create, and Build
 * carries those results into later steps, so its order follows what each step needs. Objects whose
 * components must be filled in before they wake are created inactive and activated once their
 * fields are set.
 */
#include "gameplay/GameplayScene.h"

#include <string>
#include <utility>

#include "audio/DayNightClock.h"
#include "audio/EffectsHandler.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "enemies/BossBuilder.h"
#include "enemies/EnemyBuilder.h"
#include "services/OrvAlertView.h"
#include "services/RateNativeDialog.h"
#include "services/ShareBunch.h"
#include "services/ShareController.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/WorldObjectBuilder.h"
#include "engine/core/Engine.h"
#include "family/BonfireController.h"
#include "family/FamilyBuilder.h"
#include "packages/minimap/MapCanvas.h"
#include "packages/skyclock/SkyClock.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleEmitter.h"
#include "packages/effects/ParticlePresets.h"
#include "packages/skyclock/LightningStrike.h"
#include "gameplay/GameController.h"
#include "gameplay/GameNotices.h"
#include "gameplay/Task.h"
#include "gameplay/TaskBuilder.h"
#include "player/OrvCamera.h"
#include "player/OrvPlayer.h"
#include "player/PlayerBuilder.h"
#include "ui/GameplayInterface.h"
#include "world/models/ModelKit.h"
#include "world/scene/WorldBuilder.h"
#include "world/scene/WorldLayout.h"
#include "world/sound/SoundKit.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

// The key is the manager's prefix plus the field, so "eatClip" is looked up as
// "SoundManager.eatClip". A dotted name works as well: the ambience asks for
// "SoundManager.extraBackgroundSources.day".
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
    // Only a rotation is set, because a directional light shines the same way wherever its object
    // stands.
    object.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = object.AddComponent<engine::Light>(engine::LightType::Directional);
    light.color = {1.0f, 0.96f, 0.88f};
    // Soft is the starting mode; Build passes the returned light to the controller as
    // `shadowsLight`.
    light.shadows = engine::LightShadows::Soft;
    return light;
}

// The small corner map (shown once the run has loaded) and the full-screen map (opened
// from the interface), both following the horse.
engine::GameObject& AddMap(engine::Engine& engine, const char* name, OrvPlayer& horse, bool fullScreen) {
    engine::GameObject& object = engine.CreateObject(name);
    auto& canvas = object.AddComponent<packages::MapCanvas>();
    // The target is the horse's own transform, so the horse has to be built before either map.
    canvas.SetTarget(&horse.transform());
    canvas.fullScreen = fullScreen;
    // The two maps differ in span by a factor of eight: 2400 for the full screen against 300 for
    // the corner.
    canvas.worldSize = fullScreen ? 2400.0f : 300.0f;
    object.SetActive(false);
    return object;
}

// A child effect object: a particle emitter of `preset` and, when `clip` is given, a flat
// source for it that plays whenever the object is shown.
engine::GameObject& AddEffect(engine::Engine& engine, const char* name, engine::GameObject* parent,
                              packages::ParticlePreset preset, const SoundManager::Clip& clip, bool loop) {
    engine::GameObject& object = engine.CreateObject(name, parent);
    // Inactive before any component is added, so that the play-on-awake source below cannot sound
    // while the scene is still being built.
    object.SetActive(false);  // shown by the effects handler
    object.AddComponent<engine::ParticleEmitter>(packages::ParticlePresets::Settings(preset));
    // With an empty clip the effect is silent and has no source at all, so code that looks for one
    // on the object must allow for null.
    if (clip) {
        auto& source = object.AddComponent<engine::AudioSource>();
        source.SetClip(clip);
        source.SetLoop(loop);
        source.SetPlayOnAwake(true);
    }
    return object;
}

// The weather (two kinds of shower, lightning with thunder) and the powers' short effects on
// the horse. The timers are the scene's: a first shower 3 minutes in, one every 6 minutes,
// each 1.5 minutes long.
EffectsHandler& AddEffectsHandler(engine::Engine& engine, const SoundKit& kit, OrvPlayer& horse) {
    engine::GameObject& object = engine.CreateObject("EffectsHandler");
    object.SetActive(false);  // filled in before it wakes
    auto& effects = object.AddComponent<EffectsHandler>();
    // Keys carry this handler's own prefix: "floorEffect" is looked up as
    // "EffectsHandler.floorEffect".
    const auto clip = [&](const char* field) { return kit.Find(std::string("EffectsHandler.") + field); };

    // Both showers use the same preset and the same looped clip; only the emission rate set below
    // tells them apart.
    engine::GameObject& shower = AddEffect(engine, "Rain", &object, packages::ParticlePreset::Rain, clip("rainEffects"), true);
    engine::GameObject& downpour = AddEffect(engine, "HeavyRain", &object, packages::ParticlePreset::Rain, clip("rainEffects"), true);
    // Scaling the preset's rate, instead of setting a number, keeps the downpour at twice the
    // plain shower if the preset is retuned: 300 would become 600.
    if (auto* heavy = downpour.GetComponent<engine::ParticleEmitter>()) heavy->settings.rate *= 2.0f;
    // Index 0 is the plain shower and index 1 the heavy one.
    effects.rainEffects = {engine::Ref<engine::GameObject>(shower), engine::Ref<engine::GameObject>(downpour)};

    // Unlike the objects from AddEffect, this one is not switched off itself, so it becomes active
    // together with the handler at the end of this function.
    engine::GameObject& lightningObject = engine.CreateObject("ThunderAndLightening", &object);
    // The handler's object is left at its default place, so the horse's world position can serve
    // as a local one. The lightning hangs under the handler, not the horse, so its parent does not
    // carry it along when the horse moves.
    lightningObject.transform().SetLocalPosition(horse.transform().position());
    auto& lightning = lightningObject.AddComponent<packages::LightningStrike>();
    lightning.radius = 400.0f;
    lightning.thunderDelay = 1.2f;
    // Only the clip is set here; looping and play-on-awake stay at the source's defaults, unlike
    // the sources AddEffect makes.
    auto& thunder = lightningObject.AddComponent<engine::AudioSource>();
    thunder.SetClip(clip("thunderAndLightening"));
    effects.thunderAndLightening = engine::Ref<packages::LightningStrike>(lightning);

    // These three effects are children of the horse, so they move with it, and activating the
    // handler's object below does not show them. Only the floor glow loops its clip; the other two
    // play theirs once per showing.
    engine::GameObject* onHorse = &horse.gameObject();
    effects.thunderboltEffect = engine::Ref<engine::GameObject>(
        AddEffect(engine, "ThunderboltEffect", onHorse, packages::ParticlePreset::Thunderbolt, clip("thunderboltEffect"), false));
    effects.floorEffect = engine::Ref<engine::GameObject>(
        AddEffect(engine, "FloorEffect", onHorse, packages::ParticlePreset::FloorGlow, clip("floorEffect"), true));
    effects.heartEffect = engine::Ref<engine::GameObject>(
        AddEffect(engine, "HeartEffect", onHorse, packages::ParticlePreset::Hearts, clip("heartEffect"), false));
    object.SetActive(true);
    return effects;
}

// The run's time of day on the sky clock, the horse's light and the haze following it.
void AddDayNightClock(engine::GameObject& sky, OrvPlayer& horse, const GameWorld& world) {
    engine::Engine& engine = sky.engine();
    engine::GameObject& lightObject = engine.CreateObject("PlayerLight", &horse.gameObject());
    // The offset is in the horse's space, so the light stays four units above it wherever it goes.
    lightObject.transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    auto& light = lightObject.AddComponent<engine::Light>(engine::LightType::Point);
    light.range = 14.0f;
    light.color = {1.0f, 0.9f, 0.75f};
    // Shares the object with the SkyClock, which Build adds just before calling this.
    auto& clock = sky.AddComponent<DayNightClock>();
    clock.playerLight = engine::Ref<engine::Light>(light);
    // The haze is optional: if the world has none, `clock.haze` keeps its default and the rest of
    // the clock is still set up.
    if (engine::GameObject* haze = world.haze.Get()) clock.haze = engine::Ref<engine::Fog>(haze->GetComponent<engine::Fog>());
}

}  // namespace

// Made on the first call and kept until the program ends, so the reference stays valid from one
// scene to the next.
const SoundKit& GameplayScene::Sounds() {
    static const SoundKit kit(kContentSeed);
    return kit;
}

// Handed out mutable, unlike the sound kit, so a change made through it carries over into later
// scenes of the same program run.
ModelKit& GameplayScene::Models() {
    static ModelKit kit(kContentSeed);
    return kit;
}

// Callers share ownership of one immutable layout. The world and the built-in story both come from
// it, which keeps the story's places in step with the island.
std::shared_ptr<const WorldLayout> GameplayScene::Layout() {
    static const std::shared_ptr<const WorldLayout> layout = WorldLayout::Make(kContentSeed);
    return layout;
}

namespace {
// Returns a reference to the slot itself, so that UseStory can replace what Story reads. Being a
// local static, it is constructed on first use and does not depend on initialisation order between
// source files.
std::shared_ptr<const StoryLayout>& ChosenStory() {
    static std::shared_ptr<const StoryLayout> story;
    return story;
}
}  // namespace

// A null slot means no story has been chosen yet. The built-in one is then made and stored, so
// later calls return the same object until UseStory replaces it.
std::shared_ptr<const StoryLayout> GameplayScene::Story() {
    if (!ChosenStory()) ChosenStory() = StoryLayout::Builtin(*Layout());
    return ChosenStory();
}

// Affects only later calls to Story, so it must run before Build to count for that scene. Code
// that already holds the earlier story keeps it alive through its own shared pointer.
void GameplayScene::UseStory(std::shared_ptr<const StoryLayout> story) { ChosenStory() = std::move(story); }

SoundManager& GameplayScene::AddSoundManager(engine::Engine& engine, const SoundKit& kit) {
    engine::GameObject& object = engine.CreateObject("SoundManager");
    object.SetActive(false);  // filled in before it wakes
    auto& sound = object.AddComponent<SoundManager>();
    // Each row pairs a key with a pointer to a member, so the row for "eatClip" fills
    // `sound.eatClip`. A new clip field needs a new row in the table, or it is left unset here.
    for (const auto& [field, clip] : kManagerClips) sound.*clip = Clip(kit, field);

    // The island's ambience under the music: wind and birds.
    engine::GameObject& ambience = engine.CreateObject("Ambience", &object);
    auto& day = ambience.AddComponent<engine::AudioSource>();
    day.SetClip(Clip(kit, "extraBackgroundSources.day"));
    day.SetLoop(true);
    // The parent object is still inactive, so the ambience does not begin until the manager's
    // object is activated below.
    day.SetPlayOnAwake(true);
    sound.extraBackgroundSources.push_back(engine::Ref<engine::AudioSource>(day));

    object.SetActive(true);
    return sound;
}

namespace {

// The bridges to the phone's alert dialog and share sheets, and the rating prompt. The first
// scene's alert view and share bridge stay for the whole run; later copies remove themselves.
void AddServiceBridges(engine::Engine& engine) {
    engine.CreateObject("OrvAlertView").AddComponent<OrvAlertView>();
    engine.CreateObject("ShareBunch").AddComponent<ShareBunch>();
    engine.CreateObject("ShareController").AddComponent<ShareController>();
    RateNativeDialog& rate = engine.CreateObject("RateNativeDialog").AddComponent<RateNativeDialog>();
    rate.appLaunchesToShowReview = {3, 10};
    rate.reviewEveryAppLaunch = 15;
    rate.rateTitle = "Enjoying Velmora?";
    rate.rateMessage = "If you like flying over the island, please rate the game. It only takes a moment.";
    rate.rateButtonTitle = "Rate Now";
    rate.rateRejectButtonTitle = "Not Now";
}

}  // namespace

// World first, then the horse, then whatever takes a reference to either, and the controller after
// the things it refers to. When moving a step, check which earlier results it reads.
void GameplayScene::Build(engine::Engine& engine) {
    const SoundKit& kit = Sounds();
    ModelKit& models = Models();

    WorldBuilder worldBuilder(&models);
    // Later steps read this result for the start point, the bounds, the layout, the terrain and
    // the haze.
    GameWorld world = worldBuilder.Build(engine, Layout());

    HorseSettings horseSettings;
    const Spot& start = world.startPoint();
    horseSettings.position = start.position;
    horseSettings.yaw = start.yaw;
    const PlayableBounds& bounds = world.bounds();
    // The limits are horizontal pairs of x and z, so the second component is z; no height limit is
    // set here.
    horseSettings.limitsMin = {bounds.xDownLimit, bounds.zDownLimit};
    horseSettings.limitsMax = {bounds.xUpLimit, bounds.zUpLimit};
    // Built early because the camera rig, trigger zone, generator, family, maps, effects and
    // day-night clock all take the horse.
    OrvPlayer& horse = PlayerBuilder::BuildHorse(engine, models, &kit, horseSettings);
    PlayerBuilder::BuildCameraRig(engine, horse);
    EnemyBuilder::AddTriggerZone(engine, horse);
    EnemyBuilder::PlaceStartingCreatures(engine, models, &kit, world);
    EnemyBuilder::PlaceCreatureGroups(engine, models, &kit, world);
    EnemyGenerator& spawner = EnemyBuilder::BuildGenerator(engine, models, &kit, horse);
    // The local shared pointer keeps this one story alive for the whole build, so family, tasks,
    // world objects and bosses are all placed from the same layout.
    const std::shared_ptr<const StoryLayout> story = Story();
    const FamilyScene family = FamilyBuilder::Build(engine, models, &kit, world.layout(), *story, horse);
    // The result is used twice: to fill the controller's task list and again by the boss builder.
    const PlacedTasks tasks = TaskBuilder::Build(engine, models, world.layout(), *story);  // bosses and clans show theirs
    WorldObjectBuilder::AddCaves(world);
    WorldObjectBuilder::Build(engine, models, &kit, world, *story);

    engine::GameObject& sky = engine.CreateObject("SkyClock");
    sky.AddComponent<packages::SkyClock>();
    AddDayNightClock(sky, horse, world);
    engine::Light& sun = AddSun(engine);

    engine::GameObject& miniMap = AddMap(engine, "miniMap", horse, false);
    engine::GameObject& fullMiniMap = AddMap(engine, "fullMiniMap", horse, true);

    SoundManager& sound = AddSoundManager(engine, kit);
    EffectsHandler& effects = AddEffectsHandler(engine, kit, horse);
    GameplayInterface hud = GameplayInterface::Build(engine, kit.Find("UIController.upgradeSource"));

    engine::GameObject& controllerObject = engine.CreateObject("GameController");
    controllerObject.SetActive(false);  // its references are set before it wakes
    auto& game = controllerObject.AddComponent<GameController>();
    auto& notices = controllerObject.AddComponent<GameNotices>();
    game.notices = engine::Ref<GameNotices>(notices);
    notices.soundManager = engine::Ref<SoundManager>(sound);
    game.soundManager = engine::Ref<SoundManager>(sound);
    game.effectsHandler = engine::Ref<EffectsHandler>(effects);
    game.shadowsLight = engine::Ref<engine::Light>(sun);
    game.player = engine::Ref<OrvPlayer>(horse);
    game.enemyGenerator = engine::Ref<EnemyGenerator>(spawner);
    // The home base is dereferenced without a test, so the family builder must have supplied one
    // by now.
    game.bonfireController = engine::Ref<BonfireController>(*family.homeBase);
    game.terrain = world.terrain;
    // Only the task is passed on, not its number. Positions in `game.tasks` follow the iteration
    // order of `byNumber`, so an index there need not equal a task number.
    for (const auto& [number, task] : tasks.byNumber) game.tasks.emplace_back(*task);
    game.miniMap = engine::Ref<engine::GameObject>(miniMap);
    game.fullMiniMap = engine::Ref<engine::GameObject>(fullMiniMap);
    // The bosses come this late because they need both the placed tasks and the controller, yet
    // they must precede its activation.
    BossBuilder::Build(engine, models, &kit, *story, world.layout(), &tasks, game);
    // Both connections are made while the controller's object is inactive, so the display is
    // already attached when the controller and the notices wake.
    hud.ConnectTo(game);
    hud.ConnectTo(notices);
    controllerObject.SetActive(true);
    AddServiceBridges(engine);
}

}  // namespace velmora
