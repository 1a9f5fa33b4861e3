#pragma once
// The clip names a creature's Enemy component is set up with, one field per Enemy setting of
// the same name. Every name listed here is a clip of the creature's model; an empty string
// means the creature has no such clip (no swimming, no special attack).

#include <string>
#include <vector>

namespace velmora {

struct CreatureClipNames {
    std::vector<std::string> idleAnimName;  // two idle clips, played in turn
    std::string runningAnimName;            // running, also the idle patrol; for a creature that cannot run, its casting motion
    std::string attackAnimName;             // the bite or blow, looped while in reach
    std::string deathAnimName;
    std::string swimAnimName;               // "" for creatures that do not swim
    std::string specialAttackName;          // "" for creatures that cast no effect

    bool empty() const { return idleAnimName.empty(); }
};

}  // namespace velmora
