#pragma once
// A short-lived projectile: flies straight along its own forward axis on game time and
// destroys its object after 2 s of real time, so a paused game still clears it (it just
// stops moving meanwhile).

#include "engine/core/Component.h"

namespace velmora {

class Bullet : public engine::Cloneable<Bullet> {
public:
    static constexpr double kLifeSeconds = 2.0;  // real seconds from start to destruction
    static constexpr float kSpeed = 0.8f;        // metres per second of game time

    void Start() override;   // startTime ← real time
    void Update() override;  // moves, or destroys the object once its life is over

    // --- run-time ---
    double startTime = 0.0;  // real seconds since start-up when it started
};

}  // namespace velmora
