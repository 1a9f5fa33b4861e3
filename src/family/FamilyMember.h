#pragma once
// One of the horse's four family members (the two mates and the two foals). Until the horse
// touches it, a member waits idle where the world placed it; once found it is recorded,
// announces the find, lights its part of the home base and walks home, and every later run
// starts it at home. When the horse calls (OrvPlayer::CallFamilyMembers), a found member at
// home or on its way there runs to a spot beside the chosen creature, holds it in place and
// fights it until it dies; six seconds after the fight began it is sent home, which it obeys
// once the fight is over. A member far off and unseen is first moved behind the horse. A
// member lost to a mate attacker (the game controller's MateKilled) lies in its dying pose
// and does nothing for the rest of the run, and every run after.
//
// Scene set-up: the object carries a Rigidbody, a BoxCollider and this component; `model` (a
// child) carries the Animation whose clips are played by position: 0 idle, 1 walking,
// 2 running, 3 fighting, 6 dying. `energyBar` is kept full and hidden (members take no damage).
//
// Scheduled calls by name on game time: "HideMapIcon", "RegisterForVolumeEvents",
// "ReturnBack", "StopIgnoringDirection".

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "audio/VolumeFollower.h"
#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class GameObject;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace packages {
class EnergyBar;
class MapItem;
}  // namespace packages

namespace velmora {

class Enemy;
class GameController;

class FamilyMember : public engine::Cloneable<FamilyMember> {
public:
    using State = Constants::FamilyMemberState;

    // Clip positions on the model's animation component.
    static constexpr int kIdleClip = 0;
    static constexpr int kWalkClip = 1;
    static constexpr int kRunClip = 2;
    static constexpr int kFightClip = 3;
    static constexpr int kDyingClip = 6;

    static constexpr float kStartDelay = 0.25f;       // seconds after start: map icon and volume
    static constexpr float kReturnBackDelay = 6.0f;   // seconds after a fight starts: sent home
    static constexpr float kFarFromHorse = 20.0f;     // farther (and unseen): moved behind the horse first
    static constexpr float kBehindHorse = 75.0f;      // how far behind the horse it is moved
    static constexpr float kRayHeight = 200.0f;       // the ray placing it there starts this high
    static constexpr float kFightReach = 4.0f;        // nearer than this to its spot: it fights
    static constexpr float kSlowWithin = 10.0f;       // nearer than this: three quarters of its speed
    static constexpr float kSlowFactor = 0.75f;
    static constexpr float kHomeReach = 2.0f;         // nearer than this to home: it stands
    static constexpr float kTurnRate = 5.0f;          // facing blend factor per second
    static constexpr float kDamageShare = 0.05f;      // of the horse's damage value, every physics step
    static constexpr int kSlopeEveryFrames = 5;       // the slope rule runs on every fifth frame
    static constexpr float kSlopeBlend = 2.0f;        // rotation blend factor per second on slopes
    static constexpr float kModelHeightBlend = 10.0f; // model height blend factor per second

    // --- lifecycle ---
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- called by the horse, the creatures and the spawner ---
    // Answers the horse's call when it can (helpful, found, not lost, standing or going home);
    // true exactly when the member was first moved close to the horse.
    bool Help(float pChangeVal, const glm::vec3& direction, engine::Transform* myTarget);
    // Stops where it is; a fighting member keeps fighting unless `isForced`. `isStart` is unused.
    void BecomeIdle(bool isForced, bool isStart);
    void ReturnBack();  // ends the call and sends the member home
    bool CanBeAttacked() const;  // found (as stored) and not lost
    void ApplyDamage() {}        // members take no damage
    // Subscribes KillMate to the game controller's MateKilled, once.
    void RegisterDelegate();
    void UnRegisterDelegate();
    void KillMate();  // lost: frozen in its dying pose; recorded
    bool CanHelp() const { return canHelp; }
    bool IsHelping() const { return isHelping; }

    // --- own rules, public for the scene's buttons and the tests ---
    void Unlock();      // the horse touched it (only an unfound, idle member)
    void GoBackHome();
    float PlayAnimation(int index);  // the clip's length; 0 for a position the model lacks
    void SetHelpingPosition();
    void HideMapIcon();
    void HandleAdjustVolume(float volume);
    void RotateOnSlope();

    // --- queries ---
    State GetState() const { return state; }
    bool IsDead() const { return isDead; }
    // Side offset in the horse's axes when moved behind it: -0.3, -0.1, 0.1, 0.3 for 1 to 4.
    static float SideOffset(int familyNumber);

    // --- settings, set by the scene ---
    engine::Ref<engine::GameObject> model;          // carries the Animation; its local height lifts in flight
    engine::Ref<engine::Transform> homeTransform;   // its spot at the home base
    engine::Ref<engine::AudioSource> speakSource;   // its voice; may be unset
    engine::Ref<packages::EnergyBar> energyBar;     // kept at 100 of 100, hidden
    engine::Ref<packages::MapItem> mapItem;         // its "M" on the maps; gone once found
    int familyNumber = 0;              // 1 to 4: its number in the stored records
    float speed = 0.0f;                // running: metres per second × physics step length
    float normalModelYPos = 0.0f;      // model's local height on the ground
    float flyingModelYPos = 1.5f;      // model's local height while moving (flying members)
    float runAnimSpeed = 1.0f;         // playback speed of the clips at positions 1 and 2
    float ignoreDirectionDelay = 0.0f; // seconds after turning for home without steering
    bool isHelpful = false;            // answers calls for help
    bool canFly = true;                // model height follows targetModelYPos

    // --- run-time ---
    State state = State::kFamilyMemberFree;
    std::vector<std::string> animations;  // the model's clip names, in the component's order
    bool canHelp = false;              // found
    bool isHelping = false;            // answering a call
    bool canReturnBack = false;        // the six-second return is still to be scheduled for this call
    bool isDead = false;               // recorded as lost
    bool isIgnoringDirection = false;  // not steering while running home
    float posChangeVal = 0.0f;         // distance of the fighting spot from the creature
    glm::vec3 targetDirection{0.0f};   // which side of the creature to take (its local axes)
    engine::Ref<engine::Transform> targetTransform;  // the creature being fought
    float targetModelYPos = 0.0f;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Rigidbody> myRigidBody;
    engine::Ref<engine::Renderer> childRenderer;  // seen by a camera: never moved behind the horse
    int raycastCount = 1;              // frames counted for the slope rule

private:
    GameController* Game() const;
    Enemy* TargetEnemy() const;
    void FreezeAll();
    void FreeMoving();  // rotation frozen, position free
    void StartFlying();
    void Land();
    void Steer(const glm::vec3& toward, float factor, float speedFactor, float dt);
    void RunToFight(float dt);
    void Fight();
    void RunHome(float dt);
    void BlendModelHeight(float dt);

    VolumeFollower volume_;            // HandleAdjustVolume on the sound manager's AdjustVolume
    engine::SubscriptionId mateKilledSubscription_ = 0;  // 0: not subscribed
    engine::Ref<GameController> mateKilledSource_;       // whose MateKilled we are subscribed to
};

}  // namespace velmora
