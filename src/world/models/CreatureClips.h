#pragma once
// The motions of the creatures' body plans, written against joint paths every model of a plan
// shares (ClipWriter skips the joints a model lacks, so a three-headed dog and a stag take the
// same gallop). One clip per model kind and motion, shared by its boss builds, which differ
// only in extras the clips never key. Lengths follow the game's timings: attacks and casts
// about a second, deaths one and a half; idles, runs and swims loop seamlessly.
//
// Joint paths by plan:
//   Quadruped, Hopper: Body, Body/Neck, Body/Neck/Head, Body/Neck/Head/Jaw (and NeckL/HeadL/JawL,
//       NeckR/HeadR/JawR for extra heads), Body/Tail, Body/LegFL and Body/LegFL/ShinFL (FR, BL, BR).
//   Biped: Body, Body/Neck, Body/Neck/Head, Body/Neck/Head/Jaw, Body/Tail, Body/LegL and
//       Body/LegL/ShinL (R), Body/LegML, Body/LegMR (a second pair of legs), Body/ArmL and
//       Body/ArmL/ForearmL (R).
//   Flyer: the biped's body, neck, head, jaw, tail and legs, Body/WingL and Body/WingL/WingTipL (R).
//   Fish: Body, Body/Jaw, Body/Tail, Body/Tail/TailFin, Body/FinL, Body/FinR.
//   Floater: Body, Body/Head, Body/ArmL and Body/ArmL/FistL (R), Body/Core, Body/Shards.
//   Plant: Stalk, Stalk/Stalk2, Stalk/Stalk2/Head, Stalk/Stalk2/Head/Jaw, LeafL, LeafR, LeafB.

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class CreatureClips {
public:
    enum class Plan { Quadruped, Hopper, Biped, Flyer, Fish, Floater, Plant };
    enum class Motion {
        Idle,    // loop: breathing, small looks
        Look,    // loop: the second idle (looking about, sniffing, preening)
        Run,     // loop: the plan's gait (gallop, hop, sprint, wing beats, tail beats, drift)
        Attack,  // once, about 1 s: the bite or blow
        Cast,    // once, about 1.1 s: wind up and throw an effect forward
        Death,   // once, 1.5 s: falls and lies still
        Swim,    // loop: paddling with the head up
    };

    // --- Operations --------------------------------------------------------------------
    // The clip of `motion` for `rig`, named `name` and cached as "<kind>.<name>".
    static std::shared_ptr<const engine::AnimationClip> Get(ModelAssets& assets, const ModelRecipe& rig,
                                                            const std::string& kind, Plan plan, Motion motion,
                                                            const std::string& name);
    // Adds every clip to `rig` in order, with the creature's clip settings already in
    // rig.clipNames: idles, run, attack, special attack (when named), death, swim (when named).
    static void AddCreatureClips(ModelAssets& assets, ModelRecipe& rig, const std::string& kind, Plan plan);
    // The length in seconds of the once-played motions.
    static float LengthOf(Motion motion);
};

}  // namespace velmora
