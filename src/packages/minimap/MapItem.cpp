/*
 * Runs an item's removal and its icon's effect. Awake lists the item in the MiniMap; Update
 * advances the effect clock and, during a fade, counts down until it calls DestroyItem(true).
 * EffectScale and EffectAlpha only read these clocks, so asking for them changes nothing.
 */
#include "packages/minimap/MapItem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "packages/minimap/MiniMap.h"

namespace packages {

using namespace engine;

void MapItem::Awake() {
    if (!removed_) MiniMap::Of(engine()).Add(*this);
}

void MapItem::OnDestroy() { Unlist(); }

void MapItem::Unlist() {
    if (!listed_) return;
    if (auto* map = engine().GetSystem<MiniMap>()) map->Remove(*this);
}

void MapItem::Update() {
    const float dt = engine().time().deltaTime;
    effectTime_ += dt;
    if (!removing_) return;
    fadeLeft_ -= dt;
    if (fadeLeft_ <= 0.0f) DestroyItem(true);
}

void MapItem::DestroyItem(bool immediate) {
    if (removed_) return;
    // A fade needs frames; a switched-off item would never finish it.
    if (!immediate && removeFadeSeconds > 0.0f && isActiveAndEnabled()) {
        // Another call during the fade does not restart it, while an immediate one cuts it short.
        if (!removing_) {
            removing_ = true;
            fadeLeft_ = removeFadeSeconds;
        }
        return;
    }
    removing_ = false;
    removed_ = true;
    Unlist();
    engine().Destroy(*this);
}

void MapItem::Click() {
    if (interactable && isDrawn()) onClick.Raise();
}

glm::vec3 MapItem::worldPosition() const { return transform().position(); }

float MapItem::EffectScale() const {
    if (effect != Effect::Pulse) return 1.0f;
    // Swings between 0.75 and 1.25 times the size.
    return 1.0f + 0.25f * std::sin(effectTime_ * effectSpeed * glm::two_pi<float>());
}

float MapItem::EffectAlpha() const {
    float a = 1.0f;
    if (effect == Effect::Fade) a = 0.65f + 0.35f * std::cos(effectTime_ * effectSpeed * glm::two_pi<float>());
    // The removal fade multiplies the effect: 0.25 of 0.5 seconds left halves the opacity.
    if (removing_ && removeFadeSeconds > 0.0f) a *= std::clamp(fadeLeft_ / removeFadeSeconds, 0.0f, 1.0f);
    return a;
}

}  // namespace packages
