#pragma once
// A vital gauge on an on-screen bar: callers lower and raise the bar's value, and the gauge
// raises `SliderEmpty` once when the bar reaches its minimum and `SliderLessThan20` when the
// value falls under the low mark (again only after it has been re-armed by a rise above the
// mark or a refill). The heads-up display owns the two bars (energy and water) and is their
// only caller; events are raised synchronously inside DecrementSliderValue.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Slider;
}

namespace velmora {

using OrvSliderDelegate = engine::Event<>;

class OrvSlider : public engine::Cloneable<OrvSlider> {
public:
    // The low mark in the bar's own value units (20 % of the water bar's 0..1 range).
    static constexpr float kLowMark = 0.2f;

    OrvSlider() = default;
    // A copy takes the settings, not the subscribers or the flags.
    OrvSlider(const OrvSlider&) = default;

    // --- lifecycle ---
    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Takes the slider on the component's own object when `slider` is not set.
    void AssignSlider();
    // Range 0..val, full. The flags keep their state.
    void Init(float val);
    void DecrementSliderValue(float val);
    void IncrementSliderValue(float val);
    // Grows the bar by the fraction `healVal` of its current value.
    void IncrementCurrentHealth(float healVal);
    // Full again; re-arms the low event (never the empty one).
    void Refill();

    // The value under which the low event fires: kLowMark, or with `lowMarkOfRange` the same
    // fraction of the bar's range above its minimum.
    float LowMark() const;
    // The bar's value, minimum and maximum (0 without a slider).
    float value() const;
    float minValue() const;
    float maxValue() const;

    // --- events ---
    OrvSliderDelegate SliderEmpty;       // the bar reached its minimum (at most once)
    OrvSliderDelegate SliderLessThan20;  // the value fell under the low mark

    // --- set by the scene ---
    engine::Ref<engine::ui::Slider> slider;  // the bar; empty: the slider on this object
    // The energy bar runs 0..strength in whole steps, so a fixed 0.2 would never be crossed:
    // it measures its low mark as 20 % of its range instead.
    bool lowMarkOfRange = false;

    // --- state ---
    engine::RunState<bool> hasCalledLessThan20Delegate{false};  // raised and not re-armed since
    engine::RunState<bool> hasCalledEmptyDelegate{false};       // raised once; never cleared
};

}  // namespace velmora
