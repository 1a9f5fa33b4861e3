#pragma once
// A first-order (6 dB per octave) low-pass or high-pass: the gentle filter that takes the
// edge off a bright wave or the rumble out of noise.

#include <span>

#include "world/sound/Biquad.h"

namespace velmora {

class OnePole {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // type: FilterType::kLowPass or kHighPass (a band-pass is treated as low-pass).
    OnePole(FilterType type, int sampleRate, float hz);

    // --- Operations --------------------------------------------------------------------
    void Process(std::span<float> data);      // in place
    void ProcessLoop(std::span<float> data);  // as Biquad::ProcessLoop

private:
    bool highPass_;
    float a_;             // smoothing factor per sample, 0..1
    float state_ = 0.0f;  // the low-passed signal so far
};

}  // namespace velmora
