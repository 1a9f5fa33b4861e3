/*
 * Runs a timed casting cycle against one target. Init stores the target and starts a repeating
 * call; each PerformSpecialEffect plays the attack clip and schedules ReleaseEffect and GoToIdle
 * from that clip's length. targetTransform is the shared state: while it is set, Update turns the
 * creature and ReleaseEffect has something to aim at. Ending a cast therefore takes both
 * cancelling the scheduled calls and clearing the target.
 */
#include "enemies/SpecialEffectEnemy.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "data/Controller.h"
#include "enemies/Enemy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/GameController.h"
#include "packages/effects/VisualEffect.h"
#include "player/OrvPlayer.h"

namespace velmora {

namespace {

const engine::InvokeName kPerformSpecialEffectCall{"PerformSpecialEffect"};
const engine::InvokeName kReleaseEffectCall{"ReleaseEffect"};
const engine::InvokeName kGoToIdleCall{"GoToIdle"};

}  // namespace

Enemy* SpecialEffectEnemy::Creature() const { return GetComponent<Enemy>(); }

void SpecialEffectEnemy::Start() {
    // An existing source is kept, so a copy whose source came through OnCloned does not gain a
    // second one. Without a clip, casts are silent.
    if (!specialEffectClip || specialEffectSource) return;
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.SetClip(specialEffectClip);
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(1.0f);  // placed, fading with distance
    source.SetLoop(false);
    source.SetVolume(Controller::GetSFXValue());
    specialEffectSource = engine::Ref<engine::AudioSource>(source);
}

void SpecialEffectEnemy::Init(engine::Transform& target) {
    const Enemy* enemy = Creature();
    // A refused call is not retried; the creature has to be idle at the moment Init is called.
    if (!gameObject().activeInHierarchy() || !enemy || !enemy->IsIdle()) return;
    myTransform = engine::Ref<engine::Transform>(transform());
    targetTransform = engine::Ref<engine::Transform>(target);
    // The first cast comes one full interval after Init, not at once.
    InvokeRepeating(kPerformSpecialEffectCall, specialEffectRepeatInterval, specialEffectRepeatInterval,
                    [this] { PerformSpecialEffect(); });
}

void SpecialEffectEnemy::Update() {
    const engine::Transform* target = targetTransform.Get();
    if (!target) return;
    engine::Transform& me = transform();
    glm::vec3 toTarget = target->position() - me.position();
    // A direction this short (under 0.1 mm) gives no usable look rotation.
    if (glm::dot(toTarget, toTarget) < 1e-8f) return;
    // Keep our own pitch and roll; take only the yaw of the look toward the target.
    const glm::vec3 euler = me.eulerAngles();
    const glm::vec3 look = engine::Transform::QuatToEuler(engine::Transform::LookRotation(toTarget));
    const glm::quat wanted = engine::Transform::EulerToQuat(glm::vec3(euler.x, look.y, euler.z));
    // At 0.01 s per frame a quarter of the remaining turn is made; from 0.04 s up the factor is
    // capped at 1 and the turn completes in one frame.
    const float t = std::min(1.0f, kTurnRate * engine().time().deltaTime);
    me.SetRotation(glm::slerp(me.rotation(), wanted, t));
}

void SpecialEffectEnemy::PerformSpecialEffect() {
    Enemy* enemy = Creature();
    if (!enemy) return;
    const float length = enemy->PlayAttackAnim();
    // With the default shares a 2 s clip releases the effect at 1 s and returns to idle at 1.5 s.
    // The idle delay should stay below the repeat interval, or it would cut into the next attack
    // clip.
    Invoke(kReleaseEffectCall, length * releaseEffectMultiplier, [this] { ReleaseEffect(); });
    Invoke(kGoToIdleCall, length * goToIdleMultiplier, [this] { GoToIdle(); });
}

void SpecialEffectEnemy::ReleaseEffect() {
    engine::GameObject* effectTemplate = specialEffect.Get();
    engine::Transform* target = targetTransform.Get();
    if (!effectTemplate || !target) return;
    const engine::Transform* origin = specialEffectOriginator ? specialEffectOriginator.Get() : &transform();
    engine::GameObject& effect = engine().Instantiate(*effectTemplate);
    engine::Transform& t = effect.transform();
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetPosition(origin->position());
    t.LookAt(target->position());
    // The horse is hit at its effect target; anything else at its own position.
    engine::Transform* aim = target;
    if (const OrvPlayer* horse = target->gameObject().GetComponent<OrvPlayer>())
        if (engine::GameObject* hitTarget = horse->effectHitTarget.Get()) aim = &hitTarget->transform();
    if (auto* flight = effect.GetComponent<packages::VisualEffect>()) flight->SetTarget(aim);
    // Activated last, so an inactive template's copy is placed, aimed and given its target before
    // it comes alive.
    effect.SetActive(true);
    ++castCount_;
    if (engine::AudioSource* source = specialEffectSource.Get()) source->Play();
}

void SpecialEffectEnemy::GoToIdle() {
    if (Enemy* enemy = Creature()) enemy->PlayIdleAnim();
}

void SpecialEffectEnemy::Stop() {
    CancelInvoke();
    // Called directly because the line above has also cancelled any pending GoToIdle.
    GoToIdle();
    targetTransform = {};
}

void SpecialEffectEnemy::OnCloned(const engine::CloneMap& map) {
    // An originator outside the cloned objects has no mapped counterpart, so the existing
    // reference is kept.
    if (engine::Transform* mapped = map.Map(specialEffectOriginator.Get())) specialEffectOriginator.Reset(mapped);
    specialEffect = map.Map(specialEffect);
    specialEffectSource = map.Map(specialEffectSource);
    // A copy starts without a target and has to get its own Init before it casts.
    targetTransform = {};
    myTransform = {};
}

}  // namespace velmora
