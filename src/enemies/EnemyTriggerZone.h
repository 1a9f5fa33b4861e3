#pragma once
// The large trigger zone that goes with the horse, tagged "EnemyGeneratorTrigger": a creature
// it reaches is provoked (Enemy::OnTriggerEnter), and a pooled one it leaves calms down. The
// zone is its own object with a kinematic body, so its trigger reports reach the creatures and
// never the horse's own contact rules; it keeps to the horse's position every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace velmora {

class EnemyTriggerZone : public engine::Cloneable<EnemyTriggerZone> {
public:
    static constexpr const char* kTag = "EnemyGeneratorTrigger";

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

    engine::Ref<engine::Transform> target;  // the horse

private:
    void Follow();
};

}  // namespace velmora
