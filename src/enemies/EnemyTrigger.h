#pragma once
// The trigger zone of a hand-placed group: when the horse (tagged "Player") enters it, it
// provokes the group's big creature or its small ones, then switches its sphere off, so it
// fires once per run. Sits on an object with a kinematic body and a trigger SphereCollider.

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class EnemyCreatorPlace;

class EnemyTrigger : public engine::Cloneable<EnemyTrigger> {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    // --- settings, set by the scene ---
    engine::Ref<EnemyCreatorPlace> creatorPlace;
    Constants::EnemyTriggerType type = Constants::EnemyTriggerType::kEnemyTriggerSmall;
};

}  // namespace velmora
