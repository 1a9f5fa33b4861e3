/*
 * Creates the home base, the family members, the fires and the trunks as game objects, adds their
 * components and links them by reference. Build makes the base first, then a member for each valid
 * site in the story, then the fires and trunks, and returns plain pointers to them all. The base,
 * members and trunks are switched off while components are added and switched on last, so a new
 * component or reference belongs before that final SetActive. Positions given as x and z pass
 * through OnGround, which takes the height from the world.
 */
#include "family/FamilyBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "family/BonfireController.h"
#include "family/FamilyMember.h"
#include "family/Fire.h"
#include "family/Log.h"
#include "family/Trunk.h"
#include "packages/effects/ParticlePresets.h"
#include "packages/energybars/EnergyBar.h"
#include "packages/minimap/MapItem.h"
#include "player/OrvPlayer.h"
#include "world/models/ModelKit.h"
#include "world/scene/WorldLayout.h"
#include "world/sound/SoundKit.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

constexpr float kFallbackSpeed = 8.0f;  // metres per second for a member whose layout gives none
constexpr float kFireHeight = 0.0f;

// Two trunks lying near the base, between the pens: metres from the base's centre (x, z) and yaw.
constexpr struct {
    // The second number is an offset along world z, not height: {34, 8} lands 34 m along x and 8 m
    // along z from the centre.
    glm::vec2 offset;
    float yaw;
} kTrunks[] = {
    {{-36.0f, -6.0f}, 70.0f},
    {{34.0f, 8.0f}, 110.0f},
};

// Any number other than 1 to 3 gets Foal4. Build rejects numbers outside 1 to 4 first, but a
// direct caller of BuildMember has to do so itself.
ModelId MemberModel(int familyNumber) {
    switch (familyNumber) {
        case 1: return ModelId::Mate1;
        case 2: return ModelId::Mate2;
        case 3: return ModelId::Foal3;
        default: return ModelId::Foal4;
    }
}

engine::GameObject& Place(engine::Engine& engine, ModelKit& models, ModelId id, const char* name,
                          engine::GameObject* parent, const Spot& spot) {
    engine::GameObject& object = models.Build(engine, id, {parent, -1, true, true});
    object.SetName(name);
    object.transform().SetPosition(spot.position);
    // The yaw is relative to the parent. HomeBase is given no rotation of its own, so for its
    // pieces this is also the yaw in the world.
    object.transform().SetLocalEulerAngles(glm::vec3(0.0f, spot.yaw, 0.0f));
    return object;
}

Log& PlaceLog(engine::Engine& engine, ModelKit& models, const Spot& spot, Constants::LogOwner owner, int number,
              int mate) {
    const std::string name = mate > 0 ? "Log" + std::to_string(mate) : "Log";
    // Logs get no parent, so they stay independent of HomeBase, whose active flag is switched
    // during building.
    engine::GameObject& object = Place(engine, models, ModelId::Log, name.c_str(), nullptr, spot);
    auto& log = object.AddComponent<Log>();
    log.owner = owner;
    log.logNumber = number;
    log.mateNumber = mate;
    return log;
}

glm::vec3 OnGround(const WorldLayout& world, glm::vec2 xz) { return {xz.x, world.SurfaceHeight(xz.x, xz.y), xz.y}; }

}  // namespace

FamilyScene FamilyBuilder::Build(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, const WorldLayout& world,
                                 const StoryLayout& story, OrvPlayer& horse) {
    FamilyScene scene;
    scene.homeBase = &BuildHomeBase(engine, models, world);
    const HomeBaseLayout& base = world.homeBase();
    for (const FamilySite& site : story.family) {
        // Guards the two arrays indexed by n below. If two sites share a number, both members are
        // built but the later one takes the slot in the scene and on the horse.
        if (site.familyNumber < 1 || site.familyNumber > HomeBaseLayout::kFamilyCount) {
            spdlog::warn("FamilyBuilder: no family member {} (1 to 4); it is left out", site.familyNumber);
            continue;
        }
        const auto n = static_cast<std::size_t>(site.familyNumber - 1);
        FamilyMember& member = BuildMember(engine, models, sounds, world, site, base.familyHomes[n]);
        scene.members[n] = &member;
        horse.familyMembers[n] = engine::Ref<FamilyMember>(member);
    }
    for (const FireSite& fire : story.fires)
        scene.fires.push_back(&BuildFire(engine, models, OnGround(world, fire.place.xz), fire.radius));
    for (const auto& t : kTrunks) {
        // Only the centre's x and z are used; the height is sampled again at the trunk's own spot,
        // since the ground there may differ from the base's.
        const glm::vec2 at = glm::vec2(base.centre.x, base.centre.z) + t.offset;
        scene.trunks.push_back(&BuildTrunk(engine, models, sounds, OnGround(world, at), t.yaw));
    }
    return scene;
}

