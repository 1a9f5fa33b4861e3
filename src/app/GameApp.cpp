/*
 * Takes the game from parsed options to a process exit code. Run checks the script and layout
 * files first; then Setup claims the data folder, opens the stored settings and seeds the shared
 * random generator, and one of two frame loops builds an engine and plays. Both loops begin with
 * StartGame and clear their engine while the settings are still open. Afterwards FinishSaves can
 * replace the loop's result when changes stayed unwritten, and the destructor closes the settings
 * before the folder lock is released.
 */
#include "app/GameApp.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <spdlog/spdlog.h>

#include "app/GameScenes.h"
#include "app/SaveFailureNotice.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "data/Constants.h"
#include "engine/core/Clock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataDirLock.h"
#include "engine/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/core/Random.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/window/Window.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;  // seconds of simulated wall clock per frame
constexpr const char* kHeadlessHint = "run `velmora --headless --seconds 30` to play without a window";
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

// Also covers the early returns from Run: Shutdown does nothing when the settings were never
// opened.
GameApp::~GameApp() { Shutdown(); }

// The exit code starts as the general failure, so only the folder-in-use case has to change it. On
// success the value left there means nothing, and Run goes on to use the loop's result.
bool GameApp::Setup(int* exitCode) {
    *exitCode = kExitSetupFailed;
    std::string error;
    dataDir_ = engine::DataDir::Resolve(options_.dataDir, &error);
    const auto& dataDir = dataDir_;
    if (dataDir.empty()) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return false;
    }
    // Before the saves are opened: a refused second game changes nothing in the folder.
    engine::DataDirLock::Outcome held = engine::DataDirLock::Outcome::Failed;
    folderLock_ = engine::DataDirLock::Acquire(dataDir, &held, &error);
    if (!folderLock_) {
        // The lock is null both when another game holds it and when it could not be taken at all;
        // the outcome tells the two apart, giving 2 or 1.
        if (held == engine::DataDirLock::Outcome::InUse) *exitCode = kExitFolderInUse;
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return false;
    }
    settings_ = engine::StoredSettings::Open(dataDir / "prefs.db", &error);
    if (!settings_) {
        std::fprintf(stderr, "velmora: cannot keep saved progress in %s: %s\n", dataDir.c_str(), error.c_str());
        return false;
    }
    // Only a raw pointer is shared; this object keeps ownership, so Shutdown has to withdraw the
    // pointer before it frees the settings.
    engine::StoredSettings::SetCurrent(settings_.get());

    engine::Platform& platform = engine::Platform::Get();
    engine::Platform::ParseKind(options_.platform, &platform.kind);

    // Without a given seed the system clock's tick count is used. It is logged, so a run can be
    // repeated with the same seed.
    seed_ = options_.seed ? *options_.seed
                          : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::SetShared(seed_);
    spdlog::info("saved progress in {}; random seed {}", dataDir.string(), seed_);
    return true;
}

int GameApp::Run() {
    StopSignals::Install();
    // A script is read and checked whole before anything starts, so a bad line leaves the
    // saves untouched.
    if (!options_.script.empty()) {
        std::string error;
        script_ = Script::Load(options_.script, &error);
        if (!script_) {
            std::fprintf(stderr, "velmora: script %s\n", error.c_str());
            return kUsageError;
        }
    }
    // So is a layout file: a bad entry stops the game before the data folder is opened.
    if (!options_.layout.empty() && !LoadLayout()) return kUsageError;
    int exitCode = kExitSetupFailed;
    if (!Setup(&exitCode)) return exitCode;
    int code = options_.headless ? RunHeadless() : RunWindowed();
    // A stop signal outranks the loop's own result, in the shell's convention: SIGTERM, 15, gives
    // 143. FinishSaves may still turn that into 3.
    if (const int signal = StopSignals::Received()) code = 128 + signal;
    return FinishSaves(code);
}

