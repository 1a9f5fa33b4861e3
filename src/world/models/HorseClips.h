#pragma once
// The motions of the winged-horse body plan (HorseModels), written once per build (adult,
// foal) and shared by every horse of that build. Lengths follow the game's timings: attacks
// about a second (the horse leaves an attack after 83 % of it), the hit half a second, death
// one and a half; walk, run, hover, swim, eat, idle and fight loop seamlessly.

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class HorseClips {
public:
    enum Motion {
        Idle,     // loop: breathing, wings folded
        Graze,    // loop: looking about and pawing
        Walk,     // loop: four-beat walk
        Run,      // loop: gallop with the wings beating (running is low flight)
        Attack1,  // once: rears and strikes with the forelegs
        Attack2,  // once: bucks and kicks out behind
        Fight,    // loop: rearing strikes, over and over
        Hit,      // once: flinches
        Death,    // once: buckles and falls onto its left side
        Swim,     // loop: paddles with the head up (also drinking)
        Hover,    // loop: beats the wings in place, legs hanging (also standing up)
        Eat,      // loop: head down, chewing
        Howl,     // once: head to the sky, wings raised
    };

    // --- Operations --------------------------------------------------------------------
    // The clip of `motion` for `rig`, a horse of the foal or adult build.
    static std::shared_ptr<const engine::AnimationClip> Get(ModelAssets& assets, const ModelRecipe& rig, bool foal,
                                                            Motion motion);
    // The egg's rocking (loop).
    static std::shared_ptr<const engine::AnimationClip> EggWobble(ModelAssets& assets, const ModelRecipe& rig);
};

}  // namespace velmora
