// Frames with many pending scheduled calls: servicing must cost what is due, not what waits.

#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace {

struct Host : engine::Cloneable<Host> {
    int calls = 0;
};

// 10,000 pending calls spread over 100 seconds, each repeating every 100 s: about 1.7 come
// due per 60 Hz frame.
void BM_FrameWith10000PendingCalls(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    auto& host = engine.CreateObject("host").AddComponent<Host>();
    const int pending = static_cast<int>(state.range(0));
    for (int i = 0; i < pending; ++i) {
        const float first = 100.0f * static_cast<float>(i) / static_cast<float>(pending);
        host.InvokeRepeating(engine::InvokeName("Tick" + std::to_string(i % 50)), first, 100.0f, [&host] { ++host.calls; });
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    state.counters["pending"] = static_cast<double>(engine.scheduler().PendingCount());
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(host.calls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith10000PendingCalls)->Arg(0)->Arg(10000);

// Cancelling by name among many pending calls of one component.
void BM_CancelByName(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    auto& host = engine.CreateObject("host").AddComponent<Host>();
    const engine::InvokeName other("Other");
    const engine::InvokeName blink("Blink");  // made once, as game code does
    for (int i = 0; i < 1000; ++i) host.Invoke(other, 1000.0f, [] {});
    for (auto _ : state) {
        host.Invoke(blink, 1.0f, [] {});
        host.CancelInvoke(blink);
    }
}
BENCHMARK(BM_CancelByName);

}  // namespace

BENCHMARK_MAIN();
