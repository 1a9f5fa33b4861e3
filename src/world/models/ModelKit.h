#pragma once
// Every model of the game, made by code from one seed: the object trees with their mesh
// renderers, the animation component with the clips in the order the game plays them by
// position, the colliders the game expects, the effects, and the horse's colour schemes.
// Meshes, clips and materials are shared through engine asset caches, so forty copies of a
// creature draw with one set of meshes; recipes are made on first use (Prepare makes them
// all at once) and, like the assets, made again identically after the engine has freed
// unused assets.
//
// Conventions: a model faces +Z with +Y up and stands on y = 0; its root is never animated
// (the game moves the root of a model up and down for flight and swimming) and carries the
// Animation component; clips move the children, found by path ("Body/Neck/Head").
//
// Colliders: the horse's model carries its own box collider, as the game expects of the
// horse's `model`. Creatures and family members are moved by a body the game puts on the
// object above the model: AddBodyCollider fits the box collider the game needs there. World
// objects (logs, books, mushrooms, balls, effects) are the objects the game tags, and carry
// their colliders (triggers where the game reacts to entering) and tags themselves.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Aabb.h"
#include "engine/core/AssetCache.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/models/CreatureClipNames.h"
#include "world/models/MaterialCollection.h"
#include "world/models/ModelAssets.h"
#include "world/models/ModelCatalog.h"
#include "world/models/ModelId.h"
#include "world/models/ModelRecipe.h"
#include "world/models/RendererCollection.h"

namespace velmora {

class ModelKit {
public:
    struct Options {
        engine::GameObject* parent = nullptr;  // the model becomes its child, at its origin
        int skin = -1;                         // horse kinds: the colour scheme; -1 for the model's own
        bool colliders = true;                 // add the colliders the model carries
        bool effects = true;                   // add particle effects (fire, bursts)
    };

    // --- Lifecycle ---------------------------------------------------------------------
    explicit ModelKit(std::uint64_t seed);
    ModelKit(const ModelKit&) = delete;
    ModelKit& operator=(const ModelKit&) = delete;

    // --- Building ----------------------------------------------------------------------
    // Makes the model's object tree in `engine`. An id outside the catalogue gets an empty
    // object named "MissingModel" and an error in the log.
    engine::GameObject& Build(engine::Engine& engine, ModelId id, const Options& options);
    engine::GameObject& Build(engine::Engine& engine, ModelId id) { return Build(engine, id, Options()); }
    // Makes every recipe now (all meshes and clips), so later builds only assemble objects.
    void Prepare();
    // The recipe of `id`, made on first use; the empty recipe of "MissingModel" for an id
    // outside the catalogue.
    std::shared_ptr<const ModelRecipe> Recipe(ModelId id);

    // --- What the game wires up ------------------------------------------------------
    // A box collider on `host` (the creature's or family member's object, whose child the
    // model is) around the model's body at rest, in the host's local axes; wings and auras
    // are left out. Nullptr, with an error, for an id outside the catalogue.
    engine::BoxCollider* AddBodyCollider(engine::GameObject& host, ModelId id);
    // The model's bounds at rest in its root's parent space (root scale applied): every part,
    // or only the body when `bodyOnly`.
    engine::Aabb RestBounds(ModelId id, bool bodyOnly = false);
    // The Enemy clip settings of a creature; empty for models that are not creatures.
    const CreatureClipNames& ClipNames(ModelId id);
    // The clip names in the order the model's animation component lists them.
    std::vector<std::string> ClipOrder(ModelId id);

    // --- Skins -------------------------------------------------------------------------
    // The horse's colour schemes, indexed like the stored avatar material index.
    const std::vector<MaterialCollection>& skins() const { return skins_; }
    // The two skin renderers of a horse-shaped model built here; empty for other models.
    static RendererCollection Renderers(engine::GameObject& model);
    // Dresses a horse-shaped model in scheme `index` as the game does (body renderer's first
    // two slots ← body, wings; wings renderer's ← wings, body) and the other parts at once.
    // False, with a warning and nothing changed, for an index outside the table or a model
    // without skin renderers.
    bool ApplySkin(engine::GameObject& model, int index) const;

    // --- Scenery for instanced drawing ---------------------------------------------------
    // What one scenery model (trees, rocks, grass) draws with: a single mesh standing on y = 0
    // at the model's origin and one material. The renderer draws every renderer sharing both
    // in one instanced call, so the world builder gives each copy a renderer with exactly
    // these (scaled by `scale`, the model's root scale). Empty for models that are not scenery.
    struct InstancedMesh {
        std::shared_ptr<const engine::Mesh> mesh;
        std::shared_ptr<engine::Material> material;
        float scale = 1.0f;
        bool castShadows = true;
        explicit operator bool() const { return mesh && material; }
    };
    InstancedMesh SceneryMesh(ModelId id);
    // The scenery models, in ModelId order.
    static std::vector<ModelId> SceneryIds();

    // --- Finding parts -----------------------------------------------------------------
    // The first object named `name` below `model` (depth first), e.g. "ThrowHand",
    // "EffectHitTarget", "EffectOrigin", "BookModel", "FireballEffect", "ExplosionEffect";
    // nullptr when there is none.
    static engine::Transform* FindPart(engine::GameObject& model, std::string_view name);

    // --- Reading -----------------------------------------------------------------------
    std::uint64_t seed() const { return assets_.seed(); }
    const ModelAssets& assets() const { return assets_; }

private:
    struct Materials;
    Materials MaterialsFor(const ModelCatalog::Entry& entry, const ModelRecipe& recipe, int skin);
    static engine::Aabb BoundsOf(const ModelRecipe& recipe, bool bodyOnly, bool withRootScale);
    // Gives every part mesh of a fresh recipe its simpler stand-ins (PartDetail).
    static void AddPartDetail(ModelRecipe& recipe);

    // The recipe cache is made first, so a purge of unused assets drops recipes before the
    // meshes they held, freeing both in one pass.
    engine::AssetCache<const ModelRecipe> recipes_;
    ModelAssets assets_;
    std::vector<MaterialCollection> skins_;
};

}  // namespace velmora
