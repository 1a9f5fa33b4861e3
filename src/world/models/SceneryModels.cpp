/*
 * Grows trees, rocks and grass as single meshes out of seeded random numbers. Each builder passes
 * a shape function to AddMeshJoint, which runs it with a generator seeded from the mesh key and
 * hangs the result on the root. Since one generator feeds a whole shape, adding or moving a draw
 * changes everything drawn after it. Trees and rocks then get one simple collider with fixed
 * measurements, while grass gets none.
 */
#include "world/models/SceneryModels.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Random.h"
#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

using V = glm::vec3;

// Scenery is one part drawn in vertex colours, so the world can draw every copy of a kind in
// one instanced call (ModelKit::SceneryMesh).
int AddMeshJoint(ModelAssets& a, ModelRecipe& r, const std::string& key, const std::function<void(MeshBuilder&, engine::Random&)>& shape) {
    // The generator is created inside the mesh function, so each build of a key starts from the
    // same seed and gives the same shape.
    const std::uint64_t seed = a.SeedFor(key + ".Shape");
    return r.Add("Mesh", 0, {0, 0, 0}, {}, a.Mesh(key, [&](MeshBuilder& m) {
                     engine::Random random(seed);
                     shape(m, random);
                 }), MaterialRole::Plain);
}

// Adds one randomly turned, bevelled block. Its pose is applied on top of the caller's transform,
// which is put back at the end.
void Lump(MeshBuilder& m, engine::Random& random, const V& at, const V& size, const glm::vec4& color) {
    const glm::mat4 saved = m.transform();
    m.SetColor(Palette::Vary(color, random, 0.08f)).SetJitter(0.1f);
    m.SetTransform(saved * MeshBuilder::Pose(at, {random.Range(-25.0f, 25.0f), random.Range(0.0f, 90.0f), random.Range(-25.0f, 25.0f)}));
    // The bevel uses the size before the random factor. Even at 0.8 it fits: two bevels take 0.56
    // of the shortest side's nominal length.
    m.BevelBox({0, 0, 0}, size * random.Range(0.8f, 1.15f), 0.28f * std::min({size.x, size.y, size.z}));
    m.SetTransform(saved);
}

}  // namespace

void SceneryModels::Pine(ModelAssets& a, ModelRecipe& r) {
    r.tag = "Tree";
    AddMeshJoint(a, r, "TreePine", [&](MeshBuilder& m, engine::Random& random) {
        const float height = random.Range(7.0f, 9.0f);
        m.SetColor(Palette::Hex(0x5a3c24)).SetJitter(0.08f);
        m.Cylinder({0, 0, 0}, height * 0.35f, 0.35f, 0.25f, 7);
        const glm::vec4 green = Palette::Hex(0x2f6a3a);
        const int tiers = 4;
        for (int i = 0; i < tiers; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(tiers);
            // Tiers start at 0.22, 0.41, 0.60 and 0.79 of the height and are 0.34 tall, so each
            // overlaps the next by 0.15. The first hides the trunk's top at 0.35, and the last
            // ends at 1.13, about 9 for a height of 8.
            const float base = height * (0.22f + 0.19f * static_cast<float>(i));
            const float radius = (2.4f - 1.6f * t) * random.Range(0.9f, 1.1f);
            m.SetColor(Palette::Vary(Palette::Shade(green, 0.85f + 0.15f * t), random, 0.06f)).SetJitter(0.06f);
            // A random turn for each eight-sided cone keeps the edges of the tiers from lining up.
            m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {0, random.Range(0.0f, 60.0f), 0}));
            m.Cylinder({0, base, 0}, height * 0.34f, radius, 0.0f, 8);
        }
        m.ResetTransform();
    });
    // Covers only the middle of the tree from the ground to 4, with the radius of the trunk's
    // foot; the spread of the branches doesn't block.
    r.AddCollider({1, ColliderShape::Capsule, {0, 2.0f, 0}, {0.35f, 4.0f, 0}, 1});
}

void SceneryModels::Oak(ModelAssets& a, ModelRecipe& r) {
    r.tag = "Tree";
    AddMeshJoint(a, r, "TreeOak", [&](MeshBuilder& m, engine::Random& random) {
        const float height = random.Range(3.0f, 3.8f);
        m.SetColor(Palette::Hex(0x6a4a2e)).SetJitter(0.08f);
        m.Limb({0, 0, 0}, {0, height, 0}, 0.45f, 0.3f, 7);
        for (int i = 0; i < 3; ++i) {
            // A third of a circle per branch, in radians. Shifts of up to 0.3 leave neighbours at
            // least 1.49 apart, so they can't cross over.
            const float ang = 2.094f * static_cast<float>(i) + random.Range(-0.3f, 0.3f);
            m.Limb({0, height * 0.75f, 0}, {1.3f * std::cos(ang), height + 0.9f, 1.3f * std::sin(ang)}, 0.2f, 0.1f, 5);
        }
        const glm::vec4 leaf = Palette::Hex(0x4f9a36);
        m.SetColor(Palette::Vary(leaf, random, 0.08f)).SetJitter(0.1f);
        m.Sphere({0, height + 1.6f, 0}, {2.2f, 1.7f, 2.2f}, 7, 4);
        for (int i = 0; i < 5; ++i) {
            // A fifth of a circle per clump; with shifts of up to 0.4 they still surround the main
            // crown.
            const float ang = 1.2566f * static_cast<float>(i) + random.Range(-0.4f, 0.4f);
            const float rr = random.Range(1.3f, 1.9f);
            m.SetColor(Palette::Vary(leaf, random, 0.12f));
            m.Sphere({rr * std::cos(ang), height + random.Range(0.6f, 1.8f), rr * std::sin(ang)}, V(random.Range(1.0f, 1.4f)), 6, 4);
        }
    });
    r.AddCollider({1, ColliderShape::Capsule, {0, 1.8f, 0}, {0.45f, 3.6f, 0}, 1});
}

