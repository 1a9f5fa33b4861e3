#pragma once
// Base of every interface component: something laid out by its object's RectTransform that
// may draw and may stop the pointer. Widgets live on objects under a Canvas; the Interface
// system draws them in hierarchy order (parents before children, later siblings on top) and
// hit-tests them the other way round.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Painter.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

class Widget : public Component {
public:
    // --- operations ---
    // The object's layout, added (centred, 100 × 100) when the object has none yet.
    RectTransform& rectTransform();
    const RectTransform* rectTransformIfAny() const;

    // Draws into `rect` of the context (screen pixels).
    virtual void Paint(Painter&, const PaintContext&) const {}
    // Whether a pointer at `point` lands on this widget laid out at `rect`; used only when
    // `raycastTarget` is on.
    virtual bool HitTest(glm::vec2 point, const Rect& rect) const { return rect.Contains(point); }
    // Called once per frame with where the widget is, before any input is routed.
    virtual void OnLayout(const PaintContext&) {}

    // --- settings ---
    bool raycastTarget = true;  // stops the pointer (and so the camera or joystick behind it)

protected:
    Widget() = default;
    Widget(const Widget&) = default;
};

}  // namespace engine::ui
