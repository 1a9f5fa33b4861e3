#pragma once
// One pointer event as the Interface hands it to a widget.

#include <optional>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine::ui {

struct PointerEvent {
    int pointerId = 0;              // finger id; Interface::kMousePointer for the mouse
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 pressPosition{0.0f};  // where this press began
    Rect widgetRect;                // the receiving widget's screen rectangle now
    // A scripted slider drag names the exact fraction of the bar; real pointers leave it empty.
    std::optional<float> normalized;
};

}  // namespace engine::ui
