/*
 * Builds the meshes of the island's scenery: trees, rocks, grass patches, cave halls and the sea
 * floor. The constructor fills one entry per scatter kind: it flattens the kit's model when that
 * has vertices and otherwise grows the shape from primitives, then measures the mesh for height
 * and trunk radius, derives simpler levels and adds a material. Measuring and simplifying work on
 * the finished mesh, so grass is spread into a patch before them. CaveHall and SeaFloor stand
 * apart from those entries and return a new mesh on each call.
 */
#include "world/scene/SceneryMeshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/MeshSimplifier.h"
#include "world/models/MeshBuilder.h"
#include "world/models/ModelKit.h"
#include "world/models/Palette.h"

namespace velmora {

namespace {

const char* KindName(ScatterKind kind) {
    switch (kind) {
        case ScatterKind::TreePine: return "TreePine";
        case ScatterKind::TreeOak: return "TreeOak";
        case ScatterKind::TreePalm: return "TreePalm";
        case ScatterKind::RockSmall: return "RockSmall";
        case ScatterKind::RockLarge: return "RockLarge";
        default: return "GrassTuft";
    }
}

// A new kind needs its own case here, in KindName and in Grow; left to the default it silently
// becomes grass in all three.
ModelId KitModel(ScatterKind kind) {
    switch (kind) {
        case ScatterKind::TreePine: return ModelId::TreePine;
        case ScatterKind::TreeOak: return ModelId::TreeOak;
        case ScatterKind::TreePalm: return ModelId::TreePalm;
        case ScatterKind::RockSmall: return ModelId::RockSmall;
        case ScatterKind::RockLarge: return ModelId::RockLarge;
        default: return ModelId::GrassTuft;
    }
}

void Pine(MeshBuilder& b) {
    b.SetJitter(0.06f).SetColor(Palette::Hex(0x6B4A2F));
    b.Cylinder({0, 0, 0}, 3.0f, 0.36f, 0.24f, 6);
    b.SetJitter(0.1f).SetColor(Palette::Hex(0x2F6B3A));
    // Each cone is taller than the step up to the next, 3.2 against 1.8 and then 2.9 against 1.7,
    // so the tiers overlap and no gap shows between them.
    b.Cylinder({0, 1.8f, 0}, 3.2f, 2.5f, 0.0f, 7);
    b.SetColor(Palette::Hex(0x347540));
    b.Cylinder({0, 3.6f, 0}, 2.9f, 1.95f, 0.0f, 7);
    b.SetColor(Palette::Hex(0x3A7F46));
    b.Cylinder({0, 5.3f, 0}, 2.6f, 1.35f, 0.0f, 7);
}

void Oak(MeshBuilder& b) {
    b.SetJitter(0.06f).SetColor(Palette::Hex(0x5E4129));
    b.Cylinder({0, 0, 0}, 3.4f, 0.46f, 0.32f, 6);
    // The limb ends inside the second crown sphere, which hides its tip.
    b.Limb({0, 2.6f, 0}, {1.1f, 3.9f, 0.3f}, 0.2f, 0.12f, 5);
    b.SetJitter(0.12f).SetColor(Palette::Hex(0x4C8A3A));
    b.Sphere({0, 4.8f, 0}, {2.6f, 2.1f, 2.6f}, 7, 5);
    b.SetColor(Palette::Hex(0x558F3E));
    b.Sphere({1.4f, 4.2f, 0.7f}, {1.7f, 1.5f, 1.7f}, 6, 4);
    b.SetColor(Palette::Hex(0x44803A));
    b.Sphere({-1.2f, 4.4f, -0.8f}, {1.8f, 1.6f, 1.8f}, 6, 4);
}

void Palm(MeshBuilder& b) {
    b.SetJitter(0.06f).SetColor(Palette::Hex(0x8A6A45));
    const glm::vec3 trunk[] = {{0, 0, 0}, {0.35f, 2.1f, 0}, {1.0f, 4.1f, 0}, {1.8f, 5.8f, 0}};
    // Each piece of trunk starts as thick as the one below it ends, 0.32 to 0.27, then to 0.22,
    // then to 0.17, so the bends show no step.
    for (int i = 0; i < 3; ++i) b.Limb(trunk[i], trunk[i + 1], 0.32f - 0.05f * static_cast<float>(i), 0.27f - 0.05f * static_cast<float>(i), 5);
    b.SetJitter(0.1f).SetColor(Palette::Hex(0x3E8C3A));
    const glm::vec3 top = trunk[3] + glm::vec3(0, 0.15f, 0);
    for (int k = 0; k < 7; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 7.0f;
        // A frond rises 0.45 to its middle and then droops to 0.9 below the crown. Both halves are
        // 0.28 thick where they meet.
        const glm::vec3 mid = top + glm::vec3(std::cos(a) * 1.6f, 0.45f, std::sin(a) * 1.6f);
        const glm::vec3 tip = top + glm::vec3(std::cos(a) * 3.2f, -0.9f, std::sin(a) * 3.2f);
        b.Limb(top, mid, 0.32f, 0.28f, 3);
        b.Limb(mid, tip, 0.28f, 0.04f, 3);
    }
    b.SetColor(Palette::Hex(0x5B3D22));
    b.Sphere(top + glm::vec3(0.25f, -0.35f, 0.2f), {0.28f, 0.28f, 0.28f}, 5, 3);
    b.Sphere(top + glm::vec3(-0.2f, -0.35f, -0.15f), {0.26f, 0.26f, 0.26f}, 5, 3);
}

void Rock(MeshBuilder& b, bool large) {
    b.SetJitter(0.14f).SetColor(Palette::Hex(large ? 0x85807A : 0x8E8A84));
    if (large) {
        // The centres lie lower than the vertical radii, so a rock reaches below its origin (0.9 -
        // 1.9 = -1 here) and stays rooted where the ground falls away.
        b.Sphere({0, 0.9f, 0}, {2.6f, 1.9f, 2.2f}, 6, 4);
        b.SetColor(Palette::Hex(0x7A756F));
        b.Sphere({1.6f, 0.6f, 0.9f}, {1.4f, 1.1f, 1.3f}, 5, 3);
    } else {
        b.Sphere({0, 0.3f, 0}, {0.9f, 0.6f, 0.75f}, 5, 3);
    }
}

void Grass(MeshBuilder& b) {
    b.SetJitter(0.15f);
    for (int k = 0; k < 7; ++k) {
        // Odd blades are turned a further 0.4 radians to break up the even ring. The k % 3 terms
        // below give three sorts of blade, and those rooted further out are also taller: 0.7, 0.88
        // and 1.06.
        const float a = 6.2831853f * static_cast<float>(k) / 7.0f + 0.4f * static_cast<float>(k % 2);
        const float r = 0.15f + 0.1f * static_cast<float>(k % 3);
        const glm::vec3 base(std::cos(a) * r, 0.0f, std::sin(a) * r);
        const glm::vec3 tip(std::cos(a) * (r + 0.45f), 0.7f + 0.18f * static_cast<float>(k % 3), std::sin(a) * (r + 0.45f));
        b.SetColor(Palette::Mix(Palette::Hex(0x4F8F33), Palette::Hex(0x8DBF4A), static_cast<float>(k % 3) / 2.0f));
        b.Spike(base, tip, 0.09f, 3);
    }
}

// A few tufts round a point, turned and sized apart, as one patch of grass.
engine::Mesh Patch(const engine::Mesh& tuft, std::uint64_t seed) {
    engine::Mesh::Data d;
    engine::Random random(engine::Random::Derive(seed, 0x9A7Cull + 1));
    const int copies = 4;
    for (int k = 0; k < copies; ++k) {
        // Each copy keeps to its own quarter turn and strays at most 0.6 of it, so two neighbours
        // are never closer than 36 degrees. The first copy stands in the middle, where the angle
        // has no effect.
        const float a = 6.2831853f * (static_cast<float>(k) + random.Range(0.0f, 0.6f)) / static_cast<float>(copies);
        const float r = k == 0 ? 0.0f : random.Range(0.6f, 1.3f);
        const float yaw = random.Range(0.0f, 6.2831853f), size = random.Range(0.8f, 1.25f);
        const float c = std::cos(yaw) * size, sn = std::sin(yaw) * size;
        const glm::vec3 offset(r * std::cos(a), 0.0f, r * std::sin(a));
        // Taken before this copy's vertices are added: the tuft's indices count from 0 and must be
        // shifted past the copies already there.
        const auto base = static_cast<std::uint32_t>(d.positions.size());
        for (std::size_t v = 0; v < tuft.vertexCount(); ++v) {
            const glm::vec3 p = tuft.positions()[v];
            // The size is already folded into c and sn, so x and z are turned and scaled in one go
            // and only y needs the factor by itself.
            d.positions.push_back(offset + glm::vec3(c * p.x + sn * p.z, size * p.y, -sn * p.x + c * p.z));
            const glm::vec3 n = tuft.normals().empty() ? glm::vec3(0, 1, 0) : tuft.normals()[v];
            d.normals.push_back(glm::normalize(glm::vec3(c * n.x + sn * n.z, n.y, -sn * n.x + c * n.z)));
            d.colors.push_back(tuft.colors().empty() ? glm::vec4(1.0f) : tuft.colors()[v]);
        }
        for (std::uint32_t i : tuft.indices()) d.indices.push_back(base + i);
    }
    engine::Mesh patch(tuft.name());
    if (!d.positions.empty()) patch.Set(std::move(d));
    return patch;
}

}  // namespace

std::shared_ptr<const engine::LodChain> SceneryMeshes::Simpler(const engine::Mesh& mesh, ScatterKind kind) {
    struct Step {
        float share;         // of the full mesh's triangles
        float screenHeight;  // of the picture, below which the step is drawn
    };
    // Trees and rocks: a rough shape from about 60 m, a handful of faces from about 170 m (at
    // full detail and the usual field of view); grass patches fall to a few blades.
    const bool grass = kind == ScatterKind::Grass;
    const Step steps[2] = {{grass ? 0.3f : 0.35f, grass ? 0.05f : 0.12f}, {0.1f, grass ? 0.02f : 0.04f}};
    auto chain = std::make_shared<engine::LodChain>();
    // Holds the triangle count of the last level kept, so that the chain gets strictly lighter
    // from one level to the next.
    std::size_t last = mesh.triangleCount();
    for (const Step& step : steps) {
        // Both budgets are shares of the full mesh, not of the level before: a tree of 200
        // triangles aims at 70 and then 20. The floor of 4 matters for tiny meshes, where a tenth
        // of 20 would leave 2.
        const auto budget = static_cast<std::size_t>(static_cast<float>(mesh.triangleCount()) * step.share);
        engine::Mesh simpler = engine::MeshSimplifier::ClusterTo(mesh, std::max<std::size_t>(budget, 4));
        if (simpler.triangleCount() == 0 || simpler.triangleCount() >= last) continue;
        last = simpler.triangleCount();
        chain->levels.push_back({std::make_shared<const engine::Mesh>(std::move(simpler)), step.screenHeight});
    }
    // A null chain tells the caller that no simpler shape was found and there is only the full
    // mesh to draw.
    if (chain->levels.empty()) return nullptr;
    return chain;
}

engine::Mesh SceneryMeshes::Grow(ScatterKind kind, std::uint64_t seed) {
    // The kind is mixed into the seed, so the shape of one kind does not depend on which others
    // were grown before it.
    MeshBuilder b(engine::Random::Derive(seed, static_cast<std::uint64_t>(kind) + 1));
    switch (kind) {
        case ScatterKind::TreePine: Pine(b); break;
        case ScatterKind::TreeOak: Oak(b); break;
        case ScatterKind::TreePalm: Palm(b); break;
        case ScatterKind::RockSmall: Rock(b, false); break;
        case ScatterKind::RockLarge: Rock(b, true); break;
        default: Grass(b); break;
    }
    return b.Build(KindName(kind));
}

engine::Mesh SceneryMeshes::Flatten(const ModelRecipe& recipe) {
    engine::Mesh::Data d;
    const auto& joints = recipe.joints();
    // The root's own scale sits on top of every part's pose below the root.
    const glm::vec3 rootScale = joints.empty() ? glm::vec3(1.0f) : joints.front().scale;
    const glm::mat4 scaleRoot(glm::vec4(rootScale.x, 0, 0, 0), glm::vec4(0, rootScale.y, 0, 0),
                              glm::vec4(0, 0, rootScale.z, 0), glm::vec4(0, 0, 0, 1));
    for (std::size_t index = 0; index < joints.size(); ++index) {
        const ModelRecipe::Joint& joint = joints[index];
        // Flames and inactive parts are left out of the baked mesh, as are joints that only carry
        // a pose.
        if (!joint.mesh || joint.mesh->vertexCount() == 0 || !joint.active || joint.role == MaterialRole::Flame) continue;
        // One mesh cannot keep a colour per part, so the tint of the part's role is multiplied
        // into its vertex colours. Roles without a colour of their own take the general tint.
        glm::vec4 tint = recipe.look.tint;
        if (joint.role == MaterialRole::Body) tint = recipe.look.body;
        if (joint.role == MaterialRole::Wings) tint = recipe.look.wings;
        if (joint.role == MaterialRole::Glow) tint = recipe.look.glow;
        const glm::mat4 m = scaleRoot * recipe.RootFromJoint(static_cast<int>(index));
        // Normals need the inverse transpose when a part is scaled unevenly. Stretched by 2 along
        // x, the normal (1, 1, 0) must become (0.5, 1, 0) before normalising to stay square to the
        // surface.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const engine::Mesh& mesh = *joint.mesh;
        const auto base = static_cast<std::uint32_t>(d.positions.size());
        for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
            d.positions.push_back(glm::vec3(m * glm::vec4(mesh.positions()[v], 1.0f)));
            const glm::vec3 n = mesh.normals().empty() ? glm::vec3(0, 1, 0) : normalMatrix * mesh.normals()[v];
            // A normal of no length cannot be normalised, so it is replaced by straight up.
            d.normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
            const glm::vec4 c = mesh.colors().empty() ? glm::vec4(1.0f) : mesh.colors()[v];
            d.colors.push_back(glm::vec4(glm::vec3(c) * glm::vec3(tint), 1.0f));
        }
        // A mirroring part (negative scale) turns its triangles inside out: wind them back.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        const auto& idx = mesh.indices();
        // Swapping the last two corners turns (0, 1, 2) into (0, 2, 1). Indices left over after
        // the last full triangle are ignored.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            d.indices.push_back(base + idx[t]);
            d.indices.push_back(base + (mirrored ? idx[t + 2] : idx[t + 1]));
            d.indices.push_back(base + (mirrored ? idx[t + 1] : idx[t + 2]));
        }
    }
    engine::Mesh out(joints.empty() ? std::string("Scenery") : joints.front().name);
    if (!d.positions.empty()) out.Set(std::move(d));
    return out;
}

