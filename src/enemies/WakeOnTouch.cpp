/*
 * Moves a prop between resting and woken states. OnEnable puts its bodies to sleep and records the
 * resting pose, a qualifying collision leads to WakeFrom, and an optional sequence later restores
 * that pose through DoResetPlacement. The activated flag makes collisions count once per cycle,
 * until a reset or a new enable clears it.
 */
#include "enemies/WakeOnTouch.h"

#include "enemies/BreakableFragment.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

template <class Each>
void WakeOnTouch::ForEachBody(Each each) {
    if (activateChildren) {
        for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) each(*body);
    } else if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        each(*body);
    }
}

void WakeOnTouch::OnEnable() {
    activated = false;
    ForEachBody([](engine::Rigidbody& body) { body.Sleep(); });
    // This pose is the one a reset returns to, so the prop must be in place before it is enabled.
    originalPosition = transform().position();
    originalRotation = transform().rotation();
}

void WakeOnTouch::OnCollisionEnter(const engine::Collision& collision) {
    if (!enabled() || activated) return;
    const engine::GameObject* other = collision.gameObject.Get();
    // The contact point stands in when the other object no longer resolves.
    const glm::vec3 from = other ? other->transform().position() : collision.point;
    if (collision.tag && *collision.tag == "Player") {
        WakeFrom(from, true);
    } else if (collision.relativeSpeed >= minForce) {
        WakeFrom(from, false);
    }
}

void WakeOnTouch::WakeFrom(const glm::vec3& from, bool push) {
    if (engine::Rigidbody* own = GetComponent<engine::Rigidbody>()) {
        own->SetKinematic(false);
        own->SetUseGravity(true);
        if (push) {
            // The added metre of height tilts the push: a prop 2 m away on level ground is pushed
            // along (2, 1), about 27 degrees upward. The length check covers the case where the
            // sum cancels out.
            const glm::vec3 away = transform().position() - from + glm::vec3(0.0f, 1.0f, 0.0f);
            if (glm::dot(away, away) > 1e-8f) own->AddForce(glm::normalize(away) * playerPushPower, engine::ForceMode::Impulse);
            own->AddTorque(-transform().right() * playerTorquePower, engine::ForceMode::Impulse);
        }
    }
    if (activateChildren)
        for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
    // The true argument includes inactive objects in the search.
    for (BreakableFragment* piece : gameObject().GetComponentsInChildren<BreakableFragment>(true)) piece->SetEnabled(true);
    activated = true;
    if (resetPlacement) {
        RestartSequence(resetWatch_, ResetIfAllowed());
    }
}

engine::Sequence WakeOnTouch::ResetIfAllowed() {
    co_await engine::WaitForSeconds(resetUpdateStart);
    while (true) {
        // Ends the watch when there is no main camera; ResetAllowed relies on this check and uses
        // the camera without testing it.
        if (!engine::Camera::Main(engine())) co_return;
        if (ResetAllowed()) break;
        co_await engine::WaitForSeconds(resetUpdateInterval);
    }
    DoResetPlacement();
}

bool WakeOnTouch::ResetAllowed() const {
    const engine::Camera* camera = engine::Camera::Main(engine());
    const engine::Transform& eye = camera->transform();
    const glm::vec3 v = transform().position() - eye.position();
    const float lengthSq = glm::dot(v, v);
    if (lengthSq >= resetDistanceSq) return true;
    if (resetHeading >= -1.0f && lengthSq > 0.0f) {
        // Dividing by the length makes this a true cosine: 1 straight ahead, 0 at the side, -1
        // directly behind.
        const float cosine = glm::dot(v, eye.forward()) / std::sqrt(lengthSq);
        if (cosine <= resetHeading) return true;
    }
    return false;
}

void WakeOnTouch::DoResetPlacement() {
    transform().SetPositionAndRotation(originalPosition, originalRotation);
    if (engine::Rigidbody* own = GetComponent<engine::Rigidbody>()) {
        own->SetKinematic(false);
        // Gravity stays off because the body is left non-kinematic and would otherwise fall once
        // awake.
        own->SetUseGravity(false);
        own->SetVelocity(glm::vec3(0.0f));
        own->SetAngularVelocity(glm::vec3(0.0f));
        own->Sleep();
    }
    activated = false;
    resetWatch_ = 0;
}

}  // namespace velmora
