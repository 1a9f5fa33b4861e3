/*
 * Moves the camera by a small state machine stepped from LateUpdate. The opening move runs while
 * startingRotation is set and ends in DisableStartingRotation, which enters kCameraBack and tells
 * the player. In the two resting views drags swing the camera and RevertCamera brings it back;
 * SwitchCamera enters kCameraRotating, which lasts until ChangeCameraAngles arrives. SetUpDiffs
 * records the resting offset RevertCamera steers to, so it has to run again whenever the resting
 * pose changes.
 */
#include "player/OrvCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Interface.h"
#include "gameplay/GameController.h"
#include "player/CameraLookAt.h"
#include "player/OrvPlayer.h"

namespace velmora {

using CameraState = Constants::CameraState;

namespace {

GameController* Game() { return GameController::sharedInstance.Get(); }

// While this holds, drags do not turn the camera and it does not ease back either. Without a
// controller the joystick counts as free.
bool JoystickHeld() {
    GameController* game = Game();
    return game && game->UsingControls();
}

// Spherical interpolation of vectors: the direction turns by the fraction t of the angle
// between them while the length changes linearly.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so plain mixing is used.
    if (la < 1e-6f || lb < 1e-6f) return glm::mix(a, b, t);
    const glm::vec3 na = a / la, nb = b / lb;
    const float cosAngle = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = glm::mix(la, lb, t);
    // For nearly equal directions sin(angle) is close to 0 and the division below would break
    // down; mixing gives the same result there.
    if (angle < 1e-5f) return glm::mix(a, b, t);
    glm::vec3 dir;
    if (angle > 3.14159f) {
        // Opposite: turn about any axis at right angles.
        glm::vec3 axis = glm::cross(na, glm::vec3(0, 1, 0));
        // A vector along y has no cross product with y, so x takes its place.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(na, glm::vec3(1, 0, 0));
        dir = glm::angleAxis(angle * t, glm::normalize(axis)) * na;
    } else {
        const float s = std::sin(angle);
        dir = (std::sin((1.0f - t) * angle) / s) * na + (std::sin(t * angle) / s) * nb;
    }
    // Lengths 10 and 6 at t = 0.5 give 8, so the camera swings round in an arc instead of cutting
    // straight across.
    return glm::normalize(dir) * length;
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void OrvCamera::Start() {
    state = CameraState::kCameraStarting;
    startingRotation = true;
    myTransform.Reset(&transform());
    SetUpDiffs();
}

// GetToRotate comes first: if it ends the opening move, the state is already kCameraBack for the
// next test and a drag is followed in the same frame.
void OrvCamera::LateUpdate() {
    if (!target) return;
    GetToRotate();
    if (state == CameraState::kCameraBack || state == CameraState::kCameraTop) CheckForLiveRotation();
    if (state == CameraState::kCameraRotating) ChangeCameraAngles();
}

// Acts in the two resting views only. A call during the opening move or during a view change is
// ignored, so a change under way always reaches its target.
void OrvCamera::SwitchCamera() {
    if (state == CameraState::kCameraBack) {
        state = CameraState::kCameraRotating;
        targetState = CameraState::kCameraTop;
    } else if (state == CameraState::kCameraTop) {
        state = CameraState::kCameraRotating;
        targetState = CameraState::kCameraBack;
    }
}

void OrvCamera::SetUpDiffs() {
    engine::Transform* t = target.Get();
    if (!t) return;
    posDiff = transform().localPosition() - t->localPosition();
    angleDiff = transform().localEulerAngles() - t->localEulerAngles();
}

// Uses the frame time itself as the fraction: a 0.02 s frame covers 2% of what remains, so the
// move slows as it nears targetPos. Beyond 25 units only the position moves, and below 0.1 the
// pose is snapped into place.
bool OrvCamera::GetToRotate() {
    if (!startingRotation) return false;
    const float dt = engine().time().deltaTime;
    engine::Transform& me = transform();
    me.SetLocalPosition(SlerpVector(me.localPosition(), targetPos, Clamp01(dt)));
    const float d = glm::distance(targetPos, me.localPosition());
    if (d > 25.0f) return false;  // far away only the position moves
    me.SetLocalRotation(glm::slerp(me.localRotation(), engine::Transform::EulerToQuat(targetRotation), Clamp01(dt)));
    if (d < 0.1f) DisableStartingRotation();
    if (d < 5.0f)
        if (auto* look = GetComponent<CameraLookAt>(); look && look->enabled()) look->SetEnabled(false);
    return false;
}

// The exact pose is set before SetUpDiffs so that the recorded offset carries no leftover
// distance. CameraRotationComplete is what makes the horse accept input and calls the enemy
// generator.
void OrvCamera::DisableStartingRotation() {
    transform().SetLocalEulerAngles(targetRotation);
    transform().SetLocalPosition(targetPos);
    startingRotation = false;
    SetUpDiffs();
    if (GameController* game = Game())
        if (OrvPlayer* player = game->player.Get()) player->CameraRotationComplete();
    state = CameraState::kCameraBack;
}

// While a single finger or the left button is down this returns before the last line, so easing
// back waits for the release. On a phone it takes exactly one touch to turn the camera.
void OrvCamera::CheckForLiveRotation() {
    if (startingRotation) return;
    engine::Input& input = engine::Input::Of(engine());
    engine::ui::Interface& ui = engine::ui::Interface::Of(engine());
    const bool joystickHeld = JoystickHeld();
    if (engine::Platform::Get().IsPhone()) {
        if (!joystickHeld && input.touchCount() == 1) {
            const engine::Touch touch = input.GetTouch(0);
            // A drag that began on the interface (a button, a slider) never turns the camera.
            if (touch.phase == engine::TouchPhase::Moved && !ui.IsPointerConsumed(touch.fingerId))
                RotateCamera(touch.deltaPosition.x * -0.1f, true);
            return;
        }
    } else if (input.GetMouseButton(engine::MouseButton::Left) && !joystickHeld) {
        if (!ui.IsPointerConsumed(engine::ui::Interface::kMousePointer)) RotateCamera(input.GetAxis("Mouse X"), false);
        return;
    }
    // A zero posDiff means there is no offset to return to.
    if (posDiff != glm::vec3(0.0f) && !joystickHeld && shouldRevert) RevertCamera();
}

void OrvCamera::RotateCamera(float val, bool touch) {
    GameController* game = Game();
    if (!game || !game->CanInteract()) return;
    engine::Transform* centre = changeZPos ? targetTransform.Get() : target.Get();
    if (!centre) return;
    // The touch axis points down and touch values arrive already multiplied by -0.1, so the signs
    // cancel: a 10 pixel drag to the right gives -1 about the downward axis, the same turn as a
    // mouse value of 1, which is 20 degrees at speed 1.
    const glm::vec3 axis = touch ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    transform().RotateAround(centre->position(), axis, val * 20.0f * speed);
    shouldRevert = true;
}

// The goal is worked out afresh from the target on each call, so the camera follows a target that
// moves meanwhile. A 0.02 s frame covers 6% of the remaining way; within 0.05 units the easing
// stops without a snap.
void OrvCamera::RevertCamera() {
    engine::Transform* t = target.Get();
    if (!t) return;
    const float f = Clamp01(3.0f * engine().time().deltaTime);
    engine::Transform& me = transform();
    const glm::vec3 goalPos = t->localPosition() + posDiff;
    me.SetLocalPosition(glm::mix(me.localPosition(), goalPos, f));
    const glm::quat goalRot = engine::Transform::EulerToQuat(t->localEulerAngles() + angleDiff);
    me.SetLocalRotation(glm::slerp(me.localRotation(), goalRot, f));
    if (glm::distance(me.localPosition(), goalPos) < 0.05f) shouldRevert = false;
}

// Covers 4% of the remaining way in a 0.02 s frame. Within 0.1 units it snaps to the goal, leaves
// kCameraRotating and records the new resting offset, in that order, so that drags ease back to
// the view just reached.
void OrvCamera::ChangeCameraAngles() {
    glm::vec3 goalPos(0.0f), goalAngles(0.0f);
    if (targetState == CameraState::kCameraTop) {
        goalPos = topTargetPos;
        goalAngles = topTargetRotation;
    } else if (targetState == CameraState::kCameraBack) {
        goalPos = targetPos;
        goalAngles = targetRotation;
    }
    const float f = Clamp01(2.0f * engine().time().deltaTime);
    engine::Transform& me = transform();
    me.SetLocalPosition(glm::mix(me.localPosition(), goalPos, f));
    me.SetLocalRotation(glm::slerp(me.localRotation(), engine::Transform::EulerToQuat(goalAngles), f));
    if (glm::distance(me.localPosition(), goalPos) <= 0.1f) {
        state = targetState;
        me.SetLocalPosition(goalPos);
        me.SetLocalEulerAngles(goalAngles);
        SetUpDiffs();
    }
}

void OrvCamera::CheckForPreDefinedRotation() {
    engine::Transform* t = target.Get();
    if (!t) return;
    const float step = engine::Platform::Get().IsPhone() ? 2.5f : 1.0f;
    transform().RotateAround(t->position(), glm::vec3(0.0f, -1.0f, 0.0f), step);
}

// The offset is taken in world space, unlike posDiff, because the ragdoll need not share the
// camera's parent.
void OrvCamera::SetupForRagdoll(engine::Transform* trg) {
    if (!trg) return;
    ragdoll.Reset(trg);
    rPosDiff = transform().position() - trg->position();
    isIndependent = true;
}

void OrvCamera::CheckForRagdollMovement() {
    if (!isIndependent) return;
    engine::Transform* r = ragdoll.Get();
    if (!r) return;
    // Placed before turning, since LookAt aims from the position the camera has at that moment.
    transform().SetPosition(r->position() + rPosDiff);
    transform().LookAt(r->position());
}

// Lifts the camera out of the horse to the horse's own parent and replaces the target by its
// parent. Both ends of the offset have changed by then, hence the new SetUpDiffs.
void OrvCamera::DeAttachCamera() {
    GameController* game = Game();
    OrvPlayer* player = game ? game->player.Get() : nullptr;
    if (player) transform().SetParent(player->transform().parent(), true);
    if (engine::Transform* t = target.Get()) target.Reset(t->parent());
    SetUpDiffs();
}

}  // namespace velmora
