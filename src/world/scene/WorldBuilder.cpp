/*
 * Turns a world layout into live scene objects: terrain chunks with their collider, water, sea
 * floor and haze, boundary walls, caves, and the scattered trees, rocks and grass. Build makes a
 * layout from a seed or takes a finished one, creates the root object, then runs one step per part
 * of the world. The steps share only the layout and the GameWorld, where each records pointers to
 * the objects it made, and they all hang their objects under the root, so the root has to come
 * first. Sizes and positions are read from the layout and its settings.
 */
#include "world/scene/WorldBuilder.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Layers.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/WaterSurface.h"
#include "world/scene/SceneryMeshes.h"
#include "world/scene/ScatterPlanner.h"
#include "world/scene/TerrainChunkMesher.h"
#include "world/terrain/Noise.h"

namespace velmora {

namespace {

// A steady 0..1 per place, so thinning the grass leaves an even scatter and always the same.
float ThinRank(const glm::vec3& position) {
    // Places are told apart in quarter-unit squares, so two items within one square get the same
    // rank. The cast goes through a signed integer because turning a negative float straight into
    // an unsigned one is undefined: x = -0.3 gives -1.2, floors to -2 and then wraps predictably.
    std::uint32_t h = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(position.x * 4.0f))) * 73856093u ^
                      static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(position.z * 4.0f))) * 19349663u;
    // The shifts fold the high bits down, since only the low 16 bits are kept in the end.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Dividing by 65536 rather than 65535 keeps the rank below 1: the largest value is 65535 /
    // 65536.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// A named layer's index; the default layer (with a warning) when nobody defined that name.
int LayerNamed(const char* name) {
    const int layer = engine::Layers::NameToLayer(name);
    if (layer >= 0) return layer;
    spdlog::warn("WorldBuilder: there is no layer named \"{}\"; the world's objects go on the default layer", name);
    return engine::Layers::kDefault;
}

std::shared_ptr<engine::Material> PlainMaterial(const char* name) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    return material;
}

engine::GameObject& Child(engine::Engine& engine, const char* name, engine::GameObject& parent) {
    return engine.CreateObject(name, &parent);
}

}  // namespace

WorldBuilder::WorldBuilder(ModelKit* models, WorldSettings settings) : models_(models), settings_(std::move(settings)) {}

// Only this path uses the builder's own settings; a layout handed to the other Build brings its
// settings with it.
GameWorld WorldBuilder::Build(engine::Engine& engine, std::uint64_t seed) {
    return Build(engine, WorldLayout::Make(seed, settings_));
}

// Without a layout the result is returned with no root and no objects, so callers must test the
// world before using it.
GameWorld WorldBuilder::Build(engine::Engine& engine, std::shared_ptr<const WorldLayout> layout) {
    GameWorld world(std::move(layout));
    if (!world) {
        spdlog::error("WorldBuilder: no layout to build");
        return world;
    }
    world.root = &engine.CreateObject("World");
    BuildTerrain(engine, world);
    BuildWater(engine, world);
    BuildBoundary(engine, world);
    BuildCaves(engine, world);
    BuildScatter(engine, world);
    return world;
}

// The forest noise uses the planner's own seed, so the darker ground follows the same forest
// pattern the planner reads. Chunks are cut by chunkCells alone, whatever the step, so chunk i
// covers the same ground at every level of detail: 100 cells in chunks of 40 start at 0, 40 and 80
// on each side, giving 9 chunks.
std::vector<engine::Mesh> WorldBuilder::TerrainChunks(const WorldLayout& layout, int step) {
    TerrainPaint paint;
    paint.seaLevel = layout.seaLevel();
    const Noise forest(ScatterPlanner::ForestSeed(layout.seed()));
    return TerrainChunkMesher::Build(layout.terrain().heights, paint, layout.settings().chunkCells, &forest, step);
}

