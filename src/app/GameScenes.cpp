#include "app/GameScenes.h"

#include "engine/core/Engine.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/QualityDetail.h"
#include "menu/MenuScene.h"
#include "menu/Splash.h"
#include "world/scene/GameLayers.h"

namespace velmora {

namespace {

void BuildSplashScene(engine::Engine& engine) { engine.CreateObject("Splash").AddComponent<Splash>(); }

void BuildGamePlayScene(engine::Engine& engine) { GameplayScene::Build(engine); }

void BuildMenuScene(engine::Engine& engine) { MenuScene::Build(engine); }

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    GameLayers::Name();  // before any scene builds objects on them
    QualityDetail::Install(engine);  // both scenes apply the stored quality as they start
    engine.scenes().Register(kSplashScene, BuildSplashScene);
    engine.scenes().Register(kGamePlayScene, BuildGamePlayScene);
    engine.scenes().Register(kMenuScene, BuildMenuScene);
}

}  // namespace velmora
