#pragma once
// Spins its object about its own right axis, then its own up axis, every frame on game time
// (it stands still while the game is paused).

#include "engine/core/Component.h"

namespace velmora {

class Rotator : public engine::Cloneable<Rotator> {
public:
    void Update() override;

    // --- settings ---
    float rightSpeed = 10.0f;  // degrees per second about the object's own right axis
    float upSpeed = 10.0f;     // degrees per second about the object's own up axis
};

}  // namespace velmora
