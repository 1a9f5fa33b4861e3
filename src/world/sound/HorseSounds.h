#pragma once
// The flying horse and its family: greetings, idle calls, attack swings, movement loops,
// death, drinking and eating. Every function renders one whole clip (mono, at the Synth's
// rate, not yet normalised: SoundKit sets each clip's peak); the loops are seamless.

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class HorseSounds {
public:
    // --- Operations: voice ----------------------------------------------------------------
    static std::vector<float> Greeting(Synth& synth, int index);  // three distinct whinnies, 0..2
    static std::vector<float> Snort(Synth& synth);                // lip-fluttering blow
    static std::vector<float> Nicker(Synth& synth);               // low, pulsing chuckle
    static std::vector<float> ShortNeigh(Synth& synth);
    static std::vector<float> Call(Synth& synth);                 // a ringing call that echoes off the hills
    static std::vector<float> Death(Synth& synth);                // a falling whinny and the body's thud
    // familyNumber 1 and 2: the mates (a bright and a deeper adult); 3 and 4: the foals.
    static std::vector<float> Family(Synth& synth, int familyNumber);

    // --- Operations: body -----------------------------------------------------------------
    static std::vector<float> Attack(Synth& synth, int index);    // whoosh and impact, 0..2
    static std::vector<float> Gallop(Synth& synth);               // loop: four strides of hooves
    static std::vector<float> Wings(Synth& synth);                // loop: four wing beats
    static std::vector<float> Drink(Synth& synth);                // loop: lapping and gulps
    static std::vector<float> Eat(Synth& synth);                  // three crunchy munches
};

}  // namespace velmora
