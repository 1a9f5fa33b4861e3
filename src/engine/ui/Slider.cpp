/*
 * Keeps a value inside a range and converts between that value, its 0..1 fraction and a point on
 * the bar. The setters end in Set, which constrains, compares, stores and then raises the event.
 * Pointer input runs through NormalizedAt and SetNormalizedValue; painting goes the other way,
 * from normalizedValue to FillRect and PointAt. Both directions apply the same axis and reversal
 * rules, so these must change together.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {

bool Refused(const Slider& slider, const char* what, float value) {
    // Infinities are refused along with NaN. A stored NaN would never equal itself, so Set could
    // not recognise a repeat.
    if (std::isfinite(value)) return false;
    spdlog::warn("Slider '{}': {} {} is not a number; ignored", slider.gameObject().name(), what, value);
    return true;
}

bool Vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }

}  // namespace

float Slider::Constrain(float value) const {
    // std::clamp is undefined when its lower bound exceeds the upper one, so this case must return
    // first.
    if (min_ > max_) return whole_ ? std::round(min_) : min_;
    float v = std::clamp(value, min_, max_);
    // Rounding after the clamp cannot leave the range, because the bounds are themselves whole in
    // this mode.
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Constrain(value);
    // Compares the constrained value: setting 7 on a 0..5 slider already at 5 raises nothing.
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float min) {
    if (Refused(*this, "minimum", min) || min == min_) return;
    min_ = whole_ ? std::round(min) : min;
    // Fits the old value to the new bound: raising the minimum to 3 moves a value of 1 to 3 and
    // notifies.
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    if (Refused(*this, "maximum", max) || max == max_) return;
    max_ = whole_ ? std::round(max) : max;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    if (!Refused(*this, "value", value)) Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    if (!Refused(*this, "value", value)) Set(value, false);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    // The bounds are rounded before Set runs, since Constrain relies on them being whole.
    if (whole_) {
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Also covers a minimum above the maximum, and keeps the division below from dividing by zero.
    if (!(max_ > min_)) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float normalized) {
    if (Refused(*this, "normalized value", normalized)) return;
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    Set(min_ + (max_ - min_) * n, true);
}

float Slider::NormalizedAt(glm::vec2 point, const Rect& rect) const {
    const int axis = Vertical(direction) ? 1 : 0;
    if (!(rect.size[axis] > 0.0f)) return 0.0f;
    const float t = std::clamp((point[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
    return Reversed(direction) ? 1.0f - t : t;
}

glm::vec2 Slider::PointAt(float normalized, const Rect& rect) const {
    const int axis = Vertical(direction) ? 1 : 0;
    const float t = Reversed(direction) ? 1.0f - normalized : normalized;
    glm::vec2 p = rect.center();
    p[axis] = rect.min[axis] + rect.size[axis] * t;
    return p;
}

Rect Slider::FillRect(const Rect& rect) const {
    const int axis = Vertical(direction) ? 1 : 0;
    Rect fill = rect;
    fill.size[axis] = rect.size[axis] * normalizedValue();
    // A reversed fill grows from the far edge: at 0.3 on a bar from 0 to 100 it covers 70 to 100.
    if (Reversed(direction)) fill.min[axis] = rect.max()[axis] - fill.size[axis];
    return fill;
}

void Slider::OnPointerDown(const PointerEvent& event) {
    SetNormalizedValue(event.normalized.value_or(NormalizedAt(event.position, event.widgetRect)));
}

// A drag past either end holds at that end, because NormalizedAt clamps the fraction.
void Slider::OnDrag(const PointerEvent& event) { OnPointerDown(event); }

void Slider::Paint(Painter& painter, const PaintContext& context) const {
    const Rect& r = context.rect;
    const float rounding = std::min(r.size.x, r.size.y) * 0.25f;
    const glm::vec4 tint = stateColor();  // shades the whole slider
    painter.FillRect(r, backgroundColor * tint, rounding);
    if (normalizedValue() > 0.0f) painter.FillRect(FillRect(r), fillColor * tint, rounding);
    if (showHandle) {
        // The handle overhangs the bar: a thickness of 20 gives a radius of 15, so a circle 30
        // across.
        const float radius = std::min(r.size.x, r.size.y) * 0.75f;
        painter.FillCircle(PointAt(normalizedValue(), r), radius, handleColor * tint);
    }
}

}  // namespace engine::ui
