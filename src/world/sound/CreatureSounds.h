#pragma once
// The wild creatures' voices: bite, death cry, the growl when first provoked, and the
// spell of the creatures that cast effects. Mono at
// the Synth's rate, not yet normalised (SoundKit sets each clip's peak).

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class CreatureSounds {
public:
    static std::vector<float> Bite(Synth& synth);      // two snaps of the jaws over a snarl
    static std::vector<float> DeathCry(Synth& synth);  // a yelp that breaks and falls away
    static std::vector<float> Growl(Synth& synth);     // low, rattling, swelling
    // A caster's effect leaving its hands: a warbling charge that climbs, then a whoosh.
    static std::vector<float> Spell(Synth& synth);
};

}  // namespace velmora
