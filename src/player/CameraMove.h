#pragma once
// Glides its object (a camera) to a fixed local pose over one second when it starts, then
// hands the camera to the SmoothFollow behaviour on the same object.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace velmora {

class CameraMove : public engine::Cloneable<CameraMove> {
public:
    // --- lifecycle ---
    void Start() override;

    // --- operations ---
    bool IsAnimDone() const { return isAnimDone; }
    // Completion call of each glide.
    void MovementComplete();

    // --- fields ---
    glm::vec3 targetPos{0.0f};     // local position to glide to; set by the scene
    glm::vec3 targetAngles{0.0f};  // local Euler angles to turn to, degrees; set by the scene
    bool isAnimDone = false;
};

}  // namespace velmora
