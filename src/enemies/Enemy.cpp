/*
 * Runs one creature from placement to removal as a state machine on `state`. `Reset` makes it
 * free, `Init` places it and sets it idle, `Provoked` sets it running, and `CheckForAttack`
 * switches to attacking once the target is in reach; `Die` and then `Remove` end it. `Update`
 * handles distance, tilt and model height, `FixedUpdate` moves the body, and named timed calls
 * drive idle clips, bites and removal checks. Many methods return early in the wrong state, so the
 * moment `state` changes within a sequence matters. `Reset` comes before `Init`, which uses the
 * body reference it sets.
 */
#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyClanBoss.h"
#include "enemies/PhysicalIdleMovement.h"
#include "family/FamilyMember.h"
#include "enemies/SpecialEffectEnemy.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Renderer.h"
#include "engine/core/Layers.h"
#include "engine/math/Rotations.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameController.h"
#include "packages/energybars/EnergyBar.h"
#include "packages/minimap/MapItem.h"
#include "player/OrvPlayer.h"
#include "player/RagdollSwitcher.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kCheckForRemovalCall{"CheckForRemoval"};
const engine::InvokeName kRegisterForVolumeEventsCall{"RegisterForVolumeEvents"};
const engine::InvokeName kContinueIdleAnimationCall{"ContinueIdleAnimation"};
const engine::InvokeName kRepeatIdleAnimationCall{"RepeatIdleAnimation"};
const engine::InvokeName kDecreasePlayerHealthCall{"DecreasePlayerHealth"};
const engine::InvokeName kEnableRagdollCall{"EnableRagdoll"};

}  // namespace

using EnemyState = Constants::EnemyState;
using EnemyType = Constants::EnemyType;
using engine::FromTo;
using engine::Nlerp;
using Constraints = engine::RigidbodyConstraints;

namespace {

// Contacts can't tip the body over; turning and tilting are done through the transform instead.
constexpr Constraints kUpright = Constraints::FreezeRotation;
constexpr Constraints kFrozen = Constraints::FreezeAll;
// Only the vertical axis stays free, so a dead body can drop or sink but not drift.
constexpr Constraints kSinking = Constraints::FreezeRotation | Constraints::FreezePositionX | Constraints::FreezePositionZ;
constexpr float kSmallProbe = 10.0f;  // slope probe length in half-heights, small creatures
constexpr float kLargeProbe = 5.0f;   // and the others

// Spherical blend of two vectors by `t` (clamped): direction by angle, length linearly.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, and dividing by its length would blow
    // up, so the blend is linear.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 ua = a / la, ub = b / lb;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(glm::dot(ua, ub), -1.0f, 1.0f));
    glm::vec3 dir;
    // The general formula divides by sin(angle), which nears zero at both ends of the range, so
    // both ends are handled apart.
    if (angle < 1e-4f) {
        dir = ua;
    } else if (angle > glm::pi<float>() - 1e-4f) {
        dir = glm::angleAxis(angle * t, glm::vec3(0, 1, 0)) * ua;  // opposite: turn about up
    } else {
        const float s = std::sin(angle);
        // At 90 degrees and t = 0.5 both weights are about 0.707, which gives the unit vector at
        // 45 degrees.
        dir = ua * (std::sin((1.0f - t) * angle) / s) + ub * (std::sin(t * angle) / s);
    }
    return glm::normalize(dir) * (la + (lb - la) * t);
}

// The unit vector from `from` to `to` with its vertical part then dropped (not renormalised).
glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    // Two points in the same place give a zero vector; `TurnTowards` then only shortens the facing
    // and leaves its direction alone.
    if (glm::dot(d, d) < 1e-12f) return glm::vec3(0.0f);
    glm::vec3 u = glm::normalize(d);
    // A target 3 along and 4 up gives a result of length 0.6.
    u.y = 0.0f;
    return u;
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void Enemy::Start() {
    // Only a creature with `isColliderTriggerEnemy` set readies itself here; the rest stay as they
    // are until `Reset` and `Init` are called on them.
    if (!isColliderTriggerEnemy) return;
    Reset();
    Init();
}

void Enemy::OnDestroy() {
    // The timed calls and the volume callback capture `this`, so both are dropped before the
    // object goes.
    CancelInvoke();
    UnRegisterForVolumeEvents();
}

void Enemy::Update() {
    // Idle, dead and force-turning creatures skip the frame work, so the height blend doesn't run
    // for them.
    if (state != EnemyState::kEnemyRunning && state != EnemyState::kEnemyChangingDirection &&
        state != EnemyState::kEnemyAttacking)
        return;
    const float dt = engine().time().deltaTime;
    BlendModelHeight(dt);
    // This may switch the state to attacking, in which case the tilt below is already skipped in
    // the same frame.
    if ((state == EnemyState::kEnemyAttacking || state == EnemyState::kEnemyRunning) && canAttack) CheckForAttack(dt);
    GameController* game = Game();
    if (state != EnemyState::kEnemyAttacking && game && game->CanInteract()) AdjustRotation(dt);
}

void Enemy::FixedUpdate() { DoPhysics(engine().time().fixedDeltaTime); }

