#include "world/sound/Envelope.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
constexpr double kTimeConstants = 4.6;  // e^-4.6 = 1 %: "decay time" means down to 1 %
constexpr std::size_t kBlock = 16;      // samples between exact envelope values
}  // namespace

Envelope::Envelope(float attack_, float decay_, float sustain_, float release_)
    : attack(std::max(0.0f, attack_)),
      decay(std::max(0.0f, decay_)),
      sustain(std::clamp(sustain_, 0.0f, 1.0f)),
      release(std::max(0.0f, release_)) {}

float Envelope::Length(float held) const { return std::max(0.0f, held) + release; }

void Envelope::Apply(std::span<float> out, int sampleRate, float held) const {
    const double rate = std::max(1, sampleRate);
    const double attackFrames = attack * rate;
    const double decayFrames = decay * rate;
    const double heldFrames = std::max(0.0f, held) * rate;
    const double releaseFrames = release * rate;
    auto holding = [&](double frame) {
        if (frame < attackFrames) return frame / attackFrames;
        if (decayFrames <= 0.0) return static_cast<double>(sustain);
        return sustain + (1.0 - sustain) * std::exp(-kTimeConstants * (frame - attackFrames) / decayFrames);
    };
    const double letGo = holding(heldFrames);
    auto level = [&](double frame) {
        if (frame < heldFrames) return holding(frame);
        const double r = frame - heldFrames;
        if (r >= releaseFrames) return 0.0;
        // Exponential fall times a linear ramp, so the release lands exactly on 0.
        return letGo * std::exp(-kTimeConstants * r / releaseFrames) * (1.0 - r / releaseFrames);
    };

    // Exact values every kBlock samples, straight lines between: the curve is smooth at that
    // scale, and the multiply becomes a plain loop.
    const std::size_t silentFrom =
        std::min(out.size(), static_cast<std::size_t>(std::ceil(heldFrames + releaseFrames)));
    float g0 = static_cast<float>(level(0.0));
    for (std::size_t begin = 0; begin < silentFrom; begin += kBlock) {
        const std::size_t count = std::min(kBlock, silentFrom - begin);
        const float g1 = static_cast<float>(level(static_cast<double>(begin + kBlock)));
        const float step = (g1 - g0) / static_cast<float>(kBlock);
        float* o = out.data() + begin;
        for (std::size_t i = 0; i < count; ++i) o[i] *= g0 + step * static_cast<float>(i);
        g0 = g1;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(silentFrom), out.end(), 0.0f);
}

}  // namespace velmora