bool GameApp::LoadLayout() const {
    std::ifstream file(options_.layout, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A failed open is caught here too, because the stream keeps its fail state. An empty file
    // passes and is left to the parser.
    if (!file || file.bad()) {
        std::fprintf(stderr, "velmora: layout %s: cannot be read\n", options_.layout.c_str());
        return false;
    }
    std::string error;
    auto story = StoryLayout::Parse(text.str(), *GameplayScene::Layout(), error);
    if (!story) {
        std::fprintf(stderr, "velmora: layout %s: %s\n", options_.layout.c_str(), error.c_str());
        return false;
    }
    // The layout goes to GameplayScene itself, not to a member here, so it has to be in place
    // before StartGame registers and loads scenes.
    GameplayScene::UseStory(std::move(story));
    return true;
}

// Save reports nothing back here; the count of unsaved changes afterwards decides. If 2 are left,
// a run that ended with 0 or 143 exits with 3 instead.
int GameApp::FinishSaves(int code) {
    if (!settings_) return code;
    settings_->Save();
    const std::size_t unsaved = settings_->UnsavedChanges();
    if (unsaved == 0) return code;
    std::fprintf(stderr, "velmora: %zu change(s) to your progress could not be saved in %s (%s); they are lost\n",
                 unsaved, settings_->Path().c_str(), settings_->WriteFailureReason().c_str());
    return kExitProgressNotSaved;
}

void GameApp::StartGame(engine::Engine& engine) {
    // The callback captures this object, so the settings must outlive the engine. They do: the
    // engine is local to the loop that called StartGame, and the settings go in Shutdown.
    engine.OnSceneChange([this] { settings_->Save(); });
    RegisterGameScenes(engine);
    SaveFailureNotice::Create(engine);
    engine.scenes().LoadScene(kSplashScene);
    engine.Frame();  // builds the splash scene, which asks for the gameplay scene
}

int GameApp::RunHeadless() {
    // Set before the engine is built, so audio created with it finds the silent default.
    engine::AudioSystem::SetDefaultMode(engine::AudioMode::Silent);
    engine::ManualClock clock;
    engine::Engine engine(clock);
    StartGame(engine);

    if (script_) {
        // The script is moved out and can be played once; the optional itself stays engaged.
        ScriptRunner runner(engine, std::move(*script_), stdout);
        // The game quitting (Escape) ends the script, as it ends a windowed one. Every other
        // way out is a quit request too, which one last frame sees, as when a window closes.
        while (!engine.quitRequested()) {
            // The signal is tested first, so no further script command runs once one has arrived.
            if (StopSignals::Received() || !runner.BeforeFrame()) engine.RequestQuit();
            clock.Advance(Script::kFrameSeconds);
            engine.Frame();
        }
        engine.Clear();
        return runner.exitCode();
    }

    // A negative value means no duration was given.
    const double seconds = options_.seconds < 0 ? 30.0 : options_.seconds;
    // Adding 0.5 rounds to the nearest frame: 30 s gives 1800 even if the division lands just
    // below it, and 0.005 s gives 0.3 + 0.5, cut to 0, so the loop is skipped and only the summary
    // is printed.
    const auto frames = static_cast<long long>(seconds / kHeadlessFrame + 0.5);
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
        if (i + 1 == frames || StopSignals::Received()) engine.RequestQuit();  // this frame is the last
        clock.Advance(kHeadlessFrame);
        engine.Frame();
    }
    // Printed before Clear, because it reads the active scene and the game controller.
    const bool printed = PrintSummary(engine);
    engine.Clear();
    return printed ? 0 : 1;
}

bool GameApp::PrintSummary(const engine::Engine& engine) const {
    const GameController* game = GameController::SharedController();
    // The temporary string behind the state's name lives until the whole statement ends, so its
    // pointer stays valid during the call. Without a controller the state reads "none".
    const int printed =
        std::printf("velmora: ran %.2f s of simulated time in %lld frames; scene %s; game state %s; seed %llu\n",
                    engine.time().realtimeSinceStartup, static_cast<long long>(engine.time().frameCount),
                    engine.scenes().activeSceneName().c_str(),
                    game ? std::string(Constants::Name(game->state)).c_str() : "none",
                    static_cast<unsigned long long>(seed_));
    // printf may only fill a buffer; flushing brings out a write error, such as a full disk, while
    // it can still change the exit code.
    if (printed >= 0 && std::fflush(stdout) == 0) return true;
    std::fprintf(stderr, "velmora: cannot print the summary: %s\n", std::strerror(errno));
    return false;
}

