// The island put into a real engine: the tags and layers the game's contact rules read, the
// ground a creature dropped from 200 units meets everywhere in the playable square, the walls,
// the cave doorways and their fog, and the same scene again from the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/WaterSurface.h"
#include "world/models/MeshBuilder.h"
#include "world/models/ModelKit.h"
#include "world/models/ModelRecipe.h"
#include "world/scene/SceneryMeshes.h"
#include "world/scene/GameLayers.h"
#include "world/scene/WorldBuilder.h"

using namespace velmora;

namespace {

constexpr std::uint64_t kSeed = 5;

// One engine and one island are built for the whole suite and shared by its tests, because the
// build is the costly step. Tests therefore read the world and put back what they add: the ball
// flung into the cave is destroyed before its test returns, so no later test can meet it.
class WorldSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clock_ = std::make_unique<engine::ManualClock>();
        engine_ = std::make_unique<engine::Engine>(*clock_);
        // Comes before the build, as it does in the same-seed test. The tag test later looks
        // layers up by the names "Terrain" and "Water".
        GameLayers::Name();
        world_ = std::make_unique<GameWorld>(WorldBuilder().Build(*engine_, kSeed));
    }
    static void TearDownTestSuite() {
        // Teardown runs in reverse order of setup. The world refers to objects living in the
        // engine, and the engine was constructed on the clock, so each goes before the thing it
        // depends on.
        world_.reset();
        engine_.reset();
        clock_.reset();
    }
    static engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(*engine_); }
    // Casts a ray of unlimited length and returns the tag of the collider it meets, or the word
    // "nothing" on a miss, so a failed comparison prints something readable. The point is written
    // to `at` only on a hit; after a miss the caller's own starting value remains.
    static std::string TagHit(const glm::vec3& from, const glm::vec3& dir, engine::LayerMask mask, glm::vec3* at = nullptr) {
        const auto hit = physics().Raycast(from, dir, std::numeric_limits<float>::infinity(), mask);
        if (!hit) return "nothing";
        if (at) *at = hit->point;
        return hit->collider->gameObject().tag();
    }

    static inline std::unique_ptr<engine::ManualClock> clock_;
    static inline std::unique_ptr<engine::Engine> engine_;
    static inline std::unique_ptr<GameWorld> world_;
};

// Counts a body's trigger entries by the other side's tag.
class TriggerLog : public engine::Component {
public:
    // Tags are appended in order and repeats are kept, so a count of 1 proves a single entry
    // rather than at least one.
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.gameObject().tag()); }
    std::vector<std::string> entered;
};

}  // namespace

TEST_F(WorldSceneTest, CollidersCarryTheTagsAndLayersTheGameReads) {
    const GameWorld& w = *world_;
    ASSERT_TRUE(w.terrain);
    EXPECT_EQ(w.terrain->tag(), "Terrain");
    EXPECT_EQ(w.terrain->layer(), engine::Layers::NameToLayer("Terrain"));
    EXPECT_NE(w.terrain->GetComponent<engine::TerrainCollider>(), nullptr);
    ASSERT_TRUE(w.water);
    EXPECT_EQ(w.water->tag(), "Water");
    EXPECT_EQ(w.water->layer(), engine::Layers::NameToLayer("Water"));
    ASSERT_NE(w.water->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_FALSE(w.water->GetComponent<engine::BoxCollider>()->isTrigger()) << "the horse swims on it";
    EXPECT_NE(w.water->GetComponent<engine::WaterSurface>(), nullptr);
    EXPECT_NE(w.water->GetComponent<engine::Renderer>(), nullptr) << "the sea is drawn";

    // Every collider in the world by tag: what must be there and how many.
    std::map<std::string, int> byTag;
    // An object counts once however many colliders it carries, so these are numbers of objects,
    // not of colliders.
    for (const auto& object : engine_->objects())
        if (!object->GetComponents<engine::Collider>().empty()) ++byTag[object->tag()];
    // Indexing the map with a tag no object carries yields 0, so a missing object shows up as a
    // plain count mismatch.
    EXPECT_EQ(byTag["Terrain"], 1);
    EXPECT_EQ(byTag["Water"], 1);
    EXPECT_EQ(byTag["BoundaryCollider"], 4);
    EXPECT_EQ(byTag["CaveArea"], static_cast<int>(w.layout().caves().size()));
    EXPECT_EQ(byTag["Tree"], static_cast<int>(w.trees.size()));
    // Ties the built objects back to the layout: each pine, oak and palm placed there must have
    // become one tree object.
    EXPECT_EQ(w.trees.size(), w.layout().Count(ScatterKind::TreePine) + w.layout().Count(ScatterKind::TreeOak) +
                                  w.layout().Count(ScatterKind::TreePalm));
    for (const auto& tree : w.trees) {
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->tag(), "Tree");
        EXPECT_NE(tree->GetComponent<engine::CapsuleCollider>(), nullptr);
    }
}

