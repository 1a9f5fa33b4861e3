#pragma once

#include "data/SceneNames.h"

namespace engine {
class Engine;
}

namespace velmora {

// The game's three scenes, registered by name: the splash scene the game starts in,
// "GamePlayScene" and "MenuScene". Names the game's layers first (GameLayers).

void RegisterGameScenes(engine::Engine& engine);

}  // namespace velmora
