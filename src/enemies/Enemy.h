#pragma once
// A creature the horse can fight: pooled wild creatures the spawner places around the horse,
// and creatures placed by hand in the world (`isColliderTriggerEnemy`), which set themselves up
// when the scene starts.
//
// The state machine: idle (a cycle of idle clips, an optional patrol, physics off while no
// camera sees it), provoked into running (at the horse for an attacker, away from it for a
// fleeing creature), biting on a timer once within reach, turning back into the water (fish),
// and dead. Damage, rewards, death, removal and the creature's sounds are here too.
//
// Scene set-up: the object carries a Rigidbody, a BoxCollider and this component; `model`
// (a child) carries the Animation component with the named clips; an EnemyRenderer sits on the
// first renderer below the creature; `energyBar` floats above it. Optional: PhysicalIdleMovement
// (patrol), the two audio sources, `ragdollSwitcher`, `dieEffect`.
//
// Timers are scheduled calls by name on game time: "CheckForRemoval" (repeating),
// "RegisterForVolumeEvents", "ContinueIdleAnimation", "RepeatIdleAnimation",
// "DecreasePlayerHealth" (repeating), "EnableRagdoll".

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/Constants.h"
#include "audio/VolumeFollower.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class BoxCollider;
class GameObject;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace packages {
class EnergyBar;
}  // namespace packages

namespace velmora {

class FamilyMember;
class GameController;
class OrvPlayer;
class PhysicalIdleMovement;
class RagdollSwitcher;
class SoundManager;

class Enemy : public engine::Cloneable<Enemy> {
public:
    using EnemyType = Constants::EnemyType;
    using EnemyState = Constants::EnemyState;
    using ExtraType = Constants::ExtraType;
    using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kFarDistance = 300.0f;      // metres from the horse: a pooled creature dies silently
    static constexpr float kAttackerCheckInterval = 2.0f;  // seconds between removal checks, attackers
    static constexpr float kOtherCheckInterval = 5.0f;     // seconds between removal checks, others
    static constexpr float kVolumeRegisterDelay = 0.2f;    // seconds after Init
    static constexpr float kFishLeapImpulse = 60.0f;       // a fish killed in a fight leaps out of the water
    static constexpr float kRendererOffDelay = 0.25f;      // seconds from a death effect to the body vanishing
    static constexpr float kLevelBelow = 0.02f;            // flight rule: height difference treated as level
    static constexpr float kFleeSideways = 0.4f;           // flight rule: sideways part of the new heading
    static constexpr float kTurnedBack = 0.1f;             // facing this close to the wanted one ends a turn
    static constexpr float kUnseenRemovalDelay = 1.0f;     // seconds a body no camera sees lies before it goes

    // --- lifecycle ---
    void Start() override;   // a hand-placed creature: Reset, then Init
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A copy made from a template points at its own model, bar, sources and renderer.
    void OnCloned(const engine::CloneMap& map) override;

    // --- set-up, called by the spawner (a hand-placed creature calls them itself) ---
    // Back to kEnemyFree with full health; a pooled creature is deactivated.
    void Reset();
    // kEnemyIdle at its place. A pooled creature first drops from where it is onto the ground
    // below (`placementLayers`); one that finds no fitting ground dies and is handed back.
    // `mate`: the family member it is sent after (a mate attacker); none for the others.
    void Init(FamilyMember* mate = nullptr);
    // Physics, collider and bar on or off while the creature is not engaged; `isExternal`
    // (visibility) also pauses or continues the patrol.
    void EnableComponents(bool enable, bool isExternal);

    // --- behaviour ---
    bool CanProvoke() const;
    void Provoked(bool isForced);
    void BecomeSafe();
    void Stop();  // held in place for good (until Reset)
    float PlayAttackAnim();
    void PlayIdleAnim() { PlayIdleAnimation(); }

    // --- damage, death, removal ---
    // True exactly when this hit killed the creature; a dead creature ignores hits.
    bool ApplyDamage(int playerDamage);
    // `shouldPlaySound`: killed in a fight (cry, refill of the horse's energy).
    void Die(bool shouldPlaySound);
    // A dead creature leaves the world and is handed back; false (and nothing) while alive.
    bool Remove();
    // Scheduled: hands back a dead creature no camera sees, and kills pooled ones left far behind.
    void CheckForRemoval();

    // --- sounds ---
    // A one-shot source for `clip` on this object at the effects volume, gone after the clip.
    void PlayTempSource(const AudioClipPtr& clip);
    engine::AudioSource* GetAudioSource(const AudioClipPtr& clip, float volume);
    void RegisterForVolumeEvents();
    void UnRegisterForVolumeEvents();
    void HandleAdjustVolume(float volume);

    // --- queries ---
    EnemyType Type() const { return type; }
    EnemyState State() const { return state; }
    bool IsVisible() const;  // the first renderer below the creature is seen by a camera
    bool IsHealthZero() const { return health < 1; }
    bool IsSafe() const { return isSafe; }
    void IsSafe(bool safe) { isSafe = safe; }
    bool IsIdle() const { return state == EnemyState::kEnemyIdle; }
    bool IsFree() const { return state == EnemyState::kEnemyFree; }
    float Reach() const;  // bite distance: distanceCheckValue + Constants::attackAddValue

