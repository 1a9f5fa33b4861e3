#pragma once
// The three graphics-quality toggles (low, medium, high): they show the stored quality, and
// pressing one stores its quality and applies it to the gameplay scene when there is one.

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Toggle;
}

namespace velmora {

class QualityButton : public engine::Cloneable<QualityButton> {
public:
    QualityButton() = default;

    // --- lifecycle ---
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Shows the stored quality on the toggles, then applies it (gameplay scene only).
    void SetQualityLevel();
    void ChangeQualitySettings(Constants::Quality newQuality);
    void HighPressed();
    void MediumPressed();
    void LowPressed();

    // --- set by the scene ---
    engine::Ref<engine::ui::Toggle> lowToggle;
    engine::Ref<engine::ui::Toggle> mediumToggle;
    engine::Ref<engine::ui::Toggle> highToggle;
};

}  // namespace velmora
