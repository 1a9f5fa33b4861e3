#pragma once
// A picture or a solid colour over the widget's rectangle, optionally only partly filled
// (bars, radial cooldowns). Stops the pointer by default.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class FillMethod : std::uint8_t {
        None,        // the whole rectangle
        Horizontal,  // a strip from the left (origin 0) or the right (origin 1)
        Vertical,    // a strip from the bottom (origin 0) or the top (origin 1)
        Radial360,   // a pie from the top (origin 0), right (1), bottom (2) or left (3)
    };

    Image() = default;

    void Paint(Painter& painter, const PaintContext& context) const override;

    // --- operations ---
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with a message.
    void SetFillAmount(float amount);
    // The filled part of `rect` for the strip fills (the whole of it otherwise).
    Rect FilledRect(const Rect& rect) const;

    // --- settings ---
    std::string sprite;                    // picture name; empty draws the solid colour
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;                    // see FillMethod
    bool fillClockwise = true;             // radial fill direction

private:
    float fillAmount_ = 1.0f;  // 0 nothing .. 1 all
};

}  // namespace engine::ui
