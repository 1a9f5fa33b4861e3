#pragma once
// Draws the health bars floating above creatures and family members (EnergyBar), seen
// through the main camera: the bar's centre is projected to the screen and its world size
// shrinks with distance. Bars behind the camera or wholly off screen are not drawn.

#include <optional>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class EnergyBar;
class Engine;
}  // namespace engine

namespace engine::ui {

class Painter;

class EnergyBarOverlay {
public:
    EnergyBarOverlay() = delete;

    static constexpr float kMinHeight = 2.0f;  // pixels: far bars stay a visible line

    // Where `bar` is on a screen of `screenSize` pixels seen through `camera`; empty when it
    // is behind the camera (or on its near plane) or entirely off screen.
    static std::optional<Rect> ScreenRectOf(const Camera& camera, const EnergyBar& bar, glm::vec2 screenSize);
    // Every drawn bar of the engine, through Camera::Main; nothing without a main camera.
    static void Paint(Engine& engine, Painter& painter, glm::vec2 screenSize);
};

}  // namespace engine::ui