void SceneryModels::Palm(ModelAssets& a, ModelRecipe& r) {
    r.tag = "Tree";
    AddMeshJoint(a, r, "TreePalm", [&](MeshBuilder& m, engine::Random& random) {
        const float lean = random.Range(0.8f, 1.6f);
        V p(0.0f);
        const int segments = 6;
        for (int i = 0; i < segments; ++i) {
            const float t = static_cast<float>(i + 1) / static_cast<float>(segments);
            // The squared lean bends the trunk more towards the top. With a lean of 1.2, halfway
            // up it is only 0.3 to the side, and at height 6 the full 1.2.
            const V q(lean * t * t, 6.0f * t, 0.0f);
            m.SetColor(Palette::Shade(Palette::Hex(0x9a7a52), i % 2 ? 0.9f : 1.0f)).SetJitter(0.05f);
            m.Limb(p, q, 0.3f - 0.025f * static_cast<float>(i), 0.28f - 0.025f * static_cast<float>(i), 6);
            // Each segment starts where the last one ended. After the loop p is the top of the
            // trunk, which fronds and nuts are placed by.
            p = q;
        }
        const glm::vec4 frond = Palette::Hex(0x3f8f2e);
        for (int i = 0; i < 7; ++i) {
            // Seven steps of 51.4 degrees make almost a full turn.
            const float yaw = 51.4f * static_cast<float>(i) + random.Range(-10.0f, 10.0f);
            m.SetColor(Palette::Vary(frond, random, 0.08f)).SetJitter(0.06f);
            m.SetTransform(MeshBuilder::Pose(p, {random.Range(20.0f, 35.0f), yaw, 0}));
            PartShapes::Plate(m, {{-0.12f, 0}, {0.12f, 0}, {0.5f, 1.0f}, {0.35f, 2.2f}, {0, 3.0f}, {-0.35f, 2.2f}, {-0.5f, 1.0f}}, 0.05f);
        }
        // p is already in mesh space, so the last frond's pose would shift the nuts a second time.
        m.ResetTransform();
        m.SetColor(Palette::Hex(0x5a3a1e)).SetJitter(0.05f);
        for (int i = 0; i < 3; ++i) {
            const float ang = 2.094f * static_cast<float>(i);
            m.Sphere(p + V(0.25f * std::cos(ang), -0.25f, 0.25f * std::sin(ang)), V(0.18f), 5, 3);
        }
    });
    // The capsule is upright although the trunk leans; its x of 0.6 is halfway to the top of a
    // trunk with the middle lean of 1.2.
    r.AddCollider({1, ColliderShape::Capsule, {0.6f, 3.0f, 0}, {0.3f, 6.0f, 0}, 1});
}

void SceneryModels::Rock(ModelAssets& a, ModelRecipe& r, bool large) {
    AddMeshJoint(a, r, large ? "RockLarge" : "RockSmall", [&](MeshBuilder& m, engine::Random& random) {
        const glm::vec4 grey = Palette::Hex(0x8a8a86);
        const float k = large ? 3.0f : 0.9f;
        // The main block is centred lower than half its height, so its underside sinks into the
        // ground.
        Lump(m, random, {0, 0.35f * k, 0}, V(1.2f, 0.9f, 1.0f) * k, grey);
        for (int i = 0; i < (large ? 4 : 2); ++i) {
            const float ang = random.Range(0.0f, 6.283f);
            Lump(m, random, V(0.55f * std::cos(ang), 0.15f, 0.55f * std::sin(ang)) * k, V(0.6f, 0.5f, 0.6f) * k, Palette::Shade(grey, 0.9f));
        }
        if (large) {
            m.SetColor(Palette::Hex(0x5a8a3a)).SetJitter(0.1f);
            m.Sphere({0.2f * k, 0.78f * k, 0.1f * k}, V(0.5f, 0.12f, 0.45f) * k, 6, 3);  // moss on top
        }
    });
    // Must match the k inside the shape function, or the collider no longer fits the rock.
    const float k = large ? 3.0f : 0.9f;
    r.AddCollider({1, ColliderShape::Box, {0, 0.4f * k, 0}, V(1.6f, 0.9f, 1.5f) * k});
}

void SceneryModels::GrassTuft(ModelAssets& a, ModelRecipe& r) {
    const int j = AddMeshJoint(a, r, "GrassTuft", [&](MeshBuilder& m, engine::Random& random) {
        const glm::vec4 green = Palette::Hex(0x5aa83a);
        for (int i = 0; i < 9; ++i) {
            // An evenly drawn radius packs the blades more densely towards the middle of the tuft.
            const float ang = random.Range(0.0f, 6.283f), rr = random.Range(0.0f, 0.3f);
            const V base(rr * std::cos(ang), 0.0f, rr * std::sin(ang));
            const V tip = base + V(random.Range(-0.15f, 0.15f), random.Range(0.4f, 0.7f), random.Range(-0.15f, 0.15f));
            // Without jitter a blade keeps one tone, and the variation lies between blades.
            m.SetColor(Palette::Vary(green, random, 0.12f)).SetJitter(0.0f);
            m.Spike(base, tip, 0.05f, 3);
        }
    });
    r.joint(j).castShadows = false;
}

}  // namespace velmora
