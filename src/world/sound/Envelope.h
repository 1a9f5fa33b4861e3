#pragma once
// An ADSR amplitude envelope: linear attack to 1, exponential decay to the sustain level,
// and after the note is let go an exponential release that lands exactly on 0.

#include <span>

namespace velmora {

class Envelope {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // Times in seconds (negative ones count as 0); sustain is a level 0..1.
    Envelope(float attack, float decay, float sustain, float release);

    // --- Operations --------------------------------------------------------------------
    // Multiplies `out` (sample 0 = note on) by the envelope of a note let go after `held`
    // seconds; everything after the release has ended becomes silence.
    void Apply(std::span<float> out, int sampleRate, float held) const;
    float Length(float held) const;  // seconds until silence: held + release

    float attack;   // seconds from 0 to full level
    float decay;    // seconds to fall (to within 1 %) from full level to sustain
    float sustain;  // level held until release, 0..1
    float release;  // seconds from let-go to silence
};

}  // namespace velmora
