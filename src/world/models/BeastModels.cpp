/*
 * Fills a ModelRecipe for each beast in the same order. A Quadruped description sets proportions
 * and colours, AddQuadruped turns it into joints, AddExtra hangs the parts that tell the species
 * apart on those joints, and AddCreatureClips adds the movement. The extras need the joint indices
 * that AddQuadruped returns, so they must come after it. Sizes are in unscaled model units with
 * the front towards +z; the scale on joint 0 then enlarges the whole animal.
 */
#include "world/models/BeastModels.h"

#include <cmath>
#include <string>

#include "world/models/CreatureClips.h"
#include "world/models/CreatureRigs.h"
#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

using V = glm::vec3;
using Rigs = CreatureRigs;
using Plan = CreatureClips::Plan;

// Each side is a main beam in two pieces with three tines. Both pieces have radius 0.022 at `mid`,
// so the beam tapers without a step. All points and radii are multiplied by `size`, which keeps
// the shape at any scale.
void Antlers(MeshBuilder& m, float size) {
    m.SetColor(Palette::Hex(0xe3d3b0)).SetJitter(0.06f);
    // `x` is the side: multiplying only the x coordinates by it mirrors one antler into the other.
    for (float x : {-1.0f, 1.0f}) {
        const V base(0.05f * x, 0.08f, 0.0f), mid(0.16f * x, 0.3f, -0.06f), top(0.26f * x, 0.5f, -0.16f);
        m.Limb(base * size, mid * size, 0.028f * size, 0.022f * size, 5);
        m.Limb(mid * size, top * size, 0.022f * size, 0.01f * size, 5);
        m.Limb(mid * size, V(0.22f * x, 0.42f, 0.08f) * size, 0.016f * size, 0.006f * size, 4);
        // The lower tine grows from halfway along the first piece, (0.105, 0.19, -0.03) on the +x
        // side, so it stays attached if `base` or `mid` is moved.
        m.Limb(((base + mid) * 0.5f) * size, V(0.04f * x, 0.3f, 0.12f) * size, 0.016f * size, 0.006f * size, 4);
        m.Limb(((mid + top) * 0.5f) * size, V(0.34f * x, 0.42f, -0.04f) * size, 0.014f * size, 0.005f * size, 4);
    }
}

// Scatters small flat boxes over the back. The seed fixes the pattern, so a rebuilt model gets the
// same spots.
void Spots(MeshBuilder& m, const glm::vec3& body, int count, std::uint64_t seed) {
    engine::Random random(seed);
    m.SetColor(Palette::Hex(0xf6efe0)).SetJitter(0.0f);
    for (int i = 0; i < count; ++i) {
        // `a` is the angle from straight up, in radians: 1.2 is about 69 degrees, which keeps
        // spots off the belly. `z` is a fraction of the body's half length.
        const float a = random.Range(-1.2f, 1.2f), z = random.Range(-0.7f, 0.7f);
        const V n(std::sin(a), std::cos(a), 0.0f);
        const V p(n.x * body.x * 0.98f, n.y * body.y * 0.98f, z * body.z);
        // Turning by -a about z brings the box's up axis onto `n`, so the spot lies flat on the
        // coat. The factor 0.98 above sinks it slightly into the body.
        m.SetTransform(MeshBuilder::Pose(p, {0, 0, -glm::degrees(a)}));
        m.Box({0, 0, 0}, {0.05f, 0.02f, 0.06f});
    }
    // Without this, anything added to the builder later would inherit the last spot's pose.
    m.ResetTransform();
}

// Places a row of spikes along the spine, following the curve of the body. `count` must be at
// least 2, because the spacing divides by count - 1.
void BackSpikes(MeshBuilder& m, const glm::vec3& body, int count, const glm::vec4& color) {
    m.SetColor(color).SetJitter(0.06f);
    for (int i = 0; i < count; ++i) {
        // Runs from -0.7 to 0.7 of the body's half length: 6 spikes are 0.28 apart.
        const float t = -0.7f + 1.4f * static_cast<float>(i) / static_cast<float>(count - 1);
        // Height of an ellipse at `t`, slightly reduced. For body.y = 0.3 it is about 0.20 at the
        // two ends and 0.28 near the middle.
        const float y = body.y * std::sqrt(std::max(0.05f, 1.0f - t * t)) * 0.95f;
        // The foot starts 0.05 below that height so no gap shows, and the tip leans back by 0.08.
        m.Spike({0, y - 0.05f, t * body.z}, {0, y + 0.22f * body.y + 0.1f, t * body.z - 0.08f}, 0.07f * body.y + 0.02f, 4);
    }
}

}  // namespace

