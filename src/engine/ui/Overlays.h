#pragma once
// Painters the Interface draws under every canvas, for what no canvas holds (the health bars
// over the world, map views that no widget shows). Lower `order` paints first; equal orders
// paint in the order they were added.
//
// A painter stays while its owner keeps the Registration that Add returned: dropping it (the
// owner going) removes the painter, and a Registration that outlives the engine is harmless,
// so a painter never runs for an owner that is gone. The list is its own engine system, not
// part of the Interface, so a package can add its painter before anything made the Interface.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}  // namespace engine

namespace engine::ui {

class Painter;
class Widget;

class Overlays final : public EngineSystem {
public:
    // `screenSize` in pixels; `widgets`: the widgets of the active root canvases in draw order.
    using Paint = std::function<void(Painter& painter, glm::vec2 screenSize, const std::vector<const Widget*>& widgets)>;

    // Keeps one painter listed; move-only. An empty one (default-made or moved from) keeps nothing.
    class Registration {
    public:
        Registration() = default;
        bool active() const { return entry_ != nullptr; }
        void Reset() { entry_.reset(); }

    private:
        friend class Overlays;
        explicit Registration(std::shared_ptr<void> entry) : entry_(std::move(entry)) {}
        std::shared_ptr<void> entry_;
    };

    Overlays() = default;
    // The engine's list, added on first use.
    static Overlays& Of(Engine& engine);

    [[nodiscard]] Registration Add(int order, Paint paint);
    // Every listed painter, in order.
    void PaintAll(Painter& painter, glm::vec2 screenSize, const std::vector<const Widget*>& widgets) const;
    std::size_t count() const;  // painters still listed

private:
    struct Entry {
        int order = 0;
        Paint paint;
    };
    // Sorted by order, stable; an entry whose Registration was dropped has expired.
    std::vector<std::weak_ptr<Entry>> entries_;
};

}  // namespace engine::ui
