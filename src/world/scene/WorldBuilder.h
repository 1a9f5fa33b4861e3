#pragma once
// Puts the island into a scene from a seed: the terrain in culled render chunks over one
// heightfield collider, the sea and lakes under one water surface, the walls round the
// playable square, the cave halls with their doorway zones and inner fog, the outdoor haze,
// and the trees, rocks and grass, each kind one shared mesh and material so it draws in one
// instanced batch. Scenery meshes come from the model kit when it is given and has them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/graphics/Mesh.h"
#include "world/scene/GameWorld.h"
#include "world/scene/WorldLayout.h"
#include "world/scene/WorldSettings.h"

namespace velmora {

class ModelKit;

class WorldBuilder {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    // `models` may be null (the scenery is then grown by the world itself); it must outlive
    // the builder's Build calls, not the world.
    explicit WorldBuilder(ModelKit* models = nullptr, WorldSettings settings = {});

    // --- Building ----------------------------------------------------------------------
    // Lays the island out from `seed` and builds it below a new root object "World".
    GameWorld Build(engine::Engine& engine, std::uint64_t seed);
    // Builds a layout made earlier (the same layout always gives the same scene).
    GameWorld Build(engine::Engine& engine, std::shared_ptr<const WorldLayout> layout);

    // The terrain's render chunks for `layout`, as Build makes them; `step` > 1: the simpler
    // stand-ins for far away (TerrainChunkMesher::Build).
    static std::vector<engine::Mesh> TerrainChunks(const WorldLayout& layout, int step = 1);

    const WorldSettings& settings() const { return settings_; }

private:
    void BuildTerrain(engine::Engine& engine, GameWorld& world);
    void BuildWater(engine::Engine& engine, GameWorld& world);
    void BuildBoundary(engine::Engine& engine, GameWorld& world);
    void BuildCaves(engine::Engine& engine, GameWorld& world);
    void BuildScatter(engine::Engine& engine, GameWorld& world);

    ModelKit* models_;  // not owned; may be null
    WorldSettings settings_;
};

}  // namespace velmora