void WorldBuilder::BuildTerrain(engine::Engine& engine, GameWorld& world) {
    const HeightField& field = world.layout().terrain().heights;
    engine::GameObject& terrain = Child(engine, "Terrain", *world.root);
    terrain.SetTag("Terrain");
    terrain.SetLayer(LayerNamed("Terrain"));
    // The collider's grid starts at its object's origin; the object stays at the world origin
    // with the chunks, and the shape is shifted to the grid's corner.
    auto& collider = terrain.AddComponent<engine::TerrainCollider>(field.resolution(), field.resolution(),
                                                                    field.heights(), field.cellSize());
    // Heights are already world heights, so only x and z are shifted; the grid origin's second
    // component is world z.
    collider.SetCenter(glm::vec3(field.origin().x, 0.0f, field.origin().y));
    world.terrain = &terrain;

    const auto material = PlainMaterial("Terrain");
    std::vector<engine::Mesh> chunks = TerrainChunks(world.layout());
    // Far chunks: cells two and four grid cells wide, from about 800 and 1,600 m at full detail.
    struct Coarser {
        int step;
        float screenHeight;
    };
    // Finest first, so each chain's levels run from near to far. Halving the screen height goes
    // with doubling the distance, which is how 0.5 and 0.25 match about 800 and 1,600 m.
    const Coarser coarser[] = {{2, 0.5f}, {4, 0.25f}};
    std::vector<std::shared_ptr<engine::LodChain>> lods(chunks.size());
    for (auto& chain : lods) chain = std::make_shared<engine::LodChain>();
    for (const Coarser& level : coarser) {
        std::vector<engine::Mesh> meshes = TerrainChunks(world.layout(), level.step);
        // Pairs each simpler mesh with its full-detail chunk by index; this holds only while every
        // step yields the chunks in the same order.
        for (std::size_t i = 0; i < meshes.size() && i < lods.size(); ++i)
            lods[i]->levels.push_back({std::make_shared<const engine::Mesh>(std::move(meshes[i])), level.screenHeight});
    }
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        // No position is set on the chunk, because its vertices are already in world space and any
        // offset would pull the picture away from the collider.
        engine::GameObject& chunk = engine.CreateObject("TerrainChunk" + std::to_string(index), &terrain);
        chunk.SetTag("Terrain");
        chunk.SetLayer(terrain.layer());
        auto& renderer = chunk.AddComponent<engine::Renderer>(std::make_shared<const engine::Mesh>(std::move(chunks[index])),
                                                              std::vector<std::shared_ptr<engine::Material>>{material});
        renderer.lods = lods[index];
        world.terrainChunks.emplace_back(&chunk);
    }
}

void WorldBuilder::BuildWater(engine::Engine& engine, GameWorld& world) {
    const WorldSettings& s = world.layout().settings();
    const float sea = world.layout().seaLevel();

    // One surface covers the sea and every lake: they all lie at the water line. The walls
    // stop the horse long before the collider ends.
    engine::GameObject& water = Child(engine, "Water", *world.root);
    water.SetActive(false);  // the surface reads its settings when it wakes
    water.SetTag("Water");
    water.SetLayer(LayerNamed("Water"));
    water.transform().SetLocalPosition(glm::vec3(0.0f, sea, 0.0f));
    auto& surface = water.AddComponent<engine::WaterSurface>();
    surface.size = glm::vec2(s.seaSheetSize);
    surface.cells = 24;
    auto& box = water.AddComponent<engine::BoxCollider>(
        glm::vec3(2.0f * s.waterColliderHalfSize, s.waterThickness, 2.0f * s.waterColliderHalfSize));
    // Lowers the box by half its thickness so its top face lies at the water line: a thickness of
    // 4 puts the centre at -2 and fills -4 to 0.
    box.SetCenter(glm::vec3(0.0f, -0.5f * s.waterThickness, 0.0f));
    water.SetActive(true);
    // No renderer is added in this function, so it is looked up after the object has woken, and
    // its absence is tolerated.
    if (auto* renderer = water.GetComponent<engine::Renderer>()) renderer->castShadows = false;
    world.water = &water;

    // Beyond the heightfield the sea needs a floor to look down on.
    engine::GameObject& floor = Child(engine, "SeaFloor", *world.root);
    floor.transform().SetLocalPosition(glm::vec3(0.0f, sea - s.seaFloorDepth, 0.0f));
    auto& floorRenderer = floor.AddComponent<engine::Renderer>(
        std::make_shared<const engine::Mesh>(SceneryMeshes::SeaFloor(s.seaSheetSize)),
        std::vector<std::shared_ptr<engine::Material>>{PlainMaterial("SeaFloor")});
    floorRenderer.castShadows = false;
    world.seaFloor = &floor;

    // A light haze outdoors; a cave's own fog takes over while it is enabled.
    engine::GameObject& haze = Child(engine, "Haze", *world.root);
    haze.AddComponent<engine::Fog>(glm::vec3(0.72f, 0.80f, 0.88f), 0.0011f);
    world.haze = &haze;
}

