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
#include "player/RagdollSwitcher.h"
#include "ui/UIController.h"

namespace velmora {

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

// Rotation that turns direction `from` onto direction `to` (both unit length).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
    if (d > 0.99999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis at right angles will do.
        axis = glm::cross(from, glm::vec3(1, 0, 0));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(from, glm::vec3(0, 0, 1));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(axis));
}

float EffectsVolume() { return Controller::GetSFXValue(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void OrvPlayer::Start() {
    if (auto* ragdoll = ragdollSwitcher.Get()) ragdoll->EnableRagdoll(false);
    if (auto* home = homeTransform.Get()) home->SetParent(transform().parent(), true);

    myTransform.Reset(&transform());
    myRigidbody.Reset(GetComponent<engine::Rigidbody>());
    state = PlayerState::kPlayerIdle;
    animations.clear();
    GetAllAnimations();

    if (auto* anim = model ? model->GetComponent<engine::Animation>() : nullptr) {
        auto setSpeed = [&](int slot, float speed) {
            if (slot < static_cast<int>(animations.size())) anim->State(animations[slot])->speed = speed;
        };
        setSpeed(2, runAnimSpeed);
        setSpeed(1, walkAnimSpeed);
        setSpeed(3, attackAnimSpeed);
        setSpeed(4, attackAnimSpeed);
    }

    movingVec = glm::vec2(0.0f);
    isCameraRotationComplete = false;

    const float v = EffectsVolume();
    attackSource.Reset(GetAudioSource(attackingClip.empty() ? nullptr : attackingClip[0], v, false));
    runningSource.Reset(GetAudioSource(runningClip, v == 0.0f ? 0.0f : 0.04f, true));

    rotationTargetEnemy.Reset();
    ApplyHeightRule();

    const int level = Controller::GetLevel();
    myScale = std::min(0.2f + 0.0125f * static_cast<float>(level - 1), 0.375f);
    transform().SetLocalScale(glm::vec3(myScale));

    damageValue = std::min(Controller::GetAttack(), 200);

    myCollider.Reset(GetComponent<engine::Collider>());
    if (model) groundedModelYPos = model->transform().localPosition().y;

    Invoke(kUpdateMaterialCall, 0.2f, [this] { UpdateMaterial(); });
    Invoke(kRegisterForVolumeEventsCall, 0.25f, [this] { RegisterForVolumeEvents(); });
    Invoke(kChangeToIdleAnimCall, 3.2f, [this] { ChangeToIdleAnim(); });
}

void OrvPlayer::OnDestroy() { UnRegisterForVolumeEvents(); }

// ---------------------------------------------------------------------------------------------
// Input

void OrvPlayer::Move(glm::vec2 movingVal, PlayerState currentState) {
    if (!isCameraRotationComplete) return;
    float f = 1.0f;
    if (isDoubleRun) {
        UIController* ui = Ui();
        f = (ui && ui->DepleteStaminaBar()) ? 2.0f : 1.0f;
    }
    const float s = static_cast<float>(Controller::GetSpeed());
    movingVec.x = movingVal.x * myScale * s * 0.085f;
    movingVec.y = movingVal.y * f * myScale * s * 0.15f;
    if (isHowling || state == PlayerState::kBreathFire) return;
    switch (currentState) {
        case PlayerState::kPlayerWalking: Walk(); break;
        case PlayerState::kPlayerRunning: Run(false); break;
        case PlayerState::kPlayerDead: break;
        default: BecomeIdle(false); break;
    }
}

void OrvPlayer::CameraRotationComplete() {
    isCameraRotationComplete = true;
    if (GameController* game = Game()) game->CallEnemyGenerator();
}

void OrvPlayer::CheckLimits() {
    glm::vec3 p = transform().position();
    if (p.x > xUpLimit) p.x = xUpLimit;
    else if (p.x < xDownLimit) p.x = xDownLimit;
    if (p.z > zUpLimit) p.z = zUpLimit;
    else if (p.z < zDownLimit) p.z = zDownLimit;
    transform().SetPosition(p);
}

bool OrvPlayer::MakeLookAt(engine::Component* enemy) {
    if (rotationTargetEnemy) return false;
    rotationTargetEnemy.Reset(enemy);
    return true;
}

void OrvPlayer::StopLookAt(engine::Component* enemy) {
    if (enemy && rotationTargetEnemy.Get() == enemy) rotationTargetEnemy.Reset();
}

// ---------------------------------------------------------------------------------------------
// States

bool OrvPlayer::BlocksUnforced() const {
    return Is(state, {PlayerState::kPlayerJumpingUp, PlayerState::kPlayerJumpingDown, PlayerState::kPlayerAttacking,
                      PlayerState::kPlayerDead, PlayerState::kBreathFire});
}

void OrvPlayer::ApplyHeightRule() {
    if (AnyHeightAbility()) targetModelYPos = isOnWater ? swimmingYPos : groundedModelYPos;
}

void OrvPlayer::Walk() {
    if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage})) {
        state = PlayerState::kPlayerWalking;
        PlayAnimation(isInAir ? 8 : (isOnWater && canSwim) ? 7 : 1);
    }
    PlayRunningSound(false);
    ApplyHeightRule();
}

