/*
 * Runs the horse: input, movement, fighting, damage and death all meet in `state`. Move stores the
 * stick in movingVec and picks walking, running or idle; Update turns the body and eases the
 * model's height, and FixedUpdate sets the velocity. Attacks, hits and howls play a clip and time
 * their end by its length. Start has to run first, as it fills the slots, body and collider the
 * rest relies on. Once the state is kPlayerDead, no method but Start leaves it.
 */
#include "player/OrvPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Random.h"
#include "engine/graphics/Renderer.h"
#include "gameplay/GameController.h"
#include "audio/EffectsHandler.h"
#include "enemies/Book.h"
#include "enemies/CaveArea.h"
#include "enemies/Enemy.h"
#include "player/ClipSlots.h"
#include "family/FamilyMember.h"
#include "family/Log.h"
#include "enemies/WiseObject.h"
#include "player/EnemySearch.h"
#include "player/HorseSteering.h"
#include "player/Fireball.h"
#include "player/RagdollSwitcher.h"
#include "ui/UIController.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kSendBackFamilyMembersCall{"SendBackFamilyMembers"};

}  // namespace

using PlayerState = Constants::PlayerState;

namespace {
// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kUpdateMaterialCall{"UpdateMaterial"};
const engine::InvokeName kRegisterForVolumeEventsCall{"RegisterForVolumeEvents"};
const engine::InvokeName kChangeToIdleAnimCall{"ChangeToIdleAnim"};
const engine::InvokeName kStopHowlingCall{"StopHowling"};
const engine::InvokeName kEnableRagdollCall{"EnableRagdoll"};
const engine::InvokeName kPlayRandomSourceCall{"PlayRandomSource"};
const engine::InvokeName kTurnOffInvincibilityCall{"TurnOffInvincibility"};

GameController* Game() { return GameController::sharedInstance.Get(); }

UIController* Ui() {
    GameController* game = Game();
    return game ? game->uiController.Get() : nullptr;
}

bool Is(PlayerState s, std::initializer_list<PlayerState> any) {
    return std::find(any.begin(), any.end(), s) != any.end();
}

float EffectsVolume() { return Controller::GetSFXValue(); }

// --- tuning ---
constexpr float kGroundLoopVolume = 0.04f;  // movement loop on the ground (0 when effects are muted)
constexpr float kFlightLoopVolume = 0.1f;   // movement loop in flight
constexpr float kBaseScale = 0.2f;          // uniform scale of a level-1 horse
constexpr float kScalePerLevel = 0.0125f;   // added per level above 1
constexpr float kMaxScale = 0.375f;         // reached at level 15
constexpr int kMaxStartDamage = 200;        // melee damage taken from the attack stat at start, at most
constexpr float kMaterialDelay = 0.2f;      // seconds after start: the skin is put on
constexpr float kVolumeEventsDelay = 0.25f; // seconds after start: volume changes are followed
constexpr float kIdleClipDelay = 3.2f;      // seconds after start: the idle clip plays
constexpr float kDoubleRunFactor = 2.0f;    // forward speed while double run has stamina
constexpr float kTurnInputScale = 0.085f;   // joystick x × scale × speed stat → turn rate
constexpr float kForwardInputScale = 0.15f; // joystick y × scale × speed stat → metres per second
constexpr float kTurnDegrees = 2.0f;        // degrees per second per unit of turn rate
constexpr float kModelHeightRate = 10.0f;   // per second: ease factor of the model's height
constexpr float kJumpUpForce = 30000.0f;    // × the step's seconds: the upward push, newtons
constexpr float kJumpDownForce = 50000.0f;  // × the step's seconds: the downward push, newtons
constexpr float kDescentBrakeForce = 300.0f;  // newtons up while coming down from a high flight
constexpr float kStandUpIdleFraction = 0.8f;  // of the stand-up clip's length, then idle
constexpr float kHowlFraction = 0.5f;         // of the howl clip's length, then the howl ends
constexpr float kHitIdleMargin = 0.05f;       // seconds after the hit clip, then idle
constexpr float kInvincibilityPerMagic = 0.5f;  // seconds per magic point
constexpr float kInvincibilityBase = 4.0f;      // seconds with no magic
constexpr float kAttackIdleFraction = 0.83f;   // of the swing, then back to idle (or running)
constexpr float kReleaseFraction = 0.3f;       // of the swing, then the ball leaves the hand
constexpr float kLightningRadiusFactor = 2.0f; // × attackRadius
constexpr float kMagicDamageFactor = 0.25f;    // lightning: of attack × magic, fraction dropped
constexpr int kSpecialEffectDamage = 10;       // energy a caster's effect takes
constexpr double kGreetingDelay = 0.5;          // seconds after the loading wait
constexpr float kRandomSoundInterval = 25.0f;   // seconds between random sounds, and before the first

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void OrvPlayer::Start() {
    // The ragdoll stays off during life; EnableRagdoll turns it on after death.
    if (auto* ragdoll = ragdollSwitcher.Get()) ragdoll->EnableRagdoll(false);
    // Moved out from under the horse to the horse's parent, so that home stays where it is when
    // the horse walks away.
    if (auto* home = homeTransform.Get()) home->SetParent(transform().parent(), true);

    myTransform.Reset(&transform());
    myRigidbody.Reset(GetComponent<engine::Rigidbody>());
    state = PlayerState::kPlayerIdle;
    animations.clear();
    GetAllAnimations();
    // Speeds can be set only now that GetAllAnimations has filled the list; with an empty list
    // SetSpeed would silently do nothing.
    ClipSlots::SetSpeed(model.Get(), animations, kRunSlot, runAnimSpeed);
    ClipSlots::SetSpeed(model.Get(), animations, kWalkSlot, walkAnimSpeed);
    ClipSlots::SetSpeed(model.Get(), animations, kAttack1Slot, attackAnimSpeed);
    ClipSlots::SetSpeed(model.Get(), animations, kAttack0Slot, attackAnimSpeed);

    movingVec = glm::vec2(0.0f);
    isCameraRotationComplete = false;

    const float v = EffectsVolume();
    // Starts with the first attack clip, or none when the list is empty; Attack swaps in the clip
    // it wants before playing.
    attackSource.Reset(GetAudioSource(attackingClip.empty() ? nullptr : attackingClip[0], v, false));
    runningSource.Reset(GetAudioSource(runningClip, v == 0.0f ? 0.0f : kGroundLoopVolume, true));

    rotationTargetEnemy.Reset();
    ApplyHeightRule();

    const int level = Controller::GetLevel();
    // Level 5 gives 0.2 + 0.0125 × 4 = 0.25. Level 20 would give 0.4375 and is held at 0.375.
    myScale = std::min(kBaseScale + kScalePerLevel * static_cast<float>(level - 1), kMaxScale);
    transform().SetLocalScale(glm::vec3(myScale));

    damageValue = std::min(Controller::GetAttack(), kMaxStartDamage);

    myCollider.Reset(GetComponent<engine::Collider>());
    if (model) groundedModelYPos = model->transform().localPosition().y;

    Invoke(kUpdateMaterialCall, kMaterialDelay, [this] { UpdateMaterial(); });
    Invoke(kRegisterForVolumeEventsCall, kVolumeEventsDelay, [this] { RegisterForVolumeEvents(); });
    Invoke(kChangeToIdleAnimCall, kIdleClipDelay, [this] { ChangeToIdleAnim(); });
}

// The volume callback captures this object, so it has to be dropped before the object goes.
void OrvPlayer::OnDestroy() { UnRegisterForVolumeEvents(); }

// ---------------------------------------------------------------------------------------------
// Input

void OrvPlayer::Move(glm::vec2 movingVal, PlayerState currentState) {
    // Until the camera's opening move is over, input is dropped and movingVec keeps the zero from
    // Start.
    if (!isCameraRotationComplete) return;
    float f = 1.0f;
    if (isDoubleRun) {
        UIController* ui = Ui();
        // Asked on each Move during a double run, and the answer decides this call's factor.
        // Without a UI the horse runs at normal speed.
        f = (ui && ui->DepleteStaminaBar()) ? kDoubleRunFactor : 1.0f;
    }
    const float s = static_cast<float>(Controller::GetSpeed());
    movingVec.x = movingVal.x * myScale * s * kTurnInputScale;
    // With scale 0.25 and speed stat 60 a full push gives 0.25 × 60 × 0.15 = 2.25 m/s, or 4.5 in a
    // double run. A full sideways push gives 0.25 × 60 × 0.085 = 1.275, which Update turns into
    // 2.55 degrees per second.
    movingVec.y = movingVal.y * f * myScale * s * kForwardInputScale;
    // Comes after movingVec is stored, so the stick's value stays current during a howl while
    // state and clip are left alone.
    if (isHowling || state == PlayerState::kBreathFire) return;
    switch (currentState) {
        case PlayerState::kPlayerWalking: Walk(); break;
        case PlayerState::kPlayerRunning: Run(false); break;
        case PlayerState::kPlayerDead: break;
        default: BecomeIdle(false); break;
    }
}

// Called by the camera at the end of its opening move. It opens Move to input and asks the
// controller for enemies.
void OrvPlayer::CameraRotationComplete() {
    isCameraRotationComplete = true;
    if (GameController* game = Game()) game->CallEnemyGenerator();
}

// Each axis is limited by itself, so a horse pressed against the x border can still move along z.
// The height is not touched.
void OrvPlayer::CheckLimits() {
    glm::vec3 p = transform().position();
    if (p.x > xUpLimit) p.x = xUpLimit;
    else if (p.x < xDownLimit) p.x = xDownLimit;
    if (p.z > zUpLimit) p.z = zUpLimit;
    else if (p.z < zDownLimit) p.z = zDownLimit;
    transform().SetPosition(p);
}

// The first creature to ask is the one faced. Others get false until that one calls StopLookAt or
// its Ref empties.
bool OrvPlayer::MakeLookAt(engine::Component* enemy) {
    if (rotationTargetEnemy) return false;
    rotationTargetEnemy.Reset(enemy);
    return true;
}

// Acts for the creature now being faced, so another one leaving cannot take its place away.
void OrvPlayer::StopLookAt(engine::Component* enemy) {
    if (enemy && rotationTargetEnemy.Get() == enemy) rotationTargetEnemy.Reset();
}

// ---------------------------------------------------------------------------------------------
// States

bool OrvPlayer::BlocksUnforced() const {
    // The states that SetStateAndAnim does not leave unless it is forced.
    return Is(state, {PlayerState::kPlayerJumpingUp, PlayerState::kPlayerJumpingDown, PlayerState::kPlayerAttacking,
                      PlayerState::kPlayerDead, PlayerState::kBreathFire});
}

void OrvPlayer::ApplyHeightRule() {
    if (AnyHeightAbility()) targetModelYPos = isOnWater ? swimmingYPos : groundedModelYPos;
}

void OrvPlayer::Walk() {
    // Input calls this again and again, so the clip starts only on a change of state; a horse
    // already walking is not set back to the clip's beginning. Attacks and jumps are not in the
    // list and run on undisturbed.
    if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage})) {
        state = PlayerState::kPlayerWalking;
        // Being in the air goes before water, and water before plain walking.
        PlayAnimation(isInAir ? kHoverSlot : (isOnWater && canSwim) ? kSwimSlot : kWalkSlot);
    }
    PlayRunningSound(false);
    ApplyHeightRule();
}

