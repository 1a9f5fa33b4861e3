#pragma once
// Game-side entry to tweening: moves and rotations of an object towards local targets, run
// by the engine of that object (see TweenSystem.h for the rules):
//
//   Tweens::MoveLocal(panel, {0, 0, 0}, 0.5f, Ease::EaseInOutQuad, [this] { MovementComplete(); });

#include <functional>

#include <glm/glm.hpp>

#include "engine/animation/Ease.h"
#include "engine/animation/TweenSystem.h"

namespace engine {

class GameObject;

class Tweens {
public:
    Tweens() = delete;

    static TweenId MoveLocal(GameObject& object, const glm::vec3& target, float seconds, Ease ease = Ease::Linear,
                             std::function<void()> onComplete = {});
    static TweenId RotateLocal(GameObject& object, const glm::vec3& targetEulerDegrees, float seconds,
                               Ease ease = Ease::Linear, std::function<void()> onComplete = {});
    static bool Cancel(TweenId id);
    static std::size_t CancelAll(const GameObject& object);
    static bool IsTweening(TweenId id);
    static bool IsTweening(const GameObject& object);
};

}  // namespace engine