void Enemy::OnCloned(const engine::CloneMap& map) {
    // `playerTransform` and `playerMate` are left out, as they name the horse and a family member
    // rather than parts of this creature.
    model = map.Map(model);
    energyBar = map.Map(energyBar);
    dieEffect = map.Map(dieEffect);
    deathSource = map.Map(deathSource);
    attackSource = map.Map(attackSource);
    ragdollSwitcher = map.Map(ragdollSwitcher);
    enemyRenderer = map.Map(enemyRenderer);
    myRigidbody = map.Map(myRigidbody);
    if (const engine::Transform* t = myTransform.Get()) myTransform.Reset(map.Map(t));
}

// --- parts ------------------------------------------------------------------------------------

GameController* Enemy::Game() const { return GameController::SharedController(); }

OrvPlayer* Enemy::Horse() const {
    GameController* game = Game();
    return game ? game->player.Get() : nullptr;
}

engine::Transform* Enemy::Target() const {
    // A family member, when set, takes the horse's place for chasing, turning and biting.
    if (FamilyMember* mate = playerMate.Get()) return &mate->transform();
    return playerTransform.Get();
}

engine::Animation* Enemy::Anim() const {
    engine::GameObject* m = model.Get();
    // The animation is looked for on the model, or on this object while no model is set.
    return (m ? *m : gameObject()).GetComponent<engine::Animation>();
}

engine::BoxCollider* Enemy::Box() const { return GetComponent<engine::BoxCollider>(); }

PhysicalIdleMovement* Enemy::Patrol() const { return GetComponent<PhysicalIdleMovement>(); }

void Enemy::CrossFade(const std::string& clip) {
    // An empty clip name is ignored, so an optional clip that isn't set leaves the current one
    // playing.
    if (engine::Animation* anim = Anim(); anim && !clip.empty()) anim->CrossFade(clip);
}

bool Enemy::IsClipPlaying(const std::string& clip) const {
    const engine::Animation* anim = Anim();
    return anim && anim->IsPlaying(clip);
}

float Enemy::ClipLength(const std::string& clip) const {
    const engine::Animation* anim = Anim();
    const engine::AnimationState* s = anim ? anim->State(clip) : nullptr;
    // A missing clip counts as 0 seconds, so a call timed by it has no delay.
    return s ? s->length() : 0.0f;
}

void Enemy::SetConstraintsUpright() {
    if (engine::Rigidbody* body = myRigidbody.Get()) body->SetConstraints(kUpright);
}

void Enemy::SetConstraintsFrozen() {
    if (engine::Rigidbody* body = myRigidbody.Get()) body->SetConstraints(kFrozen);
}

void Enemy::SetLayer(const std::string& name) {
    const int layer = engine::Layers::NameToLayer(name);
    // A name that gives a negative layer number leaves the layers unchanged.
    if (layer >= 0) gameObject().SetLayerRecursively(layer);
}

bool Enemy::IsVisible() const {
    const engine::Renderer* r = enemyRenderer.Get();
    return r && r->isVisible();
}

float Enemy::Reach() const { return distanceCheckValue + static_cast<float>(Constants::attackAddValue); }

// --- set-up -----------------------------------------------------------------------------------

void Enemy::Reset() {
    if (!model) model.Reset(&gameObject());
    // Calls left from an earlier life, such as a waiting ragdoll switch, must not hit the reused
    // creature. This stays ahead of `PlayIdleAnimation`, which schedules a new one.
    CancelInvoke();
    GameController* game = Game();
    if (game && game->player && !playerTransform) playerTransform.Reset(&game->player->transform());
    SetLayer(originalEnemyLayerName);
    playerMate.Reset();
    // Set before the idle clip is started, because `PlayIdleAnimation` does nothing for a creature
    // still marked dead.
    state = EnemyState::kEnemyFree;
    PlayIdleAnimation();
    shouldStop = false;
    health = maxHealth;
    // Death can turn the box into a trigger; this makes it solid again.
    if (engine::BoxCollider* box = Box()) box->SetTrigger(false);
    myTransform.Reset(&transform());
    // A limp body took the rigid body away; a creature back in the pool gets a new one.
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        body = &gameObject().AddComponent<engine::Rigidbody>();
        body->SetMass(bodyMass_);
    }
    // The mass is noted while a body exists, so that the next `Reset` can give it to a
    // replacement.
    bodyMass_ = body->mass();
    myRigidbody.Reset(body);
    if (!enemyRenderer) enemyRenderer.Reset(GetComponentInChildren<engine::Renderer>(true));
    typeNumber = game ? game->GetEnemyTypeNumber(type) : 0;
    if (engine::Animation* anim = Anim())
        if (engine::AnimationState* run = anim->State(runningAnimName)) run->speed = runAnimSpeed;
    // Works through `myRigidbody`, so it has to follow the assignment above.
    SetConstraintsUpright();
    // `TurnOffRenderer` may have hidden the creature at its last death.
    if (engine::Renderer* r = GetComponentInChildren<engine::Renderer>(true); r && !r->enabled()) r->SetEnabled(true);
    if (!isColliderTriggerEnemy) gameObject().SetActive(false);
}

