#pragma once
// Draws a mini-map view (MapCanvas) in the widget's rectangle, or over the whole screen while
// the view is full-screen: a backdrop, every drawn map item as a dot in its colour (a small
// arrow pointing outwards when it is kept at the border), and the tracked target as an arrow
// along its heading. A tap on an interactable item's dot clicks that item.
//
// The view's `pixelSize` is set from the widget each frame, in canvas units, and item sizes
// count in the same units, so icons scale with the canvas.
//
// Map views that no MapView widget shows are drawn by the Interface with the default look,
// in the top-right corner (or full-screen), below every canvas.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}  // namespace engine

namespace packages {

class MapCanvas;
class MapItem;

class MapView : public engine::Cloneable<MapView, engine::ui::Selectable> {
public:
    // Where one item's icon lands on screen.
    struct Icon {
        MapItem* item = nullptr;
        glm::vec2 centre{0.0f};  // pixels
        float radius = 0.0f;     // pixels
        float alpha = 1.0f;
        bool atBorder = false;   // outside the view, kept at its border
    };
    struct Look {
        glm::vec4 backgroundColor{0.08f, 0.12f, 0.08f, 0.75f};
        glm::vec4 borderColor{1.0f, 1.0f, 1.0f, 0.8f};
        glm::vec4 targetColor{1.0f, 1.0f, 1.0f, 1.0f};
        glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    };

    static constexpr float kCornerMargin = 20.0f;  // canvas units between an unclaimed view and the screen corner

    MapView() = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnLayout(const engine::ui::PaintContext& context) override;
    void Paint(engine::ui::Painter& painter, const engine::ui::PaintContext& context) const override;
    bool HitTest(glm::vec2 point, const engine::ui::Rect& rect) const override;
    void OnPointerClick(const engine::ui::PointerEvent& event) override;

    // --- operations ---
    // The view shown: `map`, else one on the same object, else the mini-map's active view.
    MapCanvas* canvas() const;
    // The widget's rectangle, or the whole screen while the view is full-screen.
    engine::ui::Rect ViewRect(const engine::ui::Rect& ownRect, glm::vec2 screenSize) const;

    // Icons of every drawn item of `view` drawn over `viewRect` (pixels) at `scale` pixels
    // per canvas unit, in the mini-map's item order.
    static std::vector<Icon> Icons(engine::Engine& engine, const MapCanvas& view, const engine::ui::Rect& viewRect,
                                   float scale);
    static void PaintMap(engine::Engine& engine, const MapCanvas& view, engine::ui::Painter& painter,
                         const engine::ui::Rect& viewRect, float scale, const Look& look);
    // Map views that none of `shown` (the active MapView widgets) shows, with the default look.
    static void PaintUnclaimed(engine::Engine& engine, engine::ui::Painter& painter, glm::vec2 screenSize,
                               const std::vector<const MapView*>& shown);

    // --- settings ---
    engine::Ref<MapCanvas> map;
    Look look;
};

}  // namespace packages
