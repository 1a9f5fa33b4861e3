/*
 * Turns a model id into a recipe and a recipe into live engine objects. The catalogue entry
 * supplies a build function; its result is given simpler meshes for its parts and kept in a cache
 * under the entry's key. Build then walks the recipe's joints, creating one object per joint, and
 * afterwards adds what refers to joints by index: animation, material mirroring, colliders and
 * particle effects. The bounds, clip and scenery queries read the same recipes without creating an
 * object tree. Materials come from the shared assets or from the table of horse colour schemes
 * made once in the constructor.
 */
#include "world/models/ModelKit.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <unordered_map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/graphics/ParticleEmitter.h"
#include "world/models/HorseSkins.h"
#include "world/models/MaterialMirror.h"
#include "world/models/PartDetail.h"

namespace velmora {

namespace {

const char* const kMissing = "MissingModel";

// A static empty set of names, so that ClipNames can return a reference for an unknown id without
// it dangling.
const CreatureClipNames& NoClipNames() {
    static const CreatureClipNames none;
    return none;
}

// A child is tested before its own descendants, and its whole subtree before the next sibling.
// With duplicate names, one deep under the first child therefore wins over one that is the second
// child itself. The starting transform is not tested.
engine::Transform* FindBelow(engine::Transform& t, std::string_view name) {
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* c = t.GetChild(i);
        if (c->gameObject().name() == name) return c;
        if (engine::Transform* deeper = FindBelow(*c, name)) return deeper;
    }
    return nullptr;
}

// Lengths, speeds and gravity take the same factor, so the motion keeps its shape and timing: at
// size 2 a particle covers twice the distance in the same time. The tint multiplies the colours,
// alpha included.
void ScaleEmitter(engine::ParticleSettings& s, float size, const glm::vec4& tint) {
    s.sizeStart *= size;
    s.sizeEnd *= size;
    s.speedMin *= size;
    s.speedMax *= size;
    s.spawnRadius *= size;
    s.spawnHeight *= size;
    s.gravity *= size;
    s.colorStart *= tint;
    s.colorEnd *= tint;
}

}  // namespace

struct ModelKit::Materials {
    std::shared_ptr<engine::Material> body, wings, plain, glow, flame;
};

// Members are initialised in the order the class declares them, so assets_ must stay declared
// before skins_, whose making uses it.
ModelKit::ModelKit(std::uint64_t seed) : assets_(seed), skins_(HorseSkins::Make(assets_)) {}

// An unknown id gets one shared empty recipe that stays outside the cache, so the result is never
// null. Holding the returned pointer keeps the recipe alive even if the cache lets go of it.
std::shared_ptr<const ModelRecipe> ModelKit::Recipe(ModelId id) {
    const ModelCatalog::Entry* entry = ModelCatalog::Find(id);
    if (!entry) {
        static const auto missing = std::make_shared<const ModelRecipe>(kMissing);
        return missing;
    }
    return recipes_.Get(entry->key, [&] {
        auto recipe = std::make_shared<ModelRecipe>(entry->key);
        entry->build(assets_, *recipe);
        // Runs after the build function, because it needs the joints with their final meshes.
        AddPartDetail(*recipe);
        return std::shared_ptr<const ModelRecipe>(std::move(recipe));
    });
}

void ModelKit::AddPartDetail(ModelRecipe& recipe) {
    // Parts sharing a mesh (a creature's four legs) share its chain too.
    std::unordered_map<const engine::Mesh*, std::shared_ptr<const engine::LodChain>> made;
    for (std::size_t i = 0; i < recipe.joints().size(); ++i) {
        ModelRecipe::Joint& j = recipe.joint(static_cast<int>(i));
        if (!j.mesh) continue;
        // For a mesh not met before, this inserts an empty slot and sets fresh, so the costly
        // simplification runs once per mesh. Raw pointers are good keys here because the joints
        // keep the meshes alive throughout.
        auto [it, fresh] = made.try_emplace(j.mesh.get());
        if (fresh) it->second = PartDetail::Simpler(*j.mesh);
        j.lods = it->second;
    }
}

void ModelKit::Prepare() {
    for (const ModelCatalog::Entry& e : ModelCatalog::All()) Recipe(e.id);
}