void OrvPlayer::Run(bool isForced) {
    if (isOnWater && canSwim) {
        if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage})) {
            state = PlayerState::kPlayerWalking;
            PlayAnimation(7);
        }
    } else if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerWalking, PlayerState::kPlayerTakingDamage}) ||
               (isForced && state != PlayerState::kPlayerDead)) {
        state = PlayerState::kPlayerRunning;
        PlayAnimation(2);
    }
    PlayRunningSound(true);
    if (state == PlayerState::kPlayerRunning && canFly) targetModelYPos = flyingModelYPos;
}

void OrvPlayer::BecomeIdle(bool isForcing) {
    if (isInAir) {
        if (Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage})) {
            state = PlayerState::kPlayerWalking;
            PlayAnimation(8);
        }
    } else if (Is(state, {PlayerState::kPlayerWalking, PlayerState::kPlayerRunning, PlayerState::kPlayerTakingDamage}) ||
               (isForcing && state != PlayerState::kPlayerDead)) {
        state = PlayerState::kPlayerIdle;
        PlayAnimation(isDrinking ? 7 : 0);
    }
    StopRunningSound();
    ApplyHeightRule();
}

float OrvPlayer::SetStateAndAnim(PlayerState newState, int animNumber, bool isForcing) {
    if ((newState == state || BlocksUnforced()) && (state == PlayerState::kPlayerDead || !isForcing)) return -1.0f;
    state = newState;
    return PlayAnimation(animNumber);
}

void OrvPlayer::GoToIdle(float delay, bool isForcing) { StartSequence(GoToIdleSequence(delay, isForcing)); }

engine::Sequence OrvPlayer::GoToIdleSequence(float delay, bool isForcing) {
    co_await engine::WaitForSeconds(delay);
    if (state == PlayerState::kPlayerDead) co_return;
    if (isHighFlying) Run(true);
    else BecomeIdle(isForcing);
}

void OrvPlayer::GoToIdleForced(float delay) {
    if (goToIdleForced_ != 0) StopSequence(goToIdleForced_);
    goToIdleForced_ = StartSequence(GoToIdleForcedSequence(delay));
}

engine::Sequence OrvPlayer::GoToIdleForcedSequence(float delay) {
    co_await engine::WaitForSeconds(delay);
    goToIdleForced_ = 0;
    if (state != PlayerState::kPlayerDead) BecomeIdle(true);
}

// ---------------------------------------------------------------------------------------------
// Animation

float OrvPlayer::PlayAnimation(int index) {
    auto* anim = model ? model->GetComponent<engine::Animation>() : nullptr;
    if (!anim || index < 0 || index >= static_cast<int>(animations.size())) {
        spdlog::warn("OrvPlayer: the model has no animation slot {} ({} clips listed)", index, animations.size());
        return 0.0f;
    }
    const std::string& name = animations[static_cast<std::size_t>(index)];
    anim->CrossFade(name);
    const engine::AnimationState* s = anim->State(name);
    return s ? s->length() : 0.0f;
}

void OrvPlayer::GetAllAnimations() {
    auto* anim = model ? model->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return;
    for (int i = 0; i < anim->GetClipCount(); ++i) animations.push_back(anim->ClipNameAt(i));
}

