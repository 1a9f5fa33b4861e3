#pragma once
// The short musical cues: rewards, alerts, fanfares, pickups, the interface's buy sound and
// the boss theme. Mono at the Synth's rate, silent at both ends, not yet normalised.
// The Synth's seed moves each cue by a step or two of pitch, never its shape.

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class JingleSounds {
public:
    // --- Operations: progress ---------------------------------------------------------------
    static std::vector<float> LevelUp(Synth& synth);    // a quick rising arpeggio and a sparkle
    static std::vector<float> GameOver(Synth& synth);   // four falling tones, the last one sagging
    static std::vector<float> HomeComplete(Synth& synth);
    static std::vector<float> Sparkle(Synth& synth);    // task done: a rising shower of glints
    static std::vector<float> BookChime(Synth& synth);  // two glassy chimes
    static std::vector<float> Upgrade(Synth& synth);    // a two-note coin blip
    static std::vector<float> Mushroom(Synth& synth);   // a springy boing and glints
    static std::vector<float> LowEnergy(Synth& synth);  // two falling double beeps
    static std::vector<float> Wise(Synth& synth);       // a singing bowl
    static std::vector<float> FamilyFound(Synth& synth);   // a harp sweep and a bell chord
    static std::vector<float> MemberJoined(Synth& synth);  // a bright staggered bell chord

    // --- Operations: victories ----------------------------------------------------------------
    static std::vector<float> BossDefeated(Synth& synth);  // brass "da-daa" with a drum
    static std::vector<float> ClanDefeated(Synth& synth);  // a tom roll into a brass chord
    static std::vector<float> AllBossesDefeated(Synth& synth);       // a fanfare
    static std::vector<float> AllSuperBossesDefeated(Synth& synth);  // a bigger fanfare, timpani
    static std::vector<float> GameWon(Synth& synth);                 // the long fanfare
    static std::vector<float> BossMusic(Synth& synth);  // a tense minor ostinato with drums, ~7 s
};

}  // namespace velmora
