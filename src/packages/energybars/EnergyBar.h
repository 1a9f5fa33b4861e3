#pragma once
// A health bar floating above an object (creatures, family members): a value between a
// minimum and a maximum, a fill colour, shown or hidden. The interface layer draws it at
// WorldPosition(), facing the camera.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace packages {

class EnergyBar : public engine::Cloneable<EnergyBar> {
public:
    void OnEnable() override;   // listed for the overlay that draws the bars (EnabledComponents)
    void OnDisable() override;

    inline static const glm::vec4 kGreen{0.2f, 0.8f, 0.2f, 1.0f};
    inline static const glm::vec4 kYellow{0.95f, 0.85f, 0.1f, 1.0f};
    inline static const glm::vec4 kRed{0.9f, 0.15f, 0.1f, 1.0f};

    // --- range and value (bad numbers are refused with a message; nothing changes) ---
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float value() const { return value_; }
    // Needs minimum < maximum; the value is pulled into the new range.
    bool SetRange(float minimum, float maximum);
    bool SetMinimum(float minimum) { return SetRange(minimum, maximum_); }
    bool SetMaximum(float maximum) { return SetRange(minimum_, maximum); }
    // Clamped into minimum..maximum.
    bool SetValue(float value);
    float normalizedValue() const { return (value_ - minimum_) / (maximum_ - minimum_); }  // 0..1

    // --- look ---
    const glm::vec4& fillColor() const { return fillColor_; }
    void SetFillColor(const glm::vec4& color) { fillColor_ = color; }
    bool isShown() const { return shown_; }
    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }
    void SetShown(bool shown) { shown_ = shown; }
    // Shown, enabled and on an active object.
    bool isDrawn() const { return shown_ && isActiveAndEnabled(); }
    // Where the bar's centre is drawn: the object's position plus `offset`.
    glm::vec3 WorldPosition() const;

    // --- settings ---
    glm::vec3 offset{0.0f, 2.0f, 0.0f};  // world units from the object's origin, not rotated
    glm::vec2 size{1.0f, 0.12f};         // world units, width and height
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.6f};

private:
    float minimum_ = 0.0f;
    float maximum_ = 100.0f;
    float value_ = 100.0f;
    glm::vec4 fillColor_ = kGreen;
    bool shown_ = true;
};

}  // namespace packages
