#pragma once
// The game's own layers, named in their slots next to the engine's (Default, TransparentFX,
// Ignore Raycast). The game names them once at start-up, before any scene is built
// (RegisterGameScenes); tests that build the game's objects name them through their fixtures.
// Naming again changes nothing.

namespace velmora {

class GameLayers {
public:
    GameLayers() = delete;

    static constexpr int kTerrainLayer = 12;

    // Names the layers and sets which of them collide.
    static void Name();
};

}  // namespace velmora
