/*
 * Keeps the first component to wake as the shared one until that component is destroyed.
 */
#include "services/ShareController.h"

namespace velmora {

engine::Ref<ShareController> ShareController::sharedInstance;

void ShareController::Awake() {
    if (!sharedInstance) sharedInstance.Reset(this);
}

void ShareController::OnDestroy() {
    if (sharedInstance.Get() == this) sharedInstance.Reset();
}

}  // namespace velmora
