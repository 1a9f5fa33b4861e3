/*
 * Drives a horse as a small state machine: input, attacks, hits and death change `state`, and the
 * frame and physics steps turn it into motion. Move stores the scaled joystick values in movingVec
 * and picks Walk, Run or BecomeIdle; Update then turns the horse and FixedUpdate sets the body's
 * velocity from those values. Jumps, attacks and death refuse ordinary changes; a jump or attack
 * ends through a landing contact or a forced change, while death stays until Start runs again.
 * Start comes first, because it caches the body, collider, clip names and audio sources that the
 * rest works with.
 */
#include "player/OrvSimplePlayer.h"

#include <algorithm>
#include <initializer_list>

#include <spdlog/spdlog.h>

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "gameplay/GameController.h"
#include "player/ClipSlots.h"
#include "player/EnemySearch.h"
#include "player/HorseSteering.h"

namespace velmora::Orv {

namespace {

// The state guards below pass the states that must refuse a change, so a new PlayerState value is
// let through until it is added to their lists.
bool Is(PlayerState s, std::initializer_list<PlayerState> any) {
    return std::find(any.begin(), any.end(), s) != any.end();
}

// --- tuning ---
constexpr float kScalePerLevel = 0.05f;      // added to 1 per level above 1
constexpr float kMaxScale = 1.3f;            // reached at level 7
constexpr float kDamagePerLevel = 0.1f;      // of the attack starting value, per level
constexpr int kMaxDamage = 200;
constexpr float kTurnInputScale = 0.02f;     // joystick x × scale × speed stat → turn rate
constexpr float kForwardInputScale = 0.03f;  // joystick y × scale × speed stat → metres per second
constexpr float kTurnDegrees = 2.0f;         // degrees per second per unit of turn rate
constexpr float kJumpUpForce = 30000.0f;     // × the step's seconds: the upward push, newtons
constexpr float kJumpDownForce = 50000.0f;   // × the step's seconds: the downward push, newtons
constexpr float kAttackIdleFraction = 0.83f; // of the attack clip's length, then idle
constexpr float kHitIdleMargin = 0.05f;      // seconds after the hit clip, then idle
constexpr float kRunningLoopVolume = 0.4f;
constexpr float kStartingVolume = 0.5f;
constexpr double kGreetingDelay = 0.5;       // seconds of game time

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void Player::Start() {
    myTransform.Reset(&transform());
    myRigidbody.Reset(GetComponent<engine::Rigidbody>());
    state = PlayerState::kPlayerIdle;
    // The clip names have to be gathered before the two speed calls, which find their clip by slot
    // number in this list.
    animations.clear();
    GetAllAnimations();
    ClipSlots::SetSpeed(model.Get(), animations, kRunSlot, runAnimSpeed);
    ClipSlots::SetSpeed(model.Get(), animations, kWalkSlot, walkAnimSpeed);
    movingVec = glm::vec2(0.0f);
    isCameraRotationComplete = false;
    SetupAudioSources();
    rotationTargetEnemy.Reset();

    const int level = Controller::GetLevel();
    // Level 1 keeps scale 1.0, level 3 gives 1.1, and from level 7 on the cap holds it at 1.3.
    myScale = std::min(1.0f + kScalePerLevel * static_cast<float>(level - 1), kMaxScale);
    transform().SetLocalScale(glm::vec3(myScale));
    // The bonus counts the full level, not level - 1 as the scale does. With a starting value of
    // 50, level 3 gives 50 + 15 = 65; the cast drops any fraction of the bonus, and the sum stops
    // at 200.
    const int a = Controller::attackStartingValue;
    damageValue = std::min(a + static_cast<int>(static_cast<float>(a) * kDamagePerLevel * static_cast<float>(level)),
                           kMaxDamage);
    myCollider.Reset(GetComponent<engine::Collider>());
}

// Each call adds two new sources to the object. The attack source starts with the first clip, or
// none if the list is empty, and Attack swaps in the chosen one before playing.
void Player::SetupAudioSources() {
    attackSource.Reset(GetAudioSource(attackingClip.empty() ? nullptr : attackingClip[0], 1.0f, false));
    runningSource.Reset(GetAudioSource(runningClip, kRunningLoopVolume, true));
}

// ---------------------------------------------------------------------------------------------
// Input

void Player::Move(glm::vec2 movingVal, PlayerState currentState) {
    // Until the camera has finished, input is dropped whole, so movingVec stays at the zero set in
    // Start.
    if (!isCameraRotationComplete) return;
    const float s = static_cast<float>(Controller::GetSpeed());
    // With scale 1 and a speed stat of 100, a full push gives a turn rate of 2, which Update makes
    // 4 degrees per second, and a forward speed of 3 metres per second.
    movingVec.x = movingVal.x * myScale * s * kTurnInputScale;
    movingVec.y = movingVal.y * myScale * s * kForwardInputScale;
    switch (currentState) {
        case PlayerState::kPlayerWalking: Walk(); break;
        case PlayerState::kPlayerRunning: Run(); break;
        case PlayerState::kPlayerDead: break;
        // Every request other than walking, running or dead counts as a released joystick.
        default: BecomeIdle(false); break;
    }
}

void Player::CameraRotationComplete() {
    // The flag is set whether or not a game controller exists; only the spawning depends on one.
    isCameraRotationComplete = true;
    if (GameController* game = GameController::sharedInstance.Get()) game->CallEnemyGenerator();
}

// The first creature keeps the horse's attention: later ones, and a repeat by the same one, get
// false until StopLookAt frees the place.
bool Player::MakeLookAt(engine::Component* enemy) {
    if (rotationTargetEnemy) return false;
    rotationTargetEnemy.Reset(enemy);
    return true;
}

// Only the creature being faced can end the facing, so another one leaving does not turn the horse
// away from it.
void Player::StopLookAt(engine::Component* enemy) {
    if (enemy && rotationTargetEnemy.Get() == enemy) rotationTargetEnemy.Reset();
}

float Player::Speed() const { return movingVec.y * static_cast<float>(Controller::GetSpeed()); }

// ---------------------------------------------------------------------------------------------
// States

void Player::Walk() {
    // Called ahead of the guard, so a loop that has stopped starts again even when the horse is
    // already walking.
    PlayRunningSound();
    // Move may call this repeatedly; returning when already walking keeps the clip from starting
    // over each time. A horse taking damage is not held back and may walk off.
    if (Is(state, {PlayerState::kPlayerWalking, PlayerState::kPlayerJumpingUp, PlayerState::kPlayerJumpingDown,
                   PlayerState::kPlayerAttacking, PlayerState::kPlayerDead}))
        return;
    state = PlayerState::kPlayerWalking;
    PlayAnimation(isOnWater ? kSwimSlot : kWalkSlot);
}

// Works as Walk does, but running is the state that refuses a repeat, so walking and running can
// replace each other directly.
void Player::Run() {
    PlayRunningSound();
    if (Is(state, {PlayerState::kPlayerRunning, PlayerState::kPlayerJumpingUp, PlayerState::kPlayerJumpingDown,
                   PlayerState::kPlayerAttacking, PlayerState::kPlayerDead}))
        return;
    state = PlayerState::kPlayerRunning;
    PlayAnimation(isOnWater ? kSwimSlot : kRunSlot);
}

// Unforced, this ends walking, running or taking damage. Forced, it also ends a jump or an attack
// and replays the idle clip if already idle; death resists both. The running sound stops even when
// the state change is refused.
void Player::BecomeIdle(bool isForcing) {
    const bool blocked = Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerJumpingUp,
                                    PlayerState::kPlayerJumpingDown, PlayerState::kPlayerAttacking,
                                    PlayerState::kPlayerDead});
    if (!blocked || (isForcing && state != PlayerState::kPlayerDead)) {
        state = PlayerState::kPlayerIdle;
        PlayAnimation(kIdleSlot);
    }
    StopRunningSound();
}

