// The gameplay scene headless, as `velmora --headless` plays it: silent audio, a manual clock
// stepped 1/60 s per frame, saves in a scratch folder. Three costs:
//   - a frame of play with the horse running under the joystick (a finger held on the pad, as
//     a scripted run drives it), and the speed-up over real time that gives: simulated
//     seconds per second of CPU;
//   - loading the scene: the build and the frame in which its components start. The kits
//     (world layout, models, sounds) are made once per program run; that first load is timed
//     on its own and printed, the benchmark times the loads after it;
//   - leaving the scene: Engine::Clear, and a reload of the scene from a running one (the
//     leave and the build together, as a new run does).
//   - a frame of the fight: the same run with the whole creature pool out and fighting (see
//     Fight below), and its speed-up;
// Every figure is CPU time of the whole process; pin it to one core (`taskset -c N`).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/GameScenes.h"
#include "data/Constants.h"
#include "data/Controller.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/core/Random.h"
#include "engine/platform/StoredSettings.h"
#include "engine/core/Transform.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/graphics/VisibilitySystem.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"
#include "engine/ui/Interface.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "player/Fireball.h"
#include "gameplay/QualityDetail.h"
#include "engine/graphics/RenderSettings.h"
#include "player/OrvPlayer.h"

#include "WindowedFrame.h"

// Under callgrind the measured loops are counted on their own (instructions do not depend on
// what else the host runs): `valgrind --tool=callgrind --dump-instr=no ...`, then divide the
// loop's dump by the iterations the benchmark printed.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VELMORA_COUNT_FROM_HERE() CALLGRIND_ZERO_STATS
#define VELMORA_COUNT_DONE() CALLGRIND_DUMP_STATS
#else
#define VELMORA_COUNT_FROM_HERE() ((void)0)
#define VELMORA_COUNT_DONE() ((void)0)
#endif

using namespace velmora;

namespace {

constexpr double kFrame = 1.0 / 60.0;  // seconds of simulated time per frame
constexpr int kJoystickFinger = 90;
constexpr std::int64_t kRefillFrames = 3600;  // a simulated minute
// A full deflection turned a little to the right: the horse runs a wide circle, so it stays
// on the island, crosses land and water and never reaches the edge.
const glm::vec2 kRunAxis = glm::normalize(glm::vec2(0.3f, 1.0f));

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A scratch folder for the saves, removed at exit.
const std::filesystem::path& SaveDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-gameplay-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("velmora gameplay_bench: mkdtemp");
            std::exit(1);
        }
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// One engine with the game's scenes registered, as the headless program sets it up.
class Session {
public:
    Session() {
        std::string error;
        store_ = engine::StoredSettings::Open(SaveDir() / "prefs.db", &error);
        if (!store_) {
            std::fprintf(stderr, "velmora gameplay_bench: cannot open the saves: %s\n", error.c_str());
            std::exit(1);
        }
        engine::StoredSettings::SetCurrent(store_.get());
        engine::Platform::Get().ResetToDefaults();
        engine::Random::SetShared(7);
        engine::AudioSystem::Configure(engine_, engine::AudioMode::Silent);
        engine_.OnSceneChange([this] { store_->Save(); });
        RegisterGameScenes(engine_);
    }
    ~Session() {
        engine_.Clear();
        engine::StoredSettings::SetCurrent(nullptr);
    }

    engine::Engine& engine() { return engine_; }

