#pragma once
// The names the game's three scenes are registered and loaded under. Stored nowhere, but the
// scene loader, the home and play buttons and the scripts' `scene` key all use these.

namespace velmora {

inline constexpr const char* kSplashScene = "SplashScene";      // where the program starts
inline constexpr const char* kGamePlayScene = "GamePlayScene";  // the world and its in-game menu
inline constexpr const char* kMenuScene = "MenuScene";          // the home menu between runs

}  // namespace velmora
