#pragma once
// Advances every enabled Animation component once per frame, after Update and before
// LateUpdate, by the frame's game time (so a time scale of 0 freezes them).

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animation;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    // --- lifecycle ---
    AnimationSystem() : EngineSystem(SystemOrder::Animation) {}
    // The engine's animation system, added on first use.
    static AnimationSystem& Of(Engine& engine);

    // --- operations ---
    void Add(Animation& animation);  // once per component; again is harmless
    void Remove(const Animation& animation);
    std::size_t count() const;       // registered components still alive
    void AfterUpdate(Engine& engine) override;

private:
    std::vector<Ref<Animation>> animations_;  // enabled components, in the order they were enabled
};

}  // namespace engine
