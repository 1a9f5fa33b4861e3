/*
 * Keeps a sorted list of weak references to painters, whose lifetime rests with the Registration
 * that Add hands out.
 */
#include "engine/ui/Overlays.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace engine::ui {

Overlays& Overlays::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<Overlays>()) return *existing;
    return engine.AddSystem(std::make_unique<Overlays>());
}

Overlays::Registration Overlays::Add(int order, Paint paint) {
    // Expired entries must go first: the search below dereferences each lock() unchecked, which
    // would be null for a dropped painter.
    std::erase_if(entries_, [](const std::weak_ptr<Entry>& e) { return e.expired(); });
    auto entry = std::make_shared<Entry>(Entry{order, std::move(paint)});
    // After every entry of the same order: equal orders keep the order they came in.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                     [](int o, const std::weak_ptr<Entry>& e) { return o < e.lock()->order; });
    entries_.insert(at, entry);
    return Registration(std::move(entry));
}

void Overlays::PaintAll(Painter& painter, glm::vec2 screenSize, const std::vector<const Widget*>& widgets) const {
    // Indexing survives a painter that calls Add and reallocates the list; the locked pointer
    // keeps an entry alive even if its painter drops its own Registration.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (const std::shared_ptr<Entry> e = entries_[i].lock(); e && e->paint) e->paint(painter, screenSize, widgets);
}

// Expired entries linger until the next Add, so the list's size could overcount.
std::size_t Overlays::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const std::weak_ptr<Entry>& e) { return !e.expired(); }));
}

}  // namespace engine::ui
