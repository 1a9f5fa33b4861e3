#pragma once
// The tints a Selectable lays over its target graphic in each state (multiplied with the
// graphic's own colour).

#include <glm/glm.hpp>

namespace engine::ui {

struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};  // the mouse is over it
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};      // held down with the pointer on it
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};     // not interactable
    float colorMultiplier = 1.0f;                            // scales every tint, alpha too (capped at 1)
};

}  // namespace engine::ui
