#pragma once
// Keyboard and gamepad bindings for the on-screen controls. A binding names the object of a
// button and the keys and pad buttons that operate it: a tap clicks the button through the
// interface's own routing (so a hidden or covered button does nothing), a hold presses a
// hold-to-act button (fly, double run, drink) for as long as the key is down. Bindings are
// tried in order and each key press operates at most one of them, so one key can serve
// different controls in the menu, on the game-over panel and in play. Keys are ignored while a
// text field has the keyboard.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace velmora {

class InterfaceBindings : public engine::Cloneable<InterfaceBindings> {
public:
    enum class Kind { Tap, Hold };

    struct Binding {
        std::string target;  // object name of the button; empty for an action
        Kind kind = Kind::Tap;
        std::vector<engine::Key> keys;
        std::vector<engine::GamepadButton> pads;
        std::string help;  // what the help panel says it does
        // Instead of a button: what the key does; true if it acted (a tap binding only).
        std::function<bool()> action;
    };

    InterfaceBindings() = default;
    // A copy takes the bindings but holds nothing down.
    InterfaceBindings(const InterfaceBindings&) = default;

    // --- lifecycle ---
    void Update() override;
    void OnDisable() override;  // lets go of every held button

    // --- operations ---
    // One line per binding with a help text ("Space / pad A  -  Fly (hold)"), only those
    // `which` accepts when it is given.
    std::string HelpText(const std::function<bool(const Binding&)>& which = {}) const;
    static std::string KeyLabel(engine::Key key);
    static std::string PadLabel(engine::GamepadButton button);
    // Whether a hold binding is holding its button now.
    bool IsHolding(const std::string& target) const;

    // --- set by the scene ---
    std::vector<Binding> bindings;

private:
    struct Held {
        std::size_t binding;
        engine::Ref<engine::ui::Button> button;
    };
    engine::ui::Button* LiveButton(const std::string& name) const;
    void Release(Held& held);

    engine::RunState<std::vector<Held>> held_;
};

}  // namespace velmora
