#pragma once
// Holds an animated object at the local position it started at: clips that carry root motion
// cannot carry it away. Checked every physics step.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace velmora {

class AnimMovementStopper : public engine::Cloneable<AnimMovementStopper> {
public:
    void Start() override;        // caches the transform, takes its local position, logs it
    void FixedUpdate() override;  // puts the object back on targetPos when it moved

    // --- run-time ---
    glm::vec3 targetPos{0.0f};                   // local position to hold, metres
    engine::Ref<engine::Transform> myTransform;  // cached at start
};

}  // namespace velmora
