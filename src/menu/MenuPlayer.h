#pragma once
// The horse of the menu's background: it starts running a moment after the scene opens and
// calls the creature that chases it a few seconds later.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace velmora {

class MenuEnemy;

class MenuPlayer : public engine::Cloneable<MenuPlayer> {
public:
    MenuPlayer() = default;

    // --- lifecycle ---
    void Start() override;  // starts the chase
    void OnCloned(const engine::CloneMap& map) override;

    // --- set by the scene ---
    engine::Ref<MenuEnemy> enemy;
    std::string runAnimName;
    float chaseStartDelay = 0.5f;  // seconds from start until the horse runs
    float callEnemyDelay = 3.0f;   // seconds from then until the creature follows
    float runSpeed = 1.0f;         // playback rate of the run clip

private:
    engine::Sequence Chase();
};

}  // namespace velmora
