/*
 * Converts between world positions and the view's map points, and decides from them where an
 * item's icon goes. centre() and span() give the view's middle and extent, WorldToMap and
 * MapToWorld apply them in opposite directions, and Place builds on WorldToMap. Awake and
 * OnDestroy add the canvas to the engine's MiniMap and take it out.
 */
#include "packages/minimap/MapCanvas.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "packages/minimap/MapItem.h"
#include "packages/minimap/MiniMap.h"

namespace packages {

using namespace engine;

void MapCanvas::OnCloned(const CloneMap& map) {
    if (Transform* mapped = map.Map(target.Get())) target = Ref<Transform>(mapped);
}

void MapCanvas::Awake() { MiniMap::Of(engine()).Add(*this); }

void MapCanvas::OnDestroy() {
    if (auto* map = engine().GetSystem<MiniMap>()) map->Remove(*this);
}

bool MapCanvas::SetZoom(float zoom) {
    if (!(zoom > 0.0f) || !std::isfinite(zoom)) {
        spdlog::warn("MapCanvas: zoom {} must be a positive number; kept {}", zoom, zoom_);
        return false;
    }
    // std::clamp needs its low bound first, so the limits are sorted in case minZoom is set above
    // maxZoom.
    zoom_ = std::clamp(zoom, std::min(minZoom, maxZoom), std::max(minZoom, maxZoom));
    return true;
}

glm::vec3 MapCanvas::centre() const {
    if (const Transform* t = target.Get()) return t->position();
    return fixedCentre;
}

glm::vec2 MapCanvas::span() const {
    // The floor keeps the span above zero, since WorldToMap divides by it. A worldSize of 200 at
    // zoom 2 on 220 by 110 pixels spans (100, 50).
    const float across = std::max(worldSize, 1e-3f) / zoom_;
    const float aspect = pixelSize.x > 0.0f && pixelSize.y > 0.0f ? pixelSize.y / pixelSize.x : 1.0f;
    return {across, across * aspect};
}

namespace {
// Turns a ground offset (x east, y north) so that `heading` (radians, clockwise from north)
// points up the map.
glm::vec2 TurnToHeading(glm::vec2 v, float heading) {
    // At a heading of 90 degrees, c is 0 and s is 1, so an offset of (1, 0), due east, becomes (0,
    // 1), up the map.
    const float c = std::cos(heading), s = std::sin(heading);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float HeadingOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    return std::atan2(f.x, f.z);
}
}  // namespace

glm::vec2 MapCanvas::WorldToMap(const glm::vec3& world) const {
    const glm::vec3 c = centre();
    glm::vec2 offset(world.x - c.x, world.z - c.z);
    if (rotateWithTarget)
        if (const Transform* t = target.Get()) offset = TurnToHeading(offset, HeadingOf(*t));
    return glm::vec2(0.5f) + offset / span();
}

glm::vec3 MapCanvas::MapToWorld(const glm::vec2& mapPoint) const {
    // Undoes WorldToMap in reverse order: scale by the span first, then turn by the negative
    // heading.
    glm::vec2 offset = (mapPoint - glm::vec2(0.5f)) * span();
    if (rotateWithTarget)
        if (const Transform* t = target.Get()) offset = TurnToHeading(offset, -HeadingOf(*t));
    const glm::vec3 c = centre();
    return {c.x + offset.x, c.y, c.z + offset.y};
}

MapCanvas::Placement MapCanvas::Place(const MapItem& item) const {
    Placement p;
    p.position = WorldToMap(item.worldPosition());
    p.inView = p.position.x >= 0.0f && p.position.x <= 1.0f && p.position.y >= 0.0f && p.position.y <= 1.0f;
    p.alpha = item.color.a * item.EffectAlpha();
    // Position, inView and alpha are filled in even for an item that is not drawn.
    if (!item.isDrawn()) return p;
    if (p.inView) {
        p.size = item.size * item.EffectScale();
        p.drawn = true;
        return p;
    }
    if (!item.keepInBounds) return p;
    // Slide the icon back along the line from the centre until it sits inside the border.
    const float limit = 0.5f - std::clamp(item.borderOffset, 0.0f, 0.5f);
    const glm::vec2 fromCentre = p.position - glm::vec2(0.5f);
    // The larger offset decides which edge is met. It is above 0.5 for a point out of view, so the
    // division holds. With borderOffset 0.01, a point at (1.5, 0.5) has reach 1 and lands at
    // (0.99, 0.5).
    const float reach = std::max(std::abs(fromCentre.x), std::abs(fromCentre.y));
    p.position = glm::vec2(0.5f) + fromCentre * (limit / reach);
    p.size = item.sizeOffScreen * item.EffectScale();
    p.drawn = true;
    return p;
}

}  // namespace packages
