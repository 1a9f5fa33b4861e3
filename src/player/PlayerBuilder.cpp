#include "player/PlayerBuilder.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/animation/Animation.h"
#include "engine/core/Layers.h"
#include "player/CameraLookAt.h"
#include "player/Fireball.h"
#include "player/RagdollSwitcher.h"
#include "player/OrvCamera.h"
#include "player/OrvPlayer.h"
#include "world/models/ModelKit.h"
#include "world/sound/SoundKit.h"

namespace velmora {

namespace {

std::shared_ptr<const engine::AudioClip> Clip(const SoundKit* sounds, const std::string& name) {
    return sounds ? sounds->Find(name) : nullptr;
}

constexpr float kBallMass = 3.0f;    // kilograms: the throw's impulse sends a ball about 10 m ahead
constexpr float kBallBounce = 0.5f;  // a ball hops on landing, and that hop bursts it

// A ball template below `holder` (inactive, so the template itself never flies): the kit's
// ball with a solid collider, off until thrown, and a kinematic body.
engine::GameObject& BuildBall(engine::Engine& engine, ModelKit& models, ModelId id, engine::GameObject& holder) {
    ModelKit::Options options;
    options.parent = &holder;
    engine::GameObject& ball = models.Build(engine, id, options);
    if (auto* collider = ball.GetComponent<engine::Collider>()) {
        collider->SetTrigger(false);  // it bounces on the ground
        collider->SetEnabled(false);
    }
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetMass(kBallMass);
    body.SetKinematic(true);
    body.SetContinuousCollision(true);
    body.SetBounciness(kBallBounce);
    auto& fireball = ball.AddComponent<Fireball>();
    fireball.myCollider = ball.GetComponent<engine::Collider>();
    fireball.myRigidbody = &body;
    if (engine::Transform* flame = ModelKit::FindPart(ball, "FireballEffect")) fireball.fireballEffect = &flame->gameObject();
    if (engine::Transform* burst = ModelKit::FindPart(ball, "ExplosionEffect")) fireball.explosionEffect = &burst->gameObject();
    const int effects = engine::Layers::NameToLayer("Effects");
    if (effects >= 0) ball.SetLayerRecursively(effects);
    return ball;
}

// The limp body of a dead horse: the model's "Body" part (legs, neck and wings hang below it)
// gets a box around the body and a body of its own, held by the animation until death.
RagdollSwitcher* BuildRagdoll(ModelKit& models, engine::GameObject& model, float mass) {
    engine::Transform* part = ModelKit::FindPart(model, "Body");
    if (!part) return nullptr;
    const engine::Aabb rest = models.RestBounds(ModelId::Horse, true);
    engine::GameObject& body = part->gameObject();
    const glm::vec3 size = rest.IsEmpty() ? glm::vec3(1.0f) : rest.max - rest.min;
    auto& box = body.AddComponent<engine::BoxCollider>(size);
    if (!rest.IsEmpty()) box.SetCenter(rest.center() - part->localPosition());
    box.SetEnabled(false);  // inside the living horse's own body; on once it goes limp
    auto& limb = body.AddComponent<engine::Rigidbody>();
    limb.SetMass(mass);
    limb.SetKinematic(true);
    return &body.AddComponent<RagdollSwitcher>();
}

}  // namespace

OrvPlayer& PlayerBuilder::BuildHorse(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                     const HorseSettings& settings) {
    engine::GameObject& horse = engine.CreateObject("Player");
    horse.SetTag("Player");
    horse.transform().SetPosition(settings.position);
    horse.transform().SetLocalEulerAngles(glm::vec3(0.0f, settings.yaw, 0.0f));
    horse.transform().SetLocalScale(glm::vec3(0.2f));

    ModelKit::Options options;
    options.parent = &horse;
    engine::GameObject& model = models.Build(engine, ModelId::Horse, options);
    // The model's box marks the body for hits; it must not push the horse out of the water
    // when the model sinks to swim, so it only reports.
    if (auto* box = model.GetComponent<engine::BoxCollider>()) box->SetTrigger(true);

    // The body: a capsule along the horse's length, standing on y = 0 like the model.
    const engine::Aabb body = models.RestBounds(ModelId::Horse, true);
    const glm::vec3 size = body.IsEmpty() ? glm::vec3(2.0f, 4.0f, 6.0f) : body.max - body.min;
    const float radius = std::max(0.5f * std::min(size.x, size.y), 0.1f);
    const float length = std::max(size.z, 2.0f * radius);
    auto& capsule = horse.AddComponent<engine::CapsuleCollider>(radius, length, engine::Axis::Z);
    const glm::vec3 centre = body.IsEmpty() ? glm::vec3(0.0f, radius, 0.0f) : body.center();
    capsule.SetCenter(glm::vec3(centre.x, std::max(radius, body.IsEmpty() ? radius : body.min.y + radius), centre.z));

    auto& rigidbody = horse.AddComponent<engine::Rigidbody>();
    rigidbody.SetMass(settings.mass);
    rigidbody.SetDrag(settings.drag);
    rigidbody.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // Coming down from a high flight (or falling dead) the thin body gets fast enough to pass
    // through the ground within one step.
    rigidbody.SetContinuousCollision(true);

    engine::GameObject& home = engine.CreateObject("HomeMarker", &horse);

    auto& player = horse.AddComponent<OrvPlayer>();
    player.xDownLimit = settings.limitsMin.x;
    player.zDownLimit = settings.limitsMin.y;
    player.xUpLimit = settings.limitsMax.x;
    player.zUpLimit = settings.limitsMax.y;
    player.sphereRadius = settings.sphereRadius;
    player.flyingModelYPos = settings.flyingModelYPos;
    player.swimmingYPos = settings.swimmingYPos;
    player.canFly = true;
    player.canChangeModelPosForSwim = true;
    player.canSwim = true;
    player.canHighFly = true;
    player.model = &model;
    player.enemyLayer = engine::Layers::GetMask({"Enemy"});
    for (int i = 0; i < 3; ++i) {
        player.startingClip.push_back(Clip(sounds, "OrvPlayer.startingClip[" + std::to_string(i) + "]"));
        player.randomClips.push_back(Clip(sounds, "OrvPlayer.randomClips[" + std::to_string(i) + "]"));
        player.attackingClip.push_back(Clip(sounds, "OrvPlayer.attackingClip[" + std::to_string(i) + "]"));
    }
    player.runningClip = Clip(sounds, "OrvPlayer.runningClip");
    player.flyingClip = Clip(sounds, "OrvPlayer.flyingClip");
    player.deathClip = Clip(sounds, "OrvPlayer.deathClip");
    player.throwHandTransform = ModelKit::FindPart(model, "ThrowHand");
    if (engine::Transform* hit = ModelKit::FindPart(model, "EffectHitTarget")) player.effectHitTarget = &hit->gameObject();
    player.homeTransform = &home.transform();
    player.myRenderer = ModelKit::Renderers(model);
    player.mats = models.skins();
    player.ragdollSwitcher = BuildRagdoll(models, model, settings.mass);

    engine::GameObject& balls = engine.CreateObject("BallTemplates");
    balls.SetActive(false);
    player.fireballTemplate = &BuildBall(engine, models, ModelId::FireBall, balls);
    player.greenFireballTemplate = &BuildBall(engine, models, ModelId::GreenBall, balls);
    player.blueFireballTemplate = &BuildBall(engine, models, ModelId::BlueBall, balls);
    return player;
}

OrvCamera& PlayerBuilder::BuildCameraRig(engine::Engine& engine, OrvPlayer& horse, const CameraRigSettings& settings) {
    engine::GameObject& target = engine.CreateObject("CameraTarget", &horse.gameObject());
    target.transform().SetLocalPosition(settings.targetPoint);

    engine::GameObject& cameraObject = engine.CreateObject("Main Camera", &horse.gameObject());
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalPosition(settings.startPos);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClipPlanes(camera.nearClipPlane(), settings.farClip);
    cameraObject.AddComponent<engine::AudioListener>();

    auto& look = cameraObject.AddComponent<CameraLookAt>();
    look.target = &target.transform();
    cameraObject.transform().LookAt(target.transform().position());

    auto& orv = cameraObject.AddComponent<OrvCamera>();
    orv.target = &target.transform();
    orv.speed = settings.speed;
    orv.targetPos = settings.targetPos;
    orv.targetRotation = settings.targetRotation;
    orv.topTargetPos = settings.topTargetPos;
    orv.topTargetRotation = settings.topTargetRotation;
    orv.targetTransform = &target.transform();
    orv.SetEnabled(false);  // the game controller switches it on once the run has loaded
    return orv;
}

}  // namespace velmora
