#pragma once
// Switches the limb physics of a model on or off: every collider on this object and below it
// is enabled or disabled, every rigid body there made dynamic or kinematic.

#include "engine/core/Component.h"

namespace velmora {

class RagdollSwitcher : public engine::Cloneable<RagdollSwitcher> {
public:
    // `enable`: colliders on, bodies driven by physics; otherwise colliders off, bodies held
    // by the animation (kinematic).
    void EnableRagdoll(bool enable);
};

}  // namespace velmora
