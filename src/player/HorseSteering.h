#pragma once
// The horse's body turns shared by the horse components: facing a creature by yaw only, and
// leaning onto the terrain's slope under the body.

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine { class Engine; }

namespace velmora {

class HorseSteering {
public:
    static constexpr float kFaceTargetRate = 5.0f;  // per second: slerp factor toward the target
    static constexpr float kSlopeRate = 2.0f;       // per second: slerp factor onto the slope
    static constexpr float kSlopeRayLength = 2.0f;  // in half heights of the collider's bounds

    // Turns `t` about the world up axis toward `target` (pitch and roll stay).
    static void FaceYawTowards(engine::Transform& t, const glm::vec3& target, float dt);
    // Casts down from the collider's centre: over "Terrain" eases the up axis onto the ground's
    // normal; over anything else stands the body upright. Nothing below: no change.
    static void FollowSlope(engine::Engine& engine, engine::Transform& t, const engine::Collider& collider, float dt);
};

}  // namespace velmora
