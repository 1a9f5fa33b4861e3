/*
 * Forwards the pointer handlers to events; press and release pass unconditionally, clicks only
 * while interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerDown(const PointerEvent&) { onPointerDown.Raise(); }
void Button::OnPointerUp(const PointerEvent&) { onPointerUp.Raise(); }

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine::ui