    void Frame() {
        clock_.Advance(kFrame);
        engine_.Frame();
    }
    void Run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) Frame();
    }

    // Builds the scene into the emptied engine and runs the frame in which it starts.
    void Load() {
        Controller::ResetRunValuesForTests();
        GameplayScene::Build(engine_);
        Frame();
    }

    // Loads the scene, closes the in-game menu it opens under, lets the camera fly in and
    // puts a finger on the joystick pad: the horse runs.
    void StartRunning() {
        Load();
        Run(1.0);
        if (!engine::ui::Interface::Of(engine_).Click("resumeButton")) Fail("the in-game menu did not close");
        Run(8.0);
        auto* stick = engine_.FindObjectOfType<packages::VirtualJoystick>();
        if (!stick) Fail("the scene has no joystick");
        engine::Input::Of(engine_).InjectTouch(kJoystickFinger, engine::TouchPhase::Began,
                                               stick->padCentre() + kRunAxis * stick->padRadius());
        Run(2.0);
        if (!Running()) Fail("the horse does not run");
    }

    // Starts the run (as StartRunning) and puts the whole creature pool out around the horse.
    void StartFighting() {
        StartRunning();
        fight_.Begin();
        // Up to a simulated minute for the pool to go out: a creature that lands on no
        // fitting ground is handed back and placed again at the next try.
        for (int i = 0; i < 3600 && fight_.CreaturesOut() < fight_.PoolSize(); ++i) FightFrame();
        if (fight_.CreaturesOut() < fight_.PoolSize() / 2) Fail("the spawner did not put the pool out");
        fight_.ResetCounters();
    }
    // One frame of the fight.
    void FightFrame() {
        Frame();
        fight_.Step(engine_, ++fightFrame_);
    }

    bool Running() const {
        const GameController* game = GameController::SharedController();
        const OrvPlayer* horse = game ? game->player.Get() : nullptr;
        return game && horse && game->state == Constants::GameState::kGameStateStarted &&
               horse->state == Constants::PlayerState::kPlayerRunning;
    }

    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "velmora gameplay_bench: %s\n", why);
        std::exit(1);
    }

    // The fight kept going, in cycles of three seconds: the horse swings at 0 s and 1 s and
    // throws a fire ball at 2 s, and calls lightning every 10 s; its bars are topped up every
    // 2 s so the bites never end the run. Once a second every idle creature out is provoked
    // (as the horse's search does to those within its reach): the attackers chase and bite,
    // the others flee. The creatures the horse kills go limp, are handed back once out of
    // sight, and the spawner is asked every second to put the free ones out again (as its
    // timer would, only more often), so the whole pool stays out and fighting.
    class Fight {
    public:
        static constexpr std::int64_t kCycleFrames = 180, kLightningFrames = 600;
        static constexpr std::int64_t kRefillFrames = 120, kSecondFrames = 60, kSampleFrames = 600;

        void Begin() {
            const GameController* game = GameController::SharedController();
            generator_ = game ? game->enemyGenerator.Get() : nullptr;
            if (!generator_) Fail("the scene has no spawner");
        }
        void Step(engine::Engine& engine, std::int64_t frame) {
            GameController* game = GameController::SharedController();
            OrvPlayer* horse = game ? game->player.Get() : nullptr;
            if (!horse) return;
            if (frame % kSecondFrames == 0) {
                PlaceFree();
                for (const engine::Ref<Enemy>& ref : generator_->enemyList)
                    if (Enemy* e = ref.Get(); e && e->CanProvoke()) e->Provoked(false);
            }
            if (frame % kRefillFrames == 0) game->RefillEverything();
            const std::int64_t inCycle = frame % kCycleFrames;
            if (inCycle == 0 || inCycle == kSecondFrames) horse->Attack();
            if (inCycle == 2 * kSecondFrames) horse->ShootFire();
            if (frame % kLightningFrames == kLightningFrames / 3) horse->ApplyThunderbolt();
            if (horse->State() == Constants::PlayerState::kPlayerDead) ++horseDead_;
            Count();
            // Balls in the world, sampled every 10 s: a search of every object costs about as
            // much as a frame, and sampled every second it added 3 % to the figure.
            if (frame % kSampleFrames == 1) {
                balls_ += static_cast<std::int64_t>(engine.FindObjectsOfType<Fireball>().size());
                ++ballSamples_;
            }
        }
        void ResetCounters() { engaged_ = bodies_ = balls_ = out_ = horseDead_ = frames_ = ballSamples_ = 0; }
        int CreaturesOut() const { return generator_->totalEnemies; }
        int PoolSize() const { return generator_->maxEnemies; }
        void Report(benchmark::State& state) const {
            const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
            const GameController* game = GameController::SharedController();
            state.counters["out"] = static_cast<double>(out_) / n;           // creatures out of the pool
            state.counters["engaged"] = static_cast<double>(engaged_) / n;   // chasing, fleeing or biting
            state.counters["bodies"] = static_cast<double>(bodies_) / n;     // dead, not yet handed back
            state.counters["balls"] = static_cast<double>(balls_) / std::max<double>(1.0, static_cast<double>(ballSamples_));      // thrown balls in the world
            state.counters["kills"] = game ? static_cast<double>(game->killsThisRun) : 0.0;
            state.counters["horse_dead"] = static_cast<double>(horseDead_);  // frames; should stay 0
        }

    private:
        void PlaceFree() {
            while (generator_->FreeCount() > 0 && generator_->totalEnemies < generator_->maxEnemies) {
                const int before = generator_->totalEnemies;
                generator_->PlaceEnemies(false, -1);
                if (generator_->totalEnemies == before) break;  // no slot took one this time
            }
        }
        void Count() {
            for (const engine::Ref<Enemy>& ref : generator_->enemyList) {
                const Enemy* e = ref.Get();
                if (!e) continue;
                const auto s = e->State();
                if (s == Constants::EnemyState::kEnemyRunning || s == Constants::EnemyState::kEnemyAttacking) ++engaged_;
                if (s == Constants::EnemyState::kEnemyDead) ++bodies_;
            }
            out_ += generator_->totalEnemies;
            ++frames_;
        }

        EnemyGenerator* generator_ = nullptr;
        std::int64_t engaged_ = 0, bodies_ = 0, balls_ = 0, out_ = 0, horseDead_ = 0, frames_ = 0, ballSamples_ = 0;
    };

    const Fight& fight() const { return fight_; }

