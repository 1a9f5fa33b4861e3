#pragma once
// A creature that casts its special effect (a bolt) at the horse from afar, beside its Enemy.
// Its zone (SpecialEffectTrigger) starts it when the horse comes in, if the creature is idle,
// and sends it back to idle when the horse leaves; a provoked creature stops casting.
//
// Casting: every `specialEffectRepeatInterval` seconds the attack clip plays; part-way through
// it (`releaseEffectMultiplier` of its length) a copy of `specialEffect` leaves
// `specialEffectOriginator` aimed at the horse's effect target, and later
// (`goToIdleMultiplier`) the idle clip comes back. Meanwhile the creature turns its yaw toward
// the horse.
//
// Scheduled calls: "PerformSpecialEffect" (repeating), "ReleaseEffect", "GoToIdle".

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class Enemy;

class SpecialEffectEnemy : public engine::Cloneable<SpecialEffectEnemy> {
public:
    static constexpr float kTurnRate = 25.0f;  // share of the turn per second (blend factor × frame time)

    // --- lifecycle ---
    void Start() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

    // --- called by the zone and the creature ---
    // Starts casting at `target` (the horse) when the creature is active and idle.
    void Init(engine::Transform& target);
    void GoToIdle();
    // Cancels every scheduled call, back to the idle clip, no target.
    void Stop();

    // --- scheduled ---
    void PerformSpecialEffect();
    void ReleaseEffect();

    // --- readable ---
    bool IsCasting() const { return targetTransform.Get() != nullptr; }
    int castCount() const { return castCount_; }  // effects released since the scene started

    // --- settings, set by the scene ---
    engine::Ref<engine::Transform> specialEffectOriginator;  // where the effect leaves from; unset: the creature
    engine::Ref<engine::GameObject> specialEffect;           // the effect template (inactive)
    float specialEffectRepeatInterval = 2.0f;  // seconds between casts
    float releaseEffectMultiplier = 0.5f;      // share of the attack clip before the effect leaves
    float goToIdleMultiplier = 0.75f;          // share of the attack clip before the idle clip
    std::shared_ptr<const engine::AudioClip> specialEffectClip;  // played as each effect leaves; may be unset

    // --- run-time ---
    engine::Ref<engine::Transform> targetTransform;  // the horse while casting; empty otherwise
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::AudioSource> specialEffectSource;  // made at start from the clip

private:
    Enemy* Creature() const;

    int castCount_ = 0;
};

}  // namespace velmora
