/*
 * Turns the player's entry and exit into start and stop orders for one caster. Entry only asks:
 * Init may refuse, and a new entry is then needed to ask again.
 */
#include "enemies/SpecialEffectTrigger.h"

#include "enemies/SpecialEffectEnemy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace velmora {

void SpecialEffectTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (SpecialEffectEnemy* caster = specialEnemy.Get()) caster->Init(other.gameObject().transform());
}

void SpecialEffectTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SpecialEffectEnemy* caster = specialEnemy.Get();
    if (!caster) return;
    // Pending calls go first, so no effect leaves after the player has gone; clearing the target
    // then ends the turning.
    caster->CancelInvoke();
    caster->GoToIdle();
    caster->targetTransform = {};
}

void SpecialEffectTrigger::OnCloned(const engine::CloneMap& map) { specialEnemy = map.Map(specialEnemy); }

}  // namespace velmora
