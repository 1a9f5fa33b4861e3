/*
 * Turns input events that arrive at any moment into a state that stays the same for a whole frame.
 * The Inject calls check events and put them in pending queues and values; BeginFrame replays
 * these once per frame into the held, down and up edges, the mouse, the axes and the touches. The
 * queries read only that applied state, so an injected event shows after the next BeginFrame.
 * Touches have their own step, which may hold events back for a later frame so that no phase of a
 * finger is skipped.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// One spelling of a key. A key may have several entries, and their order in the table matters.
struct KeyNameEntry {
    Key key;
    const char* name;
};

// Canonical names first (KeyName returns the first entry of a key), then aliases.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "a"}, {Key::B, "b"}, {Key::C, "c"}, {Key::D, "d"}, {Key::E, "e"}, {Key::F, "f"},
    {Key::G, "g"}, {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"}, {Key::K, "k"}, {Key::L, "l"},
    {Key::M, "m"}, {Key::N, "n"}, {Key::O, "o"}, {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"},
    {Key::S, "s"}, {Key::T, "t"}, {Key::U, "u"}, {Key::V, "v"}, {Key::W, "w"}, {Key::X, "x"},
    {Key::Y, "y"}, {Key::Z, "z"},
    {Key::Alpha0, "0"}, {Key::Alpha1, "1"}, {Key::Alpha2, "2"}, {Key::Alpha3, "3"}, {Key::Alpha4, "4"},
    {Key::Alpha5, "5"}, {Key::Alpha6, "6"}, {Key::Alpha7, "7"}, {Key::Alpha8, "8"}, {Key::Alpha9, "9"},
    {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"}, {Key::Down, "down"},
    {Key::Space, "space"}, {Key::Escape, "escape"}, {Key::Enter, "enter"}, {Key::Tab, "tab"},
    {Key::Backspace, "backspace"}, {Key::Delete, "delete"}, {Key::Insert, "insert"},
    {Key::Home, "home"}, {Key::End, "end"}, {Key::PageUp, "page up"}, {Key::PageDown, "page down"},
    {Key::LeftShift, "left shift"}, {Key::RightShift, "right shift"},
    {Key::LeftCtrl, "left ctrl"}, {Key::RightCtrl, "right ctrl"},
    {Key::LeftAlt, "left alt"}, {Key::RightAlt, "right alt"},
    {Key::Minus, "-"}, {Key::Equals, "="}, {Key::Comma, ","}, {Key::Period, "."}, {Key::Slash, "/"},
    {Key::Semicolon, ";"}, {Key::Quote, "'"}, {Key::LeftBracket, "["}, {Key::RightBracket, "]"},
    {Key::Backslash, "\\"}, {Key::BackQuote, "`"},
    {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"}, {Key::F5, "f5"}, {Key::F6, "f6"},
    {Key::F7, "f7"}, {Key::F8, "f8"}, {Key::F9, "f9"}, {Key::F10, "f10"}, {Key::F11, "f11"}, {Key::F12, "f12"},
    // aliases
    {Key::Enter, "return"}, {Key::Escape, "esc"}, {Key::Escape, "back"},
    {Key::LeftShift, "shift"}, {Key::LeftCtrl, "ctrl"}, {Key::LeftCtrl, "control"}, {Key::LeftAlt, "alt"},
    {Key::Left, "left arrow"}, {Key::Right, "right arrow"}, {Key::Up, "up arrow"}, {Key::Down, "down arrow"},
    {Key::PageUp, "pageup"}, {Key::PageDown, "pagedown"},
};

// Does no range check: callers compare the result with keys_.size() before they index with it.
std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

// Ignores case but not spaces: "Page Up" gives PageUp, " a" gives None. The length limit keeps the
// name within the buffer below, and no name in the table comes near it.
Key KeyFromName(std::string_view name) {
    if (name.empty() || name.size() > 16) return Key::None;
    char lowered[17] = {};
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (std::size_t i = 0; i < name.size(); ++i)
        lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    const std::string_view wanted(lowered, name.size());
    for (const auto& entry : kKeyNames)
        if (wanted == entry.name) return entry.key;
    return Key::None;
}

// Enter gives "enter", not its alias "return". A key without an entry gives an empty string, not
// null.
const char* KeyName(Key key) {
    for (const auto& entry : kKeyNames)
        if (entry.key == key) return entry.name;
    return "";
}

// Creates the system on first use and hands it to the engine, so later calls for the same engine
// find that one.
Input& Input::Of(Engine& engine) {
    if (Input* existing = engine.GetSystem<Input>()) return *existing;
    return engine.AddSystem(std::make_unique<Input>());
}

// --- injection ----------------------------------------------------------------------------

void Input::InjectKey(Key key, bool down) {
    // BeginFrame indexes keys_ with the queued value unchecked, so a bad key must be stopped here.
    // The same holds for mouse and gamepad buttons below.
    if (key == Key::None || Index(key) >= keys_.size()) {
        spdlog::warn("Input: key event for an unknown key ({}) ignored", static_cast<int>(key));
        return;
    }
    pendingButtons_.push_back({Device::Key, static_cast<std::uint8_t>(key), down});
}

void Input::InjectMouseButton(MouseButton button, bool down) {
    if (static_cast<std::size_t>(button) >= mouse_.size()) {
        spdlog::warn("Input: event for unknown mouse button {} ignored", static_cast<int>(button));
        return;
    }
    pendingButtons_.push_back({Device::Mouse, static_cast<std::uint8_t>(button), down});
}

void Input::InjectMouseMotion(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        spdlog::warn("Input: mouse motion ({}, {}) is not a number; ignored", dx, dy);
        return;
    }
    // Motions add up until the next frame: (3, 0) then (2, 1) gives a delta of (5, 1). The
    // position moves along with them.
    pendingMouseDelta_ += glm::vec2(dx, dy);
    pendingMousePosition_ += glm::vec2(dx, dy);
}

void Input::InjectMousePosition(glm::vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        spdlog::warn("Input: mouse position is not a number; ignored");
        return;
    }
    // Replaces the position and leaves the delta alone, so a jump of the pointer does not count as
    // motion.
    pendingMousePosition_ = position;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        spdlog::warn("Input: touch {} position is not a number; ignored", fingerId);
        return;
    }
    // Standing still is worked out in ApplyTouches from the lack of events, so it is not queued.
    if (phase == TouchPhase::Stationary) return;
    pendingTouches_.push_back({fingerId, phase, position});
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    const auto i = static_cast<std::size_t>(axis);
    if (i >= pendingAxes_.size() || !std::isfinite(value)) {
        spdlog::warn("Input: gamepad axis {} value {} ignored", static_cast<int>(axis), value);
        return;
    }
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Triggers run from 0 to 1 and the other axes from -1 to 1: -0.3 becomes 0 on a trigger but
    // stays -0.3 on a stick. Only the latest value before a frame counts.
    pendingAxes_[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::InjectGamepadButton(GamepadButton button, bool down) {
    if (static_cast<std::size_t>(button) >= pad_.size()) {
        spdlog::warn("Input: event for unknown gamepad button {} ignored", static_cast<int>(button));
        return;
    }
    pendingButtons_.push_back({Device::Pad, static_cast<std::uint8_t>(button), down});
}

// Drops what is queued, touches held back from earlier frames included, and leaves the release
// itself to the next BeginFrame. Events injected after this call are still applied, after the
// release. The mouse position is kept.
void Input::ReleaseAll() {
    pendingButtons_.clear();
    pendingTouches_.clear();
    pendingMouseDelta_ = glm::vec2(0.0f);
    pendingAxes_.fill(0.0f);
    releaseAllPending_ = true;
}

// --- the frame ----------------------------------------------------------------------------

void Input::Apply(Edge& e, bool down) {
    // Only a change of state makes an edge, so a repeated down event while held does not set down
    // again. A press and release within one frame leaves down and up both set and held false, so a
    // quick tap is still seen.
    if (down && !e.held) e.down = true;
    if (!down && e.held) e.up = true;
    e.held = down;
}

// Clears last frame's edges first and releases after that; the other way round, the up edges of
// the release would be wiped at once.
template <std::size_t N>
void Input::StartFrame(std::array<Edge, N>& edges, bool releaseAll) {
    for (Edge& e : edges) {
        e.down = false;
        e.up = false;
        if (releaseAll) Apply(e, false);
    }
}

// Must run once per frame before anything queries input. Old edges are cleared before the queued
// events are applied, since those set the edges of this frame.
void Input::BeginFrame(Engine&) {
    const bool releaseAll = releaseAllPending_;
    releaseAllPending_ = false;
    releasedAll_ = releaseAll;
    StartFrame(keys_, releaseAll);
    StartFrame(mouse_, releaseAll);
    StartFrame(pad_, releaseAll);

    // Replayed in order of arrival, so the last event of a button decides whether it ends up held.
    for (const ButtonEvent& ev : pendingButtons_) {
        switch (ev.device) {
            case Device::Key: Apply(keys_[ev.index], ev.down); break;
            case Device::Mouse: Apply(mouse_[ev.index], ev.down); break;
            case Device::Pad: Apply(pad_[ev.index], ev.down); break;
        }
    }
    pendingButtons_.clear();

    // The delta starts again from zero each frame. The position and the axes are copied but not
    // reset: without new events they keep their values.
    mouseDelta_ = pendingMouseDelta_;
    pendingMouseDelta_ = glm::vec2(0.0f);
    mousePosition_ = pendingMousePosition_;
    axes_ = pendingAxes_;

    ApplyTouches(releaseAll);
}

// Ages the touches of the last frame, then applies the queued events to them in order. An event
// that would hide a phase from this frame is put off, and so are all later events of that finger.
void Input::ApplyTouches(bool releaseAll) {
    // Fingers lifted last frame are gone; the others stand still until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        // A canceled finger stays listed for this frame, so that readers see the cancel, and is
        // erased at the start of the next.
        if (releaseAll) t.phase = TouchPhase::Canceled;
    }

    // A finger that begins and lifts within one frame shows Began now and Ended next frame, so
    // no tap goes unseen; the rest of that finger's events wait with it.
    deferredTouches_.clear();
    deferredFingers_.clear();
    auto find = [this](int id) -> Touch* {
        for (Touch& t : touches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // Began, Ended, Began of one finger in a single frame takes three: Began shows now, Ended in
    // the next frame, and the second Began in the one after.
    for (const TouchEvent& ev : pendingTouches_) {
        if (std::find(deferredFingers_.begin(), deferredFingers_.end(), ev.fingerId) != deferredFingers_.end()) {
            deferredTouches_.push_back(ev);
            continue;
        }
        Touch* t = find(ev.fingerId);
        const bool endedNow = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
        switch (ev.phase) {
            case TouchPhase::Began:
                // The same finger id came back in the frame it lifted. Its new touch waits, or it
                // would overwrite the end of the old one.
                if (endedNow) {
                    deferredFingers_.push_back(ev.fingerId);
                    deferredTouches_.push_back(ev);
                } else if (t) {
                    spdlog::warn("Input: finger {} began while already down; event dropped", ev.fingerId);
                } else {
                    touches_.push_back({ev.fingerId, TouchPhase::Began, ev.position, glm::vec2(0.0f)});
                }
                break;
            case TouchPhase::Moved:
                if (!t || endedNow) {
                    spdlog::warn("Input: finger {} moved while not down; event dropped", ev.fingerId);
                    break;
                }
                // Steps add up over the frame: x going 10, 14, 20 gives a delta of 4 + 6 = 10.
                t->deltaPosition += ev.position - t->position;
                t->position = ev.position;
                // A finger that begins and moves in one frame still reads Began, with the new
                // position and the delta since it landed.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!t || endedNow) {
                    spdlog::warn("Input: finger {} lifted while not down; event dropped", ev.fingerId);
                    break;
                }
                // Put off so that Began is seen. By the next frame the phase is Stationary, and
                // the same event then goes through.
                if (t->phase == TouchPhase::Began) {
                    deferredFingers_.push_back(ev.fingerId);
                    deferredTouches_.push_back(ev);
                    break;
                }
                t->deltaPosition += ev.position - t->position;
                t->position = ev.position;
                t->phase = ev.phase;
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // The events put off come first in the next frame's queue, ahead of newly injected ones, which
    // keeps each finger's order. The swap also reuses both buffers; the handled events left in the
    // other are cleared on the next run.
    pendingTouches_.swap(deferredTouches_);
}

// --- queries ------------------------------------------------------------------------------

const Input::Edge& Input::KeyEdge(Key key) const {
    // Key::None and values out of range read as this blank edge: not held, down or up.
    static const Edge kNone{};
    const std::size_t i = Index(key);
    return key == Key::None || i >= keys_.size() ? kNone : keys_[i];
}

bool Input::GetKeyDown(Key key) const { return KeyEdge(key).down; }
bool Input::GetKey(Key key) const { return KeyEdge(key).held; }
bool Input::GetKeyUp(Key key) const { return KeyEdge(key).up; }

// Names are remembered so that a query made every frame logs once and not each time. Key and axis
// names share the list.
void Input::ReportOnce(std::string_view what, std::string_view name) const {
    for (const std::string& seen : reportedNames_)
        if (seen == name) return;
    reportedNames_.emplace_back(name);
    spdlog::warn("Input: unknown {} name \"{}\"; it reads as not pressed", what, name);
}

// An unknown name becomes Key::None, which KeyEdge reads as not pressed, so the queries by name
// need no check of their own.
Key Input::Named(std::string_view name) const {
    const Key key = KeyFromName(name);
    if (key == Key::None) ReportOnce("key", name);
    return key;
}

bool Input::GetKeyDown(std::string_view name) const { return GetKeyDown(Named(name)); }
bool Input::GetKey(std::string_view name) const { return GetKey(Named(name)); }
bool Input::GetKeyUp(std::string_view name) const { return GetKeyUp(Named(name)); }

// Looks at the keyboard only; mouse and gamepad buttons do not count. The same goes for
// anyKeyDown.
bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Edge& e) { return e.held; });
}
bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Edge& e) { return e.down; });
}

bool Input::GetMouseButtonDown(MouseButton button) const { return GetMouseButtonDown(static_cast<int>(button)); }
bool Input::GetMouseButton(MouseButton button) const { return GetMouseButton(static_cast<int>(button)); }
bool Input::GetMouseButtonUp(MouseButton button) const { return GetMouseButtonUp(static_cast<int>(button)); }
// Takes any int: a negative or too large button reads as not pressed. The overloads taking a
// MouseButton come through here too.
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < static_cast<int>(mouse_.size()) && mouse_[static_cast<std::size_t>(button)].down;
}
bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < static_cast<int>(mouse_.size()) && mouse_[static_cast<std::size_t>(button)].held;
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < static_cast<int>(mouse_.size()) && mouse_[static_cast<std::size_t>(button)].up;
}

float Input::GetAxis(std::string_view name) const {
    // Opposite keys cancel out and doubled ones do not add up: A with D gives 0, A with Left gives
    // -1.
    auto keyAxis = [this](Key minus1, Key minus2, Key plus1, Key plus2) {
        const float plus = GetKey(plus1) || GetKey(plus2) ? 1.0f : 0.0f;
        const float minus = GetKey(minus1) || GetKey(minus2) ? 1.0f : 0.0f;
        return plus - minus;
    };
    // Axis names must match exactly, case included, unlike key names. The mouse axes are the
    // frame's motion times the sensitivity and are not clamped to -1 to 1.
    if (name == "Mouse X") return mouseDelta_.x * mouseSensitivity;
    if (name == "Mouse Y") return mouseDelta_.y * mouseSensitivity;
    if (name == "Horizontal") return keyAxis(Key::A, Key::Left, Key::D, Key::Right);
    if (name == "Vertical") return keyAxis(Key::S, Key::Down, Key::W, Key::Up);
    ReportOnce("axis", name);
    return 0.0f;
}

Touch Input::GetTouch(int index) const {
    // An index out of range gives a canceled touch with finger id -1, not an error.
    if (index < 0 || index >= touchCount()) return Touch{-1, TouchPhase::Canceled, glm::vec2(0.0f), glm::vec2(0.0f)};
    return touches_[static_cast<std::size_t>(index)];
}

// The pointer leads into touches_, which BeginFrame erases from and adds to, so it must not be
// kept past the frame. Null when the finger is not listed; one that lifted this frame still is.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

float Input::GetGamepadAxis(GamepadAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    // An axis out of range reads as 0, the same as one at rest.
    return i < axes_.size() ? axes_[i] : 0.0f;
}

bool Input::GetGamepadButtonDown(GamepadButton button) const {
    // A negative value turns into a huge index here, so the single comparison below covers both
    // ends.
    const auto i = static_cast<std::size_t>(button);
    return i < pad_.size() && pad_[i].down;
}
bool Input::GetGamepadButton(GamepadButton button) const {
    const auto i = static_cast<std::size_t>(button);
    return i < pad_.size() && pad_[i].held;
}
bool Input::GetGamepadButtonUp(GamepadButton button) const {
    const auto i = static_cast<std::size_t>(button);
    return i < pad_.size() && pad_[i].up;
}

}  // namespace engine
