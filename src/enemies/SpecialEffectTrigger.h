#pragma once
// The trigger zone round a special-effect caster: the horse ("Player") coming in starts the
// casting, leaving it sends the caster back to idle.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class SpecialEffectEnemy;

class SpecialEffectTrigger : public engine::Cloneable<SpecialEffectTrigger> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

    engine::Ref<SpecialEffectEnemy> specialEnemy;  // the caster; unset: the zone does nothing
};

}  // namespace velmora
