// Cost of advancing animated creatures: each has a chain of joints driven by two looping
// clips, and every creature is in the middle of a cross-fade, the most expensive blend.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace {

// "J<index>", after `prefix`. Appended piece by piece: g++ 12 in release warns falsely
// (-Wrestrict) about `"J" + std::to_string(j)`.
std::string JointName(int index, const char* prefix = "") {
    std::string name(prefix);
    name += 'J';
    name += std::to_string(index);
    return name;
}

std::shared_ptr<const engine::AnimationClip> MakeClip(const std::string& name, int joints, float swing) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1.0f, engine::WrapMode::Loop);
    std::string path;
    for (int j = 0; j < joints; ++j) {
        path += JointName(j, j == 0 ? "" : "/");
        for (int k = 0; k <= 4; ++k) {
            const float t = 0.25f * static_cast<float>(k);
            clip->AddRotationKey(path, t, glm::vec3(swing * (k % 2 ? 1.0f : -1.0f), 0, 0));
        }
        clip->AddPositionKey(path, 0.0f, {0, 0.5f, 0}).AddPositionKey(path, 1.0f, {0, 0.6f, 0});
    }
    return clip;
}

void BM_AdvanceCrossFadingCreatures(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    const int joints = static_cast<int>(state.range(1));
    engine::ManualClock clock;
    engine::Engine engine(clock);
    const auto walk = MakeClip("Walk", joints, 20.0f);
    const auto run = MakeClip("Run", joints, 35.0f);
    for (int c = 0; c < creatures; ++c) {
        engine::GameObject& root = engine.CreateObject("Creature");
        engine::GameObject* parent = &root;
        for (int j = 0; j < joints; ++j) parent = &engine.CreateObject(JointName(j), parent);
        auto& anim = root.AddComponent<engine::Animation>();
        anim.AddClip(walk);
        anim.AddClip(run);
        anim.Play("Walk");
    }
    clock.Advance(1.0 / 60.0);
    engine.Frame();
    auto& system = engine::AnimationSystem::Of(engine);
    std::vector<engine::Animation*> all = engine.FindObjectsOfType<engine::Animation>();
    for (engine::Animation* a : all) a->CrossFade("Run", 1e6f);  // stays mid-fade for the whole run

    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.time().deltaTime = 1.0f / 60.0f;
        system.AfterUpdate(engine);
    }
    state.SetItemsProcessed(state.iterations() * creatures * joints);
}

}  // namespace

BENCHMARK(BM_AdvanceCrossFadingCreatures)->Args({50, 8})->Args({200, 16});

BENCHMARK_MAIN();