void Enemy::Init(FamilyMember* mate) {
    if (!model) model.Reset(&gameObject());
    // `Constants::canAttack` is a global switch, separate from the member `canAttack`: with it off
    // the creature still chases and bites, but takes 0 health from the horse.
    if (!Constants::canAttack) damageValue = 0;
    if (RagdollSwitcher* ragdoll = ragdollSwitcher.Get()) ragdoll->EnableRagdoll(false);
    hasPlayedBeginSound = false;
    playerMate.Reset(mate);
    isSafe = true;
    GameController* game = Game();
    gameObject().SetTag(game ? game->GetEnemyTag(type) : "Untagged");
    // Must come before placement: a failed placement marks the creature dead, and setting idle
    // afterwards would bring it back.
    state = EnemyState::kEnemyIdle;
    ShowFullBar();
    SetLayer(originalEnemyLayerName);
    if (engine::Rigidbody* body = myRigidbody.Get()) body->SetDrag(0.0f);
    const float sfx = Controller::GetSFXValue();
    for (engine::AudioSource* source : {attackSource.Get(), deathSource.Get()})
        if (source) source->SetVolume(sfx);
    if (canDrown)
        if (engine::BoxCollider* box = Box()) box->SetTrigger(false);

    // Creatures with `isColliderTriggerEnemy` keep the position they have and cast no ray. When
    // placement fails the creature is dead and inactive from here on; the steps below still run,
    // but `EnableComponents` returns at once for a dead one and the patrol is not started.
    placed_ = isColliderTriggerEnemy || PlaceOnGround();
    SetGroundedModelPos();
    CheckForBossDisabling();
    const float interval = canAttack ? kAttackerCheckInterval : kOtherCheckInterval;
    InvokeRepeating(kCheckForRemovalCall, interval, interval, [this] { CheckForRemoval(); });
    Invoke(kRegisterForVolumeEventsCall, kVolumeRegisterDelay, [this] { RegisterForVolumeEvents(); });
    // The creature starts asleep, with box and bar off and the body kinematic and frozen. The
    // second argument is false because the patrol is handled on the next line.
    EnableComponents(false, false);
    if (placed_) SetupIdleMovement();
}

void Enemy::ShowFullBar() {
    packages::EnergyBar* bar = energyBar.Get();
    if (!bar) return;
    bar->Show();
    // The upper end is at least 1, so a `maxHealth` of 0 doesn't give an empty range.
    bar->SetRange(0.0f, static_cast<float>(std::max(maxHealth, 1)));
    bar->SetValue(static_cast<float>(health));
    bar->SetFillColor(packages::EnergyBar::kGreen);
}

// Drops the creature onto the ground straight below; false (and the creature handed back)
// when there is no ground of a kind it may stand on.
bool Enemy::PlaceOnGround() {
    engine::Transform& t = transform();
    // Any old tilt is cleared first, so the slope turn below starts from upright.
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(t.position(), glm::vec3(0.0f, -1.0f, 0.0f),
                                                                 std::numeric_limits<float>::infinity(), placementLayers);
    const engine::GameObject* ground = hit && hit->collider ? &hit->collider->gameObject() : nullptr;
    const bool terrain = ground && ground->CompareTag("Terrain");
    const bool water = ground && ground->CompareTag("Water");
    const bool landOnly = type == EnemyType::kEnemyStag || type == EnemyType::kEnemyFlyingMonster ||
                          type == EnemyType::kEnemyRabbit;
    // No hit, or ground with another tag, is refused for every type. A fish is also refused on
    // terrain, and the stag, flying monster and rabbit on water.
    if ((!terrain && !water) || (type == EnemyType::kEnemyFish && terrain) || (landOnly && water)) {
        // `Remove` acts only on a dead creature, so `Die` goes first; false means no cry, reward
        // or boss record.
        Die(false);
        Remove();
        return false;
    }
    t.SetPosition(hit->point);
    const glm::quat current = t.rotation();
    // The turn from the current up to the ground's normal is put on top of the current rotation,
    // which carries the heading over.
    const glm::quat onSlope = FromTo(t.up(), hit->normal) * current;
    // A frame of 0.02 s gives a blend of 0.2, so this is only a first step towards the slope.
    t.SetRotation(Nlerp(current, onSlope, 10.0f * engine().time().deltaTime));
    return true;
}

void Enemy::EnableComponents(bool enable, bool isExternal) {
    // A running, attacking or dead creature keeps its parts as they are. `Provoked` therefore
    // calls this while the state is still idle.
    if (state != EnemyState::kEnemyFree && state != EnemyState::kEnemyIdle &&
        state != EnemyState::kEnemeyChangingForcedDirection)
        return;
    if (engine::BoxCollider* box = Box()) box->SetEnabled(enable);
    if (engine::Rigidbody* body = myRigidbody.Get()) body->SetKinematic(!enable);
    if (packages::EnergyBar* bar = energyBar.Get()) bar->SetShown(enable);
    // Enabling doesn't lift this freeze; `Provoked` does that itself.
    if (!enable) SetConstraintsFrozen();
    // Calls from outside also pause or resume the patrol, while this class passes false where it
    // handles the patrol on its own.
    if (state == EnemyState::kEnemyIdle && isExternal) {
        if (enable) ContinueIdleMovement();
        else StopIdleMovement(true);
    }
}

