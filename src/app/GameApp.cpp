#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <spdlog/spdlog.h>

#include "app/GameScenes.h"
#include "data/Constants.h"
#include "engine/Clock.h"
#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/StoredSettings.h"
#include "gameplay/GameController.h"

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;  // seconds of simulated wall clock per frame
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() { Shutdown(); }

bool GameApp::Setup() {
    std::string error;
    const auto dataDir = engine::DataDir::Resolve(options_.dataDir, &error);
    if (dataDir.empty()) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return false;
    }
    settings_ = engine::StoredSettings::Open(dataDir / "prefs.db", &error);
    if (!settings_) {
        std::fprintf(stderr, "velmora: cannot keep saved progress in %s: %s\n", dataDir.c_str(), error.c_str());
        return false;
    }
    engine::StoredSettings::SetCurrent(settings_.get());

    engine::Platform& platform = engine::Platform::Get();
    engine::Platform::ParseKind(options_.platform, &platform.kind);

    seed_ = options_.seed ? *options_.seed
                          : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::SetShared(seed_);
    spdlog::info("saved progress in {}; random seed {}", dataDir.string(), seed_);
    return true;
}

int GameApp::Run() {
    if (!Setup()) return 1;
    if (!options_.headless && options_.seconds < 0) {
        std::fprintf(stderr,
                     "velmora: this build has no window yet; run `velmora --headless --seconds 30` to play "
                     "a headless run\n");
        return 2;
    }
    return RunHeadless();
}

int GameApp::RunHeadless() {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    engine.OnSceneChange([this] { settings_->Save(); });
    RegisterGameScenes(engine);
    engine.scenes().LoadScene(kSplashScene);
    engine.Frame();  // builds the splash scene, which asks for the gameplay scene

    const double seconds = options_.seconds < 0 ? 30.0 : options_.seconds;
    const auto frames = static_cast<long long>(seconds / kHeadlessFrame + 0.5);
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
        clock.Advance(kHeadlessFrame);
        engine.Frame();
    }
    const double ran = clock.Now();
    const GameController* game = GameController::SharedController();
    std::printf("velmora: ran %.2f s of simulated time in %lld frames; scene %s; game state %s; seed %llu\n", ran,
                static_cast<long long>(engine.time().frameCount), engine.scenes().activeSceneName().c_str(),
                game ? std::string(Constants::Name(game->state)).c_str() : "none",
                static_cast<unsigned long long>(seed_));
    engine.Clear();
    return 0;
}

void GameApp::Shutdown() {
    if (settings_) {
        settings_->Save();
        if (engine::StoredSettings::Current() == settings_.get()) engine::StoredSettings::SetCurrent(nullptr);
        settings_.reset();
    }
}
