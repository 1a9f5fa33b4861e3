/*
 * Keeps a list of references to Animation components and once per frame advances those that are
 * active and enabled by the frame's delta time. A reference whose component is gone is passed over
 * during the walk and erased after it, so the list keeps its shape while it is iterated.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (AnimationSystem* s = engine.GetSystem<AnimationSystem>()) return *s;
    return engine.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Add(Animation& animation) {
    // A component listed twice would be advanced twice in a frame and play at double speed.
    for (const auto& a : animations_)
        if (a.Get() == &animation) return;
    animations_.emplace_back(animation);
}

void AnimationSystem::Remove(const Animation& animation) {
    // Also drops entries whose component is already gone.
    std::erase_if(animations_, [&](const Ref<Animation>& a) { return a.Get() == &animation || !a; });
}

std::size_t AnimationSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(animations_.begin(), animations_.end(), [](const Ref<Animation>& a) { return bool(a); }));
}

void AnimationSystem::AfterUpdate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    bool anyGone = false;
    // Advancing calls no game code, so the list cannot change while it is walked.
    for (const auto& ref : animations_) {
        Animation* a = ref.Get();
        if (!a) {
            anyGone = true;
            continue;
        }
        if (a->isActiveAndEnabled()) a->Advance(dt);
    }
    if (anyGone) std::erase_if(animations_, [](const Ref<Animation>& a) { return !a; });
}

}  // namespace engine
