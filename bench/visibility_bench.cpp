// Cost of the per-frame visibility pass (VisibilitySystem::LateFrame alone, not the rest of
// the frame) over a scattered world of renderers, for the three cases a frame meets: nothing
// moved (the pass skips the frustum tests), a tenth of the renderers moved, and the camera
// turned (every renderer is tested against every camera).

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Mesh.h"
#include "engine/core/Random.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VisibilitySystem.h"

namespace {

// The engine takes the clock in its constructor, so clock is declared before it and is destroyed
// after it. The camera and renderer pointers refer to components of objects made in the engine and
// are usable only while this World lives.
struct World {
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Camera* camera = nullptr;
    std::vector<engine::Renderer*> renderers;

    World(int count, int cameras) {
        auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(2.0f)));
        // The fixed seed scatters the props the same way in every run, so timings from two runs
        // compare the same world.
        engine::Random random(7);
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = engine.CreateObject("prop");
            o.transform().SetPosition({random.Range(-500.0f, 500.0f), 0.0f, random.Range(-500.0f, 500.0f)});
            renderers.push_back(&o.AddComponent<engine::Renderer>(mesh));
        }
        for (int c = 0; c < cameras; ++c) {
            engine::GameObject& cam = engine.CreateObject("camera");
            cam.transform().SetPosition({0.0f, 20.0f, static_cast<float>(-c * 50)});
            // With several cameras the pointer ends on the last one made: for two, the one at z =
            // -50, while the one at z = 0 stays still.
            camera = &cam.AddComponent<engine::Camera>();
        }
        // One whole frame runs before any timing, so the timed loops don't begin with the world's
        // first frame.
        Frame();
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    void Pass() { engine::VisibilitySystem::Of(engine).LateFrame(engine); }
};

void StillWorld(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) world.Pass();
    state.counters["tests"] = static_cast<double>(engine::VisibilitySystem::Of(world.engine).testsLastFrame());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void TenthMoving(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), 1);
    std::size_t next = 0;
    for (auto _ : state) {
        // With 1000 renderers each pass moves 100. next carries over between passes, so ten passes
        // move each renderer once.
        for (std::size_t i = 0; i < world.renderers.size() / 10; ++i) {
            engine::Transform& t = world.renderers[next]->transform();
            t.SetPosition(t.position() + glm::vec3(0.1f, 0.0f, 0.0f));
            next = (next + 1) % world.renderers.size();
        }
        world.Pass();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void TurningCamera(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw += 1.0f;
        world.camera->transform().SetEulerAngles({10.0f, yaw, 0.0f});
        world.Pass();
    }
    // Items are renderers, not renderer and camera pairs, so the two-camera run still counts 10000
    // per pass.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(StillWorld)->Arg(1000)->Arg(10000);
BENCHMARK(TenthMoving)->Arg(1000)->Arg(10000);
// The second argument is the camera count, read as state.range(1).
BENCHMARK(TurningCamera)->Args({1000, 1})->Args({10000, 1})->Args({10000, 2});

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
