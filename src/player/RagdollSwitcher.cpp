/*
 * Swings a model between animated and physics-driven limbs by setting colliders and bodies
 * together.
 */
#include "player/RagdollSwitcher.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

void RagdollSwitcher::EnableRagdoll(bool enable) {
    for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(enable);
    // Kinematic bodies ignore forces, hence the inverted flag.
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        body->SetKinematic(!enable);
}

}  // namespace velmora
