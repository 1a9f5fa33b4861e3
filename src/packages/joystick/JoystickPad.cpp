/*
 * Lays out, hit-tests and paints the pad; the joystick itself reads the input. OnLayout hands the
 * circle to the joystick, whose axis() then comes back through ThumbCentre to place the thumb.
 * Layout, hit test and painting all take the circle from PadCentre and PadRadius, so they agree on
 * it.
 */
#include "packages/joystick/JoystickPad.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "packages/joystick/VirtualJoystick.h"

namespace packages {

using namespace engine;
using namespace engine::ui;

VirtualJoystick* JoystickPad::target() const {
    if (VirtualJoystick* j = joystick.Get()) return j;
    if (VirtualJoystick* own = GetComponent<VirtualJoystick>()) return own;
    return engine().FindObjectOfType<VirtualJoystick>();
}

// Radius 0 makes IsInsidePad fail. A drag already running is not ended here, but PadAxis reads
// zero for it until a layout sets the area again.
void JoystickPad::OnDisable() {
    // The pad is not on screen: no drags may start where it was.
    if (VirtualJoystick* j = target()) j->SetPadArea(j->padCentre(), 0.0f);
}

void JoystickPad::OnCloned(const CloneMap& map) { joystick = map.Map(joystick); }

void JoystickPad::OnLayout(const PaintContext& context) {
    VirtualJoystick* j = target();
    if (!j) return;
    if (!joystick) joystick = j;  // found once, not searched for every frame
    j->SetPadArea(PadCentre(context.rect), PadRadius(context.rect));
}

bool JoystickPad::HitTest(glm::vec2 point, const Rect& rect) const {
    return glm::distance(point, PadCentre(rect)) <= PadRadius(rect);
}

glm::vec2 JoystickPad::ThumbCentre(const Rect& rect) const {
    const VirtualJoystick* j = target();
    const glm::vec2 axis = j ? j->axis() : glm::vec2(0.0f);
    // The axis is at most 1 long, so at full deflection the thumb's centre lies on the rim.
    return PadCentre(rect) + axis * PadRadius(rect);
}

void JoystickPad::Paint(Painter& painter, const PaintContext& context) const {
    const Rect& r = context.rect;
    const float radius = PadRadius(r);
    // Written as a negation so that a NaN radius is skipped too.
    if (!(radius > 0.0f)) return;
    const VirtualJoystick* j = target();
    painter.FillCircle(PadCentre(r), radius, padColor);
    painter.StrokeCircle(PadCentre(r), radius, ringColor, std::max(1.0f, radius * 0.04f));
    painter.FillCircle(ThumbCentre(r), radius * thumbFraction, j && j->isActive() ? activeThumbColor : thumbColor);
}

}  // namespace packages