void OrvPlayer::StandUp() {
    const float length = PlayAnimation(8);
    Invoke(kChangeToIdleAnimCall, 0.8f * length, [this] { ChangeToIdleAnim(); });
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
    if (state != PlayerState::kPlayerAttacking && state != PlayerState::kPlayerRunning) return;
    // A flight started again during the descent climbs back to the altitude of the first one.
    if (!isInAir) highFlyingYPos = transform().localPosition().y + highFlyingYAddPos;
    if (auto* body = myRigidbody.Get())
        body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
    isHighFlying = true;
    isInAir = true;
}

void OrvPlayer::EndHighFly() {
    if (!canHighFly || !isHighFlying) return;
    if (auto* body = myRigidbody.Get()) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    isHighFlying = false;
}

void OrvPlayer::StartDrink() {
    isDrinking = true;
    if (state == PlayerState::kPlayerIdle) PlayAnimation(7);
}

void OrvPlayer::EndDrink() {
    isDrinking = false;
    if (state == PlayerState::kPlayerIdle) PlayAnimation(0);
}

void OrvPlayer::Howl() {
    if (state == PlayerState::kPlayerDead) return;
    isHowling = true;
    const float length = PlayAnimation(10);
    Invoke(kStopHowlingCall, 0.5f * length, [this] { StopHowling(); });
}

void OrvPlayer::StopHowling() {
    isHowling = false;
    if (state == PlayerState::kPlayerIdle) PlayAnimation(0);
    else if (state == PlayerState::kPlayerWalking) PlayAnimation(1);
    else if (state == PlayerState::kPlayerRunning) PlayAnimation(2);
}

// ---------------------------------------------------------------------------------------------
// Frame and physics step

void OrvPlayer::Update() {
    const float dt = engine().time().deltaTime;
    engine::Transform& t = transform();

    if (state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) {
        t.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), 2.0f * movingVec.x * dt, engine::Space::Self);
        if (state == PlayerState::kPlayerRunning && isHighFlying) {
            const glm::vec3 p = t.localPosition();
            t.SetLocalPosition(glm::mix(p, glm::vec3(p.x, highFlyingYPos, p.z), dt));
        }
    }

    FaceTarget(dt);
    FollowSlope(dt);

    if ((canFly || canChangeModelPosForSwim) && model) {
        engine::Transform& m = model->transform();
        const glm::vec3 p = m.localPosition();
        m.SetLocalPosition(glm::mix(p, glm::vec3(p.x, targetModelYPos, p.z), std::min(10.0f * dt, 1.0f)));
    }
}

void OrvPlayer::FaceTarget(float dt) {
    if (!Is(state, {PlayerState::kPlayerIdle, PlayerState::kPlayerAttacking, PlayerState::kPlayerTakingDamage})) return;
    engine::Component* enemy = rotationTargetEnemy.Get();
    if (!enemy) return;
    engine::Transform& t = transform();
    const glm::vec3 to = enemy->transform().position() - t.position();
    if (glm::length(glm::vec2(to.x, to.z)) < 1e-4f) return;
    // Only the yaw of the look rotation; the horse's pitch and roll stay.
    const glm::vec3 euler = engine::Transform::QuatToEuler(engine::Transform::LookRotation(to));
    const glm::vec3 current = t.eulerAngles();
    const glm::quat goal = engine::Transform::EulerToQuat(glm::vec3(current.x, euler.y, current.z));
    t.SetRotation(glm::slerp(t.rotation(), goal, std::min(5.0f * dt, 1.0f)));
}

void OrvPlayer::FollowSlope(float dt) {
    engine::Collider* collider = myCollider.Get();
    if (!collider) return;
    const engine::Bounds b = collider->bounds();
    auto hit = engine::PhysicsWorld::Of(engine()).Raycast(b.center, glm::vec3(0.0f, -1.0f, 0.0f), 2.0f * b.extents.y);
    if (!hit || !hit->collider) return;
    engine::Transform& t = transform();
    if (hit->collider->gameObject().CompareTag("Terrain")) {
        const glm::quat goal = FromToRotation(t.up(), hit->normal) * t.rotation();
        t.SetRotation(glm::slerp(t.rotation(), goal, std::min(2.0f * dt, 1.0f)));
    } else {
        t.SetLocalEulerAngles(glm::vec3(0.0f, t.localEulerAngles().y, 0.0f));
    }
}

