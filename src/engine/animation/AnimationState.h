#pragma once
// The playback state of one clip on one Animation component: where in the clip it is, how
// fast it runs, how much it counts in the blend, and whether it plays. Reached through the
// component by name (`animation["Run"].speed = 1.5f;`) or by position.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/RunState.h"

namespace engine {

class AnimationState {
public:
    // --- lifecycle ---
    // Takes the clip's wrap mode; `clip` may be null only for a placeholder.
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    // --- reading and seeking ---
    const std::string& name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    float length() const;  // seconds of the clip, not divided by the speed
    // Time as a fraction of the length: 0 at the start, 1 at the end, up to 2 on the way back of a
    // ping-pong; 0 for a clip of no length.
    float normalizedTime() const;
    // Sets `time` from a fraction of the length; a value that is not a number is ignored.
    void SetNormalizedTime(float fraction);
    // Seconds into the clip where the pose is read: `time` mapped into [0, length] by the wrap mode.
    float ClipTime() const;

    // --- fields ---
    float speed = 1.0f;   // playback rate; 1 is the clip's own pace, negative plays backwards
    float time = 0.0f;    // seconds since the state started; kept within one pass for Loop, two for PingPong
    float weight = 0.0f;  // share in the blend, 0..1; Play sets 1, CrossFade fades it, stopping sets 0
    bool enabled = false; // playing: advanced by the frame loop and applied to the transforms
    WrapMode wrapMode;    // copied from the clip; may be changed per state

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    // Cross-fade in progress: `weight` moves toward fadeTarget_ by fadeRate_ per game second.
    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;        // weight per second, > 0
    bool reachedEnd_ = false;      // a Once state passed its end this frame; stops after the pose is applied
    // Frames in which the state started playing and in which its fade was set: that frame's
    // time had passed before, so neither time nor fade moves in it. -1 for none.
    std::int64_t startFrame_ = -1;
    std::int64_t fadeFrame_ = -1;
    // For each track of the clip, the index of its path in the Animation's bound transforms;
    // empty until the state is first applied, and again after the bindings are dropped (and
    // in a copy: the bindings point into the original's hierarchy).
    RunState<std::vector<int>> trackTargets_;
    // For each track, where its last sample found the keys (made with trackTargets_).
    RunState<std::vector<AnimationClip::Cursor>> cursors_;
    // trackTargets_ rises through the list: the tracks come in the order of the bound
    // transforms, so this state alone can be posed track by track.
    RunState<bool> inTargetOrder_{false};
};

}  // namespace engine
