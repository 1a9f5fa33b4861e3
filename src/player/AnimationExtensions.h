#pragma once
// Plays a clip on an Animation component, optionally on real time so it keeps moving while
// the game is paused (time scale 0): the edit panel shows the avatar's clip over the paused
// world this way.

#include <functional>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Sequence.h"

namespace velmora {

class AnimationExtensions {
public:
    // A sequence for the caller to start on one of its components.
    // - useTimeScale true: plays `clipName` the ordinary way and ends at once; `onComplete` is
    //   not called.
    // - useTimeScale false: drives the clip's normalised time from the engine's real time
    //   every frame and samples the pose; a Loop clip starts over and never ends, any other
    //   clip stops at its length, and one frame later `onComplete` (may be empty) is called.
    // A missing component or clip ends the sequence at once with a warning.
    static engine::Sequence Play(engine::Animation* animation, std::string clipName, bool useTimeScale,
                                 std::function<void()> onComplete = {});
};

}  // namespace velmora
