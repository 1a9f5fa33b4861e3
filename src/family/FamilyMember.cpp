/*
 * Runs a member as a state machine that FixedUpdate steps: RunToFight steers to a spot by the
 * creature and switches to attacking, Fight deals damage until the target is gone, and RunHome
 * steers back. Help and GoBackHome start these runs from outside the step, and BecomeIdle ends
 * them. Constraints go with the states: standing freezes the body, so a run has to free it before
 * any velocity can move it. Update works apart from the states, tilting the member to the ground
 * and easing the model toward targetModelYPos, which the state changes only set as a goal.
 */
#include "family/FamilyMember.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "enemies/Enemy.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Rotations.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "family/BonfireController.h"
#include "gameplay/GameController.h"
#include "packages/energybars/EnergyBar.h"
#include "packages/minimap/MapItem.h"
#include "player/OrvPlayer.h"

namespace velmora {

namespace {

const engine::InvokeName kHideMapIconCall{"HideMapIcon"};
const engine::InvokeName kRegisterForVolumeEventsCall{"RegisterForVolumeEvents"};
const engine::InvokeName kReturnBackCall{"ReturnBack"};
const engine::InvokeName kStopIgnoringDirectionCall{"StopIgnoringDirection"};

using State = Constants::FamilyMemberState;
using Constraints = engine::RigidbodyConstraints;
using engine::FromTo;
using engine::Nlerp;

constexpr float kFullBar = 100.0f;

// Spherical blend of two unit directions by `t` (clamped).
glm::vec3 SlerpDirection(const glm::vec3& a, const glm::vec3& b, float t) {
    // Steer passes a turn rate times the step length, which can exceed 1 on a long step; the clamp
    // then ends the turn exactly on `b`.
    t = std::clamp(t, 0.0f, 1.0f);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, so
    // it is clamped first.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Near 0 and near 180 degrees sin(angle) is almost zero and the division below would blow up,
    // so both ends are handled apart.
    if (angle < 1e-4f) return b;
    // Opposite directions have no single plane to turn in, so the turn goes around the vertical
    // axis: with `t` at 0.1 a half turn advances by 18 degrees.
    if (angle > glm::pi<float>() - 1e-4f) return glm::angleAxis(angle * t, glm::vec3(0, 1, 0)) * a;
    const float s = std::sin(angle);
    // For directions 90 degrees apart and `t` at 0.1 the weights are sin 81 = 0.988 and sin 9 =
    // 0.156, which gives a direction 9 degrees away from `a`.
    return glm::normalize(a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s));
}

// The horizontal unit direction from `from` to `to`; zero when they stand on one vertical.
glm::vec3 FlatUnit(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    d.y = 0.0f;
    const float l = glm::length(d);
    // The zero result avoids a division by almost nothing; callers must test for it before using
    // it as a facing, as Steer and RunToFight do.
    return l < 1e-6f ? glm::vec3(0.0f) : d / l;
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void FamilyMember::Start() {
    // The body and the clip names are gathered before the first BecomeIdle, because FreezeAll
    // needs the body and PlayAnimation looks its index up in `animations`.
    myTransform.Reset(&transform());
    myRigidBody.Reset(GetComponent<engine::Rigidbody>());
    animations.clear();
    if (engine::Animation* anim = model ? model->GetComponent<engine::Animation>() : nullptr) {
        for (int i = 0; i < anim->GetClipCount(); ++i) animations.push_back(anim->ClipNameAt(i));
        for (int i : {kRunClip, kWalkClip})
            if (engine::AnimationState* s = anim->StateAt(i)) s->speed = runAnimSpeed;
    }
    if (packages::EnergyBar* bar = energyBar.Get()) {
        bar->SetFillColor(packages::EnergyBar::kGreen);
        bar->SetRange(0.0f, kFullBar);
        bar->SetValue(kFullBar);
        bar->Hide();
    }
    // BecomeIdle returns at once for a member that is already idle, so the free state set here is
    // what lets the calls below play the clip and freeze the body.
    state = State::kFamilyMemberFree;
    if (canFly) targetModelYPos = normalModelYPos;

    if (Controller::IsFamilyMemberUnlocked(familyNumber)) {
        if (engine::Transform* home = homeTransform.Get()) transform().SetPosition(home->position());
        const glm::vec3 own = transform().eulerAngles();
        GameController* game = Game();
        // Only the yaw is taken from the horse; pitch and roll stay as placed. Without a horse the
        // member keeps its own yaw.
        const float yaw = game && game->player ? game->player->transform().localEulerAngles().y : own.y;
        transform().SetEulerAngles(glm::vec3(own.x, yaw, own.z));
        canHelp = true;
        BecomeIdle(false, false);
        // Read after BecomeIdle, so that the dying clip replaces the idle one. The state itself
        // remains idle, and it is isDead that keeps FixedUpdate from playing the idle clip again.
        isDead = Controller::IsFamilyMemberKilled(familyNumber);
        if (isDead) {
            if (packages::EnergyBar* bar = energyBar.Get()) bar->Hide();
            PlayAnimation(kDyingClip);
        }
        Invoke(kHideMapIconCall, kStartDelay, [this] { HideMapIcon(); });
    } else {
        canHelp = false;
        BecomeIdle(false, false);
        if (packages::EnergyBar* bar = energyBar.Get()) bar->Hide();
    }
    canReturnBack = false;
    isHelping = false;
    childRenderer.Reset(GetComponentInChildren<engine::Renderer>(true));
    if (engine::AudioSource* voice = speakSource.Get()) voice->SetVolume(Controller::GetSFXValue());
    // The controller is looked up when the call runs, not when it is scheduled, so one that
    // appears within the delay is still found.
    Invoke(kRegisterForVolumeEventsCall, kStartDelay, [this] {
        GameController* game = Game();
        volume_.Follow(game ? game->soundManager.Get() : nullptr, this, [this](float v) { HandleAdjustVolume(v); });
    });
}

// The scheduled calls and both subscriptions hold `this`, so all of them must be dropped before
// the object goes away.
void FamilyMember::OnDestroy() {
    CancelInvoke();
    volume_.Stop();
    UnRegisterDelegate();
}

void FamilyMember::OnCollisionEnter(const engine::Collision& collision) {
    // The tag pointer may be null and is tested before it is read. Unlock does its own checks, so
    // later contacts with a found member change nothing.
    if (collision.tag && *collision.tag == "Player") Unlock();
}

void FamilyMember::Update() {
    const float dt = engine().time().deltaTime;
    RotateOnSlope();
    BlendModelHeight(dt);
}

void FamilyMember::FixedUpdate() {
    // A lost member gets no more steps, so no state can replace the dying clip or set a velocity.
    if (isDead) return;
    const float dt = engine().time().fixedDeltaTime;
    switch (state) {
        // Asking for the clip on each step is fine, since PlayAnimation starts a fade only when
        // the clip is not already playing.
        case State::kFamilyMemberIdle: PlayAnimation(kIdleClip); break;
        case State::kFamilyMemberRunning: RunToFight(dt); break;
        case State::kFamilyMemberAttacking: Fight(); break;
        case State::kFamilyMemberRunningBack: RunHome(dt); break;
        case State::kFamilyMemberChangingDirection: {
            Enemy* enemy = TargetEnemy();
            engine::Transform* target = targetTransform.Get();
            // This state neither steers nor sets a velocity; it lasts until the target is switched
            // off or its health reaches zero.
            if (target && (!target->gameObject().activeInHierarchy() || (enemy && enemy->IsHealthZero())))
                BecomeIdle(true, false);
            break;
        }
        default: break;
    }
}

// --- parts ------------------------------------------------------------------------------------

GameController* FamilyMember::Game() const { return GameController::SharedController(); }

Enemy* FamilyMember::TargetEnemy() const {
    engine::Transform* target = targetTransform.Get();
    return target ? target->gameObject().GetComponent<Enemy>() : nullptr;
}

void FamilyMember::FreezeAll() {
    // With position frozen too, a standing member cannot be pushed away by the horse or a
    // creature.
    if (engine::Rigidbody* body = myRigidBody.Get()) body->SetConstraints(Constraints::FreezeAll);
}

void FamilyMember::FreeMoving() {
    if (engine::Rigidbody* body = myRigidBody.Get()) body->SetConstraints(Constraints::FreezeRotation);
}

void FamilyMember::StartFlying() {
    // Only the goal changes here; BlendModelHeight moves the model over the following frames. The
    // body and its collider are not lifted.
    if (canFly) targetModelYPos = flyingModelYPos;
}

void FamilyMember::Land() {
    if (canFly) targetModelYPos = normalModelYPos;
}

float FamilyMember::SideOffset(int number) {
    switch (number) {
        case 1: return -0.3f;
        case 2: return -0.1f;
        case 3: return 0.1f;
        case 4: return 0.3f;
        default: return 0.0f;
    }
}

float FamilyMember::PlayAnimation(int index) {
    engine::Animation* anim = model ? model->GetComponent<engine::Animation>() : nullptr;
    // The index is checked against the names gathered in Start, so a call made before Start, or
    // for a clip the model lacks, returns 0 and plays nothing.
    if (!anim || index < 0 || index >= static_cast<int>(animations.size())) return 0.0f;
    const std::string& clip = animations[static_cast<std::size_t>(index)];
    if (!anim->IsPlaying(clip)) anim->CrossFade(clip);
    const engine::AnimationState* s = anim->State(clip);
    return s ? s->length() : 0.0f;
}

// --- states -----------------------------------------------------------------------------------

void FamilyMember::BecomeIdle(bool isForced, bool /*isStart*/) {
    if (state == State::kFamilyMemberIdle || state == State::kFamilyMemberDead) return;
    // An unforced call leaves a fighter its state and clip, yet the landing and the freeze below
    // still apply to it.
    if (state != State::kFamilyMemberAttacking || isForced) {
        state = State::kFamilyMemberIdle;
        PlayAnimation(kIdleClip);
    }
    Land();
    FreezeAll();
}

void FamilyMember::Unlock() {
    // canHelp stops a second contact in this run and the stored record stops one for a member
    // found in an earlier run, so the find is announced once.
    if (state != State::kFamilyMemberIdle || canHelp || Controller::IsFamilyMemberUnlocked(familyNumber)) return;
    canHelp = true;
    GameController* game = Game();
    const bool allFound = Controller::UnlockFamilyMember(familyNumber);
    if (game) {
        if (allFound) game->ShowTipText("All Family Members Found!", 3.0f);
        else game->ShowFamilyAlert();
    }
    if (familyNumber == 2) Controller::SetEggLayTime(3, 0);
    else if (familyNumber == 1) Controller::SetEggLayTime(1, 0);
    if (game) {
        if (SoundManager* sound = game->soundManager.Get()) sound->PlayClanFoundSound();
        if (BonfireController* base = game->bonfireController.Get()) base->ActivateItemsForFamily(familyNumber);
    }
    // Comes last and relies on the member being idle, as checked at the top: from idle, GoBackHome
    // switches to running back and also removes the map icon.
    GoBackHome();
}

void FamilyMember::GoBackHome() {
    // A standing member is fully frozen, so it must be freed before RunHome's velocity can have an
    // effect.
    FreeMoving();
    if (engine::Rigidbody* body = myRigidBody.Get()) body->SetVelocity(glm::vec3(0.0f));
    if (ignoreDirectionDelay > 0.0f) {
        // Until the delay has passed RunHome drives the member straight along its current facing,
        // and only then turns it toward home.
        isIgnoringDirection = true;
        Invoke(kStopIgnoringDirectionCall, ignoreDirectionDelay, [this] { isIgnoringDirection = false; });
    }
    // A fighter keeps its state, so this call does not break off a fight; one already running back
    // is not started again. The lines below the check run in each case.
    if (state != State::kFamilyMemberDead && state != State::kFamilyMemberAttacking &&
        state != State::kFamilyMemberRunningBack) {
        state = State::kFamilyMemberRunningBack;
        PlayAnimation(kRunClip);
    }
    StartFlying();
    HideMapIcon();
}

void FamilyMember::HideMapIcon() {
    if (packages::MapItem* item = mapItem.Get()) item->DestroyItem(true);
    // Clearing the reference turns later calls into no-ops, which matters because both Start's
    // delayed call and each GoBackHome come here.
    mapItem.Reset();
}

void FamilyMember::ReturnBack() {
    // The flag is cleared before the run home starts, so one call for help leads to at most one
    // return through here.
    if (!isHelping) return;
    isHelping = false;
    GoBackHome();
}

bool FamilyMember::Help(float pChangeVal, const glm::vec3& direction, engine::Transform* myTarget) {
    // A lost member stays in its dying pose: it answers nothing.
    if (!isHelpful || !canHelp || isDead ||
        (state != State::kFamilyMemberIdle && state != State::kFamilyMemberRunningBack))
        return false;
    FreeMoving();
    // Only the size of the distance counts. A sign is dropped, as the side is chosen by
    // `direction` alone.
    posChangeVal = std::abs(pChangeVal);
    bool moved = false;
    GameController* game = Game();
    const OrvPlayer* horse = game ? game->player.Get() : nullptr;
    const engine::Renderer* seen = childRenderer.Get();
    // The move needs both conditions: a member in view would visibly jump, and one within
    // kFarFromHorse can run from where it is. Without a renderer it is not moved.
    if (horse && seen && !seen->isVisible() &&
        glm::distance(transform().position(), horse->transform().position()) > kFarFromHorse) {
        SetHelpingPosition();
        moved = true;
    }
    targetDirection = direction;
    targetTransform.Reset(myTarget);
    state = State::kFamilyMemberRunning;
    PlayAnimation(kRunClip);
    StartFlying();
    isHelping = true;
    // Arms the timed return; Fight uses it up on its first step, so the delay counts from the
    // start of the fight and not from the call.
    canReturnBack = true;
    return moved;
}

void FamilyMember::SetHelpingPosition() {
    GameController* game = Game();
    const OrvPlayer* horse = game ? game->player.Get() : nullptr;
    if (!horse) return;
    // For member 1 the local offset is (-0.3, 0, -1) * 75 = (-22.5, 0, -75). The four members get
    // sides of -22.5, -7.5, 7.5 and 22.5, so they do not land on one another.
    const glm::vec3 p = horse->transform().TransformPoint(glm::vec3(SideOffset(familyNumber), 0.0f, -1.0f) * kBehindHorse);
    // The height of `p` is ignored: the ray falls from kRayHeight and the first surface it meets
    // gives the height. If it meets nothing, the member stays where it was.
    const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(glm::vec3(p.x, kRayHeight, p.z), glm::vec3(0.0f, -1.0f, 0.0f),
                                                                std::numeric_limits<float>::infinity(), engine::kAllLayers);
    if (hit) transform().SetPosition(hit->point);
}

void FamilyMember::Steer(const glm::vec3& toward, float factor, float speedFactor, float dt) {
    engine::Transform& t = transform();
    // A zero `toward` keeps the current facing and still drives forward, which RunHome uses while
    // direction is ignored.
    if (glm::dot(toward, toward) > 1e-8f) {
        const glm::vec3 facing = SlerpDirection(t.forward(), toward, factor);
        if (glm::dot(facing, facing) > 1e-8f) t.SetForward(facing);
    }
    engine::Rigidbody* body = myRigidBody.Get();
    if (!body) return;
    // The step length is part of the velocity, so `speed` has to be large: 400 with a step of 0.02
    // gives 8 units per second, and 6 with kSlowFactor.
    const glm::vec3 v = t.forward() * speed * dt * speedFactor;
    // The vertical velocity is kept, so falling goes on while the member runs.
    body->SetVelocity(glm::vec3(v.x, body->velocity().y, v.z));
}

void FamilyMember::RunToFight(float dt) {
    engine::Transform* enemy = targetTransform.Get();
    if (!enemy) {
        BecomeIdle(true, false);
        return;
    }
    // The z of targetDirection is replaced by 1, so the spot lies toward the creature's front and
    // turns with it. The vector is not normalized: with x = 1, y = 0 and posChangeVal = 3 the spot
    // is about 4.24 away, not 3.
    const glm::vec3 side = enemy->TransformDirection(glm::vec3(targetDirection.x, targetDirection.y, 1.0f));
    const glm::vec3 spot = enemy->position() + side * posChangeVal;
    const float d = glm::distance(spot, transform().position());
    if (d < kFightReach) {
        if (engine::Rigidbody* body = myRigidBody.Get()) body->SetVelocity(glm::vec3(0.0f));
        // The run was aimed at the spot, so the member now has to be turned to the creature
        // itself.
        const glm::vec3 look = FlatUnit(transform().position(), enemy->position());
        if (glm::dot(look, look) > 0.0f) transform().SetForward(look);
        if (Enemy* creature = TargetEnemy()) creature->Stop();
        if (state != State::kFamilyMemberDead && state != State::kFamilyMemberAttacking) {
            state = State::kFamilyMemberAttacking;
            PlayAnimation(kFightClip);
        }
        Land();
        return;
    }
    // At 12 units from the spot the member runs at full speed, at 8 with kSlowFactor, and below
    // kFightReach the branch above has already stopped it.
    Steer(FlatUnit(transform().position(), spot), kTurnRate * dt, d < kSlowWithin ? kSlowFactor : 1.0f, dt);
}

void FamilyMember::Fight() {
    if (canReturnBack) {
        canReturnBack = false;
        // A return left over from an earlier call could end this one too soon, so it is cancelled
        // before the new one is scheduled.
        CancelInvoke(kReturnBackCall);
        Invoke(kReturnBackCall, kReturnBackDelay, [this] { ReturnBack(); });
    }
    if (engine::Rigidbody* body = myRigidBody.Get()) body->SetVelocity(glm::vec3(0.0f));
    engine::Transform* target = targetTransform.Get();
    Enemy* enemy = TargetEnemy();
    if (!target || !target->gameObject().activeInHierarchy() || !enemy || enemy->IsHealthZero() ||
        enemy->State() == Constants::EnemyState::kEnemyDead) {
        // Has to be forced, since an unforced BecomeIdle leaves an attacking member attacking.
        BecomeIdle(true, false);
        return;
    }
    GameController* game = Game();
    const OrvPlayer* horse = game ? game->player.Get() : nullptr;
    // The cast cuts off the fraction: a damageValue of 100 gives 5 per step, 50 gives 2, and
    // anything below 20 gives 0.
    const int damage = horse ? static_cast<int>(static_cast<float>(horse->damageValue) * kDamageShare) : 0;
    if (enemy->ApplyDamage(damage)) BecomeIdle(true, false);
}

void FamilyMember::RunHome(float dt) {
    engine::Transform* home = homeTransform.Get();
    if (!home) {
        BecomeIdle(false, false);
        return;
    }
    // Tested before the ignored direction, so a member that starts close to home stops at once.
    if (glm::distance(transform().position(), home->position()) < kHomeReach) {
        BecomeIdle(false, false);
        return;
    }
    if (isIgnoringDirection) {
        Steer(glm::vec3(0.0f), 0.0f, 1.0f, dt);
        return;
    }
    Steer(FlatUnit(transform().position(), home->position()), kTurnRate * dt, 1.0f, dt);
}

// --- every frame ------------------------------------------------------------------------------

void FamilyMember::BlendModelHeight(float dt) {
    engine::GameObject* m = model.Get();
    if (!m || !canFly) return;
    const glm::vec3 p = m->transform().localPosition();
    const glm::vec3 wanted(p.x, targetModelYPos, p.z);
    // Each frame closes a share of the remaining gap: at 0.02 seconds that is 0.2, so a rise of
    // 1.5 starts with 0.3. Frames longer than 0.1 seconds are clamped and land on the goal without
    // overshooting.
    m->transform().SetLocalPosition(p + (wanted - p) * std::clamp(kModelHeightBlend * dt, 0.0f, 1.0f));
}

void FamilyMember::RotateOnSlope() {
    const bool due = raycastCount % kSlopeEveryFrames == 0;
    ++raycastCount;
    if (!due) return;
    const engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
    if (!box || !box->enabled()) return;
    const engine::Bounds b = box->bounds();
    // Extents are half sizes, so the ray reaches as far below the box as the box's half height:
    // for a box 2 high it is 2 long and ends 1 below the underside.
    const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(b.center, glm::vec3(0.0f, -1.0f, 0.0f), 2.0f * b.extents.y);
    if (!hit || !hit->collider) return;
    engine::Transform& t = transform();
    const engine::GameObject& ground = hit->collider->gameObject();
    if (ground.CompareTag("Terrain") || ground.CompareTag("Water")) {
        const glm::quat current = t.rotation();
        // FromTo gives the turn that carries the member's up axis onto the ground normal; applied
        // on top of the current rotation it tilts the member and keeps its heading.
        const glm::vec3 onSlope = engine::Transform::QuatToEuler(FromTo(t.up(), hit->normal) * current);
        // The roll is the rotation's own z part taken as degrees: the member stays almost level sideways.
        const glm::quat wanted = engine::Transform::EulerToQuat(glm::vec3(onSlope.x, onSlope.y, current.z));
        t.SetRotation(Nlerp(current, wanted, kSlopeBlend * engine().time().deltaTime));
    } else {
        // On other ground, such as a built floor, the member is set upright at once, without
        // blending, and keeps only its yaw.
        t.SetLocalEulerAngles(glm::vec3(0.0f, t.localEulerAngles().y, 0.0f));
    }
}

// --- sounds, records --------------------------------------------------------------------------

void FamilyMember::HandleAdjustVolume(float volume) {
    if (engine::AudioSource* voice = speakSource.Get()) voice->SetVolume(volume);
}

bool FamilyMember::CanBeAttacked() const {
    return Controller::IsFamilyMemberUnlocked(familyNumber) && !isDead;
}

void FamilyMember::RegisterDelegate() {
    // Dropping an earlier subscription first keeps repeated calls from making KillMate run twice
    // for one event.
    UnRegisterDelegate();
    GameController* game = Game();
    if (!game) return;
    // The controller is remembered so that unsubscribing reaches the one that was subscribed to,
    // even if the shared controller has changed since.
    mateKilledSource_.Reset(game);
    mateKilledSubscription_ = game->MateKilled.Subscribe([this] { KillMate(); }, this);
}

void FamilyMember::UnRegisterDelegate() {
    if (GameController* game = mateKilledSource_.Get(); game && mateKilledSubscription_ != 0)
        game->MateKilled.Unsubscribe(mateKilledSubscription_);
    mateKilledSubscription_ = 0;
    mateKilledSource_.Reset();
}

void FamilyMember::KillMate() {
    // This runs from within MateKilled itself; leaving the event first means a later raise for
    // another member does not reach this one.
    UnRegisterDelegate();
    isDead = true;
    PlayAnimation(kDyingClip);
    Controller::KillFamilyMember(familyNumber);
}

}  // namespace velmora
