/*
 * Moves and turns objects over time by writing their local position or Euler angles. Starting a
 * tween records the current value, the target and the frame, and ends a live tween of the same
 * property on that object in this system. Each frame the update adds the delta time and writes the
 * eased value; at the end it writes the target and runs the completion call. Finished and
 * cancelled tweens are only marked as not live, and the update erases them after its walk, so
 * indices hold while completion calls run.
 */
#include "engine/animation/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Every live system, so that a tween id alone finds its tween.
std::vector<TweenSystem*>& Systems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}
// One counter serves every system, so an id names one tween among them all. It starts at 1 because
// 0 is what a refused tween returns.
TweenId nextId = 1;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

TweenSystem::TweenSystem() : EngineSystem(SystemOrder::Tweens) { Systems().push_back(this); }

// Holding follows every pointer in the list, so a system must leave it before it is gone.
TweenSystem::~TweenSystem() { std::erase(Systems(), this); }

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (TweenSystem* s = engine.GetSystem<TweenSystem>()) return *s;
    return engine.AddSystem(std::make_unique<TweenSystem>());
}

TweenSystem* TweenSystem::Holding(TweenId id) {
    if (id == 0) return nullptr;
    for (TweenSystem* s : Systems())
        if (s->IsTweening(id)) return s;
    return nullptr;
}

TweenId TweenSystem::MoveLocal(GameObject& object, const glm::vec3& target, float seconds, Ease ease,
                               std::function<void()> onComplete) {
    if (!Finite(target)) {
        spdlog::warn("Tween of '{}': local position target is not a number; not moved", object.name());
        return 0;
    }
    // The start value is read now, not when the tween first moves.
    return Start(object, Property::LocalPosition, object.transform().localPosition(), target, seconds, ease,
                 std::move(onComplete));
}

TweenId TweenSystem::RotateLocal(GameObject& object, const glm::vec3& targetEulerDegrees, float seconds, Ease ease,
                                 std::function<void()> onComplete) {
    if (!Finite(targetEulerDegrees)) {
        spdlog::warn("Tween of '{}': local angle target is not a number; not rotated", object.name());
        return 0;
    }
    // Angles are interpolated number by number, not along the shorter arc: from 350 to 10 degrees
    // the object turns back through 340.
    return Start(object, Property::LocalEulerAngles, object.transform().localEulerAngles(), targetEulerDegrees,
                 seconds, ease, std::move(onComplete));
}

TweenId TweenSystem::Start(GameObject& object, Property property, const glm::vec3& from, const glm::vec3& to,
                           float seconds, Ease ease, std::function<void()> onComplete) {
    if (object.EndedLife() || object.isDestroyed()) {
        spdlog::warn("Tween of '{}': the object is being destroyed; not started", object.name());
        return 0;
    }
    // A bad duration becomes 0, so the tween jumps to its target, and completes, at the first
    // update after the frame it started in.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        spdlog::warn("Tween of '{}': time {} s is not a duration; it ends at once", object.name(), seconds);
        seconds = 0.0f;
    }
    // The replaced tween's completion call is dropped without being run. A move and a rotation of
    // one object are different properties and run side by side. The old entry is marked, not
    // erased, because a completion call can get here during the walk in AfterUpdate.
    for (Tween& t : tweens_)
        if (t.live && t.property == property && t.object.Get() == &object) {
            t.live = false;
            t.onComplete = nullptr;
        }
    Tween t;
    t.id = nextId++;
    t.object = Ref<GameObject>(object);
    t.property = property;
    t.from = from;
    t.to = to;
    t.seconds = seconds;
    t.ease = ease;
    t.onComplete = std::move(onComplete);
    // AfterUpdate skips a tween in this frame, whose delta time covers time before the tween
    // began.
    t.startFrame = object.engine().time().frameCount;
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

bool TweenSystem::Running(const Tween& tween) {
    if (!tween.live) return false;
    // Marked for destruction, itself or with an ancestor: gone at the end of the frame.
    for (const GameObject* o = tween.object.Get(); o; o = o->parent())
        if (o->isDestroyed()) return false;
    // An object that is already gone skips the loop above, so it is caught here.
    return tween.object.Get() != nullptr;
}

bool TweenSystem::Cancel(TweenId id) {
    // Cancelling leaves the object where it is and drops the completion call unrun. An id that has
    // finished, or whose object is going away, gives false.
    for (Tween& t : tweens_)
        if (t.id == id && Running(t)) {
            t.live = false;
            t.onComplete = nullptr;
            return true;
        }
    return false;
}

std::size_t TweenSystem::CancelAll(const GameObject& object) {
    std::size_t n = 0;
    for (Tween& t : tweens_)
        if (t.object.Get() == &object && Running(t)) {
            t.live = false;
            t.onComplete = nullptr;
            ++n;
        }
    // Counts only tweens that were still running, not entries waiting to be swept.
    return n;
}

bool TweenSystem::IsTweening(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && Running(t); });
}

bool TweenSystem::IsTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.object.Get() == &object && Running(t); });
}

std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), Running));
}

void TweenSystem::Put(GameObject& object, Property property, const glm::vec3& value) {
    Transform& tr = object.transform();
    if (property == Property::LocalPosition) tr.SetLocalPosition(value);
    else tr.SetLocalEulerAngles(value);
}

void TweenSystem::AfterUpdate(Engine& engine) {
    const double dt = engine.time().deltaTime;
    const std::int64_t frame = engine.time().frameCount;
    // Completion calls may start or cancel tweens: walk by index (the list may grow, and
    // tweens started now wait for the next frame anyway) and sweep afterwards.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Also retires tweens whose object is gone or being destroyed; their completion calls are
        // not run. Past this check the object exists.
        if (!Running(tweens_[i])) {
            tweens_[i].live = false;
            continue;
        }
        Tween& t = tweens_[i];
        if (t.startFrame == frame) continue;
        GameObject& object = *t.object.Get();
        t.elapsed += dt;
        if (t.elapsed < t.seconds) {
            // For a 2 s linear tween from 0 to 10, 0.5 s gives the fraction 0.25 and the value
            // 2.5. With a duration of 0 the test above fails, so there is no division by zero.
            const float p = EaseProgress(t.ease, static_cast<float>(t.elapsed / t.seconds));
            Put(object, t.property, t.from + (t.to - t.from) * p);
            continue;
        }
        // Writes the target itself, so the end carries no rounding from the interpolation.
        Put(object, t.property, t.to);
        // Marked as ended and emptied before the call: a completion that starts a tween may make
        // the vector reallocate, and one that asks about this id finds it no longer running.
        t.live = false;
        std::function<void()> done = std::move(t.onComplete);
        t.onComplete = nullptr;
        if (done) done();  // `t` may be gone from here on
    }
    // Runs after every completion call, so it also removes what they cancelled or replaced.
    std::erase_if(tweens_, [](const Tween& t) { return !t.live; });
}

}  // namespace engine
