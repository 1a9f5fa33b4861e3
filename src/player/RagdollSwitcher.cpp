#include "player/RagdollSwitcher.h"

#include "engine/Collider.h"
#include "engine/Rigidbody.h"

void RagdollSwitcher::EnableRagdoll(bool enable) {
    for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(enable);
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        body->SetKinematic(!enable);
}