private:
    Fight fight_;
    std::int64_t fightFrame_ = 0;
    engine::ManualClock clock_;
    std::unique_ptr<engine::StoredSettings> store_;
    engine::Engine engine_{clock_};
};

// VELMORA_BENCH_FRAMES=N measures exactly N frames (the same frames in every run, as two
// builds' instruction counts need); unset, the benchmark runs for at least `seconds`.
void SecondsOrFixedFrames(benchmark::internal::Benchmark* b, double seconds) {
    const char* n = std::getenv("VELMORA_BENCH_FRAMES");
    if (n && std::atoi(n) > 0) b->Iterations(std::atoi(n));
    else b->MinTime(seconds);
}
void FiveSecondsOrFixedFrames(benchmark::internal::Benchmark* b) { SecondsOrFixedFrames(b, 5.0); }
void TenSecondsOrFixedFrames(benchmark::internal::Benchmark* b) { SecondsOrFixedFrames(b, 10.0); }

// The first load of the program run, kits included, before any benchmark.
double g_firstLoadMs = 0.0;
void MeasureFirstLoad() {
    Session session;
    const double start = ProcessCpuSeconds();
    session.Load();
    g_firstLoadMs = (ProcessCpuSeconds() - start) * 1e3;
    std::printf("gameplay scene, first load in a fresh process (world layout, models and sounds made): %.0f ms CPU; "
                "%zu objects\n",
                g_firstLoadMs, session.engine().objectCount());
}

