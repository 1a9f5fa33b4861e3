#pragma once
// Ambience and the world's own sounds: day and night beds, rain, thunder, the bonfire and
// the logs. Mono at the Synth's rate, not yet normalised; loops are seamless.

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class NatureSounds {
public:
    static std::vector<float> DayAmbience(Synth& synth);    // loop, 16 s: gusting wind and birdsong
    static std::vector<float> NightAmbience(Synth& synth);  // loop, 16 s: crickets, a breeze, an owl
    static std::vector<float> Rain(Synth& synth);           // loop, 12 s: hiss, wash and drops
    static std::vector<float> Thunder(Synth& synth);        // a crack and a long rolling rumble
    static std::vector<float> FireCrackle(Synth& synth);    // a flare of flame full of pops
    static std::vector<float> LogKnock(Synth& synth);       // two hollow knocks on wood
};

}  // namespace velmora
