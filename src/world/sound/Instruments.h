#pragma once
// The synthesized instruments the music and jingles play: each call renders one note (or
// one drum hit) into a new mono buffer whose sample 0 is the onset. Gains are linear; a
// note at gain 1 peaks near 1. Random detail (noise, slight detune) comes from the Synth.

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class Instruments {
public:
    // --- Operations: pitched -------------------------------------------------------------
    // A struck chime: slightly stretched partials, the high ones dying first; rings for
    // about `ring` seconds.
    static std::vector<float> Bell(Synth& synth, float hz, float ring, float gain = 1.0f);
    // A soft mallet or plucked note (triangle and sine), decaying over `ring` seconds.
    static std::vector<float> Pluck(Synth& synth, float hz, float ring, float gain = 1.0f);
    // A brass-like swell: two detuned saws through a low-pass that opens on the attack.
    static std::vector<float> Brass(Synth& synth, float hz, float held, float gain = 1.0f);
    // A breathy flute: near-sine with a little vibrato and band-passed breath.
    static std::vector<float> Flute(Synth& synth, float hz, float held, float gain = 1.0f);
    // One steady voice of a pad: slow attack and release; detune a pair of them for width.
    // The bus it lands on does the filtering.
    static std::vector<float> Pad(const Synth& synth, Waveform wave, float hz, float held, float attack, float release,
                                  float gain = 1.0f);

    // --- Operations: drums and textures ---------------------------------------------------
    static std::vector<float> Kick(Synth& synth, float gain = 1.0f);   // soft round kick
    static std::vector<float> Snare(Synth& synth, float gain = 1.0f);  // light snare / rim
    static std::vector<float> HiHat(Synth& synth, float ring, float gain = 1.0f);
    static std::vector<float> Tom(Synth& synth, float hz, float gain = 1.0f);  // hz: the settled pitch
    // `glints` tiny bell pings between lowHz and highHz spread over `seconds` (rising in
    // pitch when `rising`), rings included.
    static std::vector<float> Sparkle(Synth& synth, float seconds, float lowHz, float highHz, int glints, bool rising,
                                      float gain = 1.0f);
};

}  // namespace velmora