// Only body and wings can come from a colour scheme; the other three belong to the model itself. A
// negative skin means the recipe's own scheme, and for a model that is not skinned the argument is
// ignored.
ModelKit::Materials ModelKit::MaterialsFor(const ModelCatalog::Entry& entry, const ModelRecipe& r, int skin) {
    Materials m;
    const std::string key = entry.key;
    const ModelRecipe::Look& look = r.look;
    if (look.skinned && !skins_.empty()) {
        int index = skin < 0 ? look.skin : skin;
        if (index < 0 || index >= static_cast<int>(skins_.size())) {
            spdlog::warn("Model '{}': there is no colour scheme {} (0 to {}); it wears scheme {}", key, index,
                         skins_.size() - 1, look.skin);
            // The recipe's own scheme is used without another range check, so look.skin has to be
            // a valid index into the table. With 5 schemes, asking for 9 ends up here.
            index = look.skin;
        }
        m.body = skins_[static_cast<std::size_t>(index)].bodyMat;
        m.wings = skins_[static_cast<std::size_t>(index)].wingsMat;
    } else {
        m.body = assets_.Material(key + ".Body", look.body);
        m.wings = assets_.Material(key + ".Wings", look.wings);
    }
    m.plain = assets_.Material(key + ".Plain", look.tint);
    m.glow = assets_.Material(key + ".Glow", look.glow, glm::vec3(look.glow) * 0.9f);
    m.flame = assets_.Material(key + ".Flame", look.flame, glm::vec3(look.flame) * 0.9f, true);
    return m;
}

