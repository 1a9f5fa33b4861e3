#pragma once

namespace engine {
class Engine;
}

namespace velmora {

// The game's three scenes, registered by name: the splash scene the game starts in,
// "GamePlayScene" and "MenuScene". Names the game's layers first (GameLayers).


inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kGamePlayScene = "GamePlayScene";
inline constexpr const char* kMenuScene = "MenuScene";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace velmora