// Builds the adult or the fawn from one description. The fawn has its own proportions rather than
// being a shrunken adult, and carries spots where the adult has antlers.
void BeastModels::Stag(ModelAssets& a, ModelRecipe& r, bool fawn) {
    Rigs::Quadruped s;
    s.kind = fawn ? "Fawn" : "Stag";
    s.body = fawn ? V(0.2f, 0.22f, 0.42f) : V(0.26f, 0.3f, 0.62f);
    s.upperLeg = fawn ? 0.36f : 0.5f;
    s.lowerLeg = fawn ? 0.42f : 0.55f;
    s.legRadius = fawn ? 0.045f : 0.055f;
    s.legX = fawn ? 0.11f : 0.15f;
    // Tied to the body length so the legs stay under it: 0.446 for the stag, 0.302 for the fawn.
    s.legFrontZ = 0.72f * s.body.z;
    s.legHindZ = -0.72f * s.body.z;
    s.neck = fawn ? V(0, 0.3f, 0.18f) : V(0, 0.45f, 0.28f);
    s.neckRadius = fawn ? 0.08f : 0.11f;
    s.head = fawn ? V(0.085f, 0.085f, 0.11f) : V(0.1f, 0.1f, 0.14f);
    s.snout = fawn ? 0.1f : 0.16f;
    s.tail = 0.14f;
    s.tailRadius = 0.05f;
    s.ears = fawn ? 0.13f : 0.12f;
    s.coat = Palette::Hex(fawn ? 0xb07a45 : 0x8a5a34);
    s.belly = Palette::Hex(0xe8d2b0);
    s.paw = Palette::Hex(0x2a2220);
    // Total leg length is 1.05 x 1.8 = 1.89 for the stag and 0.78 x 1.3 = 1.01 for the fawn.
    r.joint(0).scale = V(fawn ? 1.3f : 1.8f);
    const Rigs::Joints j = Rigs::AddQuadruped(a, r, s);
    if (fawn)
        Rigs::AddExtra(a, r, "Spots", j.body, {0, 0, 0}, "Fawn.Spots", [&](MeshBuilder& m) { Spots(m, s.body, 14, 5); });
    else
        Rigs::AddExtra(a, r, "Antlers", j.head, {0, 0.06f, 0.02f}, "Stag.Antlers", [](MeshBuilder& m) { Antlers(m, 1.0f); });
    Rigs::AddExtra(a, r, "Scut", j.tail, {0, -0.06f, -0.1f}, s.kind + ".Scut", [](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0xfaf6ee)).SetJitter(0.04f);
        m.Sphere({0, 0, 0}, {0.05f, 0.07f, 0.04f}, 6, 4);
    });
    r.clipNames = {{"Idle", "Sniff"}, "Gallop", "Butt", "Fall", "Swim", ""};
    CreatureClips::AddCreatureClips(a, r, s.kind, Plan::Quadruped);
}

// Uses the same quadruped rig as the others with very short legs (0.07 + 0.08) and long ears; the
// Hopper plan is what gives it a different gait.
void BeastModels::Rabbit(ModelAssets& a, ModelRecipe& r) {
    Rigs::Quadruped s;
    s.kind = "Rabbit";
    s.body = {0.15f, 0.15f, 0.22f};
    s.upperLeg = 0.07f;
    s.lowerLeg = 0.08f;
    s.legRadius = 0.035f;
    s.legX = 0.08f;
    s.legFrontZ = 0.14f;
    s.legHindZ = -0.12f;
    s.neck = {0, 0.08f, 0.06f};
    s.neckRadius = 0.07f;
    s.head = {0.075f, 0.075f, 0.08f};
    s.snout = 0.04f;
    s.tail = 0.04f;
    s.tailRadius = 0.03f;
    s.ears = 0.24f;
    s.coat = Palette::Hex(0xb8a38a);
    s.belly = Palette::Hex(0xf4ece0);
    s.paw = Palette::Hex(0xd8ccbc);
    s.nose = Palette::Hex(0xe89aa8);
    s.claws = true;
    r.joint(0).scale = V(1.3f);
    const Rigs::Joints j = Rigs::AddQuadruped(a, r, s);
    Rigs::AddExtra(a, r, "Puff", j.tail, {0, 0.0f, -0.03f}, "Rabbit.Puff", [](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0xffffff)).SetJitter(0.03f);
        m.Sphere({0, 0, 0}, glm::vec3(0.06f), 6, 4);
    });
    r.clipNames = {{"Idle", "Nibble"}, "Hop", "Kick", "Death", "", ""};
    CreatureClips::AddCreatureClips(a, r, s.kind, Plan::Hopper);
}

