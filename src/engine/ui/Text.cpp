/*
 * Passes the label to the painter at the canvas's scale, skipping text that would not show.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

void Text::Paint(Painter& painter, const PaintContext& context) const {
    const glm::vec4 c = drawColor();
    if (text.empty() || c.a <= 0.0f || !(fontSize > 0.0f)) return;
    painter.Text(context.rect, text, fontSize * context.scale, bold, c, alignment, wrap);
}

}  // namespace engine::ui
