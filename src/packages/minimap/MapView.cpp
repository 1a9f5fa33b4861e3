/*
 * Paints a MapCanvas on the screen and finds the icon under a click. canvas() picks the map,
 * ViewRect its screen rectangle, and Icons turns the placements into circles in pixels; PaintMap
 * and OnPointerClick both use that list, so clicks are tested against the same circles that are
 * painted. OnLayout writes the laid-out size back to the canvas, which takes its aspect from it.
 * PaintUnclaimed covers the canvases that none of the shown views draws.
 */
#include "packages/minimap/MapView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "packages/minimap/MapCanvas.h"
#include "packages/minimap/MapItem.h"
#include "packages/minimap/MiniMap.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace packages {

using namespace engine;
using namespace engine::ui;

namespace {

glm::vec2 PlatformScreen() {
    const Platform& p = Platform::Get();
    return {static_cast<float>(p.screenWidth), static_cast<float>(p.screenHeight)};
}

// An arrow of `size` pixels centred on `centre`, pointing along the unit vector `dir`.
void Arrow(Painter& painter, glm::vec2 centre, glm::vec2 dir, float size, glm::vec4 color) {
    // A quarter turn of `dir`. With size 10 the tip is 10 pixels ahead of the centre and the two
    // back corners are 6 behind it and 6 to either side.
    const glm::vec2 side(-dir.y, dir.x);
    painter.FillTriangle(centre + dir * size, centre - dir * size * 0.6f + side * size * 0.6f,
                         centre - dir * size * 0.6f - side * size * 0.6f, color);
}

}  // namespace

void MapView::OnCloned(const CloneMap& cloneMap) {
    Selectable::OnCloned(cloneMap);
    map = cloneMap.Map(map);
}

// Looks at `map`, then at a canvas on the same object, then at the registry's active one. The
// result can be null, so callers check it.
MapCanvas* MapView::canvas() const {
    if (MapCanvas* m = map.Get()) return m;
    if (MapCanvas* own = GetComponent<MapCanvas>()) return own;
    const MiniMap* registry = engine().GetSystem<MiniMap>();
    return registry ? registry->activeCanvas() : nullptr;
}

Rect MapView::ViewRect(const Rect& ownRect, glm::vec2 screenSize) const {
    const MapCanvas* view = canvas();
    if (view && view->fullScreen) return {glm::vec2(0.0f), screenSize};
    return ownRect;
}

void MapView::OnLayout(const PaintContext& context) {
    // pixelSize is kept without the interface scale: a view 440 pixels wide at scale 2 stores 220.
    // A scale of 0 is skipped because it would divide by zero.
    if (MapCanvas* view = canvas(); view && context.scale > 0.0f)
        view->pixelSize = ViewRect(context.rect, context.screenSize).size / context.scale;
}

bool MapView::HitTest(glm::vec2 point, const Rect& rect) const {
    // No PaintContext is passed in here, so the screen size comes from the platform.
    return canvas() && ViewRect(rect, PlatformScreen()).Contains(point);
}

std::vector<MapView::Icon> MapView::Icons(Engine& engine, const MapCanvas& view, const Rect& viewRect, float scale) {
    std::vector<Icon> icons;
    const MiniMap* registry = engine.GetSystem<MiniMap>();
    if (!registry) return icons;
    std::vector<MapItem*> items;
    // The order of this list becomes the paint order, which OnPointerClick relies on to find the
    // topmost icon.
    registry->Items(items, true);
    for (MapItem* item : items) {
        const MapCanvas::Placement placed = view.Place(*item);
        if (!placed.drawn) continue;
        // Placement sizes are diameters in map pixels, so a size of 20 at scale 2 gives a radius
        // of 20 screen pixels.
        icons.push_back({item, viewRect.min + placed.position * viewRect.size, placed.size * scale * 0.5f,
                         std::clamp(placed.alpha, 0.0f, 1.0f), !placed.inView});
    }
    return icons;
}

