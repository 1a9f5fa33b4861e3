/*
 * Draws the enabled energy bars as flat rectangles in the screen overlay. The first call to Of
 * creates the system, whose constructor registers a paint callback. On each paint the callback
 * goes through the listed bars, projects each one with the main camera and fills a background and
 * then the coloured part over it.
 */
#include "packages/energybars/EnergyBarOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graphics/Camera.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "packages/energybars/EnergyBar.h"
#include "engine/ui/Painter.h"

namespace packages {

using namespace engine;
using namespace engine::ui;

// The callback captures the engine by reference, so the engine must outlive the registration held
// in painter_.
EnergyBarOverlay::EnergyBarOverlay(Engine& engine)
    : painter_(Overlays::Of(engine).Add(kOverlayOrder, [&engine](Painter& painter, glm::vec2 screen,
                                                                 const std::vector<const Widget*>&) {
          Paint(engine, painter, screen);
      })) {}

EnergyBarOverlay& EnergyBarOverlay::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<EnergyBarOverlay>()) return *existing;
    return engine.AddSystem(std::make_unique<EnergyBarOverlay>(engine));
}

std::optional<Rect> EnergyBarOverlay::ScreenRectOf(const Camera& camera, const EnergyBar& bar, glm::vec2 screen) {
    const glm::vec3 viewport = camera.WorldToViewportPoint(bar.WorldPosition());
    // Drops bars at or behind the near plane, where the division by depth below would fail or
    // mirror them. The negated comparison also rejects a NaN depth.
    if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y) || !(viewport.z > camera.nearClipPlane()))
        return std::nullopt;
    // Pixels per world unit at that distance, from the vertical field of view.
    const float halfFov = glm::radians(camera.fieldOfView()) * 0.5f;
    // On a screen 1000 pixels high with a 90 degree view, a bar at depth 5 gets 1000 / (2 * 5 * 1)
    // = 100 pixels per unit, so a 1 by 0.12 bar becomes 100 by 12.
    const float perUnit = screen.y / (2.0f * viewport.z * std::tan(halfFov));
    glm::vec2 size = glm::max(bar.size, glm::vec2(0.0f)) * perUnit;
    // Only the height has a floor, so distant bars stay visible as thin lines.
    size.y = std::max(size.y, kMinHeight);
    const glm::vec2 centre = glm::vec2(viewport) * screen;
    const Rect rect{centre - size * 0.5f, size};
    // A bar partly on screen is kept whole.
    if (rect.max().x < 0.0f || rect.max().y < 0.0f || rect.min.x > screen.x || rect.min.y > screen.y)
        return std::nullopt;
    return rect;
}

void EnergyBarOverlay::Paint(Engine& engine, Painter& painter, glm::vec2 screen) {
    const Camera* camera = Camera::Main(engine);
    if (!camera) return;
    for (const EnergyBar* bar : EnabledComponents<EnergyBar>::In(engine)) {
        if (!bar->isActiveAndEnabled() || !bar->isDrawn()) continue;
        const std::optional<Rect> rect = ScreenRectOf(*camera, *bar, screen);
        if (!rect) continue;
        painter.FillRect(*rect, bar->backgroundColor);
        const float filled = std::clamp(bar->normalizedValue(), 0.0f, 1.0f);
        // The fill starts at the left edge and is skipped at zero.
        if (filled > 0.0f) painter.FillRect({rect->min, {rect->size.x * filled, rect->size.y}}, bar->fillColor());
    }
}

}  // namespace packages
