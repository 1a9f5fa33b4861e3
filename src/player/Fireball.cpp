/*
 * Takes a ball from launch through burst to damage. Throw switches the collider on and frees the
 * body, FixedUpdate then watches for the fall turning into a rise and calls Explode, and Explode
 * shows the burst and schedules DisableFireballAndApplyDamage. Before Throw the body is kinematic
 * and the watch does nothing; hasExploded ends the watch.
 */
#include "player/Fireball.h"

#include <cmath>

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "gameplay/GameController.h"
#include "player/EnemySearch.h"
#include "player/OrvPlayer.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kDisableFireballAndApplyDamageCall{"DisableFireballAndApplyDamage"};

}  // namespace

// Sends the copied references through the clone map so that a ball switches its own effects and
// collider, not the template's. Throw sets myTransform again.
void Fireball::OnCloned(const engine::CloneMap& map) {
    fireballEffect = map.Map(fireballEffect);
    explosionEffect = map.Map(explosionEffect);
    myCollider = map.Map(myCollider);
    myRigidbody = map.Map(myRigidbody);
    myTransform.Reset();
}

void Fireball::Throw(engine::Transform& playerTransform, int damage) {
    if (!myCollider) myCollider.Reset(GetComponent<engine::Collider>());
    if (!myRigidbody) myRigidbody.Reset(GetComponent<engine::Rigidbody>());
    myTransform.Reset(&transform());
    if (auto* collider = myCollider.Get()) collider->SetEnabled(true);
    if (auto* body = myRigidbody.Get()) {
        body->SetKinematic(false);
        const glm::vec3 direction = playerTransform.TransformDirection(glm::vec3(0.0f, 0.8f, 1.0f));
        // The direction is not normalised: its length is about 1.28, so a 0.02 s step gives 1500 ×
        // 0.02 × 1.28, about 38 newton-seconds.
        body->AddForce(direction * kThrowImpulse * engine().time().fixedDeltaTime, engine::ForceMode::Impulse);
    }
    transform().SetParent(nullptr, true);
    damageValue = damage;
}

void Fireball::FixedUpdate() {
    if (hasExploded) return;
    engine::Rigidbody* body = myRigidbody.Get();
    if (!body || body->isKinematic()) return;
    const float velY = transform().InverseTransformDirection(body->velocity()).y;
    // A change from -3 to +2 bursts the ball. The climb right after launch does not, because
    // lastVelY starts at 0 and is not negative.
    if (lastVelY < 0.0f && velY > 0.0f) Explode();
    lastVelY = velY;
}

void Fireball::Explode() {
    if (hasExploded) return;
    hasExploded = true;
    if (auto* burst = explosionEffect.Get()) burst->SetActive(true);
    Invoke(kDisableFireballAndApplyDamageCall, kDamageDelay, [this] { DisableFireballAndApplyDamage(); });
}

int Fireball::BurstDamage(int damage, int magicPoints) {
    // The fraction is dropped last: damage 5 with 1 magic point gives 10 × 0.25 = 2.5, so 2.
    return static_cast<int>(static_cast<float>(damage * magicPoints * 2) * kDamageFactor);
}

void Fireball::DisableFireballAndApplyDamage() {
    if (auto* flame = fireballEffect.Get()) flame->SetActive(false);
    const int damage = BurstDamage(damageValue, Controller::GetMagicPoints());
    GameController* game = GameController::SharedController();
    OrvPlayer* horse = game ? game->player.Get() : nullptr;
    // Radius and layers are read from the horse at the moment of the hit. Without a horse nothing
    // is hurt, but the ball is still removed.
    if (horse) {
        engine::Collider* collider = myCollider.Get();
        const glm::vec3 centre = collider ? collider->bounds().center : transform().position();
        EnemySearch::DamageAround(engine(), centre, kRadiusFactor * horse->attackRadius,
                                                 horse->enemyLayer, damage);
    }
    engine().Destroy(gameObject(), kLifeAfterBurst);
}

}  // namespace velmora