int GameApp::RunWindowed() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to nothing counts as unset, and either one of the two is enough.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "velmora: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); %s\n",
                     kHeadlessHint);
        return 2;
    }
    engine::Window window;
    engine::WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    const std::string error = window.Open(windowOptions);
    if (!error.empty()) {
        std::fprintf(stderr, "velmora: %s; %s\n", error.c_str(), kHeadlessHint);
        return 2;
    }

    // A scripted or screenshot run steps exact time; a played game follows the wall clock.
    const bool timed = options_.seconds >= 0 || !options_.screenshot.empty() || script_;
    // Both clocks are declared before the engine, which runs on one of them, so they are destroyed
    // after it.
    engine::SteadyClock steady;
    engine::ManualClock manual;
    const engine::Clock& clock = timed ? static_cast<const engine::Clock&>(manual) : steady;
    engine::Engine engine(clock);
    StartGame(engine);

    // A screenshot run without a duration takes its picture at 3 s. Played and scripted games do
    // not use this value.
    const double seconds = options_.seconds >= 0 ? options_.seconds : 3.0;
    std::optional<ScriptRunner> runner;
    if (script_) {
        // A script's screenshot shows the world as it stands: drawn again, not stepped.
        runner.emplace(engine, std::move(*script_), stdout, [&](const std::string& path, std::string* why) {
            window.BeginFrame();
            window.DrawScene(engine);
            window.DrawInterface(engine);
            const bool saved = window.SaveScreenshot(path, why);
            window.Present();
            return saved;
        });
    }
    while (!engine.quitRequested()) {
        // The frame that ends the run sees a quit request, whatever ends it. A timed run counts
        // simulated wall-clock time, so a paused game still ends.
        const bool done = timed && !runner && engine.time().realtimeSinceStartup + kHeadlessFrame + 1e-9 >= seconds;
        // The test for done looks one frame ahead: with 3 s asked for, it turns true at 179/60 s,
        // so the frame about to run reaches 3 s. The 1e-9 absorbs rounding that could add a frame.
        // BeforeFrame comes last, so a signal keeps the script from acting again.
        if (done || StopSignals::Received() || (runner && !runner->BeforeFrame())) engine.RequestQuit();
        if (timed) manual.Advance(kHeadlessFrame);
        window.PollEvents(engine);
        engine.Frame();
        window.BeginFrame();
        window.DrawScene(engine);
        window.DrawInterface(engine);
        // Saved from the frame just drawn, under a free name so earlier pictures stay. A failure
        // is only logged and play goes on.
        if (engine::Input::Of(engine).GetKeyDown(engine::Key::F12)) {
            const auto path = engine::Screenshot::NextFreePath(dataDir_);
            std::string why;
            if (window.SaveScreenshot(path.string(), &why)) spdlog::info("screenshot saved to {}", path.string());
            else spdlog::error("could not save the screenshot: {}", why);
        }
        // Only a run that reaches its full time writes this picture; one ended earlier by a quit
        // or a signal does not, nor does a scripted one.
        if (done && !options_.screenshot.empty()) {
            std::string why;
            if (!window.SaveScreenshot(options_.screenshot, &why)) {
                std::fprintf(stderr, "velmora: could not save %s: %s\n", options_.screenshot.c_str(), why.c_str());
                window.Present();
                engine.Clear();
                return 1;
            }
        }
        window.Present();
        if (done) break;
    }
    if (runner) {
        engine.Clear();
        return runner->exitCode();
    }
    // A game played on the wall clock prints no summary and counts as a success.
    const bool printed = !timed || PrintSummary(engine);
    engine.Clear();
    return printed ? 0 : 1;
}

// The order matters: write, withdraw the shared pointer if it is still ours, then free. A second
// call finds no settings and does nothing.
void GameApp::Shutdown() {
    if (settings_) {
        settings_->Save();
        if (engine::StoredSettings::Current() == settings_.get()) engine::StoredSettings::SetCurrent(nullptr);
        settings_.reset();
    }
}

}  // namespace velmora
