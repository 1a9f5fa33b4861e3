#pragma once
// A fire in the world that burns the horse: entering its trigger plays the fire sound, and
// every physics step the horse stays inside costs it kBurn energy (nothing while invincible).

#include "engine/core/Component.h"

namespace velmora {

class Fire : public engine::Cloneable<Fire> {
public:
    static constexpr int kBurn = 5;  // energy per physics step inside

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace velmora
