#pragma once
// A reduced horse: walks, runs, swims, attacks, takes damage and dies, with none of the
// scene horse's flight heights, drinking, howling, powers, family or skins. It keeps its own
// state enumeration. Nothing else in the game refers to it; it suits small test scenes.
//
// Scene set-up as for OrvPlayer: the object carries a Rigidbody and a collider
// (`myCollider`); `model` is a child carrying the Animation component with the clips in
// slot order (idle, walk, run, attack 1, attack 0, hit, death, swim).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

namespace Orv {

enum class PlayerState : int {
    kPlayerIdle = 0,
    kPlayerWalking = 1,
    kPlayerRunning = 2,
    kPlayerJumpingUp = 3,
    kPlayerJumpingDown = 4,
    kPlayerAttacking = 5,
    kPlayerTakingDamage = 6,
    kPlayerDead = 7,
};

class Player : public engine::Cloneable<Player> {
public:
    using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Animation slots: slot i is the clip named `animations[i]`.
    enum AnimSlot : int {
        kIdleSlot = 0, kWalkSlot = 1, kRunSlot = 2, kAttack1Slot = 3, kAttack0Slot = 4,
        kHitSlot = 5, kDeathSlot = 6, kSwimSlot = 7,
    };
    static constexpr float kAttackRadius = 3.0f;  // metres: the melee sphere

    // --- lifecycle ---
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // --- movement ---
    // Joystick input: x turns, y drives forward; `currentState` is what the joystick asks for.
    void Move(glm::vec2 movingVal, PlayerState currentState);
    void CameraRotationComplete();  // movement is released, spawning starts
    bool MakeLookAt(engine::Component* enemy);  // false when already facing one
    void StopLookAt(engine::Component* enemy);
    void CheckForEnemies();  // provokes the creatures within sphereRadius

    // --- states and animation ---
    void Walk();
    void Run();
    void BecomeIdle(bool isForcing);
    float SetStateAndAnim(PlayerState newState, int animNumber, bool isForcing);  // -1 when refused, else clip length
    void GoToIdle(float delay, bool isForcing);
    void GoToIdleForced(float delay);  // restarts a pending one
    float PlayAnimation(int index);    // cross-fades to the slot; the clip's length in seconds, 0 without it
    void GetAllAnimations();

    // --- combat ---
    void Attack();
    void TakeDamage();
    bool CanTakeDamage() const { return state != PlayerState::kPlayerDead; }
    void Die();
    int DamageValue() const { return damageValue; }

    // --- readable values ---
    PlayerState State() const { return state; }
    float Speed() const;  // forward speed × the stored speed stat
    float GetXJoystickValue() const { return movingVec.x; }

    // --- sound ---
    void PlayRunningSound();
    void StopRunningSound();
    engine::AudioSource* GetAudioSource(const AudioClipPtr& clip, float volume, bool loop);
    void SetupAudioSources();
    engine::Sequence PlayStartingSound();  // the greeting after 0.5 s; nothing starts it

    // --- fields, set by the scene unless noted ---
    float sphereRadius = 0.0f;   // metres: the provoking search
    float runAnimSpeed = 1.0f;   // playback speed of kRunSlot
    float walkAnimSpeed = 1.0f;  // playback speed of kWalkSlot
    engine::Ref<engine::GameObject> model;  // the animated child
    engine::LayerMask enemyLayer = 0;
    std::vector<AudioClipPtr> startingClip;   // greetings, by the stored start-clip index
    std::vector<AudioClipPtr> attackingClip;  // entries 0..2, by the stored attack-clip index
    AudioClipPtr runningClip;                 // the movement loop
    AudioClipPtr deathClip;

    // --- run-time ---
    engine::Ref<engine::Transform> myTransform;  // cached at start
    engine::Ref<engine::Rigidbody> myRigidbody;  // cached at start
    PlayerState state = PlayerState::kPlayerIdle;
    std::vector<std::string> animations;  // the model's clip names in list order
    glm::vec2 movingVec{0.0f};            // x: turn rate, y: forward speed (m/s)
    bool isCameraRotationComplete = false;  // movement input is ignored until set
    bool isOnWater = false;
    float myScale = 1.0f;  // uniform scale of the horse, from the level
    int damageValue = 0;   // melee damage, from the level
    engine::Ref<engine::Component> rotationTargetEnemy;  // the creature the horse turns to; empty for none
    engine::Ref<engine::AudioSource> attackSource, runningSource;
    engine::Ref<engine::Collider> myCollider;  // cached at start

private:
    glm::vec3 SearchCentre() const;  // the collider's centre; the object's position without one
    engine::Sequence GoToIdleSequence(float delay, bool isForcing);
    engine::Sequence GoToIdleForcedSequence(float delay);
    void PlayOnce(const AudioClipPtr& clip, float volume);  // on a source removed after the clip

    engine::SequenceHandle goToIdleForced_ = 0;  // the latest forced return (it may have ended); 0: none yet
};

}  // namespace Orv
}  // namespace velmora
