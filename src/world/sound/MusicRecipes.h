#pragma once
// The three background music loops. Each returns interleaved stereo at the Synth's rate
// (not yet normalised),
// a whole number of bars long, and seamless: every note, echo and reverb tail that rings
// past the end is folded onto the start, so the loop point cannot be heard.
// The Synth's seed picks the key, the chord progression and the melody.

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class MusicRecipes {
public:
    // Day: a bright major-pentatonic melody over soft saw pads, round bass and a light beat;
    // 100 beats per minute, 8 bars (19.2 s).
    static std::vector<float> Day(Synth& synth);
    // Night: slow and minor; a breathy flute over sine pads, airy noise and a long reverb;
    // 60 beats per minute, 6 bars (24 s).
    static std::vector<float> Night(Synth& synth);
    // Cave: a dark, slowly filtered drone with water drips answered by echoes; 24 s.
    static std::vector<float> Cave(Synth& synth);
};

}  // namespace velmora
