#pragma once
// The root of a widget tree. A canvas covers the whole screen and measures it in canvas
// units: the reference resolution (1920 × 1080) at a scale that follows the window, blending
// the width ratio and the height ratio in log space (match 0 follows the width, 1 the height,
// 0.5 both equally). Canvases draw in ascending sort order (creation order on ties) and take
// the pointer in the reverse order. A canvas inside another canvas's tree is an ordinary group.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class Canvas : public Cloneable<Canvas> {
public:
    inline static const glm::vec2 kReferenceResolution{1920.0f, 1080.0f};
    static constexpr float kMatchWidthOrHeight = 0.5f;

    Canvas() = default;

    // Canvases list themselves with the Interface while they exist.
    void Awake() override;
    void OnDestroy() override;

    // --- operations ---
    // Pixels per canvas unit on a screen of `screenSize` pixels; 1 when either the screen or
    // the reference resolution is empty or not a number.
    float ScaleFactor(glm::vec2 screenSize) const;
    // The same rule for any reference resolution and match.
    static float ScaleFor(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight);
    // The screen measured in canvas units.
    glm::vec2 CanvasSize(glm::vec2 screenSize) const;
    // No canvas above this one.
    bool isRootCanvas() const;

    // --- settings ---
    glm::vec2 referenceResolution = kReferenceResolution;  // canvas units across the reference screen
    float matchWidthOrHeight = kMatchWidthOrHeight;        // 0 width .. 1 height; clamped
    int sortOrder = 0;                                // higher draws later, on top
};

}  // namespace engine::ui
