/*
 * Turns mouse, touch, key and gamepad input into one deflection owned by one source at a time.
 * Update first lifts a block whose source has let go, then either looks for a new drive through
 * TryStart or reads the current source again, and raises the matching notification. source_,
 * fingerId_ and axis_ describe the drive, while blocked_ and blockedFinger_ remember a source that
 * ResetFinger cut off.
 */
#include "packages/joystick/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"

namespace packages {

using namespace engine;
using namespace engine::ui;

void VirtualJoystick::SetPadArea(glm::vec2 centre, float radius) {
    // A NaN radius would pass the `<= 0` test in PadAxis and turn a running drag's axis into NaN.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius)) {
        spdlog::warn("VirtualJoystick: pad area ({}, {}) radius {} is not a number; kept the old one",
                     centre.x, centre.y, radius);
        return;
    }
    padCentre_ = centre;
    padRadius_ = radius;
}

bool VirtualJoystick::IsInsidePad(glm::vec2 p) const {
    if (padRadius_ <= 0.0f) return false;
    const glm::vec2 d = p - padCentre_;
    return glm::dot(d, d) <= padRadius_ * padRadius_;
}

glm::vec2 VirtualJoystick::PadAxis(glm::vec2 p) const {
    if (padRadius_ <= 0.0f) return glm::vec2(0.0f);
    // With centre (160, 160) and radius 100, a pointer at (210, 160) gives (0.5, 0); one at (360,
    // 160) gives (2, 0), which is cut to (1, 0).
    glm::vec2 a = (p - padCentre_) / padRadius_;
    const float len = glm::length(a);
    if (len > 1.0f) a /= len;
    return a;
}

bool VirtualJoystick::ReadKeys(const Input& in, glm::vec2* out) const {
    const bool right = in.GetKey(Key::D) || in.GetKey(Key::Right);
    const bool left = in.GetKey(Key::A) || in.GetKey(Key::Left);
    const bool up = in.GetKey(Key::W) || in.GetKey(Key::Up);
    const bool down = in.GetKey(Key::S) || in.GetKey(Key::Down);
    if (!right && !left && !up && !down) return false;
    glm::vec2 a(static_cast<float>(right) - static_cast<float>(left), static_cast<float>(up) - static_cast<float>(down));
    const float len = glm::length(a);
    if (len > 1.0f) a /= len;  // diagonals are as long as straight moves
    // Applied after the length is cut to 1, so the sideways push keeps its size: with
    // keyWalkDeflection 0.5, W and D give about (0.71, 0.35). A setting that is not finite counts
    // as 1.
    if (!in.GetKey(Key::LeftCtrl) && !in.GetKey(Key::RightCtrl))
        a.y *= std::isfinite(keyWalkDeflection) ? std::clamp(keyWalkDeflection, 0.0f, 1.0f) : 1.0f;
    *out = a;  // opposite keys cancel out but still hold the joystick
    return true;
}

bool VirtualJoystick::ReadGamepad(const Input& in, glm::vec2* out) const {
    // The upper limit keeps 1 - deadZone above zero for the division below. With a dead zone of
    // 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5.
    const float deadZone = std::clamp(gamepadDeadZone, 0.0f, 0.999f);
    const glm::vec2 stick = in.leftStick();
    const float len = glm::length(stick);
    // The second test matters when the dead zone is 0: a centred stick would otherwise be divided
    // by its zero length.
    if (len < deadZone || len <= 0.0f) return false;
    // Rescaled so the deflection grows from 0 at the dead zone's edge to 1 at full tilt.
    const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    *out = stick / len * scaled;
    return true;
}

// Keys and gamepad are read here whatever useKeys and useGamepad say, so switching a setting off
// does not count as letting go.
bool VirtualJoystick::SourceIdle(const Input& in, Source source, int fingerId) const {
    glm::vec2 ignored;
    switch (source) {
        case Source::None: return true;
        case Source::Mouse: return !in.GetMouseButton(MouseButton::Left);
        case Source::Touch: {
            const Touch* t = in.FindTouch(fingerId);
            // A finger that is no longer listed counts as lifted.
            return !t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
        }
        case Source::Keys: return !ReadKeys(in, &ignored);
        case Source::Gamepad: return !ReadGamepad(in, &ignored);
    }
    return true;
}