// --- idle cycle and patrol --------------------------------------------------------------------

void Enemy::PlayIdleAnimation() {
    // First half of a loop with `ContinueIdleAnimation`: with clips of 2 and 3 seconds, the second
    // starts at 2 s and the first again at 5 s. With a single clip nothing is scheduled.
    if (state != EnemyState::kEnemyFree && state != EnemyState::kEnemyIdle) return;
    if (idleAnimName.empty()) return;
    CrossFade(idleAnimName[0]);
    SetGroundedModelPos();
    if (idleAnimName.size() >= 2) {
        // Several methods restart the idle clips, so a waiting change is dropped before a new one
        // is set.
        CancelInvoke(kContinueIdleAnimationCall);
        Invoke(kContinueIdleAnimationCall, ClipLength(idleAnimName[0]), [this] { ContinueIdleAnimation(); });
    }
}

void Enemy::ContinueIdleAnimation() {
    // The state check also ends the loop: once the creature runs or dies, nothing further is
    // scheduled.
    if (state != EnemyState::kEnemyFree && state != EnemyState::kEnemyIdle) return;
    if (idleAnimName.size() < 2) return;
    CrossFade(idleAnimName[1]);
    SetGroundedModelPos();
    Invoke(kRepeatIdleAnimationCall, ClipLength(idleAnimName[1]), [this] { PlayIdleAnimation(); });
}

void Enemy::SetupIdleMovement() {
    PhysicalIdleMovement* patrol = Patrol();
    // Without a patrol component the creature just stays in its idle clips.
    if (!patrol) return;
    CrossFade(runningAnimName);
    PutModelAt(flyingModelYPos);
    patrol->InitMovement();
}

void Enemy::StopIdleMovement(bool canResume) {
    PhysicalIdleMovement* patrol = Patrol();
    if (!patrol) return;
    PutModelAt(normalModelYPos);
    // Has an effect only while free or idle; when an attacker is provoked again it does nothing.
    PlayIdleAnimation();
    patrol->StopMovement(canResume);
}

void Enemy::ContinueIdleMovement() {
    PhysicalIdleMovement* patrol = Patrol();
    if (!patrol) return;
    PutModelAt(flyingModelYPos);
    CrossFade(runningAnimName);
    patrol->ResumeMovement();
}

// A flying creature's model straight to local height `y`; x and z stay.
void Enemy::PutModelAt(float y) {
    engine::GameObject* m = model.Get();
    // The height is set at once because `Update` doesn't blend it for an idle creature.
    if (!canFly || !m) return;
    const glm::vec3 p = m->transform().localPosition();
    m->transform().SetLocalPosition(glm::vec3(p.x, y, p.z));
}

void Enemy::SetFlyingModelPos() {
    if (canFly && model) targetModelYPos = flyingModelYPos;
}

void Enemy::SetGroundedModelPos() {
    if (canFly && model) targetModelYPos = normalModelYPos;
}

void Enemy::BlendModelHeight(float dt) {
    engine::GameObject* m = model.Get();
    if (!canFly || !m) return;
    const glm::vec3 p = m->transform().localPosition();
    const glm::vec3 wanted(p.x, targetModelYPos, p.z);
    // Each frame closes a share of the remaining gap, 4 percent at 0.02 s, so the model slows as
    // it arrives. The clamp prevents overshoot on frames longer than half a second.
    m->transform().SetLocalPosition(p + (wanted - p) * std::clamp(2.0f * dt, 0.0f, 1.0f));
}

// --- provocation ------------------------------------------------------------------------------

bool Enemy::CanProvoke() const {
    return state == EnemyState::kEnemyIdle && (!isColliderTriggerEnemy || canColliderTriggerEnemyBeAttacked);
}

void Enemy::Provoked(bool isForced) {
    // Unforced calls work only from idle. Forced ones work from any state but dead, which is how
    // an attacker that lost its target goes back to running.
    if (state != EnemyState::kEnemyIdle && !(isForced && state != EnemyState::kEnemyDead)) return;
    // This and `EnableComponents` depend on the state still being idle, so `state` changes only
    // after both.
    StopIdleMovement(false);
    EnableComponents(true, false);
    // A sleeping creature was frozen on all axes and couldn't move without this.
    if (engine::Rigidbody* body = myRigidbody.Get(); body && body->constraints() == kFrozen) SetConstraintsUpright();
    // The opening sound plays once per `Init`, however often the creature returns to the chase.
    if (attackBeginClip && !hasPlayedBeginSound) {
        PlayTempSource(attackBeginClip);
        hasPlayedBeginSound = true;
    }
    CalculateInitialDirection();
    state = EnemyState::kEnemyRunning;
    // `StopIdleMovement` has just restarted the idle clips; its waiting change would cut into the
    // run clip.
    CancelInvoke(kContinueIdleAnimationCall);
    CrossFade(isOnWater && !swimAnimName.empty() ? swimAnimName : runningAnimName);
    SetFlyingModelPos();
    if (auto* caster = GetComponent<SpecialEffectEnemy>()) caster->Stop();  // a provoked caster fights instead
    if (EnemyBoss* boss = GetComponent<EnemyBoss>()) boss->PlayBossSound();
}

