/*
 * Turns a state's running time into a place in its clip. `time` may lie outside the clip; ClipTime
 * maps it by the wrap mode without changing it, and the normalised time is its fraction of the
 * clip's length. A state without a clip has length 0 and reads at 0.
 */
#include "engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// `value` mapped into [0, period).
float Wrap(float value, float period) {
    // fmod keeps the sign of `value`: -0.25 over a period of 1 gives -0.25, and adding the period
    // gives 0.75.
    float r = std::fmod(value, period);
    if (r < 0.0f) r += period;
    // A tiny negative remainder plus the period can round up to the period itself, which lies
    // outside the range.
    return r >= period ? 0.0f : r;
}
}  // namespace

// wrapMode is declared before clip_ and so is initialised first, while `clip` has not been moved
// from yet.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : wrapMode(clip ? clip->wrapMode() : WrapMode::Once), name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::length() const { return clip_ ? clip_->length() : 0.0f; }

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float fraction) {
    if (!std::isfinite(fraction)) return;
    time = fraction * length();
}

float AnimationState::ClipTime() const {
    const float len = length();
    if (len <= 0.0f || !std::isfinite(time)) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: return Wrap(time, len);
        case WrapMode::PingPong: {
            // One pass there and back lasts twice the length: with length 1, time 1.3 is on the
            // way back and reads at 0.7.
            const float r = Wrap(time, 2.0f * len);
            return r > len ? 2.0f * len - r : r;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return std::clamp(time, 0.0f, len);
}

}  // namespace engine
