/*
 * Keeps a bar's value inside its range and registers the bar for drawing while it is enabled. The
 * setters reject bad input before they write anything, so the stored minimum stays below the
 * maximum and normalizedValue() can divide by their difference.
 */
#include "packages/energybars/EnergyBar.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "packages/energybars/EnergyBarOverlay.h"

namespace packages {

using namespace engine;
using namespace engine::ui;

void EnergyBar::OnEnable() {
    EnabledComponents<EnergyBar>::Of(engine()).Add(*this);
    EnergyBarOverlay::Of(engine());  // someone has to draw the bars
}

void EnergyBar::OnDisable() {
    // Looks the list up without creating it, and does nothing when there is none.
    if (auto* list = engine().GetSystem<EnabledComponents<EnergyBar>>()) list->Remove(*this);
}

bool EnergyBar::SetRange(float minimum, float maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum)) {
        spdlog::warn("EnergyBar on '{}': range {}..{} needs minimum < maximum; kept {}..{}", gameObject().name(),
                     minimum, maximum, minimum_, maximum_);
        return false;
    }
    minimum_ = minimum;
    maximum_ = maximum;
    // Narrowing 0..100 to 0..50 turns a value of 100 into 50.
    value_ = std::clamp(value_, minimum_, maximum_);
    return true;
}

bool EnergyBar::SetValue(float value) {
    // Only NaN is refused; an infinite value clamps to the nearer end.
    if (std::isnan(value)) {
        spdlog::warn("EnergyBar on '{}': value is not a number; kept {}", gameObject().name(), value_);
        return false;
    }
    value_ = std::clamp(value, minimum_, maximum_);
    return true;
}

glm::vec3 EnergyBar::WorldPosition() const { return transform().position() + offset; }

}  // namespace packages