void Enemy::CalculateInitialDirection() {
    // An attacker starts along its own heading and `DoPhysics` then steers it to the target. A
    // fleeing creature takes the target's heading, and so runs ahead of it.
    if (canAttack) {
        targetDir = transform().forward();
    } else if (const engine::Transform* target = Target()) {
        targetDir = target->forward();
    }
}

void Enemy::BecomeSafe() {
    if (state != EnemyState::kEnemyAttacking && state != EnemyState::kEnemyRunning) return;
    isSafe = true;
    // Set before the idle clip, which is refused in the running and attacking states.
    state = EnemyState::kEnemyIdle;
    PlayIdleAnimation();
    StopLooking();
}

void Enemy::Stop() {
    // Only the first call acts, until `Reset` clears the flag; `DoPhysics` then slows the body and
    // picks a standing clip.
    if (shouldStop) return;
    shouldStop = true;
    SetConstraintsFrozen();
}

float Enemy::PlayAttackAnim() {
    // A creature that can't run plays its running clip instead of an attack. The length is
    // returned so the caller can time what follows.
    const std::string& clip = canRun ? (specialAttackName.empty() ? attackAnimName : specialAttackName) : runningAnimName;
    CrossFade(clip);
    return ClipLength(clip);
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("EnemyGeneratorTrigger")) return;
    const OrvPlayer* horse = Horse();
    // A dead horse provokes nothing, and a creature that came with `kExtraMate` doesn't react to
    // the zone.
    if ((horse && horse->State() == Constants::PlayerState::kPlayerDead) || extra == ExtraType::kExtraMate) return;
    if (CanProvoke()) Provoked(false);
    isSafe = false;
}

void Enemy::OnTriggerExit(engine::Collider& other) {
    // Creatures with `isColliderTriggerEnemy` don't calm down when the zone leaves them.
    if (other.gameObject().CompareTag("EnemyGeneratorTrigger") && !isColliderTriggerEnemy) BecomeSafe();
}

// --- running and biting -----------------------------------------------------------------------

void Enemy::CheckForAttack(float dt) {
    const engine::Transform* target = Target();
    if (!target) return;
    const float reach = Reach();
    const float d = glm::distance(transform().position(), target->position());
    // With a reach of 4, an attacker whose target is 5 away keeps its state here until the next
    // bite misses; at 8 or more it goes back to running at once.
    if (d > reach) {
        if (d >= 2.0f * reach && state == EnemyState::kEnemyAttacking) {
            CancelInvoke(kDecreasePlayerHealthCall);
            Provoked(true);
        }
        return;
    }
    if (state != EnemyState::kEnemyAttacking) StartAttacking();
    // `DoPhysics` steers only while running, so an attacker is turned here.
    targetDir = FlatDirection(transform().position(), target->position());
    TurnTowards(targetDir, 2.0f * dt);
}

void Enemy::StartAttacking() {
    state = EnemyState::kEnemyAttacking;
    if (engine::Animation* anim = Anim())
        if (engine::AnimationState* attack = anim->State(attackAnimName)) attack->speed = attackAnimSpeed;
    CancelInvoke(kContinueIdleAnimationCall);
    CrossFade(attackAnimName);
    // Over water a flying attacker stays at flying height instead of coming down to bite.
    if (isOnWater) SetFlyingModelPos();
    else SetGroundedModelPos();
    // A bite timer from an earlier attack would otherwise run beside the new one and double the
    // bites.
    CancelInvoke(kDecreasePlayerHealthCall);
    CheckForPlayerRotation();
    // Bites come twice per clip and each takes half of `damageValue` from the horse: with 10
    // damage and a 1 s clip, 5 go at 0.5 s and 5 at 1 s.
    const float half = 0.5f * ClipLength(attackAnimName);
    InvokeRepeating(kDecreasePlayerHealthCall, half, half, [this] { DecreasePlayerHealth(); });
    if (engine::AudioSource* source = attackSource.Get()) source->Play();
}

void Enemy::DecreasePlayerHealth() {
    // A family member under attack gets the bite in place of the horse.
    if (FamilyMember* mate = playerMate.Get()) {
        BiteMate(*mate);
        return;
    }
    OrvPlayer* horse = Horse();
    const engine::Transform* target = Target();
    if (!horse || !target) return;
    const float d = glm::distance(transform().position(), target->position());
    // Three outcomes: in reach and open to damage is a bite; open to damage but missed sends the
    // creature running again, unless it was stopped; a horse that can't be hurt calms it.
    if (state == EnemyState::kEnemyAttacking && d <= Reach() && horse->CanTakeDamage()) {
        if (GameController* game = Game()) game->ApplyPlayerDamage(damageValue / 2);
        horse->TakeDamage();
        CheckForPlayerRotation();
    } else if (horse->CanTakeDamage()) {
        if (!shouldStop) Provoked(true);
    } else {
        BecomeSafe();
    }
}

void Enemy::BiteMate(FamilyMember& mate) {
    const float d = glm::distance(transform().position(), mate.transform().position());
    // The same three outcomes as for the horse, except that no damage amount is passed.
    if (state == EnemyState::kEnemyAttacking && d <= Reach() && mate.CanBeAttacked()) {
        mate.ApplyDamage();
    } else if (mate.CanBeAttacked()) {
        if (!shouldStop) Provoked(true);
    } else {
        BecomeSafe();
    }
}

