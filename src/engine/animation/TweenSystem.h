#pragma once
// Tweens: an object's local position, or its local Euler angles, glide to a target over a
// time along an easing curve, and a completion call runs once when they arrive. Game code
// uses them through Tweens (Tweens.h); this is the engine system that runs them.
//
// - Game time: a tween advances by the frame's scaled time after Update (a time scale of 0
//   freezes it), starting with the frame after the one that started it, and ends exactly on
//   its target, which is set before the completion call.
// - Rotation: the Euler angles (degrees, Transform's Z-X-Y order) are interpolated per
//   component and literally from the object's current local angles (each read in [0, 360))
//   to the given ones: from 350 to 10 turns back through 180; ask for 370 to turn 20 forward.
// - One tween per property and object: a new move (or rotation) of an object replaces the
//   running move (or rotation) of that object, whose completion is then never called.
//   Moving and rotating run side by side.
// - An object destroyed (or marked for destruction) drops its tweens without their calls.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Ease.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;

using TweenId = std::uint64_t;  // 0 means none; unique over the whole program run

class TweenSystem : public EngineSystem {
public:
    // --- lifecycle ---
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    // The engine's tween system, added on first use.
    static TweenSystem& Of(Engine& engine);
    // The live system that holds tween `id`, or nullptr once it has ended.
    static TweenSystem* Holding(TweenId id);

    // --- operations ---
    // Each returns the new tween's id, or 0 (with a warning) for a target that is not a
    // number. A time that is not a positive number ends the tween in its first step.
    TweenId MoveLocal(GameObject& object, const glm::vec3& target, float seconds, Ease ease,
                      std::function<void()> onComplete = {});
    TweenId RotateLocal(GameObject& object, const glm::vec3& targetEulerDegrees, float seconds, Ease ease,
                        std::function<void()> onComplete = {});
    // Stops tweens where they are, without their completion calls.
    bool Cancel(TweenId id);
    std::size_t CancelAll(const GameObject& object);  // how many were running
    bool IsTweening(TweenId id) const;
    bool IsTweening(const GameObject& object) const;
    std::size_t count() const;  // tweens running

    void AfterUpdate(Engine& engine) override;

private:
    enum class Property { LocalPosition, LocalEulerAngles };
    struct Tween {
        TweenId id = 0;
        Ref<GameObject> object;
        Property property = Property::LocalPosition;
        glm::vec3 from{0.0f};   // local position, or local Euler angles in degrees
        glm::vec3 to{0.0f};
        double seconds = 0.0;   // duration of game time
        double elapsed = 0.0;   // game seconds run so far
        Ease ease = Ease::Linear;
        std::function<void()> onComplete;
        std::int64_t startFrame = 0;  // the frame it was started in, which does not advance it
        bool live = true;             // false once ended or cancelled; swept after the step
    };

    TweenId Start(GameObject& object, Property property, const glm::vec3& from, const glm::vec3& to,
                  float seconds, Ease ease, std::function<void()> onComplete);
    static void Put(GameObject& object, Property property, const glm::vec3& value);
    static bool Running(const Tween& tween);

    std::vector<Tween> tweens_;  // in order of starting
};

}  // namespace engine
