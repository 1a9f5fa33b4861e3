#pragma once
// A small Schroeder reverb: four damped feedback combs in parallel, then two all-passes per
// output side (different lengths on the left and right, so a mono source comes out wide).
// Meant for ambience and music, not for realism.

#include <array>
#include <span>
#include <vector>

namespace velmora {

class Reverb {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // decaySeconds: time for the tail to fall by 60 dB. damping 0..1: how much faster the
    // highs die than the lows. size scales the delay lengths (1 = a hall, 2 = a cave).
    Reverb(int sampleRate, float decaySeconds, float damping = 0.3f, float size = 1.0f);

    // --- Operations --------------------------------------------------------------------
    // Adds wet × the reverberated `dry` onto the output sides; they may be longer than `dry`
    // (the tail rings on into silence) and `right` may be empty for a mono result.
    void Add(std::span<const float> dry, std::span<float> left, std::span<float> right, float wet);
    // The same for a loop of dry.size() frames: the tail that rings past the end is folded
    // onto the start, exactly as if the loop had been playing round before.
    void AddLoop(std::span<const float> dry, std::span<float> left, std::span<float> right, float wet);
    int TailFrames() const;  // frames after the input stops until the tail is below -60 dB

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t index = 0;
        float gain = 0.0f;    // feedback
        float filter = 0.0f;  // damping low-pass state (combs only)
    };
    // Runs `count` input frames through; writes the wet left and right. `count` must not
    // reach past any line's wrap point (see Room()).
    void Process(const float* in, float* left, float* right, std::size_t count);
    std::size_t Room() const;  // frames until the first line wraps
    void Clear();

    std::array<Line, 4> combs_;  // in parallel
    std::array<Line, 2> left_;   // all-passes in series
    std::array<Line, 2> right_;  // all-passes in series
    float damping_;              // feedback low-pass coefficient, 0..1
    int tailFrames_;
};

}  // namespace velmora
