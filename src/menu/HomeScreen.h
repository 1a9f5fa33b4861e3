#pragma once

namespace engine {
class Engine;
}

namespace velmora {

// What the menu scene shows for now: the horse's home screen, reached with the Home buttons of
// the in-game menu and the game-over panel. It shows the stored level and Adventure Points and
// leads back into the world (Play) or out of the game (Quit), by mouse, keys or gamepad. The
// upgrade, clan and settings panels of the full main menu replace it.


struct HomeScreen {
    static constexpr const char* kGameplayScene = "GamePlayScene";

    // Builds the screen into the current scene.
    static void Build(engine::Engine& engine);
};

}  // namespace velmora
