// Time to synthesize the whole sound kit (every clip the game plays) on one core, and the
// share of its largest pieces. Counters: clips, MB of PCM held, and the one-off cost of the
// band-limited wavetables (built once per process, before the first clip).

#include "world/sound/SoundKit.h"
#include "world/sound/Wavetable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace velmora;

namespace {

double WavetableSeconds() {
    static const double seconds = [] {
        const auto start = std::chrono::steady_clock::now();
        for (Waveform w : {Waveform::kSine, Waveform::kSquare, Waveform::kSaw, Waveform::kTriangle})
            benchmark::DoNotOptimize(Wavetable::Of(w).Level(0));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }();
    return seconds;
}

void BM_WholeSoundKit(benchmark::State& state) {
    state.counters["wavetables_ms"] = WavetableSeconds() * 1000.0;
    std::uint64_t seed = 1;
    std::size_t bytes = 0, clips = 0;
    for (auto _ : state) {
        SoundKit kit(seed++);
        bytes = kit.byteSize();
        clips = kit.Names().size();
        benchmark::DoNotOptimize(kit.Find("SoundManager.dayBackgroundClip"));
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["pcm_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WholeSoundKit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One clip alone, for the ones that dominate the kit.
void BM_OneClip(benchmark::State& state, const char* name) {
    WavetableSeconds();
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(SoundKit::Build(name, seed++));
}
BENCHMARK_CAPTURE(BM_OneClip, day_music, "SoundManager.dayBackgroundClip")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, night_music, "SoundManager.nightBackgroundClip")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, cave_music, "SoundManager.caveClip")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, rain, "EffectsHandler.rainEffects")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, day_ambience, "SoundManager.extraBackgroundSources.day")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, whinny, "OrvPlayer.startingClip[0]")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