engine::GameObject& ModelKit::Build(engine::Engine& engine, ModelId id, const Options& options) {
    const ModelCatalog::Entry* entry = ModelCatalog::Find(id);
    if (!entry) {
        spdlog::error("ModelKit: model id {} is not in the catalogue (0 to {}); built an empty '{}'", static_cast<int>(id),
                      kModelCount - 1, kMissing);
        return engine.CreateObject(kMissing, options.parent);
    }
    const std::shared_ptr<const ModelRecipe> recipe = Recipe(id);
    const ModelRecipe& r = *recipe;
    const Materials mats = MaterialsFor(*entry, r, options.skin);

    // Both lists run parallel to the recipe's joints, so later steps can use a joint index
    // directly. A joint without a mesh keeps a null renderer.
    std::vector<engine::GameObject*> objects(r.joints().size(), nullptr);
    std::vector<engine::Renderer*> renderers(r.joints().size(), nullptr);
    for (std::size_t i = 0; i < r.joints().size(); ++i) {
        const ModelRecipe::Joint& j = r.joints()[i];
        // A joint's parent must come earlier in the recipe, since its object has to exist by now.
        // Joint 0 is the root and goes under the caller's parent instead.
        engine::GameObject* parent = i == 0 ? options.parent : objects[static_cast<std::size_t>(j.parent)];
        engine::GameObject& o = engine.CreateObject(j.name, parent);
        o.transform().SetLocalPosition(j.position);
        o.transform().SetLocalRotation(j.rotation);
        o.transform().SetLocalScale(j.scale);
        objects[i] = &o;
        if (!j.mesh) continue;
        std::vector<std::shared_ptr<engine::Material>> slots;
        // Body and wings parts get both materials in opposite order, the part's own one first, so
        // a mesh's second slot shows the other colour. The remaining roles have a single slot.
        switch (j.role) {
            case MaterialRole::Body: slots = {mats.body, mats.wings}; break;
            case MaterialRole::Wings: slots = {mats.wings, mats.body}; break;
            case MaterialRole::Plain: slots = {mats.plain}; break;
            case MaterialRole::Glow: slots = {mats.glow}; break;
            case MaterialRole::Flame: slots = {mats.flame}; break;
        }
        engine::Renderer& renderer = o.AddComponent<engine::Renderer>(j.mesh, std::move(slots));
        renderer.lods = j.lods;
        renderer.castShadows = j.castShadows && j.role != MaterialRole::Flame;
        renderers[i] = &renderer;
    }
    engine::GameObject& root = *objects[0];
    if (!r.tag.empty()) root.SetTag(r.tag);

    if (!r.clips().empty()) {
        auto& animation = root.AddComponent<engine::Animation>();
        // A creature no camera sees keeps its clock but not its pose: moving its joints would
        // only move part boxes nobody looks at.
        animation.cullingType = engine::AnimationCullingType::BasedOnRenderers;
        for (const ModelRecipe::Clip& c : r.clips()) animation.AddClip(c.clip, c.name);
    }

    if (r.mainRenderer >= 0 && renderers[static_cast<std::size_t>(r.mainRenderer)]) {
        auto& mirror = root.AddComponent<MaterialMirror>();
        mirror.sources.mainRenderer = renderers[static_cast<std::size_t>(r.mainRenderer)];
        if (r.wingsRenderer >= 0) mirror.sources.wingsRenderer = renderers[static_cast<std::size_t>(r.wingsRenderer)];
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            // The two source renderers are skipped so that they do not follow themselves. Plain,
            // glow and flame parts are left out too and keep their materials when the scheme
            // changes.
            if (!renderers[i] || static_cast<int>(i) == r.mainRenderer || static_cast<int>(i) == r.wingsRenderer) continue;
            const MaterialRole role = r.joints()[i].role;
            if (role == MaterialRole::Body) mirror.bodyFollowers.emplace_back(renderers[i]);
            if (role == MaterialRole::Wings) mirror.wingsFollowers.emplace_back(renderers[i]);
        }
    }

    if (options.colliders) {
        for (const ModelRecipe::Collider& c : r.colliders()) {
            engine::GameObject& o = *objects[static_cast<std::size_t>(c.joint)];
            engine::Collider* collider = nullptr;
            switch (c.shape) {
                case ColliderShape::Box: collider = &o.AddComponent<engine::BoxCollider>(c.size); break;
                case ColliderShape::Sphere: collider = &o.AddComponent<engine::SphereCollider>(c.size.x); break;
                case ColliderShape::Capsule:
                    collider = &o.AddComponent<engine::CapsuleCollider>(c.size.x, c.size.y, static_cast<engine::Axis>(c.axis));
                    break;
            }
            collider->SetCenter(c.center);
            collider->SetTrigger(c.trigger);
            if (!c.enabled) collider->SetEnabled(false);
        }
        if (r.modelCollider) {
            // Measured without the root's scale, because this collider sits on the root, whose
            // transform already carries it. At root scale 2, a body 1 unit high needs a height of
            // 1 here but 2 in AddBodyCollider, whose host is above the model.
            const engine::Aabb body = BoundsOf(r, true, false);
            root.AddComponent<engine::BoxCollider>(body.size()).SetCenter(body.center());
        }
    }

    if (options.effects) {
        for (const ModelRecipe::Emitter& e : r.emitters()) {
            auto& emitter = objects[static_cast<std::size_t>(e.joint)]->AddComponent<engine::ParticleEmitter>(
                packages::ParticlePresets::Settings(e.preset));
            ScaleEmitter(emitter.settings, e.size, e.tint);
        }
    }

    // Switched-off parts go last, once everything below them exists.
    for (std::size_t i = 0; i < r.joints().size(); ++i)
        if (!r.joints()[i].active) objects[i]->SetActive(false);
    return root;
}

// Joins the boxes of the meshes, each moved from its joint into the root's space, at the recipe's
// rest pose. Switched-off parts do not count; bodyOnly also drops flames and parts marked as out
// of bounds.
engine::Aabb ModelKit::BoundsOf(const ModelRecipe& r, bool bodyOnly, bool withRootScale) {
    engine::Aabb box;
    for (std::size_t i = 0; i < r.joints().size(); ++i) {
        const ModelRecipe::Joint& j = r.joints()[i];
        if (!j.mesh || !j.active) continue;
        if (bodyOnly && (!j.inBounds || j.role == MaterialRole::Flame)) continue;
        box.Encapsulate(j.mesh->bounds().Transformed(r.RootFromJoint(static_cast<int>(i))));
    }
    // With nothing to measure, a tiny box at the origin stands in, so colliders get a usable size.
    // It is returned before the root scale is applied.
    if (box.IsEmpty()) return engine::Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(0.05f));
    if (withRootScale) box = box.Transformed(glm::scale(glm::mat4(1.0f), r.joint(0).scale));
    return box;
}

