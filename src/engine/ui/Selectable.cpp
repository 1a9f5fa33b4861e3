/*
 * Derives a widget's state from its interactable and pointer flags and turns it into a tint for
 * the target graphic. The state is worked out on each call, so there is no stored copy to refresh.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Without this, a widget disabled in mid-press would still count as pressed when enabled again.
void Selectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
}

void Selectable::OnCloned(const CloneMap& map) { targetGraphic = map.Map(targetGraphic); }

Selectable::State Selectable::state() const {
    if (!interactable) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

glm::vec4 Selectable::stateColor() const {
    glm::vec4 tint = colors.normalColor;
    switch (state()) {
        case State::Normal: break;
        case State::Highlighted: tint = colors.highlightedColor; break;
        case State::Pressed: tint = colors.pressedColor; break;
        case State::Disabled: tint = colors.disabledColor; break;
    }
    // A multiplier above 1 can overshoot: 0.8 times 2 is 1.6, capped to 1.
    return glm::min(tint * colors.colorMultiplier, glm::vec4(1.0f));
}

void Selectable::ApplyStateTint() const {
    if (Graphic* g = target()) g->SetStateTint(stateColor());
}

}  // namespace engine::ui