void WorldBuilder::BuildBoundary(engine::Engine& engine, GameWorld& world) {
    const WorldSettings& s = world.layout().settings();
    const PlayableBounds& b = world.layout().bounds();
    const float bottom = world.layout().seaLevel() - 80.0f;
    // boundaryHeight is the height of the wall tops in the world, not the walls' length. With the
    // sea at 0 and a boundaryHeight of 200, the walls run from -80 to 200: height 280, middle at
    // 60.
    const float height = s.boundaryHeight - bottom;
    const float t = s.boundaryThickness;
    const float midY = bottom + 0.5f * height;
    // Each wall is lengthened by one thickness at both ends so the corners are closed. With limits
    // of -1000 and 1000 and a thickness of 10, the span is 2020 and the east wall's centre is at
    // 1005, which leaves its inner face exactly on the limit.
    const float spanX = b.xUpLimit - b.xDownLimit + 2.0f * t, spanZ = b.zUpLimit - b.zDownLimit + 2.0f * t;
    const float cx = 0.5f * (b.xUpLimit + b.xDownLimit), cz = 0.5f * (b.zUpLimit + b.zDownLimit);
    struct Wall {
        const char* name;
        glm::vec3 centre, size;
    };
    const Wall walls[] = {
        {"BoundaryNorth", {cx, midY, b.zUpLimit + 0.5f * t}, {spanX, height, t}},
        {"BoundarySouth", {cx, midY, b.zDownLimit - 0.5f * t}, {spanX, height, t}},
        {"BoundaryEast", {b.xUpLimit + 0.5f * t, midY, cz}, {t, height, spanZ}},
        {"BoundaryWest", {b.xDownLimit - 0.5f * t, midY, cz}, {t, height, spanZ}},
    };
    for (const Wall& wall : walls) {
        engine::GameObject& object = Child(engine, wall.name, *world.root);
        object.SetTag("BoundaryCollider");
        // Invisible to rays: the horse's ground probe and the camera look through it.
        object.SetLayer(engine::Layers::kIgnoreRaycast);
        object.transform().SetLocalPosition(wall.centre);
        object.AddComponent<engine::BoxCollider>(wall.size);
        world.boundaries.emplace_back(&object);
    }
}

void WorldBuilder::BuildCaves(engine::Engine& engine, GameWorld& world) {
    const auto rock = PlainMaterial("CaveRock");
    for (const CaveSite& site : world.layout().caves()) {
        CaveZone zone;
        zone.site = site;
        engine::GameObject& cave = Child(engine, "Cave", *world.root);
        cave.transform().SetLocalPosition(site.entrance);
        // Everything below is placed in the cave's own space, so this one turn aims the hall mesh,
        // walls, doorway and fog together.
        cave.transform().SetLocalEulerAngles(glm::vec3(0.0f, site.yaw, 0.0f));

        engine::GameObject& hall = Child(engine, "CaveHall", cave);
        hall.AddComponent<engine::Renderer>(
            std::make_shared<const engine::Mesh>(SceneryMeshes::CaveHall(site, world.layout().seed())),
            std::vector<std::shared_ptr<engine::Material>>{rock});
        zone.hall = &hall;

        // Solid walls and roof, so the only way in is through the doorway.
        const float hw = site.halfWidth, depth = site.depth;
        const float bottom = site.WallBottom(), roof = site.RoofHeight();
        const float wallHeight = roof - bottom, mid = 0.5f * (roof + bottom);
        // Centre and size of the two sides, the back and the roof; the front stays open. With a
        // half width of 6 and a depth of 30, the left wall fills x -11 to -6 and z -2.5 to 32.5,
        // and the back wall z 30 to 35. Inner faces therefore lie on the hall's measurements, and
        // the roof slab, resting on the wall tops, overhangs the walls by a unit at each side.
        const glm::vec3 parts[][2] = {
            {{-(hw + 2.5f), mid, 0.5f * depth}, {5.0f, wallHeight, depth + 5.0f}},
            {{hw + 2.5f, mid, 0.5f * depth}, {5.0f, wallHeight, depth + 5.0f}},
            {{0.0f, mid, depth + 2.5f}, {2.0f * hw + 10.0f, wallHeight, 5.0f}},
            {{0.0f, roof + 2.5f, 0.5f * depth}, {2.0f * hw + 12.0f, 5.0f, depth + 7.0f}},
        };
        for (const auto& part : parts) {
            engine::GameObject& wall = Child(engine, "CaveWall", cave);
            wall.transform().SetLocalPosition(part[0]);
            wall.AddComponent<engine::BoxCollider>(part[1]);
        }

        // The doorway: passing through it takes the horse in, passing again takes it out.
        engine::GameObject& area = Child(engine, "CaveArea", cave);
        area.SetTag("CaveArea");
        // With a depth of 3 centred at 1.5, the doorway volume reaches from the entrance plane to
        // 3 units inside, across the full width and height between the walls.
        area.transform().SetLocalPosition(glm::vec3(0.0f, 0.5f * (roof + bottom), 1.5f));
        auto& door = area.AddComponent<engine::BoxCollider>(glm::vec3(2.0f * hw, wallHeight, 3.0f));
        door.SetTrigger(true);
        zone.area = &area;

        engine::GameObject& fog = Child(engine, "InnerFog", area);
        // Switched off before the fog is added, so the outdoor haze stays in force until something
        // enables this object.
        fog.SetActive(false);
        fog.AddComponent<engine::Fog>(glm::vec3(0.09f, 0.09f, 0.11f), 0.045f);
        zone.innerFogEffects.emplace_back(&fog);
        world.caves.push_back(std::move(zone));
    }
}