void Enemy::CheckForPlayerRotation() {
    // The horse turns its look only to a creature that is after the horse itself, not after a
    // family member.
    if (OrvPlayer* horse = Horse(); horse && Target() == &horse->transform()) horse->MakeLookAt(this);
}

void Enemy::StopLooking() {
    if (OrvPlayer* horse = Horse(); horse && Target() == &horse->transform()) horse->StopLookAt(this);
}

void Enemy::TurnTowards(const glm::vec3& direction, float factor) {
    const glm::vec3 facing = SlerpVector(transform().forward(), direction, factor);
    // A blend that ends near zero length has no direction to face, so the old facing stays.
    if (glm::dot(facing, facing) > 1e-8f) transform().SetForward(facing);
}

void Enemy::DoPhysics(float dt) {
    // Entered by a swimmer that left the water: it turns on the spot and runs again once its
    // facing is nearly `targetForcedDir`. Between unit vectors the distance falls from 2 when
    // opposite to 0 when aligned.
    if (state == EnemyState::kEnemeyChangingForcedDirection) {
        TurnTowards(targetForcedDir, 10.0f * dt);
        if (glm::distance(transform().forward(), targetForcedDir) < kTurnedBack) state = EnemyState::kEnemyRunning;
        return;
    }
    if (state != EnemyState::kEnemyRunning) return;
    const engine::Transform* target = Target();
    // An attacker without a target keeps its last direction.
    if (canAttack && target) targetDir = FlatDirection(transform().position(), target->position());
    else if (!canAttack) CalculateMoveDirection();
    engine::Rigidbody* body = myRigidbody.Get();
    if (shouldStop) {
        if (canRun && body) {
            const glm::vec3 v = body->velocity();
            // Only the sideways speed fades, by a fifth per step of 0.02 s; the vertical speed is
            // left to gravity.
            body->SetVelocity(v + (glm::vec3(0.0f, v.y, 0.0f) - v) * std::clamp(10.0f * dt, 0.0f, 1.0f));
        }
        const std::string& clip = canAttack ? attackAnimName : (idleAnimName.empty() ? runningAnimName : idleAnimName[0]);
        // Checked first, because this runs every physics step and would keep restarting the fade.
        if (!IsClipPlaying(clip)) CrossFade(clip);
        return;
    }
    TurnTowards(targetDir, 2.0f * dt);
    if (canRun && body) {
        // The pace is `speed` times the physics step, so 200 at 0.02 s gives 4 units per second,
        // and a changed step length changes the pace. The vertical speed is kept so the creature
        // still falls.
        const glm::vec3 f = transform().forward() * static_cast<float>(speed) * dt;
        body->SetVelocity(glm::vec3(f.x, body->velocity().y, f.z));
    }
}

// Fleeing: veer off to the side away from the target, unless the two stand level.
void Enemy::CalculateMoveDirection() {
    const engine::Transform* target = Target();
    if (!target) return;
    const engine::Transform& t = transform();
    const glm::vec3 away = t.position() - target->position();
    if (glm::dot(away, away) < 1e-12f) return;
    const glm::vec3 a = glm::normalize(away);
    // `a.y` is the rise of the unit vector from target to creature. Within the band `targetDir`
    // stays as it was.
    if (a.y <= kLevelBelow && a.y >= -kLevelBelow) return;
    const bool targetOnLeft = t.InverseTransformPoint(target->position()).x < 0.0f;
    glm::vec3 local = t.InverseTransformDirection(t.forward());
    // In local space forward is (0, 0, 1), so setting x slants the heading: to the right with the
    // target on the left, and the other way round.
    local.x = targetOnLeft ? kFleeSideways : -kFleeSideways;
    targetDir = t.TransformDirection(local);
}

void Enemy::AdjustRotation(float dt) {
    engine::BoxCollider* box = Box();
    if (!box || !box->enabled()) return;
    const engine::Bounds b = box->bounds();
    // The extent is half the box's height: a small creature with 0.5 probes 5 units down, and a
    // large one with 1 also probes 5.
    const float length = b.extents.y * (isSmall ? kSmallProbe : kLargeProbe);
    // The probe starts inside the creature's own box, so it leaves the creature's layer out: a
    // ray from inside a box never meets it, yet testing that costs as much as the rest of the probe.
    const engine::LayerMask mask = engine::kDefaultRaycastLayers & ~engine::Layers::Bit(box->gameObject().layer());
    const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(b.center, glm::vec3(0.0f, -1.0f, 0.0f), length, mask);
    if (!hit || !hit->collider) return;
    engine::Transform& t = transform();
    const engine::GameObject& ground = hit->collider->gameObject();
    if (ground.CompareTag("Terrain") || ground.CompareTag("Water")) {
        const glm::quat current = t.rotation();
        t.SetRotation(Nlerp(current, FromTo(t.up(), hit->normal) * current, 10.0f * dt));
    } else {
        // On anything else, the creature stands upright and keeps only its heading.
        t.SetLocalEulerAngles(glm::vec3(0.0f, t.localEulerAngles().y, 0.0f));
    }
}

