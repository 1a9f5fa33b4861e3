#pragma once
// Band-limited single-cycle tables of the basic waveforms. Each waveform is stored once per
// octave of harmonic content (1, 2, 4 ... 512 harmonics), so an oscillator can pick the
// richest table whose top harmonic stays under the Nyquist frequency and never aliases.
// Harmonics are tapered with Lanczos factors: no Gibbs ringing, a softer, less buzzy top.

#include <array>
#include <vector>

namespace velmora {

enum class Waveform { kSine, kSquare, kSaw, kTriangle };

class Wavetable {
public:
    static constexpr int kSizeBits = 11;
    static constexpr int kSize = 1 << kSizeBits;  // samples per cycle
    static constexpr int kLevels = 10;            // level L holds 2^L harmonics

    // --- Lifecycle ---------------------------------------------------------------------
    // The process-wide tables of one waveform, built on first use (a few milliseconds for
    // all four) and read-only afterwards, so concurrent readers are safe.
    static const Wavetable& Of(Waveform wave);
    Wavetable(const Wavetable&) = delete;
    Wavetable& operator=(const Wavetable&) = delete;

    // --- Operations --------------------------------------------------------------------
    // The table for a tone that may hold up to `harmonicRoom` harmonics below Nyquist
    // (Nyquist / fundamental). kSize + 1 floats: the first sample repeats at the end so
    // linear interpolation needs no wrap test. Peak of every level is 1.
    const float* ForRoom(float harmonicRoom) const;
    const float* Level(int level) const { return levels_[static_cast<std::size_t>(level)].data(); }

private:
    explicit Wavetable(Waveform wave);

    std::array<std::vector<float>, kLevels> levels_;  // kSize + 1 samples each, one cycle
};

}  // namespace velmora
