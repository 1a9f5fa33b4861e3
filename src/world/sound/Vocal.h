#pragma once
// An animal voice: a saw "vocal fold" following a pitch contour with vibrato, plus breath,
// shaped by parallel formant band-passes (the throat and mouth) and a loudness contour.
// The horse's whinnies, nickers and calls and the creatures' cries and growls are all this
// one model with different settings.

#include <array>
#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class Vocal {
public:
    struct Formant {
        float hz;    // centre frequency
        float q;     // sharpness
        float gain;  // linear
    };

    // A horse's throat: open, nasal, with a strong second formant.
    static constexpr std::array<Formant, 4> kHorse{{{800.0f, 3.0f, 1.0f}, {1600.0f, 4.0f, 0.75f},
                                                    {2900.0f, 5.0f, 0.4f}, {4100.0f, 6.0f, 0.2f}}};
    // A beast's throat: lower, darker.
    static constexpr std::array<Formant, 4> kBeast{{{420.0f, 2.5f, 1.0f}, {950.0f, 3.5f, 0.7f},
                                                    {2000.0f, 4.0f, 0.3f}, {3300.0f, 5.0f, 0.12f}}};

    struct Settings {
        float seconds = 1.0f;           // length of the voice
        Breakpoints pitch;              // Hz
        Breakpoints vibrato;            // depth, ± fraction of the pitch (also drives tremolo)
        float vibratoHz = 10.0f;
        Breakpoints loudness;           // 0..1 against seconds
        std::array<Formant, 4> formants = kHorse;
        float formantScale = 1.0f;      // > 1: a smaller body (a foal)
        float breath = 0.12f;           // share of noise in the source
        float roughness = 0.0f;         // saturation drive; 0 = clean
        float flutter = 0.0f;           // depth of random amplitude flutter (a growl's rattle), 0..1
        float flutterHz = 30.0f;        // its rate
    };

    // --- Operations --------------------------------------------------------------------
    // Renders the voice (mono, at the Synth's rate), faded in and out, not normalised.
    static std::vector<float> Sing(Synth& synth, const Settings& settings);
};

}  // namespace velmora