// --- contacts ---------------------------------------------------------------------------------

void Enemy::OnCollisionEnter(const engine::Collision& collision) {
    // A missing tag reads as an empty string, and the reference keeps that temporary alive to the
    // end of the function.
    const std::string& tag = collision.tag ? *collision.tag : std::string();
    // Leaving the playing area ends the creature without reward and takes it away at once.
    if (tag == "BoundaryCollider") {
        Die(false);
        Remove();
        return;
    }
    if (tag == "Water") {
        isOnWater = true;
        if (!swimAnimName.empty() && state == EnemyState::kEnemyRunning && !IsClipPlaying(swimAnimName))
            CrossFade(swimAnimName);
    }
    // A dead flyer falls with its vertical axis free, and this holds it where it lands.
    if ((tag == "Water" || tag == "Terrain") && canFly && state == EnemyState::kEnemyDead) SetConstraintsFrozen();
}

void Enemy::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.tag || *collision.tag != "Water") return;
    const bool swimmer = type == EnemyType::kEnemyFish || type == EnemyType::kEnemyCerebus;
    // A fish or `kEnemyCerebus` that leaves the water is sent back the way it came. This also
    // applies when it was idle, and it ends up running.
    if (swimmer && state != EnemyState::kEnemyDead && state != EnemyState::kEnemeyChangingForcedDirection) {
        targetForcedDir = -transform().forward();
        state = EnemyState::kEnemeyChangingForcedDirection;
    }
    isOnWater = false;
    // A swimmer just turned round is no longer in the running state, so it keeps its swim clip.
    if (!swimAnimName.empty() && state == EnemyState::kEnemyRunning && !IsClipPlaying(runningAnimName))
        CrossFade(runningAnimName);
}

// --- damage, death and removal ----------------------------------------------------------------

bool Enemy::ApplyDamage(int playerDamage) {
    // The result is true only for the hit that kills, so later hits on the body bring no second
    // reward.
    if (state == EnemyState::kEnemyDead) return false;
    health -= playerDamage;
    if (packages::EnergyBar* bar = energyBar.Get()) bar->SetValue(static_cast<float>(health));
    const float fraction = static_cast<float>(health) / static_cast<float>(std::max(maxHealth, 1));
    // The fraction is cut, not rounded: 10.9 percent counts as 10 and so as red.
    const int percent = static_cast<int>(fraction * 100.0f);
    bool killed = false;
    if (health <= 0) {
        UpdateStats();
        Die(true);
        killed = true;
    }
    UpdateBarColour(percent);
    return killed;
}

void Enemy::UpdateBarColour(int percent) {
    packages::EnergyBar* bar = energyBar.Get();
    if (!bar) return;
    // Above 30 percent the colour is left alone; `ShowFullBar` sets the green. With 80 health at
    // most, 20 left is 25 percent and turns the bar yellow.
    if (percent > 10 && percent <= 30) {
        if (bar->fillColor() != packages::EnergyBar::kYellow) bar->SetFillColor(packages::EnergyBar::kYellow);
    } else if (percent <= 10) {
        if (bar->fillColor() != packages::EnergyBar::kRed) bar->SetFillColor(packages::EnergyBar::kRed);
    }
}

void Enemy::UpdateStats() {
    // Reached only through `ApplyDamage`, so creatures that are merely cleared away count neither
    // as kills nor as income.
    Controller::UpdateKills(typeNumber, 1);
    Controller::UpdateCurrency(rewardValue);
    if (GameController* game = Game()) game->UpdateData(rewardValue, type, extra);
}

void Enemy::Die(bool shouldPlaySound) {
    if (packages::EnergyBar* bar = energyBar.Get()) bar->Hide();
    state = EnemyState::kEnemyDead;
    // `CheckForRemoval` measures the time a body has lain from here.
    diedAt_ = engine().time().time;
    engine::Rigidbody* body = myRigidbody.Get();
    if (body) {
        body->SetVelocity(glm::vec3(0.0f, body->velocity().y, 0.0f));
        // Flyers and creatures that drown may still move down; others stay fixed where they died.
        body->SetConstraints(canFly || (canDrown && isOnWater) ? kSinking : kFrozen);
    }
    SetLayer(deadEnemyLayerName);
    // The flag covers more than sound: true is a real kill, with boss record, energy refill and a
    // rescued family member, while false only clears the creature away.
    if (shouldPlaySound) {
        if (engine::AudioSource* cry = deathSource.Get()) cry->Play();
        ReportBossKill();
        if (GameController* game = Game()) game->RefillEnergy();
        if (FamilyMember* mate = playerMate.Get()) {
            mate->UnRegisterDelegate();  // saved: a later attack's timer must not take this member
            if (GameController* game = Game()) {
                game->StopSaveTimer();
                game->ShowMessage("Mate Saved!");
            }
        }
        if (type == EnemyType::kEnemyFish && body)
            body->AddForce(glm::vec3(0.0f, kFishLeapImpulse, 0.0f), engine::ForceMode::Impulse);
    }
    PlayDeath();
    UnRegisterForVolumeEvents();
    gameObject().SetTag("Untagged");
    // As a trigger the box no longer rests on anything, so the body can sink.
    if (canDrown && isOnWater)
        if (engine::BoxCollider* box = Box()) box->SetTrigger(true);
    StopLooking();
    if (auto* item = GetComponent<packages::MapItem>()) item->DestroyItem(true);
}

