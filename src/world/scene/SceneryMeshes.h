#pragma once
// The meshes the world draws many times over (trees, rocks, grass) and the few it draws once
// (cave halls, the floor under the open sea). A scenery kind is one mesh and one material, so
// every copy of it is drawn in one instanced batch. The kinds come from the model kit when it
// has them: the kit's model is flattened into one mesh with its part colours baked in. A kind
// the kit has no geometry for is grown here from the world's seed.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/LodChain.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "world/scene/ScatterItem.h"
#include "world/scene/WorldLayout.h"

namespace velmora {

class ModelKit;
class ModelRecipe;

class SceneryMeshes {
public:
    struct Kind {
        std::shared_ptr<const engine::Mesh> mesh;
        std::shared_ptr<const engine::LodChain> lods;  // simpler meshes for far away; null: none
        std::shared_ptr<engine::Material> material;  // white: the colours are in the vertices
        float height = 0.0f;       // units at scale 1, foot to top
        float trunkRadius = 0.0f;  // collider radius at scale 1 (trees: trunk, rocks: body); 0 for none
        bool fromKit = false;      // flattened from the model kit's model
    };

    // --- Lifecycle ---------------------------------------------------------------------
    // `kit` may be null: every kind is then grown here.
    SceneryMeshes(std::uint64_t seed, ModelKit* kit);

    // --- Reading -----------------------------------------------------------------------
    const Kind& Of(ScatterKind kind) const { return kinds_[static_cast<std::size_t>(kind)]; }

    // --- Operations --------------------------------------------------------------------
    // The recipe's parts merged into one mesh in the model's root space (root scale applied),
    // vertex colours multiplied by each part's material colour; see-through flame parts are
    // left out. Empty when the recipe has no geometry.
    static engine::Mesh Flatten(const ModelRecipe& recipe);
    // A cave hall's rock walls and roof in the cave's own space: origin on the ground in the
    // middle of the doorway, +Z into the hall.
    static engine::Mesh CaveHall(const CaveSite& cave, std::uint64_t seed);
    // A plain square of `size` units at height 0, facing up.
    static engine::Mesh SeaFloor(float size);
    // The simpler levels of a kind's mesh, decimated from it; null when it is too small to
    // simplify.
    static std::shared_ptr<const engine::LodChain> Simpler(const engine::Mesh& mesh, ScatterKind kind);
    // The meshes grown here, one per kind, from `seed`.
    static engine::Mesh Grow(ScatterKind kind, std::uint64_t seed);

private:
    std::array<Kind, kScatterKindCount> kinds_;
};

}  // namespace velmora