// All levels share one set of proportions; the level picks colours and scale, and adds parts on
// top. Level 1 adds glowing eyes and back spikes, level 2 also a crown and an aura.
void BeastModels::Cerebus(ModelAssets& a, ModelRecipe& r, int level) {
    struct Colours {
        std::uint32_t coat, belly, paw, glow;
        float scale;
    };
    static const Colours colours[3] = {{0x4a3430, 0x8a6a58, 0x1a1414, 0xff4020, 2.0f},   // wild: soot brown, red eyes
                                       {0x6a1612, 0x2a0e0c, 0x0c0808, 0xffa020, 3.2f},   // boss: blood red, amber eyes
                                       {0x16141e, 0x4a3a5a, 0x080808, 0x60f0ff, 4.4f}};  // super boss: night black, ice eyes
    // A level outside the table takes the nearest row: -1 uses row 0 and 7 uses row 2.
    const Colours& c = colours[std::clamp(level, 0, 2)];
    Rigs::Quadruped s;
    // The level is part of the kind because the colours differ between builds. Parts that look
    // alike in each build, such as the collar, use plain "Cerebus" names.
    s.kind = "Cerebus" + std::to_string(level);
    s.body = {0.3f, 0.3f, 0.6f};
    s.upperLeg = 0.36f;
    s.lowerLeg = 0.38f;
    s.legRadius = 0.07f;
    s.legX = 0.19f;
    s.legFrontZ = 0.4f;
    s.legHindZ = -0.42f;
    s.neck = {0, 0.26f, 0.26f};
    s.neckRadius = 0.12f;
    s.head = {0.12f, 0.12f, 0.14f};
    s.snout = 0.16f;
    s.tail = 0.45f;
    s.tailRadius = 0.05f;
    s.ears = 0.14f;
    s.coat = Palette::Hex(c.coat);
    s.belly = Palette::Hex(c.belly);
    s.paw = Palette::Hex(c.paw);
    s.eye = Palette::Hex(0x200404);
    s.claws = true;
    s.teeth = true;
    s.heads = 3;
    r.joint(0).scale = V(c.scale);
    r.look.glow = Palette::Hex(c.glow);
    const Rigs::Joints j = Rigs::AddQuadruped(a, r, s);
    Rigs::AddExtra(a, r, "Collar", j.body, {0, 0.1f, 0.5f}, "Cerebus.Collar", [](MeshBuilder& m) {
        // Tilts the band by 70 degrees about x so that it rings the neck; the studs below are
        // placed in the same tilted frame.
        m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {70, 0, 0}));
        m.SetColor(Palette::Hex(0x3a2a1a)).SetJitter(0.04f);
        m.Cylinder({0, -0.05f, 0}, 0.1f, 0.3f, 0.3f, 10, false);
        m.Cylinder({0, -0.05f, 0}, 0.1f, 0.26f, 0.26f, 10, false);
        m.SetColor(Palette::Hex(0xc8c8d0));
        for (int i = 0; i < 8; ++i) {
            // Eight studs 45 degrees apart, each running outwards from radius 0.3 to 0.405.
            const float ang = 6.2831853f * static_cast<float>(i) / 8.0f;
            const V p(0.3f * std::cos(ang), 0.0f, 0.3f * std::sin(ang));
            m.Spike(p, p * 1.35f, 0.03f, 4);
        }
    });
    if (level >= 1) {
        // The middle head comes first, then the two side heads; a negative joint index means there
        // is no such head and is skipped.
        const int heads[3] = {j.head, j.sideHeads[0], j.sideHeads[1]};
        const char* names[3] = {"GlowEyes", "GlowEyesL", "GlowEyesR"};
        for (int i = 0; i < 3; ++i)
            if (heads[i] >= 0)
                Rigs::AddExtra(a, r, names[i], heads[i], {0, 0, 0}, "Cerebus.GlowEyes",
                               [&](MeshBuilder& m) { Rigs::GlowEyes(m, s.head); }, MaterialRole::Glow);
        Rigs::AddExtra(a, r, "Spikes", j.body, {0, 0, 0}, s.kind + ".Spikes",
                       [&](MeshBuilder& m) { BackSpikes(m, s.body, 6, Palette::Hex(level == 2 ? 0x8a70c0 : 0x1a1010)); });
    }
    if (level == 2) {
        Rigs::AddExtra(a, r, "Crown", j.head, {0, 0.13f, 0.02f}, "Cerebus.Crown", [](MeshBuilder& m) {
            Rigs::Crown(m, 0.1f, 0.12f, 5, Palette::Hex(0xf2c230), Palette::Hex(0x40e0ff));
        });
        Rigs::AddExtra(a, r, "Aura", j.body, {0, 0.05f, 0}, "Cerebus.Aura", [](MeshBuilder& m) {
            m.SetColor(glm::vec4(1.0f)).SetJitter(0.1f);
            for (int i = 0; i < 7; ++i) {
                // Seven flames from z = -0.5 to 0.46, with tips alternating between heights 0.55
                // and 0.63 for a ragged outline.
                const float z = -0.5f + 0.16f * static_cast<float>(i);
                m.Spike({0, 0.2f, z}, {0, 0.55f + 0.08f * static_cast<float>(i % 2), z - 0.12f}, 0.1f, 4);
            }
        }, MaterialRole::Flame);
        r.look.flame = {0.35f, 0.8f, 1.0f, 0.7f};
    }
    r.clipNames = {{"Idle", "Growl"}, "Run", "Bite", "Death", "Swim", ""};
    // Clips are requested under one name for all levels, unlike the body, whose kind contains the
    // level.
    CreatureClips::AddCreatureClips(a, r, "Cerebus", Plan::Quadruped);
}

