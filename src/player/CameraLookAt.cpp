/*
 * Turns the object towards the target after the frame's updates, and can switch the normal camera
 * back on.
 */
#include "player/CameraLookAt.h"

#include "player/OrvCamera.h"

namespace velmora {

void CameraLookAt::Start() { myTransform.Reset(&transform()); }

void CameraLookAt::LateUpdate() {
    // An empty target leaves the rotation as it was.
    if (engine::Transform* t = target.Get()) transform().LookAt(t->position());
}

void CameraLookAt::RevertToNormalCamera() {
    if (auto* camera = GetComponent<OrvCamera>()) camera->SetEnabled(true);
}

}  // namespace velmora
