#pragma once
// Sits on a creature's visible mesh and tells the creature when cameras start or stop seeing
// it: a living creature is paused off screen (no collider, no physics, no patrol) and woken on
// screen; a dead one is handed back the moment it leaves the screen.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class Enemy;

class EnemyRenderer : public engine::Cloneable<EnemyRenderer> {
public:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnCloned(const engine::CloneMap& map) override;

    engine::Ref<Enemy> parent;  // the creature this mesh belongs to
};

}  // namespace velmora
