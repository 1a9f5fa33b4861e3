/*
 * Turns key and pad presses into clicks, holds or actions on the interface. Each Update first ends
 * holds that can no longer continue, then walks the bindings in order and starts new ones. Held
 * entries link the two halves: each stores a binding's index and its button, so the order of
 * bindings must not change while something is held. Keys consumed in a frame are collected in
 * local lists, which start empty on the next Update.
 */
#include "ui/widgets/InterfaceBindings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Interface.h"

namespace velmora {

using engine::GamepadButton;
using engine::Key;

namespace {

// True if a key or pad button of the binding went down this frame and no earlier binding has used
// it.
bool AnyDown(const engine::Input& input, const InterfaceBindings::Binding& b, std::vector<Key>& usedKeys,
             std::vector<GamepadButton>& usedPads) {
    for (Key k : b.keys)
        if (input.GetKeyDown(k) && std::find(usedKeys.begin(), usedKeys.end(), k) == usedKeys.end()) return true;
    for (GamepadButton p : b.pads)
        if (input.GetGamepadButtonDown(p) && std::find(usedPads.begin(), usedPads.end(), p) == usedPads.end())
            return true;
    return false;
}

bool AnyHeld(const engine::Input& input, const InterfaceBindings::Binding& b) {
    for (Key k : b.keys)
        if (input.GetKey(k)) return true;
    for (GamepadButton p : b.pads)
        if (input.GetGamepadButton(p)) return true;
    return false;
}

// Marks every key and pad button of the binding that went down this frame, not just the one that
// triggered it, so two pressed together cannot also set off a later binding.
void MarkUsed(const engine::Input& input, const InterfaceBindings::Binding& b, std::vector<Key>& usedKeys,
              std::vector<GamepadButton>& usedPads) {
    for (Key k : b.keys)
        if (input.GetKeyDown(k)) usedKeys.push_back(k);
    for (GamepadButton p : b.pads)
        if (input.GetGamepadButtonDown(p)) usedPads.push_back(p);
}

}  // namespace

engine::ui::Button* InterfaceBindings::LiveButton(const std::string& name) const {
    auto* button = engine::ui::Interface::Of(engine()).Find<engine::ui::Button>(name);
    return button && button->IsInteractable() ? button : nullptr;
}

// Raises pointer-up only if the button still exists; the caller removes the entry from held_.
void InterfaceBindings::Release(Held& held) {
    if (engine::ui::Button* button = held.button.Get()) button->onPointerUp.Raise();
}

// The index check guards against bindings having been shortened since the hold began.
bool InterfaceBindings::IsHolding(const std::string& target) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Held& h) { return h.binding < bindings.size() && bindings[h.binding].target == target; });
}

void InterfaceBindings::Update() {
    const engine::Input& input = engine::Input::Of(engine());
    auto& ui = engine::ui::Interface::Of(engine());

    // Let go of holds whose keys came up or whose button went away (a hidden drink button).
    for (std::size_t i = 0; i < held_.size();) {
        Held& h = held_[i];
        engine::ui::Button* button = h.button.Get();
        const bool keyHeld = h.binding < bindings.size() && AnyHeld(input, bindings[h.binding]);
        // One key of the binding is enough to keep the hold: with two keys down, letting go of the
        // first does not release the button.
        if (!keyHeld || !button || !button->IsInteractable()) {
            Release(h);
            // Erasing moves the next entry into slot i, so i advances only when an entry is kept.
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    // This comes after the release loop so that a hold can still end while a text field has the
    // keyboard.
    if (ui.keyboardCaptured()) return;

    std::vector<Key> usedKeys;
    std::vector<GamepadButton> usedPads;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (!AnyDown(input, b, usedKeys, usedPads)) continue;
        bool acted = false;
        // An action takes precedence over kind and target.
        if (b.action) {
            acted = b.action();
        } else if (b.kind == Kind::Tap) {
            // A click that does not go through leaves acted false, so the same key stays free for
            // a later binding.
            acted = !b.target.empty() && ui.Click(b.target);
        } else if (!IsHolding(b.target)) {
            // A target already held is not pressed again through a second binding, which would
            // raise pointer-down twice for one hold.
            if (engine::ui::Button* button = LiveButton(b.target)) {
                // Recorded before the event is raised, so a handler that asks IsHolding already
                // gets true.
                held_.push_back({i, engine::Ref<engine::ui::Button>(button)});
                button->onPointerDown.Raise();
                acted = true;
            }
        }
        if (acted) MarkUsed(input, b, usedKeys, usedPads);
    }
}

// Update does not run while disabled, so holds are ended here; otherwise their buttons would stay
// pressed.
void InterfaceBindings::OnDisable() {
    for (Held& h : held_) Release(h);
    held_.clear();
}

std::string InterfaceBindings::KeyLabel(Key key) {
    switch (key) {
        case Key::Space: return "Space";
        case Key::Tab: return "Tab";
        case Key::Enter: return "Enter";
        case Key::Escape: return "Esc";
        case Key::LeftShift: return "Shift";
        case Key::F1: return "F1";
        default: break;
    }
    std::string name = engine::KeyName(key);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string InterfaceBindings::PadLabel(GamepadButton button) {
    switch (button) {
        case GamepadButton::South: return "pad A";
        case GamepadButton::East: return "pad B";
        case GamepadButton::West: return "pad X";
        case GamepadButton::North: return "pad Y";
        case GamepadButton::Start: return "pad Start";
        case GamepadButton::Back: return "pad Back";
        case GamepadButton::LeftShoulder: return "pad LB";
        case GamepadButton::RightShoulder: return "pad RB";
        case GamepadButton::LeftStick: return "pad L3";
        case GamepadButton::RightStick: return "pad R3";
        case GamepadButton::DpadUp: return "pad Up";
        case GamepadButton::DpadDown: return "pad Down";
        case GamepadButton::DpadLeft: return "pad Left";
        case GamepadButton::DpadRight: return "pad Right";
        default: return "";
    }
}

std::string InterfaceBindings::HelpText(const std::function<bool(const Binding&)>& which) const {
    std::string out;
    for (const Binding& b : bindings) {
        // Bindings without help text are left out; with no filter given, the rest are all listed.
        if (b.help.empty() || (which && !which(b))) continue;
        std::string keys;
        for (Key k : b.keys) keys += (keys.empty() ? "" : " / ") + KeyLabel(k);
        for (GamepadButton p : b.pads) keys += (keys.empty() ? "" : " / ") + PadLabel(p);
        if (!out.empty()) out += "\n";
        out += keys + "  -  " + b.help;
    }
    return out;
}

}  // namespace velmora
