// The whole content kit as the game makes it at start-up, on one core: the terrain, the world
// in its scene (colliders built), every model with its meshes and clips, every sound. Timed in
// CPU time of the process (every thread counted), not wall time; the engine's teardown is not
// timed. Before any timing the kit is built once in this fresh process to measure its memory:
// the peak resident set during the build and what stays resident afterwards, both above the
// process's own baseline (GPU copies are not made headless and not counted). That first build
// is also timed on its own: it is the one the game pays at start-up, one-off tables and
// first-touch page faults included.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "world/models/ModelKit.h"
#include "world/scene/GameLayers.h"
#include "world/scene/WorldBuilder.h"
#include "world/sound/SoundKit.h"
#include "world/terrain/TerrainGenerator.h"

using namespace velmora;

namespace {

// Resident and peak resident set of this process, MB, from /proc/self/status.
struct Memory {
    double rss = 0.0, peak = 0.0;
};
Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0.0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) m.rss = kb / 1024.0;
        else if (key == "VmHWM:" && status >> kb) m.peak = kb / 1024.0;
    }
    return m;
}

// Everything the kit holds, alive together as in the game.
struct ContentKit {
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<ModelKit> models;
    std::unique_ptr<SoundKit> sounds;
    GameWorld world;

    explicit ContentKit(std::uint64_t seed) {
        engine = std::make_unique<engine::Engine>(clock);
        GameLayers::Name();
        models = std::make_unique<ModelKit>(seed);
        models->Prepare();
        sounds = std::make_unique<SoundKit>(seed);
        world = WorldBuilder(models.get()).Build(*engine, seed);
        // The physics world builds pending shapes on its first query or step.
        benchmark::DoNotOptimize(engine::PhysicsWorld::Of(*engine).Raycast({0, 300, 0}, {0, -1, 0}));
    }
    ~ContentKit() {
        world = GameWorld();
        engine.reset();
    }
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double g_baselineMb = 0.0, g_peakMb = 0.0, g_heldMb = 0.0, g_firstMs = 0.0;

void MeasureFirstBuild() {
    const Memory before = ReadMemory();
    const double start = ProcessCpuMs();
    auto kit = std::make_unique<ContentKit>(1);
    g_firstMs = ProcessCpuMs() - start;
    const Memory after = ReadMemory();
    g_baselineMb = before.rss;
    g_peakMb = after.peak - before.rss;
    g_heldMb = after.rss - before.rss;
    std::printf("content kit, first build in a fresh process: %.0f ms CPU; memory: process baseline %.1f MB, "
                "peak during the build +%.1f MB, held afterwards +%.1f MB\n",
                g_firstMs, g_baselineMb, g_peakMb, g_heldMb);
}

void BM_ContentKit(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        auto kit = std::make_unique<ContentKit>(seed++);
        state.PauseTiming();
        kit.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = g_peakMb;
    state.counters["held_MB"] = g_heldMb;
    state.counters["first_ms"] = g_firstMs;
}
BENCHMARK(BM_ContentKit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3.0);

// The parts alone, to see which one a slow kit owes its time to.
void BM_Terrain(benchmark::State& state) {
    std::uint64_t seed = 1;
    const WorldSettings settings;
    for (auto _ : state) benchmark::DoNotOptimize(TerrainGenerator::Generate(seed++, settings.terrain));
}
BENCHMARK(BM_Terrain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_World(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        engine::ManualClock clock;
        auto engine = std::make_unique<engine::Engine>(clock);
        GameLayers::Name();
        GameWorld world = WorldBuilder().Build(*engine, seed++);
        benchmark::DoNotOptimize(engine::PhysicsWorld::Of(*engine).Raycast({0, 300, 0}, {0, -1, 0}));
        state.PauseTiming();
        world = GameWorld();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_World)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Models(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        ModelKit kit(seed++);
        kit.Prepare();
        benchmark::DoNotOptimize(kit.assets().meshCount());
    }
}
BENCHMARK(BM_Models)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Sounds(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        SoundKit kit(seed++);
        benchmark::DoNotOptimize(kit.byteSize());
    }
}
BENCHMARK(BM_Sounds)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    MeasureFirstBuild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
