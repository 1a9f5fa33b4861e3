#pragma once
// A physics prop (a fallen trunk, a crate, a pile of stones) that lies asleep until touched:
// the horse always wakes it and pushes it away, slightly upward; anything else wakes it only
// by hitting it at `minForce` or faster. A prop with `resetPlacement` goes back to where it lay
// once the main camera is far from it (or, when `resetHeading` allows, right behind it), no
// earlier than `resetUpdateStart` after waking.
//
// Scene set-up: the prop's own rigid body, or with `activateChildren` the bodies of its
// pieces below it, start kinematic (lying still); this component sits on the prop's object.
// A woken prop lets its loose pieces go: the BreakableFragment components on it and below it,
// disabled while it lies still, are enabled.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Rigidbody;
}

namespace velmora {

class WakeOnTouch : public engine::Cloneable<WakeOnTouch> {
public:
    // Shared tuning of the reset watch.
    static constexpr float resetUpdateStart = 15.0f;    // seconds after waking before the first check
    static constexpr float resetUpdateInterval = 1.0f;  // seconds between checks
    static constexpr float resetHeading = -1.0f;        // cosine: -1 only resets a prop exactly behind the camera
    static constexpr float resetDistanceSq = 900.0f;    // squared metres from the camera (30 m)

    // --- lifecycle ---
    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- operations ---
    // Wakes the prop without a push, as if touched at `from`.
    void Wake(const glm::vec3& from) { WakeFrom(from, false); }
    void WakeFrom(const glm::vec3& from, bool push);

    // --- readable ---
    bool IsActivated() const { return activated; }

    // --- settings ---
    bool activateChildren = true;   // the pieces below wake, not only the prop's own body
    float minForce = 5.0f;          // metres per second of a non-horse hit that wakes the prop
    float playerPushPower = 10.0f;  // impulse of the horse's push
    float playerTorquePower = 10.0f;  // angular impulse of the horse's push, about the prop's left axis
    bool resetPlacement = false;    // goes back to its place once the camera is far

    // --- run-time ---
    bool activated = false;
    glm::vec3 originalPosition{0.0f};
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

private:
    template <class Each> void ForEachBody(Each each);  // the bodies asleep while the prop lies still
    engine::Sequence ResetIfAllowed();
    bool ResetAllowed() const;  // the camera is far enough, or the prop behind it
    void DoResetPlacement();

    engine::SequenceHandle resetWatch_ = 0;
};

}  // namespace velmora
