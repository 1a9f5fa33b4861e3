/*
 * Keeps a model's clip loop going by timer: each pass cross-fades to one clip, works out how long
 * to hold it, advances the index and schedules the next pass.
 */
#include "menu/MenuAvatar.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/InvokeName.h"

namespace velmora {

namespace {
const engine::InvokeName kPlayNextCall{"PlayNext"};
constexpr float kShortestHold = 0.1f;  // seconds: a clip without length must not spin the loop every frame
}  // namespace

void MenuAvatar::OnCloned(const engine::CloneMap& map) { myAnimation = map.Map(myAnimation); }

void MenuAvatar::Start() { PlayNext(); }

void MenuAvatar::PlayNext() {
    engine::Animation* animation = myAnimation.Get();
    if (!animation || anims.empty()) {
        spdlog::warn("MenuAvatar: no animation or no clips to play; it stands still");
        return;
    }
    // The scene can set index, so a value outside anims falls back to the first clip.
    if (index < 0 || index >= static_cast<int>(anims.size())) index = 0;
    const std::string& clip = anims[static_cast<std::size_t>(index)];
    animation->CrossFade(clip);
    const engine::AnimationState* state = animation->State(clip);
    const int times = index < static_cast<int>(animTimes.size()) ? animTimes[static_cast<std::size_t>(index)] : 1;
    // A 1.5 s clip with a count of 2 holds for 3 s; a missing state counts as length 0 and gets
    // the shortest hold.
    float delay = (state ? state->length() : 0.0f) * static_cast<float>(times);
    if (delay < kShortestHold) delay = kShortestHold;
    index = (index + 1) % static_cast<int>(anims.size());
    Invoke(kPlayNextCall, delay, [this] { PlayNext(); });
}

}  // namespace velmora
