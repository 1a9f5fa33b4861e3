#pragma once
// The mini-map's registry: every live map item and every map view of the engine. Items and
// views add themselves when they wake and leave when removed or destroyed. While the registry
// lives, the interface's Overlays draw the views that no MapView widget shows
// (MapView::PaintUnclaimed).

#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/Overlays.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace packages {

class MapCanvas;
class MapItem;

class MiniMap final : public engine::EngineSystem {
public:
    static constexpr int kOverlayOrder = 10;  // in Overlays: over the health bars

    explicit MiniMap(engine::Engine& engine);
    static MiniMap& Of(engine::Engine& engine);

    void BeginFrame(engine::Engine&) override;

    void Add(MapItem& item);
    void Remove(MapItem& item);
    void Add(MapCanvas& canvas);
    void Remove(MapCanvas& canvas);

    // Fills `out` (cleared first) with the listed items in the order they woke; only the
    // drawn ones (shown, enabled, active) when `drawnOnly`. Safe while items come and go.
    void Items(std::vector<MapItem*>& out, bool drawnOnly = false) const;
    std::size_t itemCount() const { return count_; }
    // The first listed item on `object`; nullptr when it has none.
    MapItem* Find(const engine::GameObject& object) const;

    const std::vector<MapCanvas*>& canvases() const { return canvases_; }
    // The first enabled full-screen view, else the first enabled view; nullptr when none.
    MapCanvas* activeCanvas() const;

private:
    std::vector<MapItem*> items_;  // nullptr where one left, until the next frame
    std::size_t count_ = 0;
    bool holes_ = false;
    std::vector<MapCanvas*> canvases_;
    engine::ui::Overlays::Registration painter_;  // the unclaimed views
};

}  // namespace packages