void BeastModels::Lion(ModelAssets& a, ModelRecipe& r) {
    Rigs::Quadruped s;
    s.kind = "Lion";
    s.body = {0.28f, 0.3f, 0.62f};
    s.upperLeg = 0.36f;
    s.lowerLeg = 0.36f;
    s.legRadius = 0.075f;
    s.legX = 0.17f;
    s.legFrontZ = 0.44f;
    s.legHindZ = -0.44f;
    s.neck = {0, 0.22f, 0.24f};
    s.neckRadius = 0.14f;
    s.head = {0.13f, 0.13f, 0.14f};
    s.snout = 0.12f;
    s.tail = 0.6f;
    s.tailRadius = 0.035f;
    s.ears = 0.06f;
    s.coat = Palette::Hex(0xd9a24e);
    s.belly = Palette::Hex(0xf0d49a);
    s.paw = Palette::Hex(0xc08a40);
    s.claws = true;
    s.teeth = true;
    r.joint(0).scale = V(1.8f);
    const Rigs::Joints j = Rigs::AddQuadruped(a, r, s);
    Rigs::AddExtra(a, r, "Mane", j.head, {0, 0.02f, 0.02f}, "Lion.Mane", [](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0x7a3f16)).SetJitter(0.1f);
        for (int i = 0; i < 12; ++i) {
            // Twelve tufts 30 degrees apart around the face. The first goes from (0.08, 0, 0.02)
            // to (0.3, -0.02, -0.16), so they fan outwards and sweep back.
            const float ang = 6.2831853f * static_cast<float>(i) / 12.0f;
            const V dir(std::cos(ang), std::sin(ang), 0.0f);
            m.Spike(dir * 0.08f + V(0, 0, 0.02f), dir * 0.3f + V(0, -0.02f, -0.16f), 0.09f, 4);
        }
        // Fills the space behind the tufts so the mane looks solid from the side.
        m.Sphere({0, 0, -0.08f}, {0.2f, 0.2f, 0.14f}, 8, 5);
    });
    // The offset is about 0.58 from the tail joint, just short of the tail's 0.6, so the tuft
    // overlaps the tip.
    Rigs::AddExtra(a, r, "Tuft", j.tail, {0, -0.27f, -0.51f}, "Lion.Tuft", [](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0x7a3f16)).SetJitter(0.08f);
        m.Sphere({0, 0, 0}, {0.06f, 0.06f, 0.09f}, 6, 4);
    });
    r.clipNames = {{"Idle", "Prowl"}, "Run", "Maul", "Death", "", ""};
    CreatureClips::AddCreatureClips(a, r, s.kind, Plan::Quadruped);
}

}  // namespace velmora
