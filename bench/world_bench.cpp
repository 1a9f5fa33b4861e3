// Time to make the island on one core: the layout alone (terrain heights, caves, home base,
// scatter), the terrain's render chunks alone, and the whole world put into a scene with its
// colliders built (one ray cast makes the physics world build every pending shape). CPU time
// of the process, not wall time. Counters: objects made and MB of mesh data held.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "world/scene/GameLayers.h"
#include "world/scene/WorldBuilder.h"
#include "world/scene/WorldLayout.h"
#include "world/terrain/TerrainGenerator.h"

using namespace velmora;

namespace {

double MeshMegabytes(const std::vector<engine::Mesh>& meshes) {
    std::size_t bytes = 0;
    for (const engine::Mesh& m : meshes)
        bytes += m.vertexCount() * (sizeof(glm::vec3) * 2 + sizeof(glm::vec4)) + m.indices().size() * sizeof(std::uint32_t);
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_TerrainHeights(benchmark::State& state) {
    WorldSettings settings;
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(TerrainGenerator::Generate(seed++, settings.terrain));
}
BENCHMARK(BM_TerrainHeights)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WorldLayout(benchmark::State& state) {
    std::uint64_t seed = 1;
    std::size_t items = 0;
    for (auto _ : state) {
        auto layout = WorldLayout::Make(seed++);
        items = layout->scatter().size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["scatter"] = static_cast<double>(items);
}
BENCHMARK(BM_WorldLayout)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_TerrainChunks(benchmark::State& state) {
    const auto layout = WorldLayout::Make(1);
    double mb = 0.0;
    for (auto _ : state) {
        auto chunks = WorldBuilder::TerrainChunks(*layout);
        mb = MeshMegabytes(chunks);
        benchmark::DoNotOptimize(chunks);
    }
    state.counters["mesh_MB"] = mb;
}
BENCHMARK(BM_TerrainChunks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The whole world into a fresh engine; tearing the engine down is not timed.
void BM_WorldBuild(benchmark::State& state) {
    std::uint64_t seed = 1;
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::ManualClock clock;
        auto engine = std::make_unique<engine::Engine>(clock);
        GameLayers::Name();
        WorldBuilder builder;
        GameWorld world = builder.Build(*engine, seed++);
        benchmark::DoNotOptimize(engine::PhysicsWorld::Of(*engine).Raycast({0, 300, 0}, {0, -1, 0}));
        objects = engine->objectCount();
        state.PauseTiming();
        world = GameWorld();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_WorldBuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
