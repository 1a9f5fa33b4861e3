/*
 * Drives a clip by hand as a sequence that resumes once per frame. Each pass adds the real time
 * since the last one, sets the clip's normalised time and samples the pose.
 */
#include "player/AnimationExtensions.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace velmora {

engine::Sequence AnimationExtensions::Play(engine::Animation* animation, std::string clipName, bool useTimeScale,
                                           std::function<void()> onComplete) {
    // The component may go while the clip plays: read it through a Ref every frame.
    engine::Ref<engine::Animation> anim(animation);
    // Parameters are taken by value where the sequence needs them later, since it can outlive the
    // caller's own variables.
    if (!anim || !anim->hasOwner()) {
        spdlog::warn("AnimationExtensions: no animation component to play \"{}\" on", clipName);
        co_return;
    }
    if (useTimeScale) {
        anim->Play(clipName);
        co_return;
    }
    if (!anim->HasClip(clipName)) {
        spdlog::warn("AnimationExtensions: no clip \"{}\" on {}", clipName, anim->gameObject().name());
        co_return;
    }
    const engine::Time& time = anim->engine().time();
    bool playing = true;
    float progress = 0.0f;  // seconds of real time into the clip
    anim->Play(clipName);
    double last = time.realtimeSinceStartup;
    while (playing) {
        // The component or its clip can be gone after any wait, so both are looked up again on
        // each pass. Leaving here skips onComplete.
        if (!anim) co_return;
        engine::AnimationState* state = anim->State(clipName);
        if (!state) co_return;
        progress += static_cast<float>(time.realtimeSinceStartup - last);
        last = time.realtimeSinceStartup;
        const float length = state->length();
        // Half a second into a 2 s clip gives 0.25. A clip without length goes straight to its
        // end, avoiding a division by zero.
        state->SetNormalizedTime(length > 0.0f ? progress / length : 1.0f);
        anim->Sample();
        if (progress >= length) {
            // The restart drops any time past the end, so a loop begins again exactly at 0.
            if (state->wrapMode == engine::WrapMode::Loop) progress = 0.0f;
            else playing = false;
        }
        co_await engine::WaitForEndOfFrame();
    }
    co_await engine::NextFrame();
    if (onComplete) onComplete();
}

}  // namespace velmora