float Player::SetStateAndAnim(PlayerState newState, int animNumber, bool isForcing) {
    const bool blocking = Is(state, {PlayerState::kPlayerJumpingUp, PlayerState::kPlayerJumpingDown,
                                     PlayerState::kPlayerAttacking, PlayerState::kPlayerDead});
    // Force overrides both a repeat of the same state and a blocking one, but not death. During a
    // jump up, an unforced jump down returns -1 and changes nothing, while a forced one goes
    // through.
    if ((newState == state || blocking) && (state == PlayerState::kPlayerDead || !isForcing)) return -1.0f;
    state = newState;
    return PlayAnimation(animNumber);
}

// Each call starts its own wait and leaves earlier ones running, unlike GoToIdleForced, where a
// new call replaces the pending wait.
void Player::GoToIdle(float delay, bool isForcing) { StartSequence(GoToIdleSequence(delay, isForcing)); }

engine::Sequence Player::GoToIdleSequence(float delay, bool isForcing) {
    co_await engine::WaitForSeconds(delay);
    // Checked after the wait, because the horse may have died in the meantime.
    if (state != PlayerState::kPlayerDead) BecomeIdle(isForcing);
}

void Player::GoToIdleForced(float delay) { RestartSequence(goToIdleForced_, GoToIdleForcedSequence(delay)); }

