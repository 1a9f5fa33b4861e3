#pragma once
// A thrown ball (fire or healing): launched forward and upward from the horse, it bursts on
// its first upward bounce, shows its explosion and, 0.75 s later, hurts every living creature
// within three times the horse's attack radius; the ball is gone 5 s after that. A ball that
// never bounces upward never bursts.
//
// Template set-up: the ball's object carries a collider (off until thrown), a kinematic
// Rigidbody, this component, and the children `fireballEffect` and `explosionEffect`
// (inactive).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

class Fireball : public engine::Cloneable<Fireball> {
public:
    static constexpr float kThrowImpulse = 1500.0f;     // × the physics step: newton-seconds
    static constexpr float kDamageDelay = 0.75f;        // seconds from the burst to the hit
    static constexpr float kLifeAfterBurst = 5.0f;      // seconds from the hit until the ball is gone
    static constexpr float kRadiusFactor = 3.0f;        // × the horse's attack radius
    static constexpr float kDamageFactor = 0.25f;       // of attack × magic × 2, fraction dropped

    void OnCloned(const engine::CloneMap& map) override;
    void FixedUpdate() override;

    // Launches the ball: the thrower's local direction (0, 0.8, 1) in world space × the
    // impulse; the ball leaves its parent; `damage` is the thrower's melee damage.
    void Throw(engine::Transform& playerTransform, int damage);
    // Bursts the ball; only the first call acts.
    void Explode();
    // The hit: D = int(damage × magic points × 2) × 0.25 (magic read now) on every living
    // creature within 3 × the horse's attack radius.
    void DisableFireballAndApplyDamage();
    // The damage a ball thrown with `damage` deals at `magicPoints`.
    static int BurstDamage(int damage, int magicPoints);

    // --- fields (set on the template) ---
    engine::Ref<engine::GameObject> fireballEffect;   // the flying flame; hidden at the hit
    engine::Ref<engine::GameObject> explosionEffect;  // inactive until the burst
    engine::Ref<engine::Collider> myCollider;         // cached by Throw
    engine::Ref<engine::Rigidbody> myRigidbody;       // cached by Throw
    engine::Ref<engine::Transform> myTransform;       // cached by Throw
    bool hasExploded = false;
    float lastVelY = 0.0f;  // vertical velocity of the previous step, in the ball's own axes, m/s
    int damageValue = 0;    // the thrower's melee damage
};

}  // namespace velmora
