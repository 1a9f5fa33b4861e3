#pragma once
// The on-screen look of a VirtualJoystick: a round pad filling the widget's rectangle (the
// circle inside it) and a thumb at the joystick's current deflection. Each frame it tells the
// joystick where its pad is, so pad drags start exactly where the pad is drawn; while the
// widget is hidden the joystick takes no pad drags. It lets the pointer through by default:
// the joystick reads presses on the pad itself.

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace packages {

class VirtualJoystick;

class JoystickPad : public engine::Cloneable<JoystickPad, engine::ui::Widget> {
public:
    JoystickPad() { raycastTarget = false; }

    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnLayout(const engine::ui::PaintContext& context) override;
    void Paint(engine::ui::Painter& painter, const engine::ui::PaintContext& context) const override;
    bool HitTest(glm::vec2 point, const engine::ui::Rect& rect) const override;

    // --- operations ---
    // `joystick`, else one on the same object, else the engine's first.
    VirtualJoystick* target() const;
    // The thumb's centre on a pad laid out at `rect`.
    glm::vec2 ThumbCentre(const engine::ui::Rect& rect) const;
    static glm::vec2 PadCentre(const engine::ui::Rect& rect) { return rect.center(); }
    static float PadRadius(const engine::ui::Rect& rect) { return std::min(rect.size.x, rect.size.y) * 0.5f; }

    // --- settings ---
    engine::Ref<VirtualJoystick> joystick;
    glm::vec4 padColor{1.0f, 1.0f, 1.0f, 0.2f};
    glm::vec4 ringColor{1.0f, 1.0f, 1.0f, 0.5f};
    glm::vec4 thumbColor{1.0f, 1.0f, 1.0f, 0.75f};
    glm::vec4 activeThumbColor{1.0f, 0.9f, 0.4f, 0.9f};  // while something drives the joystick
    float thumbFraction = 0.4f;  // thumb radius over pad radius
};

}  // namespace packages
