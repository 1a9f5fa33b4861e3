#pragma once
// The input state of one frame: keyboard, mouse, touches and one gamepad.
//
// Devices do not change the state directly. The window layer (SDL events) and tests or scripts
// inject events at any time; they are queued and applied together at the start of the next
// frame (BeginFrame), so every query within a frame sees the same state. A press and a release
// that arrive within one frame both count: the key reads pressed and released in that frame
// and not held afterwards.
//
// Screen positions are pixels with the origin at the bottom-left corner and y up, the same
// screen space as Camera's screen points; the window layer flips SDL's top-down y.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Left, Right, Up, Down,
    Space, Escape, Enter, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton : std::uint8_t {
    South, East, West, North,  // A, B, X, Y on an Xbox pad
    Start, Back,
    LeftShoulder, RightShoulder, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

struct Touch {
    int fingerId = 0;                 // stays the same from Began to Ended
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};         // screen pixels
    glm::vec2 deltaPosition{0.0f};    // pixels moved since the last frame
};

// Key::None when the name is unknown. Names are lower case, as scripts write them: "w",
// "0".."9", "space", "escape", "enter" (also "return"), "tab", "left"/"right"/"up"/"down",
// "left shift"/"right shift" (and "shift"), "left ctrl", "left alt", "f1".."f12", ...
Key KeyFromName(std::string_view name);
// The canonical name KeyFromName accepts; "" for Key::None and out-of-range values.
const char* KeyName(Key key);

class Input final : public EngineSystem {
public:
    Input() : EngineSystem(SystemOrder::Input) {}
    // The engine's input, created on first use.
    static Input& Of(Engine& engine);

    // --- injection (queued; seen by the next frame) ---
    void InjectKey(Key key, bool down);
    void InjectMouseButton(MouseButton button, bool down);
    // Relative motion in pixels (dy > 0 is upwards); also moves the pointer by that much.
    void InjectMouseMotion(float dx, float dy);
    // Puts the pointer at `position` without counting it as motion (a warp, or the first event).
    void InjectMousePosition(glm::vec2 position);
    // Began starts a finger, Moved moves it, Ended/Canceled lift it; Stationary is ignored
    // (a finger that did not move reads Stationary by itself). Unknown ids moving or lifting
    // and ids beginning twice are dropped with a warning.
    void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // value in -1..1 (triggers 0..1), y axes positive upwards; clamped.
    void InjectGamepadAxis(GamepadAxis axis, float value);
    void InjectGamepadButton(GamepadButton button, bool down);
    // Drops every queued event and releases everything at the next frame (focus lost).
    void ReleaseAll();
    // This frame's releases came from ReleaseAll, not from the player letting go: the
    // interface cancels held presses instead of clicking.
    bool releasedAll() const { return releasedAll_; }

    void BeginFrame(Engine&) override;

    // --- keys ---
    bool GetKeyDown(Key key) const;  // went down this frame
    bool GetKey(Key key) const;      // held at the end of the frame's events
    bool GetKeyUp(Key key) const;    // went up this frame
    // By name; an unknown name reads false and is reported once.
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // --- mouse ---
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;
    // 0 left, 1 right, 2 middle; other numbers read false.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }  // pixels this frame

    // "Mouse X" / "Mouse Y": pixels moved this frame × mouseSensitivity.
    // "Horizontal" / "Vertical": -1, 0 or 1 from A/D, W/S and the arrow keys.
    // Any other name reads 0 and is reported once.
    float GetAxis(std::string_view name) const;

    // --- touches (in the order the fingers began) ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Index 0 .. touchCount()-1; out of range gives a Canceled touch with id -1.
    Touch GetTouch(int index) const;
    const Touch* FindTouch(int fingerId) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // --- gamepad ---
    glm::vec2 leftStick() const { return {axes_[0], axes_[1]}; }
    glm::vec2 rightStick() const { return {axes_[2], axes_[3]}; }
    float GetGamepadAxis(GamepadAxis axis) const;
    bool GetGamepadButtonDown(GamepadButton button) const;
    bool GetGamepadButton(GamepadButton button) const;
    bool GetGamepadButtonUp(GamepadButton button) const;

    // --- settings ---
    float mouseSensitivity = 0.1f;  // axis units per pixel of mouse motion

private:
    enum class Device : std::uint8_t { Key, Mouse, Pad };

    struct Edge {
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
    };
    struct ButtonEvent {
        Device device;
        std::uint8_t index;
        bool down;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };

    static void Apply(Edge& e, bool down);
    template <std::size_t N> static void StartFrame(std::array<Edge, N>& edges, bool releaseAll);
    Key Named(std::string_view name) const;  // reports an unknown name once
    void ReportOnce(std::string_view what, std::string_view name) const;
    void ApplyTouches(bool releaseAll);
    const Edge& KeyEdge(Key key) const;

    std::array<Edge, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<Edge, static_cast<std::size_t>(MouseButton::Count)> mouse_{};
    std::array<Edge, static_cast<std::size_t>(GamepadButton::Count)> pad_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> pendingAxes_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 pendingMouseDelta_{0.0f};
    glm::vec2 pendingMousePosition_{0.0f};
    bool releaseAllPending_ = false;
    bool releasedAll_ = false;  // ReleaseAll took effect at this frame's start

    std::vector<ButtonEvent> pendingButtons_;  // in arrival order
    std::vector<TouchEvent> pendingTouches_;   // in arrival order
    std::vector<TouchEvent> deferredTouches_;  // scratch: events held back to the next frame
    std::vector<int> deferredFingers_;         // scratch: fingers whose later events wait
    std::vector<Touch> touches_;

    mutable std::vector<std::string> reportedNames_;  // unknown names already warned about
};

}  // namespace engine
