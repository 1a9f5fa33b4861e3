/*
 * Turns story sites into live objects: books, tip-telling guides, effect casters and physics
 * props. Build walks the site lists and calls one builder per entry; most builders place a root
 * object on the ground, hang models below it and then attach and fill in the behaviour. The
 * returned lists hold plain pointers to components that live on engine objects. AddCaves is a
 * separate step that works on zones already present in the world.
 */
#include "enemies/WorldObjectBuilder.h"

#include <string>

#include <spdlog/spdlog.h>

#include "enemies/Book.h"
#include "enemies/BreakableFragment.h"
#include "enemies/CaveArea.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/SpecialEffectEnemy.h"
#include "enemies/SpecialEffectTrigger.h"
#include "enemies/WakeOnTouch.h"
#include "enemies/WiseObject.h"
#include "enemies/WiseRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "packages/effects/VisualEffect.h"
#include "packages/minimap/MapItem.h"
#include "world/models/ModelKit.h"
#include "world/scene/GameWorld.h"
#include "world/sound/SoundKit.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

using BookType = Constants::BookType;
using PropKind = PropSite::Kind;

ModelId BookModel(BookType type) {
    switch (type) {
        case BookType::kBookLight: return ModelId::BookLight;
        case BookType::kBookNature: return ModelId::BookNature;
        case BookType::kBookEarth: return ModelId::BookEarth;
        // Leaves the switch for the shared return below, which also gives any unlisted value a
        // model.
        case BookType::kBookLightning: break;
    }
    return ModelId::BookLightning;
}

// The place is two-dimensional: its xz.y is the world's z, and the height is looked up from the
// ground at that spot.
glm::vec3 OnGround(const GameWorld& world, const StoryPlace& place) {
    return {place.xz.x, world.GroundHeight(place.xz.x, place.xz.y), place.xz.y};
}

// The object is created without a parent here, so its local yaw is also its world yaw.
engine::GameObject& Placed(engine::Engine& engine, std::string name, const GameWorld& world, const StoryPlace& place) {
    engine::GameObject& object = engine.CreateObject(std::move(name));
    object.transform().SetPosition(OnGround(world, place));
    object.transform().SetLocalEulerAngles(glm::vec3(0.0f, place.yaw, 0.0f));
    return object;
}

Book& BuildBook(engine::Engine& engine, ModelKit& models, const GameWorld& world, const BookSite& site) {
    engine::GameObject& object = Placed(engine, "Book_" + std::string(Constants::Name(site.type)), world, site.place);
    ModelKit::Options options;
    options.parent = &object;
    engine::GameObject& model = models.Build(engine, BookModel(site.type), options);
    auto& item = object.AddComponent<packages::MapItem>();
    item.icon = WorldObjectBuilder::kBookIcon;
    auto& book = object.AddComponent<Book>();
    book.type = site.type;
    book.collectionText = site.text;
    // The book gets a named part of the model rather than the root, so that part can be handled
    // apart from the object carrying the components.
    book.bookTransform = ModelKit::FindPart(model, "BookModel");
    book.mapItem = &item;
    return book;
}

// The model hangs below the guide's own object, so hiding the visual leaves the guide component
// active and its scheduled return can still run.
WiseObject& BuildGuide(engine::Engine& engine, ModelKit& models, const GameWorld& world, const GuideSite& site,
                       const std::vector<std::string>& tips) {
    engine::GameObject& object = Placed(engine, "WiseGuide", world, site.place);
    object.SetActive(false);  // filled in before it starts
    ModelKit::Options options;
    options.parent = &object;
    engine::GameObject& model = models.Build(engine, ModelId::WiseCat, options);
    auto& guide = object.AddComponent<WiseObject>();
    guide.messages = tips;
    guide.icon = WorldObjectBuilder::kGuideIcon;
    guide.visual = &model;
    // Links the visible part back to its guide; the guide's visual field is the link in the other
    // direction.
    model.AddComponent<WiseRenderer>().parentObject = &guide;
    // Activation comes after the fields are set because the guide's Start copies the icon settings
    // into its map item.
    object.SetActive(true);
    return guide;
}

