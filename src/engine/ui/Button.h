#pragma once
// A push button: a click (press and release over it) raises onClick while interactable.
// The button draws nothing itself; its look is its target graphic (usually an Image on the
// same object) and the labels under it.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Cloneable<Button, Selectable> {
public:
    Button() = default;
    // A copy takes the settings, not the subscribers.
    Button(const Button&) = default;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

    // --- notifications ---
    Event<> onClick;
    // The pointer went down on the button / came up again, wherever (hold-to-act buttons).
    Event<> onPointerDown;
    Event<> onPointerUp;
};

}  // namespace engine::ui
