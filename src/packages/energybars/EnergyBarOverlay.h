#pragma once
// Draws the health bars floating above creatures and family members (EnergyBar), seen
// through the main camera: the bar's centre is projected to the screen and its world size
// shrinks with distance. Bars behind the camera or wholly off screen are not drawn. The first
// bar to be enabled adds the overlay to the engine, which keeps its painter in the
// interface's Overlays for as long as the engine lives.

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace engine::ui {
class Painter;
}  // namespace engine::ui

namespace packages {

class EnergyBar;

class EnergyBarOverlay final : public engine::EngineSystem {
public:
    explicit EnergyBarOverlay(engine::Engine& engine);
    // The engine's overlay, added (and its painter listed) on first use.
    static EnergyBarOverlay& Of(engine::Engine& engine);

    static constexpr float kMinHeight = 2.0f;  // pixels: far bars stay a visible line
    static constexpr int kOverlayOrder = 0;    // in Overlays: under the map views

    // Where `bar` is on a screen of `screenSize` pixels seen through `camera`; empty when it
    // is behind the camera (or on its near plane) or entirely off screen.
    static std::optional<engine::ui::Rect> ScreenRectOf(const engine::Camera& camera, const EnergyBar& bar,
                                                        glm::vec2 screenSize);
    // Every drawn bar of the engine, through Camera::Main; nothing without a main camera.
    static void Paint(engine::Engine& engine, engine::ui::Painter& painter, glm::vec2 screenSize);

private:
    engine::ui::Overlays::Registration painter_;
};

}  // namespace packages
