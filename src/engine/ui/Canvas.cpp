/*
 * Registers each canvas with the Interface while it exists and converts between window pixels and
 * canvas units. ScaleFor holds the rule; ScaleFactor and CanvasSize apply it to this canvas's
 * settings.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Interface.h"

namespace engine::ui {

namespace {
bool Usable(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.0f && v.y > 0.0f; }
}  // namespace

void Canvas::Awake() { Interface::Of(engine()).Register(*this); }

void Canvas::OnDestroy() {
    // GetSystem, not Of: destroying a canvas must not create an Interface.
    if (auto* ui = engine().GetSystem<Interface>()) ui->Unregister(*this);
}

float Canvas::ScaleFor(glm::vec2 screenSize, glm::vec2 reference, float matchWidthOrHeight) {
    if (!Usable(screenSize) || !Usable(reference)) return 1.0f;
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // Window 3840 × 1080, reference 1920 × 1080, match 0.5: the logs are 1 and 0, so the scale is
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    return ScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize(glm::vec2 screenSize) const {
    if (!Usable(screenSize)) return glm::vec2(0.0f);
    return screenSize / ScaleFactor(screenSize);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine::ui