TEST_F(WorldSceneTest, ARayDownFrom200AnywhereInThePlayableAreaMeetsTerrainOrWater) {
    const GameWorld& w = *world_;
    const PlayableBounds& b = w.bounds();
    int terrain = 0, water = 0;
    // The grid begins and ends at least 1 unit inside the limits, which keeps the rays clear of
    // the walls' own position. Limits 1200 units apart would give 33 samples per axis: 1198 / 37
    // is 32.4, plus the first.
    for (float x = b.xDownLimit + 1.0f; x <= b.xUpLimit - 1.0f; x += 37.0f)
        for (float z = b.zDownLimit + 1.0f; z <= b.zUpLimit - 1.0f; z += 37.0f) {
            glm::vec3 at(0.0f);
            // A failed assertion leaves the whole test, so a hole in the ground reports its first
            // position instead of one failure per grid point.
            const std::string tag = TagHit({x, 200.0f, z}, {0, -1, 0}, w.groundLayers(), &at);
            ASSERT_TRUE(tag == "Terrain" || tag == "Water") << tag << " at " << x << ", " << z;
            if (tag == "Terrain") {
                ++terrain;
                // What the ray meets is exactly the ground the world reports.
                EXPECT_NEAR(at.y, w.GroundHeight(x, z), 0.02f) << x << ", " << z;
            } else {
                ++water;
                EXPECT_NEAR(at.y, w.layout().seaLevel(), 0.02f);
                EXPECT_LE(w.GroundHeight(x, z), w.layout().seaLevel() + 0.02f) << "water only over low ground";
            }
            // The same from 200 above the ground itself, whatever mountain stands there.
            const float above = w.GroundHeight(x, z) + 200.0f;
            const std::string again = TagHit({x, above, z}, {0, -1, 0}, w.groundLayers());
            ASSERT_TRUE(again == "Terrain" || again == "Water") << again << " at " << x << ", " << z;
        }
    // Both branches above must have run many times; otherwise an island that is all land or all
    // sea would pass the checks made per ray.
    EXPECT_GT(terrain, 500);
    EXPECT_GT(water, 500);
    // Just outside the walls a creature placed 300 units out still meets water.
    EXPECT_EQ(TagHit({b.xUpLimit + 300.0f, 200.0f, 0.0f}, {0, -1, 0}, w.groundLayers()), "Water");
}

