#pragma once
// The on-screen joystick that steers the horse. Three kinds of source drive it: a drag on its
// round pad (mouse or finger), the movement keys (W A S D and the arrows) and a gamepad's left
// stick. Only one source drives at a time: the first that became active keeps it until it
// lets go. Each frame while driven it reports where the stick is.
//
// The pad and the gamepad stick are analog. Keys are not, so alone they push the stick
// forward or back only `keyWalkDeflection` of the way; with either Ctrl held they push it all
// the way. Their sideways push is always full.
//
// Notifications, raised from Update:
//   onMoveStart  the frame a drive begins (then onMove in the same frame)
//   onMove       every frame while driven, with the current deflection
//   onMoveEnd    once when the drive ends (release, ResetFinger, or the joystick turned off);
//                its report has a zero axis and value
//
// Pad drags start only inside the pad circle; the deflection is the offset from the pad centre
// divided by the radius, kept within length 1, however far the pointer goes.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Input;
}  // namespace engine

namespace packages {

// What a joystick notification carries.
struct MovingJoystick {
    glm::vec2 axis{0.0f};   // deflection, each component -1..1, length at most 1; y up
    glm::vec2 value{0.0f};  // axis × the joystick's speed, component by component
};

class VirtualJoystick : public engine::Cloneable<VirtualJoystick> {
public:
    enum class Source : std::uint8_t { None, Mouse, Touch, Keys, Gamepad };

    VirtualJoystick() = default;
    // A copy takes the settings, not the drive in progress nor the subscribers.
    VirtualJoystick(const VirtualJoystick&) = default;

    void Update() override;
    void OnDisable() override;

    // --- operations ---
    // Where the pad is on screen (pixels, bottom-left origin); the interface layout sets it.
    // A radius of 0 or less (or not a number) turns pad drags off.
    void SetPadArea(glm::vec2 centre, float radius);
    // Forgets the finger (or mouse, keys, stick) that drives the joystick: the drive ends now
    // with onMoveEnd, and that same source must let go before it can drive again.
    void ResetFinger();

    // --- state ---
    bool isActive() const { return source_ != Source::None; }
    glm::vec2 axis() const { return axis_; }
    glm::vec2 value() const { return axis_ * speed; }
    Source source() const { return source_; }
    glm::vec2 padCentre() const { return padCentre_; }
    float padRadius() const { return padRadius_; }
    bool IsInsidePad(glm::vec2 screenPoint) const;

    // --- settings ---
    glm::vec2 speed{1.0f, 1.0f};   // value per unit of axis, x and y separately
    float gamepadDeadZone = 0.2f;  // stick deflection below this reads as centred
    bool useKeys = true;           // W A S D and the arrow keys drive it
    bool useGamepad = true;        // the left stick drives it
    bool usePad = true;            // mouse and finger drags on the pad drive it
    float keyWalkDeflection = 1.0f;  // forward-back push of the movement keys without Ctrl, 0..1

    // --- notifications ---
    engine::Event<const MovingJoystick&> onMoveStart;
    engine::Event<const MovingJoystick&> onMove;
    engine::Event<const MovingJoystick&> onMoveEnd;

private:
    // Axis of a source this frame; false when that source is not pushing the stick.
    bool ReadKeys(const engine::Input& input, glm::vec2* out) const;
    bool ReadGamepad(const engine::Input& input, glm::vec2* out) const;
    glm::vec2 PadAxis(glm::vec2 screenPoint) const;
    bool SourceIdle(const engine::Input& input, Source source, int fingerId) const;
    bool TryStart(const engine::Input& input);
    bool PointerTaken(int pointerId) const;
    void End();
    MovingJoystick Report() const { return {axis_, axis_ * speed}; }

    glm::vec2 padCentre_{160.0f, 160.0f};  // pixels; a pad near the bottom-left corner
    float padRadius_ = 100.0f;             // pixels

    engine::RunState<Source> source_{Source::None};
    engine::RunState<int> fingerId_{-1};                   // the driving finger while source_ is Touch
    engine::RunState<glm::vec2> axis_{glm::vec2(0.0f)};
    engine::RunState<Source> blocked_{Source::None};       // forgotten by ResetFinger until it lets go
    engine::RunState<int> blockedFinger_{-1};
};

}  // namespace packages
