#pragma once
// The player's flying horse: turns joystick input into walking, running (low flight),
// swimming and high flight, keeps the horse upright on slopes, faces an engaging enemy, plays
// the movement clips and sounds, and keeps the horse's state, which the rest of the game
// reads. Flying, swimming and attacking heights move the child `model` inside the horse
// object; the physics body stays where it is.
//
// Scene set-up: the object carries a Rigidbody and a collider (`myCollider`); `model` is a
// child carrying the Animation component (clips in slot order), a box collider and the two
// skin renderers (`myRenderer`).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/Constants.h"
#include "audio/VolumeFollower.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "world/models/MaterialCollection.h"
#include "world/models/RendererCollection.h"

namespace velmora {

class FamilyMember;
class RagdollSwitcher;
class SoundManager;

class OrvPlayer : public engine::Cloneable<OrvPlayer> {
public:
    using PlayerState = Constants::PlayerState;
    using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Animation slots: slot i is the clip named `animations[i]` (the model lists its clips in
    // this order). Slot 9 (eating) is never played.
    enum AnimSlot : int {
        kIdleSlot = 0,
        kWalkSlot = 1,
        kRunSlot = 2,      // running is low flight
        kAttack1Slot = 3,  // attack of type 1
        kAttack0Slot = 4,  // attack of type 0
        kHitSlot = 5,
        kDeathSlot = 6,
        kSwimSlot = 7,   // also drinking
        kHoverSlot = 8,  // hovering in the air, also standing up
        kHowlSlot = 10,
    };

    // --- lifecycle ---
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    // Zones the horse passes into: caves ("CaveArea"), wise guides ("WiseCat"), books ("Book");
    // and casters' bolts ("SpecialEffect") reaching the model's hit box. A zone counts once
    // however many of the horse's colliders (body, model box) pass into it.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // --- movement and situation ---
    // Joystick input: x turns, y drives forward; `currentState` is what the joystick asks for.
    void Move(glm::vec2 movingVal, PlayerState currentState);
    void StartHighFly();
    void EndHighFly();
    void StartDoubleRun() { isDoubleRun = true; }
    void EndDoubleRun() { isDoubleRun = false; }
    void StartDrink();
    void EndDrink();
    void Howl();
    void StopHowling();
    // The follow camera's opening move has ended: movement is released, spawning starts.
    void CameraRotationComplete();
    void CheckLimits();
    // `enemy` is the Enemy component of the creature that engages the horse.
    bool MakeLookAt(engine::Component* enemy);
    void StopLookAt(engine::Component* enemy);

    // --- states and animation ---
    void Walk();
    void Run(bool isForced);
    void BecomeIdle(bool isForcing);
    // -1 when refused, else the played clip's length in seconds.
    float SetStateAndAnim(PlayerState newState, int animNumber, bool isForcing);
    void GoToIdle(float delay, bool isForcing);
    void GoToIdleForced(float delay);
    // Cross-fades to slot `index` (an AnimSlot); the clip's own length in seconds (not divided
    // by speed).
    float PlayAnimation(int index);
    void GetAllAnimations();
    void ChangeToIdleAnim() { PlayAnimation(kIdleSlot); }
    void StandUp();
    void SetGroundedPos();
    void SetFlyingPos();
    void SetAttackingPos();
    void IncreaseDrag() {}
    void DecreaseDrag() {}

    // --- fighting ---
    // Melee: the stored attack type flips on every press; while idle, walking, running or
    // hurt the horse swings and every living creature within `attackRadius` is hit at once.
    void Attack();
    void ShootFire() { ThrowFireBall("ReleaseBall"); }
    void ThrowGreenFireBall() { ThrowFireBall("ReleaseGreenBall"); }
    // The swing of Attack without its hit; `methodName` (a release below) runs after 0.3 of
    // the swing. A horse that cannot swing throws nothing.
    void ThrowFireBall(const std::string& methodName);
    void ReleaseBall() { Release(fireballTemplate.Get()); }
    void ReleaseGreenBall() { Release(greenFireballTemplate.Get()); }
    void ReleaseBlueBall() { Release(blueFireballTemplate.Get()); }
    // Lightning: the thunderbolt effect, then int(damage × magic × 0.25) on every living
    // creature within 2 × `attackRadius`.
    void ApplyThunderbolt();
    void ApplyMagicDamage(int damage);
    // The family attacks the nearest visible living creature within `sphereRadius`.
    Constants::HelpState CallFamilyMembers();
    void SendBackFamilyMembers();
    // Provokes the creatures within `sphereRadius` (mates excepted); all of them lose their safety.
    void CheckForEnemies();

    // --- combat hooks used by the rest of the game ---
    void TakeDamage();
    bool CanTakeDamage() const { return state != PlayerState::kPlayerDead; }
    void Die();
    void EnableRagdoll();
    void ApplyInvincibility();
    void TurnOffInvincibility() { isInvincible = false; }
    void UpdateDamageValue();
    int DamageValue() const { return damageValue; }
    bool IsInvincible() const { return isInvincible; }

    // --- readable values ---
    PlayerState State() const { return state; }
    float Speed() const;  // forward speed × the stored speed stat
    float GetXJoystickValue() const { return movingVec.x; }

    // --- presentation ---
    void UpdateMaterial();
    void PlayRunningSound(bool isFlying);
    void StopRunningSound();
    void SetupStartingSound();
    void PlayRandomSource();
    engine::AudioSource* GetAudioSource(const AudioClipPtr& clip, float volume, bool loop);
    void RegisterForVolumeEvents();
    void UnRegisterForVolumeEvents();
    void HandleAdjustVolume(float volume);

    // --- fields, set by the scene unless noted ---
    float xUpLimit = 0.0f, xDownLimit = 0.0f, zUpLimit = 0.0f, zDownLimit = 0.0f;  // world rectangle
    float sphereRadius = 0.0f;       // enemy and family-call searches, metres
    float attackRadius = 5.0f;       // melee radius, metres
    float runAnimSpeed = 1.0f;       // playback speed of kRunSlot
    float walkAnimSpeed = 1.5f;      // playback speed of kWalkSlot
    float attackAnimSpeed = 1.0f;    // playback speed of both attack slots
    float groundedModelYPos = 0.04f; // replaced at start by the model's own local height
    float flyingModelYPos = 0.0f;    // model height while running (low flight)
    float attackModelYPos = 0.5f;    // model height while attacking
    float highFlyingYAddPos = 45.0f; // height a high flight climbs by
    float swimmingYPos = 0.0f;       // model height on water
    float highFlyingYPos = 0.0f;     // local height the high flight climbs to (computed)
    bool canFly = false;
    bool canChangeModelPosForSwim = false;
    bool canSwim = false;
    bool canHighFly = false;
    engine::Ref<engine::GameObject> model;  // the animated child
    engine::LayerMask enemyLayer = 0;
    std::vector<AudioClipPtr> startingClip;   // greetings; entries 0..2 are played
    std::vector<AudioClipPtr> randomClips;    // every 25 s
    std::vector<AudioClipPtr> attackingClip;  // entries 0..2 are played
    AudioClipPtr runningClip;                 // loop on the ground
    AudioClipPtr flyingClip;                  // loop in flight
    AudioClipPtr deathClip;
    std::array<engine::Ref<FamilyMember>, 4> familyMembers;
    engine::Ref<engine::GameObject> fireballTemplate, greenFireballTemplate, blueFireballTemplate;
    engine::Ref<engine::Transform> throwHandTransform;
    engine::Ref<RagdollSwitcher> ragdollSwitcher;   // may be unset
    engine::Ref<engine::Transform> homeTransform;   // may be unset
    RendererCollection myRenderer;
    engine::Ref<engine::GameObject> effectHitTarget;
    // The colour schemes UpdateMaterial picks from by the stored avatar material index: the
    // same table the skin editor shows (the scene hands both the content kit's skins).
    std::vector<MaterialCollection> mats;

    // --- run-time ---
    engine::Ref<engine::Transform> myTransform;  // cached at start
    engine::Ref<engine::Rigidbody> myRigidbody;  // cached at start
    PlayerState state = PlayerState::kPlayerIdle;
    std::vector<std::string> animations;  // the model's clip names in list order
    glm::vec2 movingVec{0.0f};            // x: turn rate, y: forward speed
    bool isCameraRotationComplete = false;  // movement input is ignored until set
    bool isOnWater = false, isInCave = false, isHighFlying = false, isInAir = false;
    bool isInvincible = false, isDoubleRun = false, isDrinking = false, isHowling = false;
    float targetModelYPos = 0.0f;  // the height the model eases toward
    float myScale = 0.2f;          // uniform scale of the horse
    int damageValue = 0;           // melee damage
    engine::Ref<engine::Component> rotationTargetEnemy;  // the Enemy the horse turns to; empty for none
    engine::Ref<engine::AudioSource> attackSource, runningSource, startingSource;
    engine::Ref<engine::Collider> myCollider;  // cached at start

private:
    void ApplyHeightRule();  // model height for ground or water
    bool AnyHeightAbility() const { return canFly || canChangeModelPosForSwim || canSwim; }
    bool BlocksUnforced() const;  // jumping, attacking, dead or breathing fire
    void FaceTarget(float dt);
    void FollowSlope(float dt);
    engine::Sequence GoToIdleSequence(float delay, bool isForcing);
    engine::Sequence GoToIdleForcedSequence(float delay);
    engine::Sequence StartingSoundSequence();
    float StartSwing();  // steps 1 to 5 of an attack; the swing's length in seconds, negative when refused
    void Release(engine::GameObject* ballTemplate);
    glm::vec3 SearchCentre() const;  // the centre of the horse's collider bounds
    // `effect` hurts once: a bolt may meet both the body's capsule and the model's hit box.
    void OnSpecialEffectContact(engine::GameObject* effect);
    void OnMushroom(engine::GameObject& mushroom);
    void OnCaveZone(engine::GameObject& zone);

    engine::SequenceHandle goToIdleForced_ = 0;   // the latest forced return (it may have ended); 0: none yet
    VolumeFollower volume_;  // our HandleAdjustVolume on the sound manager's AdjustVolume
    bool limpOnLanding_ = false;  // the limp step came while the dead horse was still in the air
    // Trigger zones the horse is inside, with how many of its colliders are in each.
    std::vector<std::pair<engine::Ref<engine::Collider>, int>> zonesInside_;
    engine::Ref<engine::GameObject> lastEffect_;  // the special effect that hurt last; empty: none
};

}  // namespace velmora