engine::Mesh SceneryMeshes::CaveHall(const CaveSite& cave, std::uint64_t seed) {
    MeshBuilder b(engine::Random::Derive(seed, 0xCA7Eull + 1));
    // The mesh is in the cave's own space: the doorway is at z = 0, the hall runs along +z to its
    // depth, and x = 0 is its middle line.
    const float hw = cave.halfWidth, depth = cave.depth;
    const float bottom = cave.WallBottom(), roof = cave.RoofHeight();
    const float wallHeight = roof - bottom;
    const float mid = 0.5f * (roof + bottom);
    // The hall itself: flat dark walls and ceiling, as the colliders have them.
    b.SetJitter(0.1f).SetColor(Palette::Hex(0x3F3C39));
    // The walls are 2 thick and stand outside the half width: at hw = 6 this one is centred on -7
    // and spans -8 to -6, which leaves the full 12 units of hall open.
    b.Box({-(hw + 1.0f), mid, 0.5f * depth}, {2.0f, wallHeight, depth});
    b.Box({hw + 1.0f, mid, 0.5f * depth}, {2.0f, wallHeight, depth});
    // The extra 4 units of width cover the ends of both side walls and close the corners.
    b.Box({0.0f, mid, depth + 1.0f}, {2.0f * hw + 4.0f, wallHeight, 2.0f});
    b.Box({0.0f, roof + 1.0f, 0.5f * depth}, {2.0f * hw + 4.0f, 2.0f, depth + 2.0f});
    // Outside, heaped boulders in the colours of the island's rock hide the walls, so the hall
    // reads as a rocky knoll with a mouth. None reaches into the hall.
    engine::Random random(engine::Random::Derive(seed, 0xB0ull + 1));
    auto lump = [&](glm::vec3 centre, glm::vec3 radii) {
        b.SetColor(Palette::Shade(Palette::Hex(0x807A73), random.Range(0.82f, 1.08f)));
        b.Sphere(centre, radii, 8, 6);
    };
    const int along = 6;
    for (int k = 0; k <= along; ++k) {
        // Both ends are included, so there are seven rows of boulders; a depth of 30 puts one
        // every 5 units.
        const float z = depth * static_cast<float>(k) / static_cast<float>(along);
        for (float side : {-1.0f, 1.0f}) {
            const float rx = random.Range(10.0f, 13.0f);
            // Each boulder is pushed out by its own radius from the wall's outer face. With hw = 6
            // and rx = 10 the centre is at 18 and the near side at 8, just where the wall ends.
            lump({side * (hw + 2.0f + rx), bottom + random.Range(0.3f, 0.45f) * wallHeight, z},
                 {rx, random.Range(0.5f, 0.65f) * wallHeight, random.Range(8.0f, 12.0f)});
        }
        const float ry = random.Range(5.0f, 8.0f);
        lump({random.Range(-2.0f, 2.0f), roof + 2.0f + ry * 0.6f, z},
             {hw + random.Range(8.0f, 12.0f), ry, random.Range(10.0f, 13.0f)});
    }
    // The same holds behind the hall: centred 8 beyond the back wall's outer face with a radius of
    // 8, it touches the wall without passing through.
    lump({0.0f, mid, depth + 2.0f + 8.0f}, {hw + 8.0f, 0.65f * wallHeight, 8.0f});
    // A lintel stone and two jambs frame the doorway.
    b.SetColor(Palette::Hex(0x6C6760));
    // The jambs have a radius of 3 but stand only 2.5 outside the opening, so each covers the raw
    // wall edge and narrows the doorway by about half a unit.
    b.Sphere({-(hw + 2.5f), 0.45f * roof, -1.0f}, {3.0f, 0.5f * roof, 2.5f}, 6, 4);
    b.Sphere({hw + 2.5f, 0.45f * roof, -1.0f}, {3.0f, 0.5f * roof, 2.5f}, 6, 4);
    b.Sphere({0.0f, roof + 2.0f, -1.0f}, {hw + 4.0f, 3.0f, 3.0f}, 7, 4);
    return b.Build("CaveHall");
}

