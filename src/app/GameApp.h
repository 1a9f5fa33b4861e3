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
class DataDirLock;
class Engine;
class StoredSettings;
}  // namespace engine

namespace velmora {

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Exit statuses of the game's own (a failed script command is 1, a bad command line 2 too).
    static constexpr int kExitSetupFailed = 1;        // no data folder, or saves that cannot be kept
    static constexpr int kExitFolderInUse = 2;        // another game holds the data folder
    static constexpr int kExitProgressNotSaved = 3;   // the game ended with changes it could not store

    // Returns the process exit code.
    int Run();

private:
    // False, with the exit status in `exitCode`, when the game cannot start.
    bool Setup(int* exitCode);
    // Reads and checks the --layout file; false, with the message printed, on a fault.
    bool LoadLayout() const;
    // The last write and checkpoint; kExitProgressNotSaved (said on stderr) when changes are
    // left that never reached the file, else `code`.
    int FinishSaves(int code);
    int RunHeadless();
    int RunWindowed();
    void StartGame(engine::Engine& engine);
    bool PrintSummary(const engine::Engine& engine) const;  // false: stdout is gone (said on stderr)
    void Shutdown();

    Options options_;
    std::filesystem::path dataDir_;
    std::uint64_t seed_ = 0;
    std::unique_ptr<engine::DataDirLock> folderLock_;  // held until the process ends; before settings_
    std::unique_ptr<engine::StoredSettings> settings_;
    std::optional<Script> script_;  // set by --script
};

}  // namespace velmora