void Enemy::CheckForBossDisabling() {
    if (EnemyBoss* boss = GetComponent<EnemyBoss>()) boss->CheckIfKilled();
    else if (EnemyClanBoss* clan = GetComponent<EnemyClanBoss>()) clan->CheckIfKilled();
}

void Enemy::ReportBossKill() {
    if (EnemyBoss* boss = GetComponent<EnemyBoss>()) boss->Killed();
    if (EnemyClanBoss* clan = GetComponent<EnemyClanBoss>()) clan->Killed();
}

void Enemy::PlayDeath() {
    engine::Animation* anim = Anim();
    // Either a death clip, with a ragdoll later if enabled, or the effect object; a creature with
    // neither gets no death display.
    if (anim && anim->HasClip(deathAnimName)) {
        CancelInvoke(kContinueIdleAnimationCall);
        CrossFade(deathAnimName);
        SetGroundedModelPos();
        if (enableRagdoll && ragdollSwitcher)
            Invoke(kEnableRagdollCall, ClipLength(deathAnimName) * ragdollEnableDelayMultiplier, [this] { EnableRagdollNow(); });
        return;
    }
    engine::GameObject* effect = dieEffect.Get();
    if (!effect) return;
    if (engine::BoxCollider* box = Box()) box->SetTrigger(true);
    if (effect->activeSelf()) effect->SetActive(false);  // starts over
    effect->SetActive(true);
    StartSequence(TurnOffRenderer());
}

engine::Sequence Enemy::TurnOffRenderer() {
    co_await engine::WaitForSeconds(kRendererOffDelay);
    if (engine::Renderer* r = GetComponentInChildren<engine::Renderer>(true)) r->SetEnabled(false);
}

void Enemy::EnableRagdollNow() {
    RagdollSwitcher* ragdoll = ragdollSwitcher.Get();
    // Checked again because this runs some time after it was scheduled.
    if (!ragdoll || !enableRagdoll) return;
    // Clip, rigid body and box must all let go before the ragdoll takes over the limbs. `Reset`
    // later adds a new body with the saved mass.
    if (engine::Animation* anim = Anim()) anim->Stop();
    if (engine::Rigidbody* body = myRigidbody.Get()) engine().Destroy(*body);
    myRigidbody.Reset();
    if (engine::BoxCollider* box = Box()) box->SetEnabled(false);
    ragdoll->EnableRagdoll(true);
}

bool Enemy::Remove() {
    if (state != EnemyState::kEnemyDead) return false;
    // Creatures with `isColliderTriggerEnemy` are not reported to the controller; they are just
    // switched off.
    if (!isColliderTriggerEnemy)
        if (GameController* game = Game()) game->ReduceEnemies(*this);
    gameObject().SetActive(false);
    return true;
}

void Enemy::CheckForRemoval() {
    if (state == EnemyState::kEnemyDead) {
        // A body no camera sees never leaves the screen, so nothing else would take it away.
        if (!IsVisible() && engine().time().time - diedAt_ >= kUnseenRemovalDelay) Remove();
        return;
    }
    const engine::Transform* horse = playerTransform.Get();
    // Creatures with `isColliderTriggerEnemy`, and those after a family member, are never dropped
    // for distance.
    if (isColliderTriggerEnemy || !horse || playerMate) return;
    // The creature only dies here; a later round of this check removes it once it has been unseen
    // for long enough.
    if (glm::distance(transform().position(), horse->position()) > kFarDistance) Die(false);
}

// --- sounds -----------------------------------------------------------------------------------

engine::AudioSource* Enemy::GetAudioSource(const AudioClipPtr& clip, float volume) {
    // Each call adds a new component, so the caller has to see that it is destroyed.
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.SetLoop(false);
    source.SetSpatialBlend(1.0f);  // linear roll-off from minDistance to maxDistance
    source.SetVolume(volume);
    return &source;
}

void Enemy::PlayTempSource(const AudioClipPtr& clip) {
    if (!clip) return;
    engine::AudioSource* source = GetAudioSource(clip, Controller::GetSFXValue());
    source->Play();
    // The source goes when its clip has played, so that they don't pile up on the object.
    engine().Destroy(*source, clip->length());
}

void Enemy::RegisterForVolumeEvents() {
    if (state == EnemyState::kEnemyDead) return;  // a failed placement dies before this comes
    GameController* game = Game();
    SoundManager* sounds = game ? game->soundManager.Get() : nullptr;
    // The callback holds `this`, so both `Die` and `OnDestroy` end the following.
    volume_.Follow(sounds, this, [this](float volume) { HandleAdjustVolume(volume); });
}

void Enemy::UnRegisterForVolumeEvents() {
    volume_.Stop();
}

void Enemy::HandleAdjustVolume(float volume) {
    for (engine::AudioSource* source : {deathSource.Get(), attackSource.Get()})
        if (source) source->SetVolume(volume);
}

}  // namespace velmora