// One frame of play, the horse running. Frames where it does something else (the run ended,
// it stopped) are counted in `not_running`, which should stay 0.
void BM_GameplayFrameRunning(benchmark::State& state) {
    Session session;
    session.StartRunning();
    std::int64_t notRunning = 0;
    double frustumTests = 0.0;
    const engine::VisibilitySystem& visibility = engine::VisibilitySystem::Of(session.engine());
    std::int64_t frame = 0;
    VELMORA_COUNT_FROM_HERE();
    for (auto _ : state) {
        // A long measurement outlasts the run's water (750 s): the bars are topped up every
        // simulated minute, as drinking and hunting would.
        if (++frame % kRefillFrames == 0) GameController::SharedController()->RefillEverything();
        session.Frame();
        if (!session.Running()) ++notRunning;
        frustumTests += static_cast<double>(visibility.testsLastFrame());
    }
    VELMORA_COUNT_DONE();
    state.counters["speedup"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["not_running"] = static_cast<double>(notRunning);
    state.counters["objects"] = static_cast<double>(session.engine().objectCount());
    state.counters["renderers"] = static_cast<double>(visibility.rendererCount());
    state.counters["tests_per_frame"] = benchmark::Counter(frustumTests, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameplayFrameRunning)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Apply(FiveSecondsOrFixedFrames);

// The running frame with cold caches, as it runs in a window: between two frames the driver
// (llvmpipe's vertex work on this thread, its raster threads beside it, the copy to the
// display) streams tens of megabytes through the caches. Here `MB` megabytes of other memory
// are swept before each frame, untimed; 0 is BM_GameplayFrameRunning again.
void BM_GameplayFrameRunningColdCache(benchmark::State& state) {
    Session session;
    session.StartRunning();
    std::vector<std::uint64_t> other(static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / sizeof(std::uint64_t), 1);
    std::uint64_t sum = 0;
    std::int64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < other.size(); i += 8) {  // one write per 64-byte line
            other[i] += sum;
            sum += other[i];
        }
        state.ResumeTiming();
        if (++frame % kRefillFrames == 0) GameController::SharedController()->RefillEverything();
        session.Frame();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["speedup"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GameplayFrameRunningColdCache)
    ->ArgName("MB")
    ->Arg(0)
    ->Arg(8)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->MinTime(3.0);

// A frame of the fight: the horse running its circle under the joystick with the whole
// creature pool out (20 creatures), chasing, fleeing and biting it, dying and lying limp,
// the horse swinging, throwing balls and calling lightning (Session::Fight).
void BM_GameplayFrameFighting(benchmark::State& state) {
    Session session;
    session.StartFighting();
    VELMORA_COUNT_FROM_HERE();
    for (auto _ : state) session.FightFrame();
    VELMORA_COUNT_DONE();
    state.counters["speedup"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
    session.fight().Report(state);
}
BENCHMARK(BM_GameplayFrameFighting)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Apply(FiveSecondsOrFixedFrames);

// The same scene standing still under the open in-game menu (paused): what is left when
// nothing moves.
void BM_GameplayFrameMenu(benchmark::State& state) {
    Session session;
    session.Load();
    session.Run(1.0);
    for (auto _ : state) session.Frame();
    state.counters["speedup"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GameplayFrameMenu)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->MinTime(2.0);

// Building the scene into an empty engine and the frame in which it starts (kits made).
void BM_GameplaySceneLoad(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        session.Load();
        state.PauseTiming();
        session.engine().Clear();
        state.ResumeTiming();
    }
    state.counters["first_load_ms"] = g_firstLoadMs;
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

// Destroying the whole scene after a few seconds of play (Engine::Clear).
void BM_GameplaySceneClear(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        state.PauseTiming();
        session.Load();
        session.Run(2.0);
        state.ResumeTiming();
        session.engine().Clear();
    }
}
BENCHMARK(BM_GameplaySceneClear)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

// A new run from a running one: the scene loaded again through the scene manager (the old
// scene goes, the saves are checkpointed, the new one is built), and the frame it starts in.
void BM_GameplaySceneReload(benchmark::State& state) {
    Session session;
    session.Load();
    for (auto _ : state) {
        state.PauseTiming();
        session.Run(2.0);
        state.ResumeTiming();
        session.engine().scenes().LoadScene(kGamePlayScene);
        session.Frame();  // the old scene goes and the new one is built at the end of it
        session.Frame();  // the new scene's components start
    }
}
BENCHMARK(BM_GameplaySceneReload)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

// A 1280 × 720 window; false, and the benchmark skipped, without a display or a window.
bool OpenWindow(engine::Window& window, benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display");
        return false;
    }
    engine::WindowOptions options;
    options.title = "Velmora gameplay benchmark";
    options.width = 1280;
    options.height = 720;
    options.vsync = false;  // what the machine can do, not the display's rate
    options.resizable = false;
    if (const std::string error = window.Open(options); !error.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// The same running frame in a 1280 × 720 window on whatever OpenGL the display offers (on a
// machine without a GPU, Mesa's llvmpipe): our own CPU time per frame, split as the render
// benchmark splits it (WindowedFrame.h), and the frame rate, at each quality level (arg 0:
// 0 High, 1 Medium, 2 Low, applied as the settings' toggle applies it; 3 Low's render scale
// and shadows alone, with everything drawn as at High, as Low was before it set the detail). Then the driver's
// floor for High's triangles in the same run. Skipped without a display; run it under
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 .../gameplay_bench
//       --benchmark_filter=Windowed
// Times here are wall-clock on the main thread (llvmpipe draws on threads of its own).
struct WindowedRun {
    Session session;
    engine::Window window;
    std::string error;

    WindowedRun() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            error = "no display";
            return;
        }
        engine::WindowOptions options;
        options.title = "Velmora gameplay benchmark";
        options.width = 1280;
        options.height = 720;
        options.vsync = false;  // what the machine can do, not the display's rate
        options.resizable = false;
        error = window.Open(options);
        if (error.empty()) session.StartRunning();
    }
};

std::unique_ptr<WindowedRun>& WindowedSlot() {
    static std::unique_ptr<WindowedRun> run;
    return run;
}

// Opened by the first windowed benchmark, closed before the saves' folder goes.
WindowedRun& Windowed() {
    if (!WindowedSlot()) WindowedSlot() = std::make_unique<WindowedRun>();
    return *WindowedSlot();
}

int highTriangles = 0;  // main and shadow pass of High's last frame, for the floor

void BM_GameplayFrameWindowed(benchmark::State& state) {
    WindowedRun& run = Windowed();
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    // Arg 3: Low as it used to be, only the render scale and the shadows (everything drawn).
    const bool scaleAndShadowsOnly = state.range(0) == 3;
    const auto quality = scaleAndShadowsOnly ? Constants::Quality::kQualityLow : static_cast<Constants::Quality>(state.range(0));
    Controller::SetQuality(quality);
    if (GameController* game = GameController::SharedController()) game->ChangeQuality(true);
    if (scaleAndShadowsOnly)
        engine::RenderSettings::Of(run.session.engine()).detail = QualityDetail::For(Constants::Quality::kQualityHigh);
    benchkit::WindowedFrames frames;
    Session& session = run.session;
    for (int i = 0; i < 60; ++i) frames.Frame(session.engine(), run.window, [&session] { session.Frame(); });
    frames.Reset();  // the new level's caches are warm
    std::int64_t notRunning = 0;
    double triangles = 0.0, shadowTriangles = 0.0, draws = 0.0;
    VELMORA_COUNT_FROM_HERE();
    for (auto _ : state) {
        frames.Frame(session.engine(), run.window, [&session] { session.Frame(); });
        if (!session.Running()) ++notRunning;
        const engine::RenderStats& s = run.window.renderer().stats();
        triangles += s.triangles;
        shadowTriangles += s.shadowTriangles;
        draws += s.drawCalls + s.shadowDrawCalls;
    }
    VELMORA_COUNT_DONE();
    frames.Report(state);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["visible"] = run.window.renderer().stats().visible;
    state.counters["point_lights"] = run.window.renderer().stats().pointLights;
    state.counters["tris"] = triangles / n;
    state.counters["shadow_tris"] = shadowTriangles / n;
    state.counters["draws"] = draws / n;
    state.counters["scale"] = run.window.renderScale();
    state.counters["not_running"] = static_cast<double>(notRunning);
    if (quality == Constants::Quality::kQualityHigh) highTriangles = static_cast<int>((triangles + shadowTriangles) / n);
}
BENCHMARK(BM_GameplayFrameWindowed)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(TenSecondsOrFixedFrames);

// Windowed frames in turn with the renderer's `setting` at each of `values`, so the host's other
// load falls on all alike; `measure` gives a frame's figure in ms, averaged per value into the
// counter `<name>_<value>`. The setting is put back as it was.
template <class Measure>
void FramesInTurn(benchmark::State& state, int engine::SceneRenderer::*setting, std::span<const int> values,
                  const std::string& name, Measure measure) {
    WindowedRun& run = Windowed();
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    Controller::SetQuality(static_cast<Constants::Quality>(state.range(0)));
    if (GameController* game = GameController::SharedController()) game->ChangeQuality(true);
    std::vector<double> ms(values.size(), 0.0);
    std::vector<long> frames(values.size(), 0);
    Session& session = run.session;
    engine::SceneRenderer& renderer = run.window.renderer();
    const int shipped = renderer.*setting;
    benchkit::WindowedFrames played;
    for (int i = 0; i < 60; ++i) played.Frame(session.engine(), run.window, [&session] { session.Frame(); });
    std::size_t n = 0;
    for (auto _ : state) {
        const std::size_t k = n++ % values.size();
        renderer.*setting = values[k];
        const benchkit::Steady::time_point t0 = benchkit::Steady::now();
        played.Frame(session.engine(), run.window, [&session] { session.Frame(); });
        ms[k] += measure(renderer, benchkit::Ms(t0, benchkit::Steady::now()));
        ++frames[k];
    }
    renderer.*setting = shipped;
    for (std::size_t k = 0; k < values.size(); ++k)
        state.counters[name + "_" + std::to_string(values[k])] = frames[k] > 0 ? ms[k] / static_cast<double>(frames[k]) : 0.0;
}

// The renderer's flush cadence (SceneRenderer::flushTriangles): `ms_N` is the average wall-clock
// frame at N triangles between flushes (0: none).
void BM_GameplayFlushWindowed(benchmark::State& state) {
    constexpr int kCadences[] = {0, 4000, 8000, 16000};
    FramesInTurn(state, &engine::SceneRenderer::flushTriangles, kCadences, "ms",
                 [](const engine::SceneRenderer&, double frameMs) { return frameMs; });
}
BENCHMARK(BM_GameplayFlushWindowed)->ArgName("quality")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10.0);

// How far ahead the renderer's gathering asks for the renderers' memory
// (SceneRenderer::prefetchAhead): `prepare_ms_N` is the average of the renderer's preparation at
// N renderers ahead (0: none).
void BM_GameplayPrefetchWindowed(benchmark::State& state) {
    constexpr int kDistances[] = {0, 16, 32, 64};
    FramesInTurn(state, &engine::SceneRenderer::prefetchAhead, kDistances, "prepare_ms",
                 [](const engine::SceneRenderer& r, double) { return r.stats().prepareMs; });
}
BENCHMARK(BM_GameplayPrefetchWindowed)->ArgName("quality")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10.0);