void OrvPlayer::Run(bool isForced) {
    // A swimming horse has no running state: it is put into kPlayerWalking with the swim clip, and
    // isForced has no effect in this branch.
    if (isOnWater && canSwim) {
        if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage})) {
            state = PlayerState::kPlayerWalking;
            PlayAnimation(kSwimSlot);
        }
    } else if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerWalking, PlayerState::kPlayerTakingDamage}) ||
               (isForced && state != PlayerState::kPlayerDead)) {
        state = PlayerState::kPlayerRunning;
        PlayAnimation(kRunSlot);
    }
    PlayRunningSound(true);
    // Tests the state rather than the request, since a refused run or a swim must not lift the
    // model to flying height.
    if (state == PlayerState::kPlayerRunning && canFly) targetModelYPos = flyingModelYPos;
}

void OrvPlayer::BecomeIdle(bool isForcing) {
    // There is no idle in the air: the horse hovers in kPlayerWalking. The landing contact
    // therefore clears isInAir before it calls this, so that the ground branch is taken.
    if (isInAir) {
        if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage})) {
            state = PlayerState::kPlayerWalking;
            PlayAnimation(kHoverSlot);
        }
    } else if (Is(state, {PlayerState::kPlayerWalking, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage}) ||
               (isForcing && state != PlayerState::kPlayerDead)) {
        state = PlayerState::kPlayerIdle;
        // Drinking shares the swim slot, so a horse that becomes idle while isDrinking is set goes
        // straight into that clip.
        PlayAnimation(isDrinking ? kSwimSlot : kIdleSlot);
    }
    StopRunningSound();
    ApplyHeightRule();
}

