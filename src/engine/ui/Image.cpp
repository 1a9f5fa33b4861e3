/*
 * Paints a sprite or solid colour, cut down to the fill amount. Strip fills shrink the rectangle
 * and the texture coordinates together, so the picture is uncovered rather than squeezed; the
 * radial fill is a pie clipped to the rectangle. SetFillAmount keeps the amount finite and within
 * 0..1, which Paint relies on.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        spdlog::warn("Image '{}': fill amount {} is not a number; kept {}", gameObject().name(), amount, fillAmount_);
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledRect(const Rect& rect) const {
    Rect part = rect;
    if (fillMethod == FillMethod::Horizontal) {
        part.size.x = rect.size.x * fillAmount_;
        // With x from 100 to 300, amount 0.25 and origin 1, the strip is 50 wide and starts at
        // 250.
        if (fillOrigin == 1) part.min.x = rect.max().x - part.size.x;
    } else if (fillMethod == FillMethod::Vertical) {
        part.size.y = rect.size.y * fillAmount_;
        if (fillOrigin == 1) part.min.y = rect.max().y - part.size.y;
    }
    return part;
}

void Image::Paint(Painter& painter, const PaintContext& context) const {
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f) return;
    const Rect& r = context.rect;
    switch (fillMethod) {
        case FillMethod::None:
            painter.Sprite(r, sprite, c);
            break;
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            if (fillAmount_ <= 0.0f) break;
            const Rect part = FilledRect(r);
            // That strip covers 150/200 to 200/200, so u runs from 0.75 to 1. The tiny minimum
            // avoids dividing by zero for an empty rectangle.
            const glm::vec2 uvMin = (part.min - r.min) / glm::max(r.size, glm::vec2(1e-6f));
            const glm::vec2 uvMax = (part.max() - r.min) / glm::max(r.size, glm::vec2(1e-6f));
            painter.Sprite(part, sprite, c, uvMin, uvMax);
            break;
        }
        case FillMethod::Radial360: {
            if (fillAmount_ <= 0.0f) break;
            constexpr float kPi = 3.14159265358979f;
            // Angles run counter-clockwise from the right, so the top is a quarter turn and each
            // further origin steps a quarter turn clockwise.
            const float start = kPi * 0.5f - static_cast<float>(std::clamp(fillOrigin, 0, 3)) * kPi * 0.5f;
            const float sweep = 2.0f * kPi * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
            // The pie reaches the corners; the clip keeps it inside the rectangle.
            painter.PushClip(r);
            // FillPie needs from below to, while a clockwise sweep is negative: origin 0 at amount
            // 0.25 gives start 90° and sweep -90°, passed as 0° to 90°.
            painter.FillPie(r.center(), glm::length(r.size) * 0.5f, std::min(start, start + sweep),
                            std::max(start, start + sweep), c);
            painter.PopClip();
            break;
        }
    }
}

}  // namespace engine::ui
