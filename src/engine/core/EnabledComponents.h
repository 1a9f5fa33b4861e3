#pragma once
// Every enabled component of type T in one engine, in the order they were enabled: for code
// that reads all of them each frame (the floating health bars) without searching the scene. T adds itself in OnEnable and leaves in
// OnDisable, which the engine calls before a component goes, so the pointers never dangle.
// A component whose object was marked for destruction this frame is still listed until the
// frame ends; readers that care check isActiveAndEnabled().

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace engine {

template <class T>
class EnabledComponents final : public EngineSystem {
public:
    static EnabledComponents& Of(Engine& engine) {
        if (auto* existing = engine.GetSystem<EnabledComponents>()) return *existing;
        return engine.AddSystem(std::make_unique<EnabledComponents>());
    }
    // The list, or an empty one when none was ever enabled (nothing is added).
    static const std::vector<T*>& In(const Engine& engine) {
        static const std::vector<T*> kNone;
        const auto* existing = engine.GetSystem<EnabledComponents>();
        return existing ? existing->items_ : kNone;
    }

    void Add(T& component) {
        if (std::find(items_.begin(), items_.end(), &component) == items_.end()) items_.push_back(&component);
    }
    void Remove(T& component) { std::erase(items_, &component); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
