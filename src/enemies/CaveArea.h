#pragma once
// A cave's doorway zone (tagged "CaveArea"): the horse passing through it switches the cave's
// inner fog on or off (the horse keeps whether it is inside). The fog starts off.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class CaveArea : public engine::Cloneable<CaveArea> {
public:
    void Start() override;

    // Every fog object whose active state differs from `enable` is set to it.
    void EnableFogEffect(bool enable);
    bool IsFogOn() const;  // any fog object active

    std::vector<engine::Ref<engine::GameObject>> innerFogEffects;  // the fog inside the hall
};

}  // namespace velmora
