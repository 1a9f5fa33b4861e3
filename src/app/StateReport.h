#pragma once
// One line of JSON describing the running game, for scripts and their tests: the scene, the
// game state, the horse, its bars, the currency and level, what the notices and the in-game
// menu show. Keys are stable; a value that does not exist yet (no horse in the menu scene)
// is null.

#include <string>

namespace engine {
class Engine;
}

namespace velmora {

std::string StateReport(engine::Engine& engine);

}  // namespace velmora
