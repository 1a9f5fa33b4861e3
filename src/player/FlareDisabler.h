#pragma once
// Shows a light's lens flare only while the light's object is seen by a camera: the flare's
// object is hidden when the object leaves every view and shown again when it comes back.
// The object needs a renderer for the visibility reports.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/LensFlare.h"

namespace velmora {

class FlareDisabler : public engine::Cloneable<FlareDisabler> {
public:
    void Start() override;  // finds the flare on this object or below it, hidden ones included
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // --- run-time ---
    engine::Ref<engine::LensFlare> flareRef;  // empty when there is none: reports are ignored

private:
    void ShowFlare(bool shown);
};

}  // namespace velmora