engine::Aabb ModelKit::RestBounds(ModelId id, bool bodyOnly) { return BoundsOf(*Recipe(id), bodyOnly, true); }

engine::BoxCollider* ModelKit::AddBodyCollider(engine::GameObject& host, ModelId id) {
    // Checked first because RestBounds would accept the id and measure the empty recipe, giving
    // the host a meaningless tiny collider.
    if (!ModelCatalog::Find(id)) {
        spdlog::error("ModelKit: no body collider for model id {}: it is not in the catalogue", static_cast<int>(id));
        return nullptr;
    }
    const engine::Aabb box = RestBounds(id, true);
    auto& collider = host.AddComponent<engine::BoxCollider>(box.size());
    collider.SetCenter(box.center());
    return &collider;
}

const CreatureClipNames& ModelKit::ClipNames(ModelId id) {
    if (!ModelCatalog::Find(id)) return NoClipNames();
    return Recipe(id)->clipNames;
}

std::vector<std::string> ModelKit::ClipOrder(ModelId id) {
    std::vector<std::string> names;
    for (const ModelRecipe::Clip& c : Recipe(id)->clips()) names.push_back(c.name);
    return names;
}

RendererCollection ModelKit::Renderers(engine::GameObject& model) {
    if (auto* mirror = model.GetComponent<MaterialMirror>()) return mirror->sources;
    return {};
}

bool ModelKit::ApplySkin(engine::GameObject& model, int index) const {
    auto* mirror = model.GetComponent<MaterialMirror>();
    if (!mirror || !mirror->sources.mainRenderer) {
        spdlog::warn("Model '{}' has no skin renderers; colour scheme {} not applied", model.name(), index);
        return false;
    }
    // Unlike in Build, -1 does not mean the model's own scheme here; it is refused like any other
    // index outside the table.
    if (index < 0 || index >= static_cast<int>(skins_.size())) {
        spdlog::warn("Model '{}': there is no colour scheme {} (0 to {}); its colours stay", model.name(), index,
                     skins_.size() - 1);
        return false;
    }
    const MaterialCollection& m = skins_[static_cast<std::size_t>(index)];
    mirror->sources.Wear(m);
    // Must come after Wear, so that the following parts pick up the new materials and not the old
    // ones.
    mirror->Sync();
    return true;
}

engine::Transform* ModelKit::FindPart(engine::GameObject& model, std::string_view name) {
    return FindBelow(model.transform(), name);
}

ModelKit::InstancedMesh ModelKit::SceneryMesh(ModelId id) {
    const ModelCatalog::Entry* entry = ModelCatalog::Find(id);
    if (!entry || entry->category != ModelCategory::Scenery) return {};
    const std::shared_ptr<const ModelRecipe> recipe = Recipe(id);
    const ModelRecipe& r = *recipe;
    int part = -1;
    // Starts at 1 because the root only carries the scale. One meshed joint at index 1 sets part
    // to 1; a second one makes the result empty, as does finding none.
    for (std::size_t i = 1; i < r.joints().size(); ++i)
        if (r.joints()[i].mesh) {
            if (part >= 0) return {};  // more than one part: not drawable as one instance
            part = static_cast<int>(i);
        }
    if (part < 0) return {};
    const Materials m = MaterialsFor(*entry, r, -1);
    InstancedMesh out;
    out.mesh = r.joint(part).mesh;
    out.material = m.plain;
    // Only this one number survives from the joint transforms, so a scenery root must be scaled
    // evenly, and its part must sit unmoved and unturned at the origin.
    out.scale = r.joint(0).scale.x;
    out.castShadows = r.joint(part).castShadows;
    return out;
}

// Filters by category in table order, which currently gives the six ids from TreePine to
// GrassTuft.
std::vector<ModelId> ModelKit::SceneryIds() {
    std::vector<ModelId> ids;
    for (const ModelCatalog::Entry& e : ModelCatalog::All())
        if (e.category == ModelCategory::Scenery) ids.push_back(e.id);
    return ids;
}

}  // namespace velmora
