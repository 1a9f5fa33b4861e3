/*
 * Lets only the object tagged "Player" through and passes its contacts to the shared
 * GameController, doing nothing when there is none.
 */
#include "family/Fire.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/GameController.h"

namespace velmora {

namespace {

bool IsHorse(const engine::Collider& other) { return other.gameObject().CompareTag("Player"); }

}  // namespace

void Fire::OnTriggerEnter(engine::Collider& other) {
    if (!IsHorse(other)) return;
    if (GameController* game = GameController::SharedController())
        if (SoundManager* sound = game->soundManager.Get()) sound->PlayFireSound();
}

void Fire::OnTriggerStay(engine::Collider& other) {
    if (!IsHorse(other)) return;
    // The full kBurn is charged per callback without scaling by time, so ten steps inside ask for
    // 50.
    if (GameController* game = GameController::SharedController()) game->ApplyPlayerDamage(kBurn);
}

}  // namespace velmora