// Returns null for an unknown effect name. That check comes before anything is created, so a
// rejected site leaves no half-built creature behind.
SpecialEffectEnemy* BuildCaster(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                const GameWorld& world, const CasterSite& site) {
    ModelId bolt{};
    if (!WorldObjectBuilder::EffectModel(site.effect, bolt)) {
        spdlog::warn("WorldObjectBuilder: caster {} at ({}, {}) casts an unknown effect \"{}\"; it is left out",
                     Constants::Name(site.kind), site.place.xz.x, site.place.xz.y, site.effect);
        return nullptr;
    }
    EnemyBuilder::Options options;
    options.handPlaced = true;
    options.canBeProvoked = true;
    options.standsStill = true;  // it holds its place and casts from there
    // Kept in options because the zone below is centred on the same point.
    options.position = OnGround(world, site.place);
    options.yaw = site.place.yaw;
    Enemy& enemy = EnemyBuilder::BuildCreature(engine, models, sounds, site.kind, options);
    engine::GameObject& creature = enemy.gameObject();

    ModelKit::Options boltOptions;
    // As a child of the creature, the template belongs to the same hierarchy, which lets OnCloned
    // map it when the creature is copied.
    boltOptions.parent = &creature;
    engine::GameObject& effect = models.Build(engine, bolt, boltOptions);
    // Switched off before the flight component is added, so the template itself does not fly.
    effect.SetActive(false);  // a template: copies fly
    // A kinematic body: the flight moves it, and its touch on the horse is reported.
    auto& boltBody = effect.AddComponent<engine::Rigidbody>();
    boltBody.SetKinematic(true);
    boltBody.SetUseGravity(false);
    auto& flight = effect.AddComponent<packages::VisualEffect>();
    flight.speed = WorldObjectBuilder::kBoltSpeed;
    flight.lifetime = WorldObjectBuilder::kBoltLifetime;

    auto& caster = creature.AddComponent<SpecialEffectEnemy>();
    caster.specialEffect = &effect;
    // Without such a part the originator stays unset and effects leave from the creature's own
    // transform.
    if (engine::Transform* origin = ModelKit::FindPart(creature, "EffectOrigin")) caster.specialEffectOriginator = origin;
    // With no sound kit the clip stays unset, and the caster's Start then adds no audio source.
    if (sounds) caster.specialEffectClip = sounds->Find("SpecialEffectEnemy.specialEffectClip");

    // The zone stands apart from the creature: as its child it would join the creature's body.
    engine::GameObject& zone = engine.CreateObject("CasterZone");
    zone.SetLayer(engine::Layers::kIgnoreRaycast);
    // The zone is placed once and does not follow, which fits a creature told to stand still.
    zone.transform().SetPosition(options.position);
    zone.AddComponent<engine::SphereCollider>(site.range).SetTrigger(true);
    zone.AddComponent<SpecialEffectTrigger>().specialEnemy = &caster;
    return &caster;
}

// How a prop kind is made: its model, copies of it, their scale and the body's mass.
struct PropShape {
    ModelId model;
    int pieces;      // stacked copies of the model (a crate's boards)
    float scale;
    float mass;      // kilograms
};

PropShape ShapeOf(PropKind kind) {
    switch (kind) {
        case PropKind::kCrate: return {ModelId::FragmentWood, 4, 2.0f, 3.0f};
        case PropKind::kStone: return {ModelId::FragmentStone, 1, 3.5f, 4.0f};
        // The trunk shares the final return, so a kind without a case of its own is also built as
        // a trunk.
        case PropKind::kTrunk: break;
    }
    // Light enough for the horse's push to send them rolling.
    return {ModelId::FallenTrunk, 1, 1.0f, 6.0f};
}

const char* PropName(PropKind kind) {
    switch (kind) {
        case PropKind::kCrate: return "Prop_Crate";
        case PropKind::kStone: return "Prop_Stone";
        case PropKind::kTrunk: break;
    }
    return "Prop_Trunk";
}

