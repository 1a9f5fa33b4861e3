#pragma once
// A wavetable oscillator: a 32-bit phase accumulator reading the band-limited tables of
// Wavetable with linear interpolation. Integer phase keeps long loops exact: a tone whose
// frequency fits a whole number of cycles into a loop comes back to the same phase.

#include <cstdint>
#include <span>

#include "world/sound/Wavetable.h"

namespace velmora {

class Oscillator {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // startPhase in cycles (0..1); 0.25 starts a sine at its crest.
    Oscillator(Waveform wave, int sampleRate, float startPhase = 0.0f);

    // --- Operations --------------------------------------------------------------------
    // Adds gain × the wave at a steady frequency (Hz) onto `out`.
    void Add(std::span<float> out, float hz, float gain);
    // Adds gain × the wave following one frequency (Hz) per output sample; `hz` must be at
    // least as long as `out`. The table level follows the highest pitch of each short block.
    void Add(std::span<float> out, std::span<const float> hz, float gain);
    float phase() const;  // cycles, 0..1

private:
    const Wavetable& table_;
    float sampleRate_;    // Hz
    double stepPerHz_;    // phase units (2^32 per cycle) per sample for 1 Hz
    std::uint32_t phase_; // 2^32 = one cycle
};

}  // namespace velmora
