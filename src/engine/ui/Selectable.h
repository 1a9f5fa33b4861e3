#pragma once
// Base of the widgets the player operates (Button, Slider, Toggle, InputField). The Interface
// routes a press to the nearest Selectable at or above the widget under the pointer; a
// Selectable that is not interactable still takes the press (nothing behind it gets it) but
// reacts to nothing. The state tints the target graphic: disabled when not interactable,
// pressed while held with the pointer on it, highlighted while the mouse is over it.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Graphic;
class Interface;

class Selectable : public Widget {
public:
    enum class State : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    // --- pointer hooks, called by the Interface only while IsInteractable(); a press it heard
    // go down ends with OnPointerUp even when the widget stops taking input under it ---
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the widget it was pressed on.
    virtual void OnPointerClick(const PointerEvent&) {}

    // --- operations ---
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    State state() const;
    // The tint of the current state, multiplier applied (self-drawn widgets shade with it).
    glm::vec4 stateColor() const;
    // The graphic that shows the state: `targetGraphic`, else a Graphic on the same object.
    Graphic* target() const;
    // Puts the state's tint on the target graphic (the Interface does this every frame).
    void ApplyStateTint() const;

    // --- settings ---
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // empty: a Graphic on the same object

protected:
    Selectable() = default;
    // A copy takes the settings, not the pointer state.
    Selectable(const Selectable&) = default;

private:
    friend class Interface;
    RunState<bool> hovered_{false};  // the mouse is over it
    RunState<bool> pressed_{false};  // held down with the pointer on it
};

}  // namespace engine::ui
