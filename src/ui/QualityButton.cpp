/*
 * Keeps three quality toggles in step with the quality held by Controller. A press stores its
 * level, then SetQualityLevel reads it back, sets the toggles and tells the shared GameController,
 * when there is one, to change quality.
 */
#include "ui/QualityButton.h"

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"
#include "gameplay/GameController.h"

namespace velmora {

using Quality = Constants::Quality;

void QualityButton::OnCloned(const engine::CloneMap& map) {
    lowToggle = map.Map(lowToggle);
    mediumToggle = map.Map(mediumToggle);
    highToggle = map.Map(highToggle);
}

void QualityButton::SetQualityLevel() {
    const int q = static_cast<int>(Controller::GetQuality());
    // Without notifying: the toggles' own handlers call back into this component.
    if (auto* t = lowToggle.Get()) t->SetIsOnWithoutNotify(q == 2);
    // The stored number falls as quality rises: 0 selects high, 1 medium and 2 low.
    if (auto* t = mediumToggle.Get()) t->SetIsOnWithoutNotify(q == 1);
    if (auto* t = highToggle.Get()) t->SetIsOnWithoutNotify(q == 0);
    if (GameController* gc = GameController::SharedController()) gc->ChangeQuality(true);
}

void QualityButton::ChangeQualitySettings(Quality newQuality) {
    // Must come first, since SetQualityLevel takes the level from the store.
    Controller::SetQuality(newQuality);
    SetQualityLevel();
}

void QualityButton::HighPressed() { ChangeQualitySettings(Quality::kQualityHigh); }
void QualityButton::MediumPressed() { ChangeQualitySettings(Quality::kQualityMedium); }
void QualityButton::LowPressed() { ChangeQualitySettings(Quality::kQualityLow); }

}  // namespace velmora