float OrvPlayer::SetStateAndAnim(PlayerState newState, int animNumber, bool isForcing) {
    // Unforced, a change is refused when the state is the same or BlocksUnforced holds; forced, it
    // is refused only for a dead horse. Asking for idle during an attack gives -1 unforced but
    // works forced. The -1 means nothing changed, while 0 comes from PlayAnimation when the slot
    // is missing.
    if ((newState == state || BlocksUnforced()) && (state == PlayerState::kPlayerDead || !isForcing)) return -1.0f;
    state = newState;
    return PlayAnimation(animNumber);
}

void OrvPlayer::GoToIdle(float delay, bool isForcing) { StartSequence(GoToIdleSequence(delay, isForcing)); }

engine::Sequence OrvPlayer::GoToIdleSequence(float delay, bool isForcing) {
    co_await engine::WaitForSeconds(delay);
    // Tested after the wait, because the horse may have died during it.
    if (state == PlayerState::kPlayerDead) co_return;
    // A high flight goes back to running, not idle, because Update climbs to the flight altitude
    // only in kPlayerRunning.
    if (isHighFlying) Run(true);
    else BecomeIdle(isForcing);
}

// A new call replaces the one still waiting through goToIdleForced_, so the latest delay is the
// one that counts. GoToIdle keeps no such handle.
void OrvPlayer::GoToIdleForced(float delay) { RestartSequence(goToIdleForced_, GoToIdleForcedSequence(delay)); }

engine::Sequence OrvPlayer::GoToIdleForcedSequence(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (state != PlayerState::kPlayerDead) BecomeIdle(true);
}

// ---------------------------------------------------------------------------------------------
// Animation

float OrvPlayer::PlayAnimation(int index) { return ClipSlots::Play(model.Get(), animations, index, "OrvPlayer"); }

void OrvPlayer::GetAllAnimations() { animations = ClipSlots::Gather(model.Get()); }

void OrvPlayer::StandUp() {
    // With a 2 s clip the idle clip follows after 1.6 s. This changes the clip only; the state is
    // left as it is.
    const float length = PlayAnimation(kHoverSlot);
    Invoke(kChangeToIdleAnimCall, kStandUpIdleFraction * length, [this] { ChangeToIdleAnim(); });
}

void OrvPlayer::SetGroundedPos() { ApplyHeightRule(); }

void OrvPlayer::SetFlyingPos() {
    if (canFly) targetModelYPos = flyingModelYPos;
}

void OrvPlayer::SetAttackingPos() {
    if (canFly) targetModelYPos = attackModelYPos;
}

float OrvPlayer::Speed() const { return movingVec.y * static_cast<float>(Controller::GetSpeed()); }

// ---------------------------------------------------------------------------------------------
// High flight, drinking, howling

