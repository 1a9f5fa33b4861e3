#pragma once
// The creature of the menu's background: it stands until the horse calls it, then runs after it.

#include <string>

#include "engine/core/Component.h"

namespace velmora {

class MenuEnemy : public engine::Cloneable<MenuEnemy> {
public:
    MenuEnemy() = default;

    // --- lifecycle ---
    void Start() override;  // sets the run clip's speed

    // --- operations ---
    void Run();  // cross-fades to the run clip

    // --- set by the scene ---
    std::string runAnimName;
    float runAnimSpeed = 1.0f;  // playback rate of the run clip
};

}  // namespace velmora
