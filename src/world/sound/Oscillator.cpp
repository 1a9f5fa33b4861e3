#include "world/sound/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int kFracBits = 32 - Wavetable::kSizeBits;
constexpr std::uint32_t kFracMask = (std::uint32_t{1} << kFracBits) - 1;
constexpr float kFracScale = 1.0f / static_cast<float>(std::uint32_t{1} << kFracBits);
constexpr std::size_t kBlock = 64;  // samples between table-level choices in a sweep

std::uint32_t Step(double stepPerHz, float hz) {
    // Negative frequencies run the cycle backwards (the accumulator wraps); a non-finite or
    // absurd one stands still rather than overflow the conversion.
    double step = static_cast<double>(hz) * stepPerHz;
    if (!(step > -4.0e12 && step < 4.0e12)) step = 0.0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(step));
}

}  // namespace

Oscillator::Oscillator(Waveform wave, int sampleRate, float startPhase)
    : table_(Wavetable::Of(wave)),
      sampleRate_(static_cast<float>(std::max(1, sampleRate))),
      stepPerHz_(4294967296.0 / std::max(1, sampleRate)),
      phase_(static_cast<std::uint32_t>(
          static_cast<std::uint64_t>(std::llround((startPhase - std::floor(startPhase)) * 4294967296.0)))) {}

float Oscillator::phase() const { return static_cast<float>(phase_ / 4294967296.0); }

void Oscillator::Add(std::span<float> out, float hz, float gain) {
    const float* table = table_.ForRoom(0.5f * sampleRate_ / std::max(std::abs(hz), 1e-3f));
    const std::uint32_t step = Step(stepPerHz_, hz);
    std::uint32_t phase = phase_;
    for (float& sample : out) {
        const std::uint32_t index = phase >> kFracBits;
        const float frac = static_cast<float>(phase & kFracMask) * kFracScale;
        const float a = table[index];
        sample += gain * (a + frac * (table[index + 1] - a));
        phase += step;
    }
    phase_ = phase;
}

void Oscillator::Add(std::span<float> out, std::span<const float> hz, float gain) {
    const std::size_t n = std::min(out.size(), hz.size());
    // Steps in float: below Nyquist they fit an int32 and the rounding (at most 128 phase
    // units, a thousandth of a hertz) is far below hearing. Clamped so a stray value cannot
    // overflow the conversion; std::max(-limit, NaN) gives -limit.
    const float stepPerHz = static_cast<float>(stepPerHz_);
    constexpr float kLimit = 2147483000.0f;
    std::int32_t steps[kBlock];
    std::uint32_t phase = phase_;
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t count = std::min(kBlock, n - begin);
        const float* f = hz.data() + begin;
        float top = 1e-3f;
        for (std::size_t i = 0; i < count; ++i) top = std::max(top, std::abs(f[i]));
        for (std::size_t i = 0; i < count; ++i)
            steps[i] = static_cast<std::int32_t>(std::min(kLimit, std::max(-kLimit, f[i] * stepPerHz)));
        const float* table = table_.ForRoom(0.5f * sampleRate_ / top);
        float* o = out.data() + begin;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t index = phase >> kFracBits;
            const float frac = static_cast<float>(phase & kFracMask) * kFracScale;
            const float a = table[index];
            o[i] += gain * (a + frac * (table[index + 1] - a));
            phase += static_cast<std::uint32_t>(steps[i]);
        }
    }
    phase_ = phase;
}

}  // namespace velmora
