#pragma once
// A second-order filter (the audio-EQ-cookbook low-pass, high-pass and band-pass) in
// transposed direct form II. The cutoff can follow a curve: coefficients are recomputed
// every few samples, which is how whooshes, formants and wind are swept.

#include <span>

namespace velmora {

enum class FilterType {
    kLowPass,
    kHighPass,
    kBandPass,  // 0 dB at the centre frequency; q sets the width
};

class Biquad {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // hz: cutoff or centre frequency, clamped to 10 Hz .. 0.45 × the sample rate.
    // q: resonance; 0.707 is the flattest low/high-pass, higher is narrower.
    Biquad(FilterType type, int sampleRate, float hz, float q = 0.7071f);

    // --- Operations --------------------------------------------------------------------
    void Set(float hz, float q);  // new coefficients; the state carries on (no click)
    void Process(std::span<float> data);  // filters in place
    // Filters in place with the cutoff following hz[i] (sampled every 32 samples).
    void Process(std::span<float> data, std::span<const float> hz);
    // Filters a loop as if it had been playing round and round: the state is first run
    // through the loop's last samples, so the start follows on from the end without a jump.
    void ProcessLoop(std::span<float> data);
    void Reset();  // forgets the past input

private:
    FilterType type_;
    float sampleRate_;  // Hz
    float q_;
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;  // normalised by a0
    float z1_ = 0.0f, z2_ = 0.0f;  // state
};

}  // namespace velmora
