#pragma once
// The services' one-time start-up, called by every gameplay scene as it starts: the first
// call of a program run starts the remote settings, whose first used answer creates the ad
// mediation with the values read.

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

class Initializor {
public:
    static void Initialize(engine::Engine& engine);
    static bool isInitialized;  // Initialize has run in this program run
};

}  // namespace velmora
