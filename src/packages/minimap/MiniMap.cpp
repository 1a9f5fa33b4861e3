/*
 * Keeps the listed items in waking order and lets them leave at any moment of a frame. A leaving
 * item only blanks its slot, so the other slot numbers stay right, and BeginFrame later closes the
 * gaps and renumbers. Readers of the item list therefore have to skip null entries. Views are few
 * enough for a plain list without slots.
 */
#include "packages/minimap/MiniMap.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "packages/minimap/MapCanvas.h"
#include "packages/minimap/MapItem.h"
#include "packages/minimap/MapView.h"

namespace packages {

using namespace engine;
using namespace engine::ui;

MiniMap::MiniMap(Engine& engine)
    : EngineSystem(SystemOrder::MiniMap), painter_(ui::Overlays::Of(engine).Add(
          kOverlayOrder, [&engine](ui::Painter& painter, glm::vec2 screen, const std::vector<const ui::Widget*>& widgets) {
              // Only MapView widgets, or types derived from it, count as showing a view; other
              // widgets are passed over.
              std::vector<const MapView*> shown;
              for (const ui::Widget* w : widgets)
                  if (const auto* v = dynamic_cast<const MapView*>(w)) shown.push_back(v);
              MapView::PaintUnclaimed(engine, painter, screen, shown);
          })) {}

MiniMap& MiniMap::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<MiniMap>()) return *existing;
    return engine.AddSystem(std::make_unique<MiniMap>(engine));
}

void MiniMap::BeginFrame(Engine&) {
    // Without a removal since the last pass, the slots already match the positions. After B leaves
    // A, B, C, the list A, null, C becomes A, C and C's slot drops from 2 to 1.
    if (!holes_) return;
    std::erase(items_, nullptr);
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->slot_ = i;
    holes_ = false;
}

void MiniMap::Add(MapItem& item) {
    if (item.listed_) return;
    item.listed_ = true;
    // The slot is the index in the raw list, gaps included, so it can be higher than count_. An
    // item that left and returns goes to the end.
    item.slot_ = items_.size();
    items_.push_back(&item);
    ++count_;
}

void MiniMap::Remove(MapItem& item) {
    if (!item.listed_) return;
    item.listed_ = false;
    // The slot must still point at this very item before it is blanked, so another item's entry is
    // never cleared.
    if (item.slot_ < items_.size() && items_[item.slot_] == &item) {
        items_[item.slot_] = nullptr;
        holes_ = true;
        --count_;
    }
}

void MiniMap::Add(MapCanvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void MiniMap::Remove(MapCanvas& canvas) { std::erase(canvases_, &canvas); }

void MiniMap::Items(std::vector<MapItem*>& out, bool drawnOnly) const {
    out.clear();
    for (MapItem* item : items_)
        if (item && (!drawnOnly || item->isDrawn())) out.push_back(item);
}

MapItem* MiniMap::Find(const GameObject& object) const {
    for (MapItem* item : items_)
        if (item && &item->gameObject() == &object) return item;
    return nullptr;
}

MapCanvas* MiniMap::activeCanvas() const {
    MapCanvas* first = nullptr;
    for (MapCanvas* c : canvases_) {
        // The search goes on past the first enabled view, because a full-screen one later in the
        // list takes precedence.
        if (!c->isActiveAndEnabled()) continue;
        if (c->fullScreen) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace packages