    // --- settings, set by the scene ---
    engine::Ref<engine::GameObject> model;  // carries the Animation; the creature's own object when unset
    EnemyType type = EnemyType::kEnemyNone;
    ExtraType extra = ExtraType::kExtraNone;
    engine::Ref<packages::EnergyBar> energyBar;  // health over the head
    engine::Ref<engine::GameObject> dieEffect;  // shown on death when the model has no death clip
    bool canAttack = false;        // runs at the horse and bites; otherwise flees
    bool isSmall = false;          // slope probe 10 half-heights long instead of 5
    bool isColliderTriggerEnemy = false;              // placed by hand, not pooled
    bool canColliderTriggerEnemyBeAttacked = false;  // a hand-placed creature may be provoked
    bool canFly = false;           // model height follows targetModelYPos; falls and freezes when dead
    bool canDrown = false;         // dead in water: sinks through it
    bool canRun = true;            // moves its body while running
    int maxHealth = 80;
    int rewardValue = 60;          // AP for the kill
    int damageValue = 0;           // a bite costs damageValue / 2 (fraction dropped)
    int speed = 0;                 // running (and patrol) speed: metres per second × step length
    float runAnimSpeed = 0.0f;     // playback speed of the running clip
    float attackAnimSpeed = 1.0f;  // playback speed of the attack clip
    float distanceCheckValue = 10.0f;  // metres: bite reach before attackAddValue
    float normalModelYPos = 0.0f;  // model's local height on the ground (flying creatures)
    float flyingModelYPos = 1.0f;  // model's local height in the air (flying creatures)
    std::string deadEnemyLayerName = "EnemyDead";
    std::string originalEnemyLayerName = "Enemy";
    std::vector<std::string> idleAnimName;  // [0] required, [1] alternates with it when present
    std::string deathAnimName;     // no such clip: dieEffect instead
    std::string runningAnimName;   // also the patrol clip
    std::string attackAnimName;
    std::string swimAnimName = "Swim";  // "" for none
    std::string specialAttackName;      // "" for none
    engine::Ref<engine::AudioSource> deathSource;   // may be unset
    engine::Ref<engine::AudioSource> attackSource;  // may be unset
    engine::Ref<RagdollSwitcher> ragdollSwitcher;   // may be unset
    float ragdollEnableDelayMultiplier = 1.0f;  // limp body after the death clip's length × this
    bool enableRagdoll = false;
    AudioClipPtr attackBeginClip;  // played once when first provoked after Init; may be unset
    // What counts as ground when a pooled creature is placed: the spawner's placement layers.
    engine::LayerMask placementLayers = engine::Layers::GetMask({"Terrain", "Water"});

    // --- run-time ---
    EnemyState state = EnemyState::kEnemyFree;
    int typeNumber = 0;   // kill-counter index
    int health = 0;
    bool isSafe = true;   // not engaged with the horse
    bool shouldStop = false;
    bool isOnWater = false;
    bool hasPlayedBeginSound = false;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<FamilyMember> playerMate;  // a mate attacker's target instead of the horse; unset otherwise
    glm::vec3 targetDir{0.0f, 0.0f, 1.0f};        // wanted facing while running
    glm::vec3 targetForcedDir{0.0f, 0.0f, 1.0f};  // facing to turn to after leaving water
    float targetModelYPos = 0.0f;
    engine::Ref<engine::Renderer> enemyRenderer;

private:
    GameController* Game() const;
    OrvPlayer* Horse() const;
    engine::Transform* Target() const;
    engine::Animation* Anim() const;
    engine::BoxCollider* Box() const;
    PhysicalIdleMovement* Patrol() const;
    void CrossFade(const std::string& clip);
    bool IsClipPlaying(const std::string& clip) const;
    float ClipLength(const std::string& clip) const;
    void SetConstraintsUpright();
    void SetConstraintsFrozen();
    void SetLayer(const std::string& name);

    // Init's parts.
    bool PlaceOnGround();
    void ShowFullBar();
    // Idle cycle and patrol.
    void PlayIdleAnimation();
    void ContinueIdleAnimation();
    void SetupIdleMovement();
    void StopIdleMovement(bool canResume);
    void ContinueIdleMovement();
    void PutModelAt(float y);
    void SetFlyingModelPos();
    void SetGroundedModelPos();
    void BlendModelHeight(float dt);
    // Running and biting.
    void CalculateInitialDirection();
    void CheckForAttack(float dt);
    void StartAttacking();
    void DecreasePlayerHealth();
    void BiteMate(FamilyMember& mate);  // the bite of a mate attacker
    void CheckForPlayerRotation();
    void StopLooking();
    void DoPhysics(float dt);
    void CalculateMoveDirection();
    void AdjustRotation(float dt);
    void TurnTowards(const glm::vec3& direction, float factor);
    // The boss components beside this one (a boss, super boss or clan leader).
    void CheckForBossDisabling();
    void ReportBossKill();
    // Death's parts.
    void UpdateStats();
    void UpdateBarColour(int percent);
    void PlayDeath();
    void EnableRagdollNow();
    engine::Sequence TurnOffRenderer();

    VolumeFollower volume_;  // our HandleAdjustVolume on the sound manager's AdjustVolume
    bool placed_ = true;  // the last Init found ground (hand-placed creatures always do)
    float bodyMass_ = 1.0f;  // kilograms: the rigid body's, for the one a pooled creature gets back
    double diedAt_ = 0.0;    // game time of the last Die
};

}  // namespace velmora
