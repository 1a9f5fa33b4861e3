#pragma once
// Noise for synthesis, drawn from the clip's own engine::Random so that every clip seeded
// alike hisses alike, whatever else the game has drawn from the shared source.
// engine::Random costs about 10 ns a draw, too slow for every sample of a 24 s loop, so each
// Add() takes one 64-bit key from it and turns (key, sample number) into a sample with a
// counter-based integer hash: white, uncorrelated, and still fixed by the clip's seed.

#include <cstdint>
#include <span>

#include "engine/core/Random.h"

namespace velmora {

enum class NoiseColour {
    kWhite,  // flat spectrum
    kPink,   // -3 dB per octave: rain, surf, a soft hiss
    kBrown,  // -6 dB per octave: wind, rumble
};

class SoundNoise {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    explicit SoundNoise(std::uint64_t seed);

    // --- Operations --------------------------------------------------------------------
    // Adds gain × noise of that colour onto `out`; each colour keeps its own filter state,
    // so consecutive calls continue one stream. Peaks stay within about ±gain.
    void Add(std::span<float> out, NoiseColour colour, float gain);
    engine::Random& random() { return random_; }  // for the clip's other random choices

private:
    std::uint64_t NextKey();

    engine::Random random_;
    float pink_[7] = {};  // Paul Kellet's pink filter bank
    float brown_ = 0.0f;  // leaky integrator of white noise
};

}  // namespace velmora