void WorldBuilder::BuildScatter(engine::Engine& engine, GameWorld& world) {
    // This table lives only for the duration of the call; the renderers keep the meshes, levels
    // and materials alive through their shared pointers.
    const SceneryMeshes kinds(world.layout().seed(), models_);
    engine::GameObject& trees = Child(engine, "Trees", *world.root);
    engine::GameObject& rocks = Child(engine, "Rocks", *world.root);
    engine::GameObject& grass = Child(engine, "Grass", *world.root);
    const std::vector<ScatterItem>& items = world.layout().scatter();
    world.trees.reserve(items.size());
    for (const ScatterItem& item : items) {
        const SceneryMeshes::Kind& kind = kinds.Of(item.kind);
        // Whatever is neither tree nor grass counts as rock, so a newly added scatter kind would
        // land here and in the rocks list.
        engine::GameObject* group = IsTree(item.kind) ? &trees : item.kind == ScatterKind::Grass ? &grass : &rocks;
        engine::GameObject& object = engine.CreateObject(kind.mesh->name(), group);
        engine::Transform& t = object.transform();
        t.SetLocalPosition(item.position);
        t.SetLocalEulerAngles(glm::vec3(0.0f, item.yaw, 0.0f));
        // The kind's height and radius are measured at scale 1, so the colliders below are given
        // those unscaled and rely on this scale.
        t.SetLocalScale(glm::vec3(item.scale));
        auto& renderer =
            object.AddComponent<engine::Renderer>(kind.mesh, std::vector<std::shared_ptr<engine::Material>>{kind.material});
        renderer.lods = kind.lods;
        if (IsTree(item.kind)) {
            object.SetTag("Tree");
            if (kind.trunkRadius > 0.0f && kind.height > 0.0f) {
                // The capsule is 0.7 of the tree's height and centred at half of that, so it
                // starts at the foot and leaves the top of the crown free: a tree 10 units high
                // gets one 7 long, centred at 3.5.
                auto& trunk = object.AddComponent<engine::CapsuleCollider>(kind.trunkRadius, kind.height * 0.7f);
                trunk.SetCenter(glm::vec3(0.0f, kind.height * 0.35f, 0.0f));
            }
            world.trees.emplace_back(&object);
        } else if (item.kind == ScatterKind::Grass) {
            renderer.castShadows = false;
            renderer.thinRank = ThinRank(item.position);
            world.grass.emplace_back(&object);
        } else {
            // Only large rocks get a body, and only when the kind has a radius; other rocks are
            // for show.
            if (item.kind == ScatterKind::RockLarge && kind.trunkRadius > 0.0f) {
                auto& body = object.AddComponent<engine::SphereCollider>(kind.trunkRadius);
                body.SetCenter(glm::vec3(0.0f, 0.45f * kind.height, 0.0f));
            }
            world.rocks.emplace_back(&object);
        }
    }
}

}  // namespace velmora
