#pragma once
// Flies an effect straight at its target: each frame it moves toward the target's position by
// at most `kSpeed` × frame time. Without a target it stays where it is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class SpecialEffectMove : public engine::Cloneable<SpecialEffectMove> {
public:
    static constexpr float kSpeed = 50.0f;  // metres per second

    void Update() override;

    // Caches the own transform, stores `target` and turns to face it.
    void Init(engine::Transform& target);

    engine::Ref<engine::Transform> targetTransform;  // empty: stays put
    engine::Ref<engine::Transform> myTransform;
};

}  // namespace velmora