TEST_F(WorldSceneTest, WallsStandAtTheLimitsOfThePlayableSquare) {
    const PlayableBounds& b = world_->bounds();
    // `axis` indexes the hit point's components, 0 for x and 2 for z, so one loop can compare each
    // wall with its own limit.
    const struct {
        glm::vec3 dir;
        float limit;
        int axis;
    } cases[] = {
        {{1, 0, 0}, b.xUpLimit, 0}, {{-1, 0, 0}, b.xDownLimit, 0}, {{0, 0, 1}, b.zUpLimit, 2}, {{0, 0, -1}, b.zDownLimit, 2},
    };
    for (const auto& c : cases) {
        glm::vec3 at(0.0f);
        // High above the mountains, so only a wall can be in the way.
        EXPECT_EQ(TagHit({0.0f, 400.0f, 0.0f}, c.dir, engine::kAllLayers, &at), "BoundaryCollider");
        // The ray comes from the middle of the square, so the point it meets is the wall's inner
        // face. That face, not the wall's centre, has to lie on the limit.
        EXPECT_NEAR(at[c.axis], c.limit, 0.05f);
        // The horse's own ground probe and the camera, on the default ray layers, look through them.
        EXPECT_EQ(TagHit({0.0f, 400.0f, 0.0f}, c.dir, engine::kDefaultRaycastLayers), "nothing");
    }
}

TEST_F(WorldSceneTest, ABodyPassingThroughACaveDoorwayEntersTheCaveArea) {
    ASSERT_FALSE(world_->caves.empty());
    const CaveZone& cave = world_->caves.front();
    ASSERT_TRUE(cave.area);
    EXPECT_EQ(cave.area->tag(), "CaveArea");
    auto* door = cave.area->GetComponent<engine::BoxCollider>();
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->isTrigger());
    ASSERT_FALSE(cave.innerFogEffects.empty());
    for (const auto& fog : cave.innerFogEffects) {
        ASSERT_TRUE(fog);
        EXPECT_FALSE(fog->activeSelf()) << "no fog until the horse goes in";
        EXPECT_NE(fog->GetComponent<engine::Fog>(), nullptr);
    }

    // A ball flung from outside the doorway into the hall, without gravity.
    const float a = glm::radians(cave.site.yaw);
    const glm::vec3 inward(std::sin(a), 0.0f, std::cos(a));
    // Six units outside the doorway and halfway up it. With the entrance at height 10 and the roof
    // at 14, the ball starts at height 12.
    const glm::vec3 start = cave.site.entrance - inward * 6.0f + glm::vec3(0, 0.5f * (cave.site.roof - cave.site.entrance.y), 0);
    engine::GameObject& ball = engine_->CreateObject("Ball");
    ball.transform().SetPosition(start);
    ball.AddComponent<engine::SphereCollider>(0.5f);
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    auto& log = ball.AddComponent<TriggerLog>();
    body.SetVelocity(inward * 10.0f);
    // 90 frames of 1/60 s make 1.5 s, which at 10 units per second is about 15 units: from 6
    // outside to roughly 9 inside, well past the 3 required below.
    for (int i = 0; i < 90; ++i) {
        // Set again before each frame so that a brush with the rock cannot leave the ball slowed
        // or turned for the rest of the flight.
        body.SetVelocity(inward * 10.0f);
        // The manual clock moves only when told to, so it has to advance before the frame that is
        // meant to simulate that time.
        clock_->Advance(1.0 / 60.0);
        engine_->Frame();
    }
    // Exactly one: remaining inside the area over many frames must not be reported as further
    // entries.
    EXPECT_EQ(std::count(log.entered.begin(), log.entered.end(), "CaveArea"), 1);
    EXPECT_GT(glm::dot(ball.transform().position() - cave.site.entrance, inward), 3.0f) << "it got inside";
    engine_->DestroyImmediate(ball);
}

