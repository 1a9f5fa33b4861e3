#pragma once
// The standard chase camera: stays `distance` metres behind `target` (along the target's
// heading) and `height` metres above it, easing its heading and height toward the target's
// and always looking at it. Disabled until something hands the camera to it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace velmora {

class SmoothFollow : public engine::Cloneable<SmoothFollow> {
public:
    // --- lifecycle ---
    void LateUpdate() override;

    // --- settings ---
    engine::Ref<engine::Transform> target;
    float distance = 10.0f;        // metres behind the target, horizontally
    float height = 5.0f;           // metres above the target
    float rotationDamping = 3.0f;  // per second: how fast the heading catches up
    float heightDamping = 2.0f;    // per second: how fast the height catches up
};

}  // namespace velmora