void OrvPlayer::StartHighFly() {
    if (!canHighFly || isHighFlying) return;
    // A high flight can begin only out of a run or an attack.
    if (state != PlayerState::kPlayerAttacking && state != PlayerState::kPlayerRunning) return;
    // A flight started again during the descent climbs back to the altitude of the first one.
    if (!isInAir) highFlyingYPos = transform().localPosition().y + highFlyingYAddPos;
    // With y frozen, gravity cannot pull the body down while Update raises it by writing its
    // position. Rotation stays frozen here and in EndHighFly, since the code turns the horse
    // itself.
    if (auto* body = myRigidbody.Get())
        body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
    isHighFlying = true;
    // The two flags differ in when they end: isHighFlying covers the climb and the held altitude,
    // isInAir also the descent until the landing contact.
    isInAir = true;
}

// Lets the body fall again but leaves isInAir set. That pair of values makes FixedUpdate brake the
// descent and OnCollisionEnter recognise the landing.
void OrvPlayer::EndHighFly() {
    if (!canHighFly || !isHighFlying) return;
    if (auto* body = myRigidbody.Get()) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    isHighFlying = false;
}

void OrvPlayer::StartDrink() {
    isDrinking = true;
    // A horse that is moving keeps its clip; BecomeIdle picks the drinking clip once it stops.
    if (state == PlayerState::kPlayerIdle) PlayAnimation(kSwimSlot);
}

void OrvPlayer::EndDrink() {
    isDrinking = false;
    if (state == PlayerState::kPlayerIdle) PlayAnimation(kIdleSlot);
}

void OrvPlayer::Howl() {
    if (state == PlayerState::kPlayerDead) return;
    // A howl is a flag beside the state, not a state of its own. While it is set, Move does not
    // change state and FixedUpdate does not drive the body. A 3 s clip ends it after 1.5 s.
    isHowling = true;
    const float length = PlayAnimation(kHowlSlot);
    Invoke(kStopHowlingCall, kHowlFraction * length, [this] { StopHowling(); });
}

// The state underneath went on through the howl, so its clip is resumed from there. In other
// states, such as an attack, the clip already playing is left alone.
void OrvPlayer::StopHowling() {
    isHowling = false;
    if (state == PlayerState::kPlayerIdle) PlayAnimation(kIdleSlot);
    else if (state == PlayerState::kPlayerWalking) PlayAnimation(kWalkSlot);
    else if (state == PlayerState::kPlayerRunning) PlayAnimation(kRunSlot);
}

// ---------------------------------------------------------------------------------------------
// Frame and physics step

void OrvPlayer::Update() {
    const float dt = engine().time().deltaTime;
    engine::Transform& t = transform();

    if (state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) {
        t.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), kTurnDegrees * movingVec.x * dt, engine::Space::Self);
        if (state == PlayerState::kPlayerRunning && isHighFlying) {
            const glm::vec3 p = t.localPosition();
            // Moves toward the altitude by a fraction equal to dt: from 10 m below, a 0.02 s frame
            // climbs 0.2 m. The x and z values are passed through unchanged.
            t.SetLocalPosition(glm::mix(p, glm::vec3(p.x, highFlyingYPos, p.z), dt));
        }
    }

    FaceTarget(dt);
    FollowSlope(dt);

    // Moves the model's own local height and not the body, so the root's position is not changed
    // by it. A 0.02 s frame closes 20% of the gap, and the cap keeps a frame longer than 0.1 s
    // from overshooting.
    if ((canFly || canChangeModelPosForSwim) && model) {
        engine::Transform& m = model->transform();
        const glm::vec3 p = m.localPosition();
        m.SetLocalPosition(glm::mix(p, glm::vec3(p.x, targetModelYPos, p.z), std::min(kModelHeightRate * dt, 1.0f)));
    }
}

void OrvPlayer::FaceTarget(float dt) {
    // Walking and running horses are steered by the stick, so a creature is faced only in these
    // states.
    if (!Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerAttacking, PlayerState::kPlayerTakingDamage})) return;
    if (engine::Component* enemy = rotationTargetEnemy.Get())
        HorseSteering::FaceYawTowards(transform(), enemy->transform().position(), dt);
}

void OrvPlayer::FollowSlope(float dt) {
    if (engine::Collider* collider = myCollider.Get()) HorseSteering::FollowSlope(engine(), transform(), *collider, dt);
}

