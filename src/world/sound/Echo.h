#pragma once
// A feedback delay with a darkening repeat: each echo comes back quieter and duller, the way
// a cave wall answers a drip.

#include <span>

namespace velmora {

class Echo {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // delaySeconds between repeats; feedback 0..0.95 (level of each repeat relative to the
    // one before); toneHz: low-pass applied on every pass.
    Echo(int sampleRate, float delaySeconds, float feedback, float toneHz = 4000.0f);

    // --- Operations --------------------------------------------------------------------
    // Adds wet × the echoes (not the dry sound) of `dry` onto `out`, which may be longer.
    void Add(std::span<const float> dry, std::span<float> out, float wet) const;
    // As Add for a loop of dry.size() samples: echoes past the end land on the start.
    void AddLoop(std::span<const float> dry, std::span<float> out, float wet) const;
    int TailFrames() const;  // frames until the repeats are below -60 dB

private:
    void Run(std::span<const float> dry, std::span<float> out, float wet, std::size_t total, bool wrap) const;

    int delay_;       // frames
    float feedback_;
    float tone_;      // low-pass coefficient per pass, 0..1
    int tailFrames_;
};

}  // namespace velmora
