/*
 * Passes tween requests on to the TweenSystem that has to serve them. Starting a tween goes
 * through the object's engine and adds the system on first use. Calls that take an id find the
 * system by that id, since no engine is given, while cancelling or asking by object merely looks
 * the system up and creates nothing.
 */
#include "engine/animation/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenId Tweens::MoveLocal(GameObject& object, const glm::vec3& target, float seconds, Ease ease,
                          std::function<void()> onComplete) {
    return TweenSystem::Of(object.engine()).MoveLocal(object, target, seconds, ease, std::move(onComplete));
}

TweenId Tweens::RotateLocal(GameObject& object, const glm::vec3& targetEulerDegrees, float seconds, Ease ease,
                            std::function<void()> onComplete) {
    return TweenSystem::Of(object.engine())
        .RotateLocal(object, targetEulerDegrees, seconds, ease, std::move(onComplete));
}

bool Tweens::Cancel(TweenId id) {
    TweenSystem* s = TweenSystem::Holding(id);
    // An ended tween has no holder, so cancelling it again gives false.
    return s && s->Cancel(id);
}

std::size_t Tweens::CancelAll(const GameObject& object) {
    TweenSystem* s = object.engine().GetSystem<TweenSystem>();
    return s ? s->CancelAll(object) : 0;
}

bool Tweens::IsTweening(TweenId id) { return TweenSystem::Holding(id) != nullptr; }

bool Tweens::IsTweening(const GameObject& object) {
    const TweenSystem* s = object.engine().GetSystem<TweenSystem>();
    return s && s->IsTweening(object);
}

}  // namespace engine
