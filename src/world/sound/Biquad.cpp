/*
 * Filters sample buffers in place with two values of memory that carry over from one call to the
 * next, so a long sound can be passed in pieces. Set turns a frequency and q into coefficients
 * without touching that memory. The swept and looped forms are both built on the plain Process.
 */
#include "world/sound/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {

namespace {
constexpr std::size_t kSweepBlock = 32;     // samples per coefficient update
constexpr std::size_t kLoopWarmUp = 8192;   // samples; far longer than any of our filters ring
}  // namespace

Biquad::Biquad(FilterType type, int sampleRate, float hz, float q)
    : type_(type), sampleRate_(static_cast<float>(std::max(1, sampleRate))), q_(q) {
    Set(hz, q);
}

void Biquad::Set(float hz, float q) {
    q_ = std::clamp(q, 0.1f, 50.0f);
    const float f = std::clamp(hz, 10.0f, 0.45f * sampleRate_);
    const double w = 2.0 * std::numbers::pi * f / sampleRate_;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q_);
    const double a0 = 1.0 + alpha;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (type_) {
        case FilterType::kLowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case FilterType::kHighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case FilterType::kBandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here saves a multiplication per sample. As a check, the low-pass has b0 + b1
    // + b2 = 2(1 - cw), equal to a0 + a1 + a2, so a constant input passes unchanged.
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2.0 * cw / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}

void Biquad::Reset() { z1_ = z2_ = 0.0f; }

void Biquad::Process(std::span<float> data) {
    const float b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    float z1 = z1_, z2 = z2_;
    for (float& x : data) {
        const float in = x;
        const float y = b0 * in + z1;
        // z1 needs the old z2, so these two updates must stay in this order.
        z1 = b1 * in - a1 * y + z2;
        z2 = b2 * in - a2 * y;
        x = y;
    }
    // Flush denormals left by long silences.
    z1_ = std::abs(z1) < 1e-20f ? 0.0f : z1;
    z2_ = std::abs(z2) < 1e-20f ? 0.0f : z2;
}

// Only the length common to both spans is filtered. For 70 samples the blocks are 32, 32 and 6
// long, using hz[0], hz[32] and hz[64]; the last cutoff stays set afterwards.
void Biquad::Process(std::span<float> data, std::span<const float> hz) {
    const std::size_t n = std::min(data.size(), hz.size());
    for (std::size_t begin = 0; begin < n; begin += kSweepBlock) {
        const std::size_t count = std::min(kSweepBlock, n - begin);
        Set(hz[begin], q_);
        Process(data.subspan(begin, count));
    }
}

void Biquad::ProcessLoop(std::span<float> data) {
    const std::size_t warm = std::min(kLoopWarmUp, data.size());
    // The warm-up runs on a copy, because the real pass must still find the loop's end unfiltered.
    // A loop shorter than the warm-up length is copied whole.
    std::vector<float> tail(data.end() - static_cast<std::ptrdiff_t>(warm), data.end());
    Process(tail);
    Process(data);
}

}  // namespace velmora