void OrvPlayer::FixedUpdate() {
    engine::Rigidbody* body = myRigidbody.Get();
    if (!body) return;
    const float step = engine().time().deltaTime;
    if ((state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) && !isHowling) {
        const glm::vec3 forward = transform().forward();
        body->SetVelocity(glm::vec3(forward.x * movingVec.y, body->velocity().y, forward.z * movingVec.y));
    }
    if (state == PlayerState::kPlayerJumpingUp) body->AddForce(glm::vec3(0.0f, 30000.0f * step, 0.0f));
    if (state == PlayerState::kPlayerJumpingDown) body->AddForce(glm::vec3(0.0f, -50000.0f * step, 0.0f));
    // Brakes the descent after a high flight; a dead horse no longer flies and falls freely.
    if (state != PlayerState::kPlayerDead && isInAir && !isHighFlying && canHighFly)
        body->AddForce(glm::vec3(0.0f, 300.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Contacts

void OrvPlayer::OnCollisionEnter(const engine::Collision& collision) {
    const std::string tag = collision.tag ? *collision.tag : std::string();
    if (tag != "Terrain" && tag != "Water") return;

    if (state == PlayerState::kPlayerJumpingDown) state = PlayerState::kPlayerIdle;
    if (isInAir && !isHighFlying && canHighFly) {
        isInAir = false;
        BecomeIdle(true);
    }
    // A horse that died in the air goes limp once it is down (next frame: not inside the
    // physics step's contact reports).
    if (limpOnLanding_ && !isInAir) {
        limpOnLanding_ = false;
        Invoke(kEnableRagdollCall, 0.0f, [this] { EnableRagdoll(); });
    }

    if (tag == "Water") {
        isOnWater = true;
        if (AnyHeightAbility()) targetModelYPos = swimmingYPos;
        if (UIController* ui = Ui()) ui->ShowDrinkButton(true);
        if ((state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning) && canSwim) PlayAnimation(7);
    }
}

void OrvPlayer::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.tag || *collision.tag != "Water") return;
    if (UIController* ui = Ui()) ui->ShowDrinkButton(false);
    isOnWater = false;
    if (AnyHeightAbility()) {
        targetModelYPos = groundedModelYPos;
        if (canSwim) {
            if (state == PlayerState::kPlayerRunning) PlayAnimation(2);
            else if (state == PlayerState::kPlayerWalking) PlayAnimation(1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Combat hooks

void OrvPlayer::TakeDamage() {
    if (state != PlayerState::kPlayerIdle || isInvincible) return;
    state = PlayerState::kPlayerTakingDamage;
    const float length = PlayAnimation(5);
    StopRunningSound();
    ApplyHeightRule();
    GoToIdleForced(length + 0.05f);
}

void OrvPlayer::Die() {
    float t = -1.0f;
    if (state != PlayerState::kPlayerDead) {
        state = PlayerState::kPlayerDead;
        t = PlayAnimation(6);
    }
    if (auto* body = myRigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        // The horse stops flying: the height a high flight held is let go and the body comes
        // down under gravity; the landing contact then clears isInAir.
        body->SetConstraints(body->constraints() & ~engine::RigidbodyConstraints::FreezePositionY);
        body->SetUseGravity(true);
    }
    isHighFlying = false;
    StopRunningSound();
    ApplyHeightRule();
    if (deathClip) {
        if (engine::AudioSource* source = GetAudioSource(deathClip, EffectsVolume(), false)) {
            source->Play();
            engine().Destroy(*source, deathClip->length());
        }
    }
    isDrinking = false;
    CancelInvoke(kPlayRandomSourceCall);
    // A negative delay runs on the next frame.
    Invoke(kEnableRagdollCall, std::max(t, 0.0f), [this] { EnableRagdoll(); });
}

void OrvPlayer::EnableRagdoll() {
    RagdollSwitcher* ragdoll = ragdollSwitcher.Get();
    if (!ragdoll) return;
    // Without its body a horse still in the air would hang there: it goes limp on landing.
    if (isInAir && myRigidbody) {
        limpOnLanding_ = true;
        return;
    }
    if (auto* body = myRigidbody.Get()) engine().Destroy(*body);
    if (auto* collider = myCollider.Get()) collider->SetEnabled(false);
    if (model)
        if (auto* box = model->GetComponent<engine::BoxCollider>()) engine().Destroy(*box);
    ragdoll->EnableRagdoll(true);
}

void OrvPlayer::ApplyInvincibility() {
    isInvincible = true;
    const int seconds = static_cast<int>(static_cast<float>(Controller::GetMagicPoints()) * 0.5f + 4.0f);
    Invoke(kTurnOffInvincibilityCall, static_cast<float>(seconds), [this] { TurnOffInvincibility(); });
    if (GameController* game = Game())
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
    if (engine::Renderer* body = myRenderer.mainRenderer.Get()) {
        body->SetMaterial(0, m.bodyMat);
        body->SetMaterial(1, m.wingsMat);
    }
    if (engine::Renderer* wings = myRenderer.wingsRenderer.Get()) {
        wings->SetMaterial(0, m.wingsMat);
        wings->SetMaterial(1, m.bodyMat);
    }
}

void OrvPlayer::PlayRunningSound(bool isFlying) {
    engine::AudioSource* source = runningSource.Get();
    if (!source) return;
    const bool muted = EffectsVolume() == 0.0f;
    if (isFlying && source->clip() == runningClip) {
        source->Stop();
        source->SetVolume(muted ? 0.0f : 0.1f);
        source->SetClip(flyingClip);
    } else if (!isFlying && source->clip() == flyingClip) {
        source->Stop();
        source->SetVolume(muted ? 0.0f : 0.04f);
        source->SetClip(runningClip);
    }
    if (!source->isPlaying()) source->Play();
}

void OrvPlayer::StopRunningSound() {
    if (engine::AudioSource* source = runningSource.Get(); source && source->isPlaying()) source->Stop();
}

void OrvPlayer::SetupStartingSound() { StartSequence(StartingSoundSequence()); }

engine::Sequence OrvPlayer::StartingSoundSequence() {
    co_await engine::WaitForSeconds(0.5);
    const int index = Controller::GetStartClipIndex();
    AudioClipPtr clip = (index >= 0 && index < static_cast<int>(startingClip.size()))
                            ? startingClip[static_cast<std::size_t>(index)]
                            : nullptr;
    startingSource.Reset(GetAudioSource(clip, EffectsVolume(), false));
    if (auto* source = startingSource.Get()) source->Play();
    InvokeRepeating(kPlayRandomSourceCall, 25.0f, 25.0f, [this] { PlayRandomSource(); });
}

void OrvPlayer::PlayRandomSource() {
    engine::AudioSource* source = startingSource.Get();
    if (!source || randomClips.empty()) return;
    const int i = engine::Random::Shared().Range(0, static_cast<int>(randomClips.size()));
    source->SetClip(randomClips[static_cast<std::size_t>(i)]);
    source->Play();
}

engine::AudioSource* OrvPlayer::GetAudioSource(const AudioClipPtr& clip, float volume, bool loop) {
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
    if (!sounds || volumeSubscription_ != 0) return;
    volumeSource_.Reset(sounds);
    volumeSubscription_ = sounds->AdjustVolume.Subscribe([this](float volume) { HandleAdjustVolume(volume); }, this);
}

void OrvPlayer::UnRegisterForVolumeEvents() {
    if (SoundManager* sounds = volumeSource_.Get(); sounds && volumeSubscription_ != 0)
        sounds->AdjustVolume.Unsubscribe(volumeSubscription_);
    volumeSubscription_ = 0;
    volumeSource_.Reset();
}

void OrvPlayer::HandleAdjustVolume(float volume) {
    if (auto* source = attackSource.Get()) source->SetVolume(volume);
    if (auto* source = startingSource.Get()) source->SetVolume(volume);
    if (auto* source = runningSource.Get()) source->SetVolume(volume != 0.0f ? 0.04f : 0.0f);
}

}  // namespace velmora