FamilyMember& FamilyBuilder::BuildMember(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                         const WorldLayout& world, const FamilySite& site, const Spot& home) {
    const int number = site.familyNumber;
    const ModelId id = MemberModel(number);
    engine::GameObject& object = engine.CreateObject("FamilyMember" + std::to_string(number));
    object.SetActive(false);  // filled in before it wakes
    object.transform().SetPosition(OnGround(world, site.waiting.xz));
    object.transform().SetLocalEulerAngles(glm::vec3(0.0f, site.waiting.yaw, 0.0f));

    ModelKit::Options modelOptions;
    modelOptions.parent = &object;
    engine::GameObject& model = models.Build(engine, id, modelOptions);
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.SetMass(kMemberMass);
    // With every axis frozen, physics can neither push nor turn the waiting member for as long as
    // these constraints stay set.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    models.AddBodyCollider(object, id);

    // The home is a separate object and not a child of the member; as a child it would move along
    // with the member running towards it.
    engine::GameObject& homeObject = engine.CreateObject("Home" + std::to_string(number));
    homeObject.transform().SetPosition(home.position);
    homeObject.transform().SetLocalEulerAngles(glm::vec3(0.0f, home.yaw, 0.0f));

    auto& member = object.AddComponent<FamilyMember>();
    member.familyNumber = number;
    member.model = engine::Ref<engine::GameObject>(model);
    member.homeTransform = engine::Ref<engine::Transform>(homeObject.transform());
    // Zero or a negative speed falls back to kFallbackSpeed. The value stored is divided by the
    // physics step: at a step of 0.02 s, 8 m/s becomes 400, and 400 × 0.02 gives 8 again.
    float speed = site.speed;
    if (speed <= 0.0f) {
        spdlog::warn("FamilyBuilder: family member {} has no running speed; it runs at {} m/s", number, kFallbackSpeed);
        speed = kFallbackSpeed;
    }
    // Like the creatures' speed: metres per second times the physics step (velocity = speed × step).
    member.speed = speed / engine.time().fixedDeltaTime;
    member.runAnimSpeed = site.runAnimSpeed;
    member.ignoreDirectionDelay = site.ignoreDirectionDelay;
    member.isHelpful = site.isHelpful;
    member.canFly = site.canFly;

    auto& voice = object.AddComponent<engine::AudioSource>();
    voice.SetPlayOnAwake(false);
    voice.SetSpatialBlend(1.0f);
    // The clip is looked up by member number, so member 3 uses "FamilyMember.speakSource[3]".
    // Without a sound kit the source stays without a clip, yet speakSource still refers to a real
    // component.
    if (sounds) voice.SetClip(sounds->Find("FamilyMember.speakSource[" + std::to_string(number) + "]"));
    member.speakSource = engine::Ref<engine::AudioSource>(voice);

    engine::GameObject& barObject = engine.CreateObject("HealthBar", &object);
    auto& bar = barObject.AddComponent<packages::EnergyBar>();
    // Measured from the top of the model at rest, so each model gets its own height: a top at 1.8
    // m puts the bar at 2.2 m.
    bar.offset = glm::vec3(0.0f, models.RestBounds(id).max.y + kBarLift, 0.0f);
    member.energyBar = engine::Ref<packages::EnergyBar>(bar);

    auto& icon = object.AddComponent<packages::MapItem>();
    icon.icon = "M";
    member.mapItem = engine::Ref<packages::MapItem>(icon);

    object.SetActive(true);
    return member;
}

