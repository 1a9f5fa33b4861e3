#pragma once
// The settings of a flying visual effect (a spell, a ball of light): each frame it flies
// towards its target's current position at `speed`, facing where it goes, and raises onArrive
// once when it gets there. Hitting things on the way is the physics' business (the effect's
// collider); this only moves it. Without a target (never set, or destroyed) it keeps flying
// straight ahead. After `lifetime` seconds, arrived or not, the effect's object is destroyed.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace packages {

class VisualEffect : public engine::Cloneable<VisualEffect> {
public:
    VisualEffect() = default;
    // A copy takes the settings and the target (re-pointed when the target was copied along).
    VisualEffect(const VisualEffect&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void Update() override;

    void SetTarget(engine::Transform* goal) {
        target = goal ? engine::Ref<engine::Transform>(goal) : engine::Ref<engine::Transform>();
    }
    bool hasArrived() const { return arrived_; }
    float age() const { return age_; }  // game seconds since it started flying

    // --- settings ---
    engine::Ref<engine::Transform> target;        // what it flies to
    float speed = 10.0f;          // metres per second
    float arriveDistance = 0.25f; // metres from the target that count as there
    bool destroyOnArrive = true;  // the effect's object goes at the end of the arrival frame
    float lifetime = 10.0f;       // seconds before the object is destroyed anyway; 0 for never

    engine::Event<> onArrive;

private:
    engine::RunState<bool> arrived_{false};
    engine::RunState<float> age_{0.0f};
};

}  // namespace packages