// Builds one rigid body on the root with the model copies as its children, so a stacked crate
// moves as a single piece.
WakeOnTouch& BuildProp(engine::Engine& engine, ModelKit& models, const GameWorld& world, const PropSite& site) {
    engine::GameObject& object = Placed(engine, PropName(site.kind), world, site.place);
    object.SetActive(false);  // filled in before it wakes
    const PropShape shape = ShapeOf(site.kind);
    for (int i = 0; i < shape.pieces; ++i) {
        ModelKit::Options options;
        options.parent = &object;
        engine::GameObject& piece = models.Build(engine, shape.model, options);
        // Integer division puts the copies in rows of two. For a crate at scale 2, copies 0 and 1
        // lie at height 0 and copies 2 and 3 at 0.6.
        const float lift = 0.3f * shape.scale * static_cast<float>(i / 2);
        // Even copies go to one side and odd ones to the other, at -0.24 and 0.24 for a crate. The
        // last factor is zero for a single-piece prop, which keeps it centred.
        const float side = (i % 2 == 0 ? -0.12f : 0.12f) * shape.scale * (shape.pieces > 1 ? 1.0f : 0.0f);
        piece.transform().SetLocalPosition(glm::vec3(0.0f, lift, side));
        piece.transform().SetLocalScale(glm::vec3(shape.scale));
    }
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.SetMass(shape.mass);
    body.SetKinematic(true);  // lies still until woken
    // WakeFrom turns gravity on and kinematic off together when the prop is touched.
    body.SetUseGravity(false);
    auto& prop = object.AddComponent<WakeOnTouch>();
    // The only body added here is the root's, so WakeOnTouch has no need to search the children
    // for more.
    prop.activateChildren = false;
    prop.resetPlacement = site.resetPlacement;
    // Crates and stones that stay where they fall are cleared away once out of sight after
    // waking; the watch sits on each drawn part and removes the whole prop.
    if (site.kind != PropKind::kTrunk && !site.resetPlacement)
        for (engine::Renderer* part : object.GetComponentsInChildren<engine::Renderer>(true)) {
            auto& fragment = part->gameObject().AddComponent<BreakableFragment>();
            // Each part names the root, not itself, as the thing to remove.
            fragment.fragment = &object;
            // WakeFrom enables these again, so the watch does not run on a prop that still lies
            // untouched.
            fragment.SetEnabled(false);
        }
    // Enabling runs WakeOnTouch::OnEnable, which records the resting pose; position, pieces and
    // body must be final by now.
    object.SetActive(true);
    return prop;
}

}  // namespace

// Matches the whole name, case included. On failure id is left as the caller set it, so the return
// value has to be checked first.
bool WorldObjectBuilder::EffectModel(std::string_view name, ModelId& id) {
    static constexpr std::pair<std::string_view, ModelId> kEffects[] = {
        {"ShadowBolt", ModelId::ShadowBolt}, {"FlameBolt", ModelId::FlameBolt},
        {"SporeBolt", ModelId::SporeBolt},   {"VenomBolt", ModelId::VenomBolt}};
    for (const auto& [effect, model] : kEffects)
        if (effect == name) {
            id = model;
            return true;
        }
    return false;
}

// Books, guides and props give one entry per site in site order. Casters may be fewer than their
// sites, so an index into placed.casters need not match story.casters.
WorldObjects WorldObjectBuilder::Build(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                       const GameWorld& world, const StoryLayout& story) {
    WorldObjects placed;
    for (const BookSite& site : story.books) placed.books.push_back(&BuildBook(engine, models, world, site));
    // Every guide receives the full list of tips; which one is told is decided at the moment of
    // the touch.
    for (const GuideSite& site : story.guides) placed.guides.push_back(&BuildGuide(engine, models, world, site, story.tips));
    for (const CasterSite& site : story.casters)
        if (SpecialEffectEnemy* caster = BuildCaster(engine, models, sounds, world, site)) placed.casters.push_back(caster);
    for (const PropSite& site : story.props) placed.props.push_back(&BuildProp(engine, models, world, site));
    return placed;
}

// Each call adds a new CaveArea to every zone whose area resolves, so it is meant to run once per
// world.
std::vector<CaveArea*> WorldObjectBuilder::AddCaves(GameWorld& world) {
    std::vector<CaveArea*> caves;
    for (CaveZone& zone : world.caves) {
        engine::GameObject* area = zone.area.Get();
        // Zones without an area object are skipped, so the result can be shorter than world.caves.
        if (!area) continue;
        auto& cave = area->AddComponent<CaveArea>();
        cave.innerFogEffects = zone.innerFogEffects;
        caves.push_back(&cave);
    }
    return caves;
}

}  // namespace velmora