TEST(WorldScene, SameSeedBuildsTheSameScene) {
    // A smaller island than the game's, built by the same code, keeps two builds quick.
    WorldSettings small;
    small.terrain.resolution = 129;
    small.terrain.islandRadius = 520.0f;
    small.playableHalfSize = 600.0f;
    struct Scene {
        std::vector<glm::vec3> placements;
        std::vector<std::vector<glm::vec3>> chunks;
        std::size_t objects = 0;
    };
    // Each build gets its own clock and engine, so nothing carries over from one to the next. The
    // world and engine die when the lambda returns, which is why positions and mesh vertices are
    // copied into `Scene` by value.
    auto build = [&](std::uint64_t seed) {
        engine::ManualClock clock;
        engine::Engine engine(clock);
        GameLayers::Name();
        const GameWorld w = WorldBuilder(nullptr, small).Build(engine, seed);
        Scene scene;
        for (const auto* group : {&w.trees, &w.rocks, &w.grass})
            for (const auto& o : *group) scene.placements.push_back(o->transform().position());
        for (const auto& chunk : w.terrainChunks)
            scene.chunks.push_back(chunk->GetComponent<engine::Renderer>()->mesh()->positions());
        scene.objects = engine.objectCount();
        return scene;
    };
    const Scene a = build(9), b = build(9), c = build(10);
    // Two empty scenes would compare equal, so the match below means something only if there are
    // placements.
    EXPECT_FALSE(a.placements.empty());
    // Compared exactly and in order, with no tolerance: the same seed must repeat the same
    // arithmetic and the same sequence of objects.
    EXPECT_EQ(a.placements, b.placements);
    EXPECT_EQ(a.chunks, b.chunks);
    EXPECT_EQ(a.objects, b.objects);
    EXPECT_NE(a.placements, c.placements);
}