engine::Sequence Player::GoToIdleForcedSequence(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (state != PlayerState::kPlayerDead) BecomeIdle(true);
}

float Player::PlayAnimation(int index) { return ClipSlots::Play(model.Get(), animations, index, "Orv::Player"); }

void Player::GetAllAnimations() { animations = ClipSlots::Gather(model.Get()); }

// ---------------------------------------------------------------------------------------------
// Frame and physics step

void Player::Update() {
    const float dt = engine().time().deltaTime;
    engine::Transform& t = transform();
    // The joystick turns the horse only while it moves; a stored turn rate has no effect in the
    // other states.
    if (state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning)
        t.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), kTurnDegrees * movingVec.x * dt, engine::Space::Self);
    CheckForEnemies();
    // Facing a creature is left to the states without joystick steering, so the two never turn the
    // horse in the same frame.
    if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerAttacking, PlayerState::kPlayerTakingDamage}))
        if (engine::Component* enemy = rotationTargetEnemy.Get())
            HorseSteering::FaceYawTowards(t, enemy->transform().position(), dt);
    if (engine::Collider* collider = myCollider.Get()) HorseSteering::FollowSlope(engine(), t, *collider, dt);
}

void Player::FixedUpdate() {
    engine::Rigidbody* body = myRigidbody.Get();
    // Without a rigid body the horse can still turn and animate, but it does not travel.
    if (!body) return;
    const float step = engine().time().deltaTime;
    if (state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) {
        const glm::vec3 forward = transform().forward();
        // Only the horizontal part is replaced; keeping the body's own vertical speed lets gravity
        // go on working. Facing (0.6, 0, 0.8) at 5 metres per second gives x = 3 and z = 4.
        body->SetVelocity(glm::vec3(forward.x * movingVec.y, body->velocity().y, forward.z * movingVec.y));
    }
    // With a step of 0.02 seconds the push is 600 newtons up, or 1000 down in the falling state.
    if (state == PlayerState::kPlayerJumpingUp) body->AddForce(glm::vec3(0.0f, kJumpUpForce * step, 0.0f));
    if (state == PlayerState::kPlayerJumpingDown) body->AddForce(glm::vec3(0.0f, -kJumpDownForce * step, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Contacts

void Player::OnCollisionEnter(const engine::Collision& collision) {
    const std::string tag = collision.tag ? *collision.tag : std::string();
    if (tag != "Terrain" && tag != "Water") return;
    // Landing sets the state directly, since an unforced BecomeIdle refuses to end a jump. It
    // comes before the water check, so a horse landing in water is idle and gets the swim clip
    // with its next Walk or Run.
    if (state == PlayerState::kPlayerJumpingDown) state = PlayerState::kPlayerIdle;
    if (tag == "Water") {
        isOnWater = true;
        // Walk and Run choose the clip only on entering their state, so a horse already moving has
        // to be switched here.
        if (state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) PlayAnimation(kSwimSlot);
    }
}

void Player::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.tag || *collision.tag != "Water") return;
    isOnWater = false;
    // The reverse switch on leaving water: the state did not change while swimming, so it tells
    // which land clip to resume.
    if (state == PlayerState::kPlayerRunning) PlayAnimation(kRunSlot);
    else if (state == PlayerState::kPlayerWalking) PlayAnimation(kWalkSlot);
}

// ---------------------------------------------------------------------------------------------
// Combat

glm::vec3 Player::SearchCentre() const {
    return myCollider ? myCollider->bounds().center : transform().position();
}

void Player::CheckForEnemies() {
    // A dead horse no longer provokes anything.
    if (state == PlayerState::kPlayerDead) return;
    EnemySearch::ProvokeAround(engine(), SearchCentre(), sphereRadius, enemyLayer);
}

void Player::Attack() {
    // Runs before the guard, so it happens even when the attack itself is refused.
    Controller::SetPlayerAttackType();
    if (Is(state, {PlayerState::kPlayerJumpingUp, PlayerState::kPlayerJumpingDown, PlayerState::kPlayerAttacking,
                   PlayerState::kPlayerDead}))
        return;
    state = PlayerState::kPlayerAttacking;
    // Type 1 plays slot 3; any other type plays slot 4.
    const float length = PlayAnimation(Controller::GetPlayerAttackType() == 1 ? kAttack1Slot : kAttack0Slot);
    if (length < 0.0f) return;
    StopRunningSound();
    // FixedUpdate leaves the velocity alone during an attack, so this single halving slows the
    // horse without stopping it dead.
    if (engine::Rigidbody* body = myRigidbody.Get()) body->SetVelocity(body->velocity() * 0.5f);
    // Force is needed because BecomeIdle otherwise refuses to leave an attack. A one-second clip
    // returns to idle after 0.83 seconds, whether or not anything was hit.
    GoToIdle(kAttackIdleFraction * length, true);
    const int hits = EnemySearch::DamageAround(engine(), SearchCentre(), kAttackRadius, enemyLayer, damageValue);
    if (hits == 0) return;  // a swing at nothing is silent
    const int index = Controller::GetAttackClipIndex();
    engine::AudioSource* source = attackSource.Get();
    // The damage is already dealt here; a missing source or an index outside the list costs only
    // the sound.
    if (!source || index < 0 || index >= static_cast<int>(attackingClip.size())) return;
    source->SetClip(attackingClip[static_cast<std::size_t>(index)]);
    source->Play();
}

void Player::TakeDamage() {
    // Only an idle horse shows a hit, so blows do not interrupt movement, jumps or attacks, and a
    // second blow does not restart the clip.
    if (state != PlayerState::kPlayerIdle) return;
    state = PlayerState::kPlayerTakingDamage;
    const float length = PlayAnimation(kHitSlot);
    StopRunningSound();
    // A clip of 0.6 seconds gives a return after 0.65, so the hit is seen to its end.
    GoToIdleForced(length + kHitIdleMargin);
}

void Player::Die() {
    if (state != PlayerState::kPlayerDead) {
        // Once this is set, pending returns to idle find the horse dead and do nothing.
        state = PlayerState::kPlayerDead;
        PlayAnimation(kDeathSlot);
    }
    if (engine::Rigidbody* body = myRigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    StopRunningSound();
    PlayOnce(deathClip, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Sound

void Player::PlayRunningSound() {
    // Move leads here repeatedly, so a playing loop is left alone instead of being started from
    // its beginning.
    if (engine::AudioSource* source = runningSource.Get(); source && !source->isPlaying()) source->Play();
}

void Player::StopRunningSound() {
    if (engine::AudioSource* source = runningSource.Get(); source && source->isPlaying()) source->Stop();
}

engine::Sequence Player::PlayStartingSound() {
    co_await engine::WaitForSeconds(kGreetingDelay);
    // Read after the wait, so the index stored at that moment decides; one outside the list means
    // no greeting.
    const int index = Controller::GetStartClipIndex();
    if (index >= 0 && index < static_cast<int>(startingClip.size()))
        PlayOnce(startingClip[static_cast<std::size_t>(index)], kStartingVolume);
}

void Player::PlayOnce(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    if (engine::AudioSource* source = GetAudioSource(clip, volume, false)) {
        source->Play();
        // The source was added for this one sound; the delayed removal lets the clip finish and
        // keeps spent sources from piling up on the object.
        engine().Destroy(*source, clip->length());
    }
}

// Adds a new source on every call instead of looking for an existing one, so callers keep the
// result or arrange its removal.
engine::AudioSource* Player::GetAudioSource(const AudioClipPtr& clip, float volume, bool loop) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.SetLoop(loop);
    source.SetSpatialBlend(1.0f);
    source.SetVolume(volume);
    return &source;
}

}  // namespace velmora::Orv
