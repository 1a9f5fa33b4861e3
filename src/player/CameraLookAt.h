#pragma once
// Keeps its object (a camera) pointed at `target` while enabled; the gameplay camera uses it
// during its opening move.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace velmora {

class CameraLookAt : public engine::Cloneable<CameraLookAt> {
public:
    // --- lifecycle ---
    void Start() override;
    void LateUpdate() override;

    // --- operations ---
    // Enables the OrvCamera on the same object.
    void RevertToNormalCamera();

    // --- fields ---
    engine::Ref<engine::Transform> target;       // set by the scene
    engine::Ref<engine::Transform> myTransform;  // cached at start
};

}  // namespace velmora
