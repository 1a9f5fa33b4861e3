/*
 * Translates one SDL event at a time into calls on the engine, the input state or the interface,
 * and hands back a request when the window itself must act. Key, button and axis tables come
 * first; events with no counterpart there are dropped. Pointer positions are scaled and flipped
 * with the sizes last given to SetSize, so those must be current before events are fed in. Touches
 * also depend on state kept between events: a finger holds its slot from down to up, and Reset
 * clears the slots.
 */
#include "engine/window/SdlEvents.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"

namespace engine {

namespace {

// Returns Key::None for a key without a counterpart, which Translate takes as nothing to inject.
Key MapKey(SDL_Keycode k) {
    // Letters, digits and function keys are mapped by offset, so Key must keep each of these runs
    // contiguous and in SDL's order: SDLK_c is two past SDLK_a and becomes Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        // Both Enter keys share one Key, so the engine cannot tell the keypad's from the main one.
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        default: return Key::None;
    }
}

// Names the face buttons by position rather than by label, A being South. On false `out` is left
// unwritten, so the caller must test the result before reading it.
bool MapButton(Uint8 b, GamepadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: *out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: *out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: *out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: *out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_START: *out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: *out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: *out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: *out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: *out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: *out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: *out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// Follows the same contract as MapButton: `out` is written only when the result is true.
bool MapAxis(Uint8 a, GamepadAxis* out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: *out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: *out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: *out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: *out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: *out = GamepadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: *out = GamepadAxis::RightTrigger; return true;
        default: return false;
    }
}

// SDL's stick y grows downwards, ours upwards.
float AxisValue(GamepadAxis axis, Sint16 raw) {
    // Sint16 reaches -32768, which divided by 32767 falls slightly below -1; the clamp brings it
    // back to exactly -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // Only the two stick y axes change sign. Triggers and stick x keep SDL's direction, so a
    // trigger at 32767 stays 1.
    const bool flip = axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
    return flip ? -v : v;
}

}  // namespace

// Window::UpdateSize calls this at the start of a frame and after the event queue is drained, so
// events in one batch are converted with the sizes known before that batch.
void SdlEvents::SetSize(glm::ivec2 drawable, glm::ivec2 windowPoints) {
    drawable_ = drawable;
    windowPoints_ = windowPoints;
}

glm::vec2 SdlEvents::ToScreen(float x, float y) const {
    // Scales each axis by pixels per point, then flips y against the drawable height. With 800 x
    // 600 points on 1600 x 1200 pixels, (100, 50) becomes (200, 1100). A window size of zero falls
    // back to a scale of 1 instead of dividing by zero.
    const glm::vec2 perPoint = windowPoints_.x > 0 && windowPoints_.y > 0
                                   ? glm::vec2(drawable_) / glm::vec2(windowPoints_)
                                   : glm::vec2(1.0f);
    return {x * perPoint.x, static_cast<float>(drawable_.y) - y * perPoint.y};
}

// Gives a finger the same small index for as long as it is down. Known fingers are looked up
// first, so a repeated down event for one finger does not take a second slot.
int SdlEvents::FingerSlot(std::int64_t sdlFinger, bool begin) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return static_cast<int>(i);
    // Only a down event may claim a slot. A move or release from a finger not on record returns
    // -1, and Translate ignores it.
    if (!begin) return -1;
    // The lowest free slot, as a phone numbers its touches.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    // The list grows only when every slot is taken, so its length is the largest number of fingers
    // held at once since the last Reset.
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size() - 1);
}

// Static because it needs no event state: it walks both enums up to Count, so a new axis or button
// placed before Count is released as well.
void SdlEvents::ReleaseGamepad(Input& input) {
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        input.InjectGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        input.InjectGamepadButton(static_cast<GamepadButton>(b), false);
}

SdlRequest SdlEvents::Translate(const SDL_Event& e, Engine& engine, Input& input, ui::Interface* ui) {
    switch (e.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: engine.RequestQuit(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys held while focus leaves never report their release.
                    input.ReleaseAll();
                    engine.SetApplicationFocus(false);
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL sends further key-down events while a key is held. Skipping them leaves one
            // press and one release per key, and keeps a held F11 from toggling full screen over
            // and over.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (const Key k = MapKey(e.key.keysym.sym); k != Key::None) input.InjectKey(k, down);
            // F11 has already gone to Input as an ordinary key by now. Only the press makes the
            // request, otherwise the release would switch the mode straight back.
            if (down && e.key.keysym.sym == SDLK_F11) return SdlRequest::ToggleFullscreen;
            break;
        }
        case SDL_TEXTINPUT:
            if (ui) ui->InjectText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
            {
                const glm::vec2 now = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // Both ends of the motion are converted, so the difference gets the same scale and
                // flip as a position: 10 points down at two pixels per point gives (0, -20). The
                // drawable height cancels out.
                const glm::vec2 before = ToScreen(static_cast<float>(e.motion.x - e.motion.xrel),
                                                  static_cast<float>(e.motion.y - e.motion.yrel));
                input.InjectMouseMotion(now.x - before.x, now.y - before.y);
                input.InjectMousePosition(now);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Left unset until one of the three known buttons matches; any other button leaves the
            // case before `b` is read.
            MouseButton b;
            if (e.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
            else if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
            else if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
            else break;
            // The position goes in before the button, so a press is registered where it happened
            // even if no motion event came first.
            input.InjectMousePosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool begin = e.type == SDL_FINGERDOWN;
            // Finger ids are SDL's own and can be large, so Input is given the slot index instead.
            const int slot = FingerSlot(static_cast<std::int64_t>(e.tfinger.fingerId), begin);
            if (slot < 0) break;
            // Finger positions come normalised to the window, y down.
            const glm::vec2 p(e.tfinger.x * static_cast<float>(drawable_.x),
                              (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y));
            const TouchPhase phase = begin ? TouchPhase::Began
                                           : (e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved);
            input.InjectTouch(slot, phase, p);
            // The slot is freed after the touch is injected, so the end is reported under the
            // finger's own number and the next finger down can reuse it.
            if (phase == TouchPhase::Ended) fingers_[static_cast<std::size_t>(slot)] = -1;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Opening and closing are left to the caller, which owns the controller handles and
            // reads the device from the same event.
            return SdlRequest::OpenController;
        case SDL_CONTROLLERDEVICEREMOVED:
            return SdlRequest::CloseController;
        case SDL_CONTROLLERAXISMOTION: {
            // Holds no value until MapAxis succeeds, so both uses sit behind that test.
            GamepadAxis axis;
            if (MapAxis(e.caxis.axis, &axis)) input.InjectGamepadAxis(axis, AxisValue(axis, e.caxis.value));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton button;
            if (MapButton(e.cbutton.button, &button))
                input.InjectGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        default:
            break;
    }
    return SdlRequest::None;
}

}  // namespace engine
