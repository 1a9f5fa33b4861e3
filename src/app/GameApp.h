#pragma once
// Sets the game up from the command line (data dir, stored settings, platform, seed),
// runs the frame loop and shuts down cleanly.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Script.h"

namespace engine {
class Engine;
class StoredSettings;
}  // namespace engine

namespace velmora {

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Returns the process exit code.
    int Run();

private:
    bool Setup();
    int RunHeadless();
    int RunWindowed();
    void StartGame(engine::Engine& engine);
    bool PrintSummary(const engine::Engine& engine) const;  // false: stdout is gone (said on stderr)
    void Shutdown();

    Options options_;
    std::filesystem::path dataDir_;
    std::uint64_t seed_ = 0;
    std::unique_ptr<engine::StoredSettings> settings_;
    std::optional<Script> script_;  // set by --script
};

}  // namespace velmora