BonfireController& FamilyBuilder::BuildHomeBase(engine::Engine& engine, ModelKit& models, const WorldLayout& world) {
    const HomeBaseLayout& base = world.homeBase();
    engine::GameObject& object = engine.CreateObject("HomeBase");
    object.SetActive(false);  // filled in before it wakes
    object.transform().SetPosition(base.centre);
    auto& controller = object.AddComponent<BonfireController>();
    // Fence pieces and logs are added in pairs under the same index, which is how
    // BonfireController matches them. The layout must hold a log for each fence piece, because
    // playerLogs[i] is read without a size check.
    for (std::size_t i = 0; i < base.playerFences.size(); ++i) {
        controller.playerFences.emplace_back(Place(engine, models, ModelId::FencePiece, "Fence", &object, base.playerFences[i]));
        controller.playerLogs.emplace_back(
            PlaceLog(engine, models, base.playerLogs[i], Constants::LogOwner::kOwnerPlayer, static_cast<int>(i) + 1, -1));
    }
    // Here too the layout needs one log per piece, and one bonfire per member.
    for (std::size_t n = 0; n < base.familyFences.size(); ++n) {
        const int mate = static_cast<int>(n) + 1;
        const std::string fence = "Fence" + std::to_string(mate);
        const std::string fire = "Bonfire" + std::to_string(mate);
        controller.clanBonefireObjects[n] = engine::Ref<engine::GameObject>(
            Place(engine, models, ModelId::Bonfire, fire.c_str(), &object, base.bonfires[n]));
        for (std::size_t i = 0; i < base.familyFences[n].size(); ++i) {
            controller.clanFences[n].emplace_back(
                Place(engine, models, ModelId::FencePiece, fence.c_str(), &object, base.familyFences[n][i]));
            // Log numbers start again at 1 for each member: member 2's third log has number 3 and
            // mate 2, and sits at clanLogs[1][2]. Owner, number and mate together look up the
            // touched record, so reordering the layout's logs would tie old records to different
            // logs.
            controller.clanLogs[n].emplace_back(PlaceLog(engine, models, base.familyLogs[n][i],
                                                         Constants::LogOwner::kOwnerPlayerMate, static_cast<int>(i) + 1, mate));
        }
    }
    // Comes after both loops because BonfireController::Start walks these lists to hide or show
    // what they hold; entries added later would miss that pass.
    object.SetActive(true);
    return controller;
}

Fire& FamilyBuilder::BuildFire(engine::Engine& engine, ModelKit& models, glm::vec3 position, float radius) {
    engine::GameObject& object = engine.CreateObject("Fire");
    object.transform().SetPosition(position + glm::vec3(0.0f, kFireHeight, 0.0f));
    object.SetLayer(engine::Layers::kIgnoreRaycast);
    engine::GameObject& flames = models.Build(engine, ModelId::Bonfire, {&object, -1, false, true});
    // The flames' scale and the trigger's radius use the same value, so the visible fire and the
    // burning zone grow together. Anything below 0.5 is raised to 0.5: a radius of 0.2 gives 0.5
    // for both, a radius of 2 gives 2.
    flames.transform().SetLocalScale(glm::vec3(std::max(radius, 0.5f)));
    auto& zone = object.AddComponent<engine::SphereCollider>(std::max(radius, 0.5f));
    // As a trigger the sphere reports overlaps without blocking, so the horse can enter the fire.
    zone.SetTrigger(true);
    // The particle settings come straight from the preset and do not depend on the radius.
    object.AddComponent<engine::ParticleEmitter>(packages::ParticlePresets::Settings(packages::ParticlePreset::Fire));
    return object.AddComponent<Fire>();
}

Trunk& FamilyBuilder::BuildTrunk(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, glm::vec3 position,
                                 float yaw) {
    // Place returns an object already built and positioned, so it is switched off right afterwards
    // for the components to be added.
    engine::GameObject& object = Place(engine, models, ModelId::FallenTrunk, "Trunk", nullptr, {position, yaw});
    object.SetActive(false);  // filled in before it wakes
    auto& body = object.AddComponent<engine::Rigidbody>();
    // Unlike a member's body, this one gets no constraints here, so the trunk's mass decides how
    // hard it is to shift.
    body.SetMass(kTrunkMass);
    auto& knock = object.AddComponent<engine::AudioSource>();
    knock.SetPlayOnAwake(false);
    knock.SetSpatialBlend(1.0f);
    if (sounds) knock.SetClip(sounds->Find("SoundManager.logTouchClip"));
    auto& trunk = object.AddComponent<Trunk>();
    object.SetActive(true);
    return trunk;
}

}  // namespace velmora