// A press that landed on an interface widget (a button over the pad) is not a drag.
bool VirtualJoystick::PointerTaken(int pointerId) const {
    const ui::Interface* ui = engine().GetSystem<ui::Interface>();
    return ui && ui->IsPointerConsumed(pointerId);
}

// Tries touches, mouse, keys and gamepad in that order and takes the first that pushes. It fills
// source_ and axis_ before returning, because Update reports them straight away.
bool VirtualJoystick::TryStart(const Input& in) {
    if (usePad) {
        for (const Touch& t : in.touches()) {
            // Only a touch that began this frame can start a drag, so a finger sliding onto the
            // pad from outside does not.
            if (t.phase != TouchPhase::Began || !IsInsidePad(t.position) || PointerTaken(t.fingerId)) continue;
            // Only the forgotten finger is refused; another finger may start a drag meanwhile.
            if (blocked_ == Source::Touch && blockedFinger_ == t.fingerId) continue;
            source_ = Source::Touch;
            fingerId_ = t.fingerId;
            axis_ = PadAxis(t.position);
            return true;
        }
        if (blocked_ != Source::Mouse && in.GetMouseButtonDown(MouseButton::Left) &&
            in.GetMouseButton(MouseButton::Left) && IsInsidePad(in.mousePosition()) &&
            !PointerTaken(ui::Interface::kMousePointer)) {
            source_ = Source::Mouse;
            axis_ = PadAxis(in.mousePosition());
            return true;
        }
    }
    glm::vec2 a;
    if (useKeys && blocked_ != Source::Keys && ReadKeys(in, &a)) {
        source_ = Source::Keys;
        axis_ = a;
        return true;
    }
    if (useGamepad && blocked_ != Source::Gamepad && ReadGamepad(in, &a)) {
        source_ = Source::Gamepad;
        axis_ = a;
        return true;
    }
    return false;
}

void VirtualJoystick::Update() {
    const Input& in = Input::Of(engine());
    // Runs even while another source drives, so a block is lifted as soon as its source is seen
    // idle.
    if (blocked_ != Source::None && SourceIdle(in, blocked_, blockedFinger_)) {
        blocked_ = Source::None;
        blockedFinger_ = -1;
    }

    if (source_ == Source::None) {
        if (!TryStart(in)) return;
        onMoveStart.Raise(Report());
        if (source_ == Source::None) return;  // a handler forgot the finger
        onMove.Raise(Report());
        return;
    }

    glm::vec2 a(0.0f);
    bool held = false;
    switch (source_) {
        case Source::Mouse:
            held = in.GetMouseButton(MouseButton::Left);
            if (held) a = PadAxis(in.mousePosition());
            break;
        case Source::Touch:
            if (const Touch* t = in.FindTouch(fingerId_);
                t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                held = true;
                a = PadAxis(t->position);
            }
            break;
        // Clearing useKeys or useGamepad in mid-drive ends the drive; usePad is looked at only
        // when a drag starts.
        case Source::Keys: held = useKeys && ReadKeys(in, &a); break;
        case Source::Gamepad: held = useGamepad && ReadGamepad(in, &a); break;
        case Source::None: break;
    }
    if (!held) {
        End();
        return;
    }
    axis_ = a;
    onMove.Raise(Report());
}

void VirtualJoystick::ResetFinger() {
    if (source_ == Source::None) return;
    // Copied before End clears them. There is room for one block only, so a later reset replaces
    // an earlier one.
    blocked_ = source_;
    blockedFinger_ = fingerId_;
    End();
}

void VirtualJoystick::OnDisable() {
    // A hidden joystick lets go, and whatever held it must let go before it drives again.
    ResetFinger();
}

// The state is cleared before the event is raised, so the report is zero and a handler that calls
// ResetFinger finds no drive to end.
void VirtualJoystick::End() {
    source_ = Source::None;
    fingerId_ = -1;
    axis_ = glm::vec2(0.0f);
    onMoveEnd.Raise(Report());
}

}  // namespace packages