void OrvPlayer::FixedUpdate() {
    engine::Rigidbody* body = myRigidbody.Get();
    // The Ref is empty once EnableRagdoll has destroyed the body.
    if (!body) return;
    const float step = engine().time().deltaTime;
    if ((state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) && !isHowling) {
        const glm::vec3 forward = transform().forward();
        // The horizontal velocity is set outright, so the horse keeps exactly the speed the stick
        // asks for. The vertical part is carried over, or gravity and the forces below would lose
        // their effect.
        body->SetVelocity(glm::vec3(forward.x * movingVec.y, body->velocity().y, forward.z * movingVec.y));
    }
    if (state == PlayerState::kPlayerJumpingUp) body->AddForce(glm::vec3(0.0f, kJumpUpForce * step, 0.0f));
    if (state == PlayerState::kPlayerJumpingDown) body->AddForce(glm::vec3(0.0f, -kJumpDownForce * step, 0.0f));
    // Brakes the descent after a high flight; a dead horse no longer flies and falls freely.
    if (state != PlayerState::kPlayerDead && isInAir && !isHighFlying && canHighFly)
        body->AddForce(glm::vec3(0.0f, kDescentBrakeForce, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Contacts

void OrvPlayer::OnCollisionEnter(const engine::Collision& collision) {
    const std::string tag = collision.tag ? *collision.tag : std::string();
    if (tag == "Log") {
        if (engine::GameObject* object = collision.gameObject.Get())
            if (Log* log = object->GetComponent<Log>()) log->Touch();
        return;
    }
    if (tag == "Mushroom") {
        if (engine::GameObject* mushroom = collision.gameObject.Get()) OnMushroom(*mushroom);
        return;
    }
    if (tag == "SpecialEffect") {
        OnSpecialEffectContact(collision.gameObject.Get());
        return;
    }
    // What follows deals with landing and water, so contacts with other things, or without a tag,
    // end here.
    if (tag != "Terrain" && tag != "Water") return;

    if (state == PlayerState::kPlayerJumpingDown) state = PlayerState::kPlayerIdle;
    // Touching down after a high flight. isInAir is cleared before BecomeIdle, which would
    // otherwise choose hovering; the force lets it end an attack begun in the air.
    if (isInAir && !isHighFlying && canHighFly) {
        isInAir = false;
        BecomeIdle(true);
    }
    // A horse that died in the air goes limp once it is down (next frame: not inside the
    // physics step's contact reports).
    if (limpOnLanding_ && !isInAir) {
        // Set by EnableRagdoll when the horse was still airborne. The test comes after the landing
        // block, which has just cleared isInAir; for a dead horse that block is open because Die
        // cleared isHighFlying.
        limpOnLanding_ = false;
        Invoke(kEnableRagdollCall, 0.0f, [this] { EnableRagdoll(); });
    }

    if (tag == "Water") {
        isOnWater = true;
        if (AnyHeightAbility()) targetModelYPos = swimmingYPos;
        if (UIController* ui = Ui()) ui->ShowDrinkButton(true);
        // The model's height follows any height ability, but the swim clip also needs canSwim. The
        // state does not change here, so the clip has to be switched by hand.
        if ((state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) && canSwim)
            PlayAnimation(kSwimSlot);
    }
}

void OrvPlayer::OnMushroom(engine::GameObject& mushroom) {
    // Hidden first, so the mushroom is gone even when there is no controller to refill from.
    mushroom.SetActive(false);
    GameController* game = Game();
    if (!game) return;
    if (SoundManager* sounds = game->soundManager.Get()) sounds->PlayMushroomSound();
    game->RefillEverything();
}

void OrvPlayer::OnSpecialEffectContact(engine::GameObject* effect) {
    // One effect can reach the horse both as a collision and as a trigger, so the last one is
    // remembered and counts once. It is recorded before the invincibility test: an effect first
    // met while invincible does no harm later either, as long as it is still the last one. A null
    // effect cannot be recognised and is treated as new.
    if (effect && lastEffect_.Get() == effect) return;
    if (effect) lastEffect_ = engine::Ref<engine::GameObject>(*effect);
    if (state == PlayerState::kPlayerDead || isInvincible) return;
    if (Constants::canAttack)
        if (GameController* game = Game()) game->ApplyPlayerDamage(kSpecialEffectDamage);
    // The reaction is tried even when canAttack keeps the energy from being taken.
    TakeDamage();
}

void OrvPlayer::OnTriggerEnter(engine::Collider& other) {
    // Drops zones whose collider no longer exists; they would never send an exit.
    std::erase_if(zonesInside_, [](const auto& entry) { return !entry.first; });
    for (auto& [inside, count] : zonesInside_)
        if (inside.Get() == &other) {
            // Several colliders of the horse can enter the same zone, and only the first may act.
            // When body and hit box pass a doorway the count goes 1, 2, 1, 0 and isInCave flips
            // once; without the count it would flip twice and end where it began.
            ++count;
            return;
        }
    zonesInside_.emplace_back(engine::Ref<engine::Collider>(other), 1);
    engine::GameObject& zone = other.gameObject();
    if (zone.CompareTag("CaveArea")) {
        OnCaveZone(zone);
    } else if (zone.CompareTag("WiseCat")) {
        if (auto* guide = zone.GetComponentInParent<WiseObject>()) guide->PresentTip();
    } else if (zone.CompareTag("Book")) {
        if (auto* book = zone.GetComponentInParent<Book>()) book->Pick();
    } else if (zone.CompareTag("SpecialEffect")) {
        OnSpecialEffectContact(&zone);  // a bolt in the model's hit box, above the body's capsule
    }
}

void OrvPlayer::OnTriggerExit(engine::Collider& other) {
    for (auto it = zonesInside_.begin(); it != zonesInside_.end(); ++it)
        if (it->first.Get() == &other) {
            // The entry goes when the last collider has left, so that the next visit acts again.
            // An exit from a zone that was not recorded does nothing.
            if (--it->second <= 0) zonesInside_.erase(it);
            return;
        }
}

// Every pass through a doorway flips whether the horse is inside.
void OrvPlayer::OnCaveZone(engine::GameObject& zone) {
    isInCave = !isInCave;
    GameController* game = Game();
    SoundManager* sounds = game ? game->soundManager.Get() : nullptr;
    if (sounds) {
        if (isInCave) sounds->PlayCaveSound();
        else sounds->PlayNormalBackgroundSound();
    }
    if (auto* cave = zone.GetComponent<CaveArea>()) cave->EnableFogEffect(isInCave);
}

void OrvPlayer::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.tag || *collision.tag != "Water") return;
    if (UIController* ui = Ui()) ui->ShowDrinkButton(false);
    isOnWater = false;
    if (AnyHeightAbility()) {
        targetModelYPos = groundedModelYPos;
        if (canSwim) {
            // Undoes the swim clip that the water contact gave a walking or running horse. An idle
            // horse was given none there, so it needs no change.
            if (state == PlayerState::kPlayerRunning) PlayAnimation(kRunSlot);
            else if (state == PlayerState::kPlayerWalking) PlayAnimation(kWalkSlot);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fighting

glm::vec3 OrvPlayer::SearchCentre() const {
    // The collider's centre is used while it is enabled; after EnableRagdoll has disabled it, the
    // searches fall back to the object's position.
    const engine::Collider* collider = myCollider.Get();
    return collider && collider->enabled() ? collider->bounds().center : transform().position();
}

float OrvPlayer::StartSwing() {
    // Read before the call below, so this swing uses the type that was in force when it began.
    const int type = Controller::GetPlayerAttackType();
    Controller::SetPlayerAttackType();
    float length = -1.0f;
    if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerWalking, PlayerState::kPlayerRunning,
                   PlayerState::kPlayerTakingDamage})) {
        state = PlayerState::kPlayerAttacking;
        length = PlayAnimation(type == 1 ? kAttack1Slot : kAttack0Slot);
    }
    // A 1.5 s clip at speed 1.5 lasts 1 s. When the state refused the swing, length is still -1
    // and the result stays negative for a positive speed; Attack and ThrowFireBall take that as a
    // refusal.
    const float swing = length / attackAnimSpeed;
    if (swing < 0.0f) return swing;
    StopRunningSound();
    if (canFly) targetModelYPos = attackModelYPos;
    if (auto* body = myRigidbody.Get()) body->SetVelocity(body->velocity() * 0.5f);
    // Has to be forced, since BecomeIdle does not leave kPlayerAttacking otherwise. A 1 s swing
    // returns after 0.83 s.
    GoToIdle(kAttackIdleFraction * swing, true);
    return swing;
}

void OrvPlayer::Attack() {
    if (StartSwing() < 0.0f) return;
    // The damage falls at the start of the swing, on creatures all around the centre and not just
    // in front.
    EnemySearch::DamageAround(engine(), SearchCentre(), attackRadius, enemyLayer, damageValue);
    const int clip = Controller::GetAttackClipIndex();
    engine::AudioSource* source = attackSource.Get();
    // A clip number outside the list makes the blow silent; the damage has been dealt by then.
    if (source && clip >= 0 && clip < static_cast<int>(attackingClip.size())) {
        source->SetClip(attackingClip[static_cast<std::size_t>(clip)]);
        source->Play();
    }
}

void OrvPlayer::ThrowFireBall(const std::string& methodName) {
    const float swing = StartSwing();
    if (swing < 0.0f) return;
    // The release runs by the name it was asked for, from the three the horse has.
    void (OrvPlayer::*release)() = nullptr;
    if (methodName == "ReleaseBall") release = &OrvPlayer::ReleaseBall;
    else if (methodName == "ReleaseGreenBall") release = &OrvPlayer::ReleaseGreenBall;
    else if (methodName == "ReleaseBlueBall") release = &OrvPlayer::ReleaseBlueBall;
    if (!release) {
        spdlog::warn("OrvPlayer: no release named '{}'; nothing is thrown", methodName);
        return;
    }
    // In a 1 s swing the ball leaves at 0.3 s, well before the return to idle at 0.83 s. The
    // member pointer is captured by value, so the call does not depend on methodName still
    // existing.
    Invoke(engine::InvokeName(methodName), kReleaseFraction * swing, [this, release] { (this->*release)(); });
}

void OrvPlayer::Release(engine::GameObject* ballTemplate) {
    engine::Transform* hand = throwHandTransform.Get();
    if (!ballTemplate || !hand) {
        spdlog::warn("OrvPlayer: no ball template or throwing hand; nothing is thrown");
        return;
    }
    // Created under the hand at local zero, so that it starts from there. It is switched on before
    // Throw, which gives it its push and takes it out of the hand.
    engine::GameObject& ball = engine().Instantiate(*ballTemplate, &hand->gameObject());
    ball.transform().SetLocalPosition(glm::vec3(0.0f));
    ball.SetActive(true);
    if (auto* fireball = ball.GetComponent<Fireball>()) fireball->Throw(transform(), damageValue);
}

void OrvPlayer::ApplyThunderbolt() {
    if (GameController* game = Game())
        if (EffectsHandler* effects = game->effectsHandler.Get()) effects->ShowThunderEffect();
    // Damage 80 with 5 magic points gives 80 × 5 × 0.25 = 100, dealt by ApplyMagicDamage within
    // twice the attack radius.
    const float magic = static_cast<float>(Controller::GetMagicPoints());
    ApplyMagicDamage(static_cast<int>(static_cast<float>(damageValue) * magic * kMagicDamageFactor));
}

void OrvPlayer::ApplyMagicDamage(int damage) {
    EnemySearch::DamageAround(engine(), SearchCentre(), kLightningRadiusFactor * attackRadius, enemyLayer, damage);
}

Constants::HelpState OrvPlayer::CallFamilyMembers() {
    using HelpState = Constants::HelpState;
    if (state == PlayerState::kPlayerDead) return HelpState::kHelpNoEnemy;
    const glm::vec3 here = transform().position();
    Enemy* target = nullptr;
    float best = 0.0f;
    // Picks the nearest living creature that is visible. Without one the family is not called at
    // all.
    for (Enemy* enemy : EnemySearch::LivingAround(engine(), SearchCentre(), sphereRadius, enemyLayer)) {
        if (!enemy->IsVisible()) continue;
        const float d = glm::distance(here, enemy->transform().position());
        if (!target || d < best) target = enemy, best = d;
    }
    if (!target) return HelpState::kHelpNoEnemy;
    // Members come from the left, the front, the right and behind. A member that cannot
    // answer (or is missing) counts as refused, and all four refused means no family.
    static const glm::vec3 kDirections[] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
    int refused = 0;
    bool helping = false;
    // The member's place in the list also picks its direction, so the list must not be longer than
    // the four entries of kDirections.
    for (std::size_t i = 0; i < familyMembers.size(); ++i) {
        FamilyMember* member = familyMembers[i].Get();
        if (!member || !member->Help(1.0f, kDirections[i], &target->transform())) ++refused;
        // A member already helping may refuse the new call, so it is asked separately and help
        // still counts as on.
        helping = helping || (member && member->IsHelping());
    }
    if (helping) return HelpState::kHelpOn;
    return refused == static_cast<int>(familyMembers.size()) ? HelpState::kHelpNoFamily : HelpState::kHelpOn;
}

void OrvPlayer::SendBackFamilyMembers() {
    for (const engine::Ref<FamilyMember>& member : familyMembers)
        if (FamilyMember* m = member.Get()) m->BecomeIdle(true, false);
}

void OrvPlayer::CheckForEnemies() {
    if (state == PlayerState::kPlayerDead) return;
    EnemySearch::ProvokeAround(engine(), SearchCentre(), sphereRadius, enemyLayer);
}

// ---------------------------------------------------------------------------------------------
// Combat hooks

void OrvPlayer::TakeDamage() {
    // Shows the reaction only; energy is taken by the caller. A horse that walks, runs or attacks
    // is not interrupted, and one already reacting does not start over.
    if (state != PlayerState::kPlayerIdle || isInvincible) return;
    state = PlayerState::kPlayerTakingDamage;
    const float length = PlayAnimation(kHitSlot);
    StopRunningSound();
    ApplyHeightRule();
    // The margin lets the hit clip finish: a 0.6 s clip leads to idle after 0.65 s.
    GoToIdleForced(length + kHitIdleMargin);
}

void OrvPlayer::Die() {
    // Stays -1 when the horse was already dead, so a repeated call does not replay the clip and
    // asks for the ragdoll without waiting for it.
    float t = -1.0f;
    if (state != PlayerState::kPlayerDead) {
        state = PlayerState::kPlayerDead;
        t = PlayAnimation(kDeathSlot);
    }
    if (auto* body = myRigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        // The horse stops flying: the height a high flight held is let go and the body comes
        // down under gravity; the landing contact then clears isInAir.
        body->SetConstraints(body->constraints() & ~engine::RigidbodyConstraints::FreezePositionY);
        body->SetUseGravity(true);
    }
    // Cleared here so that the landing test in OnCollisionEnter can pass. isInAir is left for that
    // contact to clear.
    isHighFlying = false;
    StopRunningSound();
    ApplyHeightRule();
    if (deathClip) {
        // The death sound gets a source of its own, removed when the clip has run out, so the
        // other sources keep their clips.
        if (engine::AudioSource* source = GetAudioSource(deathClip, EffectsVolume(), false)) {
            source->Play();
            engine().Destroy(*source, deathClip->length());
        }
    }
    isDrinking = false;
    // Clears an earlier send-back, so the family leaves one second after this death, and stops the
    // repeating random sounds.
    CancelInvoke(kSendBackFamilyMembersCall);
    CancelInvoke(kPlayRandomSourceCall);
    Invoke(kSendBackFamilyMembersCall, 1.0f, [this] { SendBackFamilyMembers(); });
    // A negative delay runs on the next frame.
    Invoke(kEnableRagdollCall, std::max(t, 0.0f), [this] { EnableRagdoll(); });
}

void OrvPlayer::EnableRagdoll() {
    RagdollSwitcher* ragdoll = ragdollSwitcher.Get();
    // Without a ragdoll the dead horse keeps its body, its collider and its last pose.
    if (!ragdoll) return;
    // Without its body a horse still in the air would hang there: it goes limp on landing.
    if (isInAir && myRigidbody) {
        limpOnLanding_ = true;
        return;
    }
    // The single body and the collider go before the ragdoll is switched on, so that they do not
    // take part in the physics of the limbs. FixedUpdate stops acting with the body gone.
    if (auto* body = myRigidbody.Get()) engine().Destroy(*body);
    if (auto* collider = myCollider.Get()) collider->SetEnabled(false);
    if (model) {
        if (auto* box = model->GetComponent<engine::BoxCollider>()) engine().Destroy(*box);
        // The clips would keep posing the limbs; from here physics moves them.
        if (auto* anim = model->GetComponent<engine::Animation>()) anim->Stop();
    }
    ragdoll->EnableRagdoll(true);
}

void OrvPlayer::ApplyInvincibility() {
    isInvincible = true;
    // Three magic points give 3 × 0.5 + 4 = 5.5, cut to 5 whole seconds.
    const int seconds =
        static_cast<int>(static_cast<float>(Controller::GetMagicPoints()) * kInvincibilityPerMagic + kInvincibilityBase);
    Invoke(kTurnOffInvincibilityCall, static_cast<float>(seconds), [this] { TurnOffInvincibility(); });
    GameController* game = Game();
    if (!game) return;
    if (EffectsHandler* effects = game->effectsHandler.Get()) effects->ShowFloorEffect();
    if (SoundManager* sounds = game->soundManager.Get()) sounds->PlayInvincibilitySound();
}

void OrvPlayer::UpdateDamageValue() { damageValue = Controller::GetAttack(); }

// ---------------------------------------------------------------------------------------------
// Presentation

void OrvPlayer::UpdateMaterial() {
    const int index = Controller::GetAvatarMatIndex();
    if (index < 0 || index >= static_cast<int>(mats.size())) {
        spdlog::warn("OrvPlayer: skin {} is not among the {} colour schemes; the horse keeps its colours", index,
                     mats.size());
        return;
    }
    const MaterialCollection& m = mats[static_cast<std::size_t>(index)];
    myRenderer.Wear(m);
}

void OrvPlayer::PlayRunningSound(bool isFlying) {
    // Run passes true and Walk false, so the flag chooses between the two loops and does not tell
    // whether the horse is off the ground.
    engine::AudioSource* source = runningSource.Get();
    if (!source) return;
    const bool muted = EffectsVolume() == 0.0f;
    // The clip is exchanged only when the other one is loaded, so repeated calls in the same gait
    // do not restart the loop. After an exchange the source is stopped, and the last line starts
    // it again.
    if (isFlying && source->clip() == runningClip) {
        source->Stop();
        source->SetVolume(muted ? 0.0f : kFlightLoopVolume);
        source->SetClip(flyingClip);
    } else if (!isFlying && source->clip() == flyingClip) {
        source->Stop();
        source->SetVolume(muted ? 0.0f : kGroundLoopVolume);
        source->SetClip(runningClip);
    }
    if (!source->isPlaying()) source->Play();
}

void OrvPlayer::StopRunningSound() {
    if (engine::AudioSource* source = runningSource.Get(); source && source->isPlaying()) source->Stop();
}

void OrvPlayer::SetupStartingSound() { StartSequence(StartingSoundSequence()); }

engine::Sequence OrvPlayer::StartingSoundSequence() {
    co_await engine::WaitForSeconds(kGreetingDelay);
    const int index = Controller::GetStartClipIndex();
    AudioClipPtr clip = (index >= 0 && index < static_cast<int>(startingClip.size()))
                            ? startingClip[static_cast<std::size_t>(index)]
                            : nullptr;
    // The source is made even when the start clip number is out of range, because PlayRandomSource
    // plays through it later.
    startingSource.Reset(GetAudioSource(clip, EffectsVolume(), false));
    if (auto* source = startingSource.Get()) source->Play();
    // Random sounds come 25 s after the greeting and every 25 s from then on, until Die cancels
    // them by name.
    InvokeRepeating(kPlayRandomSourceCall, kRandomSoundInterval, kRandomSoundInterval, [this] { PlayRandomSource(); });
}

void OrvPlayer::PlayRandomSource() {
    engine::AudioSource* source = startingSource.Get();
    if (!source || randomClips.empty()) return;
    // Relies on Range leaving out its upper bound: with five clips the index has to stay within 0
    // to 4.
    const int i = engine::Random::Shared().Range(0, static_cast<int>(randomClips.size()));
    source->SetClip(randomClips[static_cast<std::size_t>(i)]);
    source->Play();
}

engine::AudioSource* OrvPlayer::GetAudioSource(const AudioClipPtr& clip, float volume, bool loop) {
    // Each call adds a further AudioSource to the horse. The caller has to keep it in a Ref or
    // destroy it, as Die does with the death sound.
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.SetLoop(loop);
    source.SetSpatialBlend(1.0f);  // linear roll-off from minDistance to maxDistance
    source.SetVolume(volume);
    return &source;
}

void OrvPlayer::RegisterForVolumeEvents() {
    GameController* game = Game();
    SoundManager* sounds = game ? game->soundManager.Get() : nullptr;
    volume_.Follow(sounds, this, [this](float volume) { HandleAdjustVolume(volume); });
}

void OrvPlayer::UnRegisterForVolumeEvents() {
    volume_.Stop();
}

void OrvPlayer::HandleAdjustVolume(float volume) {
    if (auto* source = attackSource.Get()) source->SetVolume(volume);
    if (auto* source = startingSource.Get()) source->SetVolume(volume);
    // The loop is not scaled with the setting: 0.3 and 1.0 both give 0.04, and 0 mutes it.
    if (auto* source = runningSource.Get()) source->SetVolume(volume != 0.0f ? kGroundLoopVolume : 0.0f);
}

}  // namespace velmora
