#pragma once
// A widget that draws something in a colour: the base of Image (and so Panel) and Text.
// A Selectable that targets the graphic multiplies its colour by the tint of its state
// (normal, highlighted, pressed, disabled); `color` itself is never changed by it.

#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Graphic : public Widget {
public:
    // --- operations ---
    // `color` times the state tint: what is drawn.
    glm::vec4 drawColor() const { return color * tint_; }
    glm::vec4 stateTint() const { return tint_; }
    void SetStateTint(glm::vec4 tint) { tint_ = tint; }

    // --- settings ---
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA 0..1

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;  // a copy starts untinted

private:
    RunState<glm::vec4> tint_{glm::vec4(1.0f)};  // set by the Selectable that targets this graphic
};

}  // namespace engine::ui