// What llvmpipe needs for High's triangles with nothing of ours in the way (as the render
// benchmark's floor): as many terrain triangles, pre-transformed into one vertex buffer,
// positions only, one colour, one draw, seen from where the game's camera last stood.
void BM_GameplayDriverFloorWindowed(benchmark::State& state) {
    WindowedRun& run = Windowed();
    if (!run.error.empty() || highTriangles <= 0) {
        state.SkipWithError(run.error.empty() ? "run the High frame first" : run.error.c_str());
        return;
    }
    std::vector<glm::vec3> corners;
    const std::vector<engine::Renderer*> renderers = run.session.engine().FindObjectsOfType<engine::Renderer>();
    while (static_cast<int>(corners.size()) < highTriangles * 3) {
        for (engine::Renderer* r : renderers) {
            if (r->gameObject().tag() != "Terrain" || !r->mesh()) continue;
            const glm::mat4& model = r->transform().localToWorldMatrix();
            for (std::uint32_t i : r->mesh()->indices()) {
                if (static_cast<int>(corners.size()) >= highTriangles * 3) break;
                corners.push_back(glm::vec3(model * glm::vec4(r->mesh()->positions()[i], 1.0f)));
            }
        }
        if (corners.empty()) {
            state.SkipWithError("no terrain");
            return;
        }
    }
    const engine::Camera* camera = engine::Camera::Main(run.session.engine());
    const glm::mat4 view = camera ? camera->projectionMatrix() * camera->worldToCameraMatrix() : glm::mat4(1.0f);
    const double ms = benchkit::DriverFloor(run.window, corners, state, [&view] { return view; });
    state.counters["tris"] = static_cast<double>(corners.size() / 3);
    state.counters["swap_ms"] = ms;
}
BENCHMARK(BM_GameplayDriverFloorWindowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// The fight's frame (BM_GameplayFrameFighting) in the same window, timed the same way.
void BM_GameplayFightWindowed(benchmark::State& state) {
    WindowedSlot().reset();  // one game and one window at a time
    Session session;
    engine::Window window;
    if (!OpenWindow(window, state)) return;
    session.StartFighting();
    benchkit::WindowedFrames frames;
    for (auto _ : state) frames.Frame(session.engine(), window, [&session] { session.FightFrame(); });
    frames.Report(state);
    state.counters["visible"] = window.renderer().stats().visible;
    session.fight().Report(state);
}
BENCHMARK(BM_GameplayFightWindowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MeasureFirstLoad();
    benchmark::RunSpecifiedBenchmarks();
    WindowedSlot().reset();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(SaveDir(), ignored);
    return 0;
}