void MapView::PaintMap(Engine& engine, const MapCanvas& view, Painter& painter, const Rect& viewRect, float scale,
                       const Look& look) {
    // Cuts off icons that hang over the view's edge. The clip is popped before the border is
    // stroked, so the border is not cut by it.
    painter.PushClip(viewRect);
    painter.FillRect(viewRect, look.backgroundColor);
    const glm::vec2 middle = viewRect.center();
    for (const Icon& icon : Icons(engine, view, viewRect, scale)) {
        glm::vec4 color = icon.item->color;
        color.a = icon.alpha;
        if (icon.atBorder) {
            const glm::vec2 away = icon.centre - middle;
            const float length = glm::length(away);
            // An item whose borderOffset is 0.5 or more is placed right at the middle, where there
            // is no direction to normalise; its arrow points up.
            Arrow(painter, icon.centre, length > 0.0f ? away / length : glm::vec2(0.0f, 1.0f), icon.radius, color);
        } else {
            painter.FillCircle(icon.centre, icon.radius, color);
            painter.StrokeCircle(icon.centre, icon.radius, look.outlineColor * glm::vec4(1, 1, 1, icon.alpha),
                                 std::max(1.0f, icon.radius * 0.15f));
        }
    }
    // Drawn after the icons, so the target's arrow lies on top of them.
    if (const Transform* target = view.target.Get()) {
        const glm::vec2 at = viewRect.min + view.WorldToMap(target->position()) * viewRect.size;
        glm::vec2 heading(0.0f, 1.0f);  // a map turned with the target has it pointing up
        if (!view.rotateWithTarget) {
            const glm::vec3 f = target->forward();
            // A target facing straight up or down has no usable ground direction, and normalising
            // it could divide by zero, so the arrow stays pointing up.
            if (glm::length(glm::vec2(f.x, f.z)) > 1e-4f) heading = glm::normalize(glm::vec2(f.x, f.z));
        }
        Arrow(painter, at, heading, 10.0f * scale, look.targetColor);
    }
    painter.PopClip();
    painter.StrokeRect(viewRect, look.borderColor, std::max(1.0f, 2.0f * scale));
}

void MapView::Paint(Painter& painter, const PaintContext& context) const {
    if (const MapCanvas* view = canvas())
        PaintMap(engine(), *view, painter, ViewRect(context.rect, context.screenSize), context.scale, look);
}

void MapView::OnPointerClick(const PointerEvent& event) {
    const MapCanvas* view = canvas();
    if (!view) return;
    const glm::vec2 screen = PlatformScreen();
    const Canvas* root = rectTransform().rootCanvas();
    const float scale = root ? root->ScaleFactor(screen) : 1.0f;
    const std::vector<Icon> icons = Icons(engine(), *view, ViewRect(event.widgetRect, screen), scale);
    // The last drawn is on top.
    for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
        // Small icons still answer within 8 scaled pixels: one of size 10 at scale 1 has a radius
        // of only 5. Icons that are not interactable are passed over, so one beneath them can take
        // the click.
        if (it->item->interactable && glm::distance(it->centre, event.position) <= std::max(it->radius, 8.0f * scale)) {
            it->item->Click();
            return;
        }
    }
}

void MapView::PaintUnclaimed(Engine& engine, Painter& painter, glm::vec2 screen,
                             const std::vector<const MapView*>& shown) {
    const MiniMap* registry = engine.GetSystem<MiniMap>();
    if (!registry) return;
    std::vector<const MapCanvas*> claimed;
    // Asking canvas() rather than reading `map` also counts the canvases that views find by
    // falling back.
    for (const MapView* v : shown)
        if (const MapCanvas* c = v->canvas()) claimed.push_back(c);
    // There is no widget here to supply a scale, so it is worked out from the screen and the
    // reference resolution.
    const float scale = Canvas::ScaleFor(screen, Canvas::kReferenceResolution, Canvas::kMatchWidthOrHeight);
    for (const MapCanvas* view : registry->canvases()) {
        if (!view->isActiveAndEnabled() || std::find(claimed.begin(), claimed.end(), view) != claimed.end()) continue;
        Rect rect{glm::vec2(0.0f), screen};
        if (!view->fullScreen) {
            const glm::vec2 size = view->pixelSize * scale;
            // Map views sit in the top right corner, with the scaled margin kept to both edges.
            rect = {screen - size - glm::vec2(kCornerMargin * scale), size};
        }
        PaintMap(engine, *view, painter, rect, scale, Look{});
    }
}

}  // namespace packages
