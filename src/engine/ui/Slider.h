#pragma once
// A value between a minimum and a maximum, shown as a filled bar and dragged with the
// pointer. Every value given is clamped into [minValue, maxValue] (and rounded to a whole
// number with `wholeNumbers`); onValueChanged is raised only when the stored value actually
// changes. While a range change has the minimum above the maximum, the value sits at the
// minimum.
//
// Drawing: the background over the whole rectangle, the fill from the start edge up to the
// value, and (with `showHandle`) a round handle at the value.

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Cloneable<Slider, Selectable> {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    // A copy takes the settings and the value, not the subscribers.
    Slider(const Slider&) = default;

    void Paint(Painter& painter, const PaintContext& context) const override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    // --- operations (a value that is not a number is refused with a message) ---
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    bool wholeNumbers() const { return whole_; }
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetWholeNumbers(bool whole);
    // 0 at the minimum .. 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    // The value a pointer at `point` picks on a slider laid out at `rect`, before clamping
    // to the steps; and where on screen a normalized value lies (the middle line of the bar).
    float NormalizedAt(glm::vec2 point, const Rect& rect) const;
    glm::vec2 PointAt(float normalized, const Rect& rect) const;
    // The filled part of `rect`.
    Rect FillRect(const Rect& rect) const;

    // --- notifications ---
    Event<float> onValueChanged;  // the new value

    // --- settings ---
    Direction direction = Direction::LeftToRight;
    glm::vec4 backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};
    glm::vec4 fillColor{0.3f, 0.8f, 0.3f, 1.0f};
    glm::vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool showHandle = false;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;  // values are rounded to whole numbers
};

}  // namespace engine::ui
