// The models' geometry and what the game wires up on them: identical meshes from the same
// seed, sound meshes, the sizes of bosses, the tags and colliders of world objects, the parts
// the game looks up by name, the clan horses' colour schemes and the scenery meshes the world
// draws instanced.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ParticleEmitter.h"
#include "support/EngineFixture.h"
#include "world/models/HorseSkins.h"
#include "world/models/ModelKit.h"
#include "world/models/PartDetail.h"

using namespace velmora;

namespace {

// Compares the values exactly, with no tolerance: the same seed has to reproduce the same numbers,
// not merely similar ones. The order of vertices and indices counts too.
bool SameMesh(const engine::Mesh& a, const engine::Mesh& b) {
    return a.data().positions == b.data().positions && a.data().normals == b.data().normals &&
           a.data().colors == b.data().colors && a.data().indices == b.data().indices;
}

// Shares one kit with seed 7 among its tests, while the engine that receives the built models
// belongs to the single test.
class ModelMeshes : public EngineFixture {
protected:
    static ModelKit& Kit() {
        static ModelKit kit(7);
        return kit;
    }
};

TEST(ModelKitSeed, TheSameSeedGivesIdenticalMeshesAndAnotherSeedGrowsOtherTrees) {
    // The first two kits share a seed but are separate objects, so equal meshes cannot come from a
    // shared cache within one kit.
    ModelKit a(42), b(42), c(43);
    for (const auto& e : ModelCatalog::All()) {
        const auto ra = a.Recipe(e.id), rb = b.Recipe(e.id);
        ASSERT_EQ(ra->joints().size(), rb->joints().size()) << e.key;
        for (std::size_t i = 0; i < ra->joints().size(); ++i) {
            const auto& ma = ra->joints()[i].mesh;
            const auto& mb = rb->joints()[i].mesh;
            // A joint may have no mesh, but then it must lack one in both kits; only after that is
            // it right to compare the contents.
            ASSERT_EQ(ma == nullptr, mb == nullptr) << e.key;
            if (ma) {
                EXPECT_TRUE(SameMesh(*ma, *mb)) << e.key << " part " << ra->joints()[i].path;
            }
        }
    }
    int differing = 0;
    for (ModelId id : ModelKit::SceneryIds())
        if (!SameMesh(*a.SceneryMesh(id).mesh, *c.SceneryMesh(id).mesh)) ++differing;
    // Asks for at least four differing pieces and not for all of them, so scenery that looks the
    // same under both seeds is allowed.
    EXPECT_GE(differing, 4) << "scenery should vary with the seed";
}

TEST_F(ModelMeshes, EveryModelHasSoundGeometry) {
    for (const auto& e : ModelCatalog::All()) {
        const auto recipe = Kit().Recipe(e.id);
        std::size_t triangles = 0;
        for (const auto& j : recipe->joints()) {
            // Joints without a mesh only position other parts and add no triangles.
            if (!j.mesh) continue;
            triangles += j.mesh->triangleCount();
            for (const glm::vec3& n : j.mesh->data().normals)
                ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << e.key << " " << j.path;
        }
        // The limits apply to the sum over all parts of the model, so a single part may well have
        // fewer than 20 triangles.
        EXPECT_GT(triangles, 20u) << e.key;
        EXPECT_LT(triangles, 20000u) << e.key << " is not low-poly";
    }
}

TEST_F(ModelMeshes, StandingModelsStandOnTheGround) {
    const ModelId standing[] = {ModelId::Horse, ModelId::Mate1,  ModelId::Foal3,       ModelId::Stag,     ModelId::Rabbit,
                                ModelId::Cerebus, ModelId::SpecialLion, ModelId::Compsagnathus, ModelId::BirdDino, ModelId::Mantis,
                                ModelId::DarkLord, ModelId::RivalHorse, ModelId::ClanHorse2, ModelId::PlantMonster,
                                ModelId::WiseCat, ModelId::Bonfire, ModelId::TreeOak, ModelId::Log};
    for (ModelId id : standing) {
        const engine::Aabb box = Kit().RestBounds(id);
        // The tolerance grows with the model: one 2 units tall may stand up to 0.12 above or below
        // the ground, one 10 units tall up to 0.6.
        EXPECT_NEAR(box.min.y, 0.0f, 0.06f * box.size().y) << ModelCatalog::Find(id)->key;
    }
}

TEST_F(ModelMeshes, BossesAreLargerThanTheirKindAndSuperBossesLargerStill) {
    for (const auto& e : ModelCatalog::All()) {
        if (e.category != ModelCategory::Boss && e.category != ModelCategory::SuperBoss) continue;
        // Measures the diagonal of the box around the resting model, which takes in all three
        // directions in one number.
        const float size = glm::length(Kit().RestBounds(e.id, true).size());
        const float base = glm::length(Kit().RestBounds(e.base, true).size());
        // The comparison is with the model named as the entry's base. If that has a diagonal of 4,
        // the boss must measure more than 5.
        EXPECT_GT(size, 1.25f * base) << e.key << " against " << ModelCatalog::Find(e.base)->key;
    }
}

TEST_F(ModelMeshes, WorldObjectsCarryTheirTagsAndColliders) {
    struct Case {
        ModelId id;
        const char* tag;
        bool trigger;
    };
    const Case cases[] = {{ModelId::Log, "Log", false},          {ModelId::Mushroom, "Mushroom", false},
                          {ModelId::WiseCat, "WiseCat", true},    {ModelId::BookLightning, "Book", true},
                          {ModelId::BookEarth, "Book", true},     {ModelId::ShadowBolt, "SpecialEffect", false},
                          {ModelId::VenomBolt, "SpecialEffect", false}, {ModelId::TreePine, "Tree", false},
                          {ModelId::TreePalm, "Tree", false},     {ModelId::Bonfire, "Untagged", true}};
    for (const Case& c : cases) {
        engine::GameObject& model = Kit().Build(engine, c.id);
        // The tag is read from the root object, whereas the colliders are gathered from the whole
        // model, since they may sit on a child.
        EXPECT_EQ(model.tag(), c.tag) << ModelCatalog::Find(c.id)->key;
        const auto colliders = model.GetComponentsInChildren<engine::Collider>();
        ASSERT_FALSE(colliders.empty()) << ModelCatalog::Find(c.id)->key;
        // Looks at the first collider found. Solid things such as logs and trees must block, while
        // the cat, the books and the bonfire let bodies through and report the contact.
        EXPECT_EQ(colliders[0]->isTrigger(), c.trigger) << ModelCatalog::Find(c.id)->key;
    }
    engine::GameObject& plain = Kit().Build(engine, ModelId::FencePiece, {nullptr, -1, false, true});
    EXPECT_TRUE(plain.GetComponentsInChildren<engine::Collider>().empty()) << "colliders were asked off";
}

TEST_F(ModelMeshes, ThePartsTheGameLooksUpAreThere) {
    engine::GameObject& horse = Kit().Build(engine, ModelId::Horse);
    // These parts are found by name, so renaming a joint in a recipe breaks the lookup without any
    // error from the compiler.
    EXPECT_NE(ModelKit::FindPart(horse, "ThrowHand"), nullptr);
    EXPECT_NE(ModelKit::FindPart(horse, "EffectHitTarget"), nullptr);
    EXPECT_NE(horse.GetComponent<engine::Collider>(), nullptr) << "the horse's model carries its own box";

    for (ModelId id : {ModelId::FireBall, ModelId::GreenBall, ModelId::BlueBall}) {
        engine::GameObject& ball = Kit().Build(engine, id);
        engine::Transform* flame = ModelKit::FindPart(ball, "FireballEffect");
        engine::Transform* burst = ModelKit::FindPart(ball, "ExplosionEffect");
        ASSERT_NE(flame, nullptr);
        ASSERT_NE(burst, nullptr);
        // Reads each part's own switch and not the state inherited from its parents: the flame
        // starts on, and the burst waits switched off with its emitter already in place.
        EXPECT_TRUE(flame->gameObject().activeSelf());
        EXPECT_FALSE(burst->gameObject().activeSelf()) << "the burst shows only when the ball explodes";
        EXPECT_NE(burst->gameObject().GetComponent<engine::ParticleEmitter>(), nullptr);
    }
    engine::GameObject& book = Kit().Build(engine, ModelId::BookNature);
    EXPECT_NE(ModelKit::FindPart(book, "BookModel"), nullptr);
    engine::GameObject& fire = Kit().Build(engine, ModelId::Bonfire);
    EXPECT_FALSE(fire.GetComponentsInChildren<engine::ParticleEmitter>().empty());
}

TEST_F(ModelMeshes, ClanHorsesAreWingedAndWearTheHorsesColourSchemes) {
    const auto& skins = Kit().skins();
    // The four clans wear schemes 1 to 4, so the list needs at least five entries; scheme 0 is not
    // used by them.
    ASSERT_GE(skins.size(), 5u);
    const ModelId clans[] = {ModelId::ClanHorse1, ModelId::ClanHorse2, ModelId::ClanHorse3, ModelId::ClanHorse4};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& model = Kit().Build(engine, clans[i]);
        const RendererCollection renderers = ModelKit::Renderers(model);
        ASSERT_TRUE(renderers.mainRenderer && renderers.wingsRenderer) << "clan " << i + 1;
        // Compares the material objects themselves, so a clan horse must share the scheme's
        // material and not carry a look-alike copy.
        EXPECT_EQ(renderers.mainRenderer->material(0), skins[static_cast<std::size_t>(i + 1)].bodyMat);
        EXPECT_EQ(renderers.wingsRenderer->material(0), skins[static_cast<std::size_t>(i + 1)].wingsMat);
        EXPECT_NE(ModelKit::FindPart(model, "WingL"), nullptr);
        EXPECT_NE(ModelKit::FindPart(model, "WingTipR"), nullptr);
    }
    // Dressed in another scheme, the parts that follow the skin renderers change with them.
    engine::GameObject& horse = Kit().Build(engine, ModelId::Horse);
    // Puts scheme 2 on the skin renderers. The frame after it gives the parts that follow them,
    // such as the head, time to take over the material.
    ASSERT_TRUE(Kit().ApplySkin(horse, 2));
    Frame();
    engine::Transform* head = ModelKit::FindPart(horse, "Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject().GetComponent<engine::Renderer>()->material(0), skins[2].bodyMat);
    // The size of the list is the first index past its end. The call must refuse it and leave
    // scheme 2 in place.
    EXPECT_FALSE(Kit().ApplySkin(horse, static_cast<int>(skins.size())));
    EXPECT_EQ(ModelKit::Renderers(horse).mainRenderer->material(0), skins[2].bodyMat) << "a bad index changes nothing";
}

TEST_F(ModelMeshes, SceneryDrawsWithTheOneMeshAndMaterialTheWorldInstances) {
    for (ModelId id : ModelKit::SceneryIds()) {
        const ModelKit::InstancedMesh piece = Kit().SceneryMesh(id);
        ASSERT_TRUE(piece) << ModelCatalog::Find(id)->key;
        EXPECT_GT(piece.mesh->triangleCount(), 0u);
        // Standing on y = 0; rocks may sink a little into the ground.
        const engine::Aabb& box = piece.mesh->bounds();
        // Together the two limits let the lowest point lie from a fifth of the height below the
        // ground to a fiftieth above it: for a tree 10 units tall, from -2 to 0.2.
        EXPECT_LE(box.min.y, 0.02f * box.size().y) << ModelCatalog::Find(id)->key << " floats";
        EXPECT_GE(box.min.y, -0.2f * box.size().y) << ModelCatalog::Find(id)->key << " is buried";
        engine::GameObject& a = Kit().Build(engine, id);
        engine::GameObject& b = Kit().Build(engine, id);
        const auto ra = a.GetComponentsInChildren<engine::Renderer>();
        const auto rb = b.GetComponentsInChildren<engine::Renderer>();
        // Exactly one renderer is required, because the world draws one mesh with one material; a
        // second part would be missing from the instanced copies.
        ASSERT_EQ(ra.size(), 1u);
        ASSERT_EQ(rb.size(), 1u);
        // Compares the pointers, so a built copy must use the very mesh that the world draws and
        // not an equal one.
        EXPECT_EQ(ra[0]->mesh(), piece.mesh);
        EXPECT_EQ(rb[0]->material(0), piece.material) << "copies must share the material to be batched";
    }
    // Both a model that is not scenery and an id outside the catalogue give an empty result, which
    // callers can test like a pointer.
    EXPECT_FALSE(Kit().SceneryMesh(ModelId::Horse));
    EXPECT_FALSE(Kit().SceneryMesh(ModelId::Count));
}

// Creatures, the horse and its kin are hierarchies of part meshes; far away each part draws
// a clustered copy with fewer triangles, the parts sharing a mesh share its chain, and a
// built model's renderers carry the recipe's chains.
TEST_F(ModelMeshes, AnimatedModelsGetSimplerPartsForFarAway) {
    // The categories whose models must have simpler parts for the distance; entries of other
    // categories are skipped.
    const ModelCategory animated[] = {ModelCategory::Horse, ModelCategory::Family, ModelCategory::Creature,
                                      ModelCategory::Clan, ModelCategory::Boss, ModelCategory::SuperBoss};
    int checked = 0;
    for (const auto& e : ModelCatalog::All()) {
        if (std::find(std::begin(animated), std::end(animated), e.category) == std::end(animated)) continue;
        SCOPED_TRACE(e.key);
        const auto recipe = Kit().Recipe(e.id);
        // Sum the triangles of the model drawn close up and drawn at the simplest level of each
        // part.
        std::size_t full = 0, coarsest = 0;
        std::map<const engine::Mesh*, const engine::LodChain*> chainOf;
        for (const auto& j : recipe->joints()) {
            if (!j.mesh) continue;
            full += j.mesh->triangleCount();
            // The first part with a given mesh records its chain and later ones leave that entry
            // alone, so the comparison below catches a second chain made for the same mesh.
            const auto [it, fresh] = chainOf.try_emplace(j.mesh.get(), j.lods.get());
            EXPECT_EQ(it->second, j.lods.get()) << "parts with one mesh share one chain: " << j.path;
            // A part may go without a chain only if it is small enough already. It then counts
            // with all its triangles at a distance as well.
            if (!j.lods) {
                EXPECT_LE(j.mesh->triangleCount(), PartDetail::kMinTriangles) << j.path << " has no simpler copy";
                coarsest += j.mesh->triangleCount();
                continue;
            }
            std::size_t last = j.mesh->triangleCount();
            float threshold = 1.0f;
            // Walks from fine to coarse. Triangles and screen height must both fall strictly from
            // level to level, the first starting below the full mesh and below 1, so a smaller
            // image never selects a heavier mesh.
            for (const auto& level : j.lods->levels) {
                EXPECT_LT(level.mesh->triangleCount(), last) << j.path;
                EXPECT_LT(level.screenHeight, threshold) << j.path;
                // A cheap test of place: the middle of the simpler copy must lie inside the full
                // part, or the part would jump when the level changes.
                EXPECT_TRUE(j.mesh->bounds().Contains(level.mesh->bounds().center())) << j.path;
                last = level.mesh->triangleCount();
                threshold = level.screenHeight;
            }
            // After the loop this is the count of the last and coarsest level.
            coarsest += last;
        }
        // Strictly under half: with 1,000 triangles close up, 499 pass and 500 do not.
        EXPECT_LT(coarsest * 2, full) << "far away the model should draw under half its triangles";

        engine::GameObject& model = Kit().Build(engine, e.id);
        for (const engine::Renderer* r : model.GetComponentsInChildren<engine::Renderer>(true)) {
            // Looks up the mesh the renderer really uses. Finding it in the map shows that it came
            // from the recipe, and the chain must then be the one recorded for it.
            const auto it = chainOf.find(r->mesh().get());
            ASSERT_NE(it, chainOf.end()) << r->gameObject().name();
            EXPECT_EQ(r->lods.get(), it->second) << r->gameObject().name();
        }
        engine.Destroy(model);
        ++checked;
    }
    // Guards against an empty pass: if the categories matched too few entries, the loop would
    // check little and still succeed.
    EXPECT_GE(checked, 20);
}

TEST_F(ModelMeshes, AnIdOutsideTheCatalogueBuildsAnEmptyObject) {
    // An unknown id still gives a usable object, recognisable by its name, so the caller receives
    // a valid reference.
    engine::GameObject& missing = Kit().Build(engine, ModelId::Count);
    EXPECT_EQ(missing.name(), "MissingModel");
    // With no catalogue entry there is no size to take, so no collider is made and the result is
    // null.
    EXPECT_EQ(Kit().AddBodyCollider(missing, ModelId::Count), nullptr);
    engine::GameObject& host = engine.CreateObject("Stag host");
    // The collider goes on an object that holds no stag model, so its size has to come from the id
    // and not from the host's children.
    engine::BoxCollider* box = Kit().AddBodyCollider(host, ModelId::Stag);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->size().y, 1.0f);
}

}  // namespace
