/*
 * Moves a bar's value between its ends and turns a fall into events. The operations bind the
 * slider first if needed and do nothing without one; rises and refills raise no event but can
 * re-arm the low one.
 */
#include "player/OrvSlider.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"

namespace velmora {

void OrvSlider::Start() { AssignSlider(); }

// Points the copy at its own counterpart of the bar.
void OrvSlider::OnCloned(const engine::CloneMap& map) { slider = map.Map(slider); }

void OrvSlider::AssignSlider() {
    if (slider || !hasOwner()) return;
    slider = engine::Ref<engine::ui::Slider>(GetComponent<engine::ui::Slider>());
}

void OrvSlider::Init(float val) {
    AssignSlider();
    engine::ui::Slider* s = slider.Get();
    if (!s) return;
    s->SetMinValue(0.0f);
    s->SetMaxValue(val);
    s->SetValue(val);
}

float OrvSlider::LowMark() const {
    if (!lowMarkOfRange) return kLowMark;
    // For a range of 0 to 10 the mark is 2.
    return minValue() + kLowMark * (maxValue() - minValue());
}

float OrvSlider::value() const { return slider ? slider->value() : 0.0f; }
float OrvSlider::minValue() const { return slider ? slider->minValue() : 0.0f; }
float OrvSlider::maxValue() const { return slider ? slider->maxValue() : 0.0f; }

void OrvSlider::DecrementSliderValue(float val) {
    AssignSlider();
    engine::ui::Slider* s = slider.Get();
    if (!s) return;
    s->SetValue(s->value() - val);
    // Emptying returns early, so a drop straight to the minimum raises no low event.
    if (s->value() <= s->minValue()) {
        s->SetValue(s->minValue());
        if (SliderEmpty.HasSubscribers() && !hasCalledEmptyDelegate) {
            // Set before raising, so a subscriber that lowers the bar again cannot trigger a
            // second event.
            hasCalledEmptyDelegate = true;
            SliderEmpty.Raise();
        }
        return;
    }
    if (s->value() < LowMark() && SliderLessThan20.HasSubscribers() && !hasCalledLessThan20Delegate) {
        SliderLessThan20.Raise();
        hasCalledLessThan20Delegate = true;
    }
}

void OrvSlider::IncrementSliderValue(float val) {
    AssignSlider();
    engine::ui::Slider* s = slider.Get();
    if (!s) return;
    s->SetValue(s->value() + val);
    if (s->value() > s->maxValue()) s->SetValue(s->maxValue());
    // Re-arming needs a value strictly above the mark.
    if (s->value() > LowMark() && hasCalledLessThan20Delegate) hasCalledLessThan20Delegate = false;
}

// At 0.4, a healVal of 0.5 adds 0.2; at zero it adds nothing.
void OrvSlider::IncrementCurrentHealth(float healVal) { IncrementSliderValue(value() * healVal); }

void OrvSlider::Refill() {
    AssignSlider();
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(s->maxValue());
    hasCalledLessThan20Delegate = false;
}

}  // namespace velmora