TEST(WorldScene, AModelIsFlattenedIntoOneMeshWithItsPartColoursBakedIn) {
    // A root scaled by 2 holding a leaf 1 up and a mirrored copy of it 1 to the side.
    MeshBuilder builder(3);
    builder.SetColor(glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
    // This winding faces up: the edges (0, 0, 1) and (1, 0, 0) have the cross product (0, 1, 0).
    builder.Triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    const auto triangle = builder.BuildShared("Leaf");
    ModelRecipe recipe("Bush", 2.0f);
    // The tint multiplies the vertex colour channel by channel: (0.5, 1, 1) times (1, 0.5, 1)
    // gives the (0.5, 0.5, 1) expected below.
    recipe.look.tint = glm::vec4(1.0f, 0.5f, 1.0f, 1.0f);
    recipe.Add("Leaf", 0, {0, 1, 0}, {}, triangle, MaterialRole::Plain);
    const int mirrored = recipe.Add("LeafMirrored", 0, {1, 0, 0}, {}, triangle, MaterialRole::Plain);
    // A negative scale on one axis turns the triangle over, so unless its winding is reversed it
    // would face down.
    recipe.joint(mirrored).scale = glm::vec3(-1, 1, 1);
    recipe.Add("Aura", 0, {0, 0, 0}, {}, triangle, MaterialRole::Flame);

    const engine::Mesh mesh = SceneryMeshes::Flatten(recipe);
    ASSERT_EQ(mesh.vertexCount(), 6u) << "the see-through aura is left out";
    EXPECT_EQ(mesh.positions()[0], glm::vec3(0, 2, 0)) << "root scale applied";
    EXPECT_EQ(mesh.positions()[2], glm::vec3(2, 2, 0));
    // Position 5 is still the third corner of the second triangle, so the rewinding must happen in
    // the indices while the vertices keep their order.
    EXPECT_EQ(mesh.positions()[5], glm::vec3(0, 0, 0)) << "mirrored part: x = 2 * (1 - 1)";
    for (const glm::vec4& c : mesh.colors()) EXPECT_EQ(c, glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    // Every triangle still faces up: the mirrored one was wound back.
    for (std::size_t t = 0; t < mesh.indices().size(); t += 3) {
        const auto& p = mesh.positions();
        const glm::vec3 n = glm::cross(p[mesh.indices()[t + 1]] - p[mesh.indices()[t]], p[mesh.indices()[t + 2]] - p[mesh.indices()[t]]);
        EXPECT_GT(n.y, 0.0f) << "triangle " << t / 3;
    }
    // A recipe to which no parts were added gives an empty mesh, not a failure.
    EXPECT_EQ(SceneryMeshes::Flatten(ModelRecipe("Empty")).vertexCount(), 0u);
}

TEST(WorldScene, EverySceneryKindHasAMeshWithOrWithoutTheModelKit) {
    ModelKit kit(4);
    // The cast gives both list elements one type; a bare nullptr beside a ModelKit pointer would
    // not compile here.
    for (ModelKit* models : {static_cast<ModelKit*>(nullptr), &kit}) {
        const SceneryMeshes kinds(4, models);
        for (int k = 0; k < kScatterKindCount; ++k) {
            const auto kind = static_cast<ScatterKind>(k);
            const SceneryMeshes::Kind& m = kinds.Of(kind);
            ASSERT_TRUE(m.mesh) << k;
            EXPECT_GT(m.mesh->triangleCount(), 0u) << k;
            ASSERT_TRUE(m.material) << k;
            // Trees must be taller than 3 units and other kinds taller than 0.2, which catches a
            // model built at the wrong scale.
            EXPECT_GT(m.height, IsTree(kind) ? 3.0f : 0.2f) << k;
            EXPECT_LT(m.height, 20.0f) << k;
            if (IsTree(kind)) {
                EXPECT_GT(m.trunkRadius, 0.0f) << "trees stop the horse, kind " << k;
            }
        }
    }
}

TEST_F(WorldSceneTest, SceneryAndTerrainCarrySimplerLevelsAndGrassCanBeThinned) {
    const GameWorld& w = *world_;
    struct Group {
        const char* name;
        const std::vector<engine::Ref<engine::GameObject>>* objects;
    };
    const Group groups[] = {{"trees", &w.trees}, {"rocks", &w.rocks}, {"grass", &w.grass}, {"terrain", &w.terrainChunks}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        ASSERT_FALSE(g.objects->empty());
        for (const auto& object : *g.objects) {
            const engine::Renderer* r = object->GetComponent<engine::Renderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_NE(r->lods, nullptr) << object->name() << " has no simpler levels";
            ASSERT_FALSE(r->lods->levels.empty());
            // Starts from the full mesh, so the first simpler level must already have fewer
            // triangles, and each later one fewer than the level before: 200, 80, 20 passes, 200,
            // 80, 80 does not.
            std::size_t triangles = r->mesh()->triangleCount();
            // Starting at 1 forces the first level's screen height below 1 as well; equal
            // thresholds fail, since the comparison is strict.
            float threshold = 1.0f;
            for (const engine::LodChain::Level& level : r->lods->levels) {
                ASSERT_NE(level.mesh, nullptr);
                EXPECT_LT(level.mesh->triangleCount(), triangles) << object->name();
                EXPECT_GT(level.mesh->triangleCount(), 0u);
                EXPECT_LT(level.screenHeight, threshold) << "thresholds fall from level to level";
                triangles = level.mesh->triangleCount();
                threshold = level.screenHeight;
            }
        }
    }
    // Grass ranks spread evenly, so a density keeps about that share; nothing else thins.
    std::size_t belowHalf = 0;
    for (const auto& patch : w.grass) {
        const float rank = patch->GetComponent<engine::Renderer>()->thinRank;
        ASSERT_GE(rank, 0.0f);
        ASSERT_LT(rank, 1.0f);
        belowHalf += rank < 0.5f;
    }
    // With 1000 patches, between 450 and 550 must rank below one half.
    EXPECT_NEAR(static_cast<double>(belowHalf) / static_cast<double>(w.grass.size()), 0.5, 0.05);
    // A negative rank lies outside the range from 0 to 1 that grass uses, so trees cannot be
    // mistaken for something to thin.
    for (const auto& tree : w.trees) EXPECT_LT(tree->GetComponent<engine::Renderer>()->thinRank, 0.0f);
}