engine::Mesh SceneryMeshes::SeaFloor(float size) {
    const float h = 0.5f * size;
    engine::Mesh::Data d;
    // The corners run counter-clockwise seen from above, which matches the upward normals. The
    // sheet lies at y = 0 round the origin, so its depth comes from wherever the caller places it.
    d.positions = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    d.normals.assign(4, glm::vec3(0, 1, 0));
    d.colors.assign(4, glm::vec4(0.36f, 0.40f, 0.36f, 1.0f));
    d.indices = {0, 1, 2, 0, 2, 3};
    engine::Mesh mesh("SeaFloor");
    mesh.Set(std::move(d));
    return mesh;
}

SceneryMeshes::SceneryMeshes(std::uint64_t seed, ModelKit* kit) {
    for (int k = 0; k < kScatterKindCount; ++k) {
        const auto kind = static_cast<ScatterKind>(k);
        Kind& out = kinds_[static_cast<std::size_t>(k)];
        engine::Mesh mesh;
        if (kit) {
            mesh = Flatten(*kit->Recipe(KitModel(kind)));
            out.fromKit = mesh.vertexCount() > 0;
        }
        // Reached without a kit, and also when the kit's recipe flattens to no vertices, so a kind
        // is not left without a shape.
        if (!out.fromKit) mesh = Grow(kind, seed);
        if (kind == ScatterKind::Grass) mesh = Patch(mesh, seed);
        mesh.SetName(KindName(kind));
        const engine::Aabb box = mesh.bounds();
        // This is the top above the foot at y = 0, not the full height of the box, so the part of
        // a rock below its origin does not count.
        out.height = box.IsEmpty() ? 0.0f : box.max.y;
        // The narrower side is used, so a crown or rock that is long in one direction does not get
        // too wide a radius.
        const float width = box.IsEmpty() ? 0.0f : std::min(box.size().x, box.size().z);
        switch (kind) {
            case ScatterKind::TreePine:
            case ScatterKind::TreeOak:
            // A width of 5 gives 0.45; a width of 2 would give 0.18 and is raised to 0.25, and one
            // of 8 would give 0.72 and is held at 0.6. Small rocks and grass get 0.
            case ScatterKind::TreePalm: out.trunkRadius = std::clamp(0.09f * width, 0.25f, 0.6f); break;
            case ScatterKind::RockLarge: out.trunkRadius = 0.4f * width; break;
            default: out.trunkRadius = 0.0f; break;
        }
        // The local mesh is moved from here, so every later step, the simpler levels included, has
        // to read out.mesh.
        out.mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
        out.lods = Simpler(*out.mesh, kind);
        out.material = std::make_shared<engine::Material>();
        out.material->name = std::string("Scenery.") + KindName(kind);
    }
}

}  // namespace velmora
