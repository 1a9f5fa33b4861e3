/*
 * Turns measurements and colours into model recipes for two runners, a winged flyer and a fish.
 * Three of the builders fill a Biped plan, let CreatureRigs::AddBiped make the basic joints, then
 * hang extra meshes on the joint indices it returns; the fish adds its joints by hand. Overall
 * size comes from the scale on joint 0, so the other lengths are in unscaled model units. Parents
 * have to be added before their children, because a child is added with its parent's index. Each
 * builder ends by naming its clips and handing the finished recipe to CreatureClips.
 */
#include "world/models/ReptileModels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/models/CreatureClips.h"
#include "world/models/CreatureRigs.h"
#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

using V = glm::vec3;
using Rigs = CreatureRigs;
using Plan = CreatureClips::Plan;

// Works on its own copy of the outline, so a caller can pass a list written for span 1 and get it
// back at the wanted size.
std::vector<glm::vec2> Scaled(std::vector<glm::vec2> outline, float k) {
    for (auto& p : outline) p *= k;
    return outline;
}

// A leathery wing in two parts on WingL/WingTipL and WingR/WingTipR, leading edge along -X
// (the left side; the right side mirrors it).
void AddWings(ModelAssets& a, ModelRecipe& r, int body, const std::string& kind, const glm::vec3& at, float span,
              const glm::vec4& membrane, const glm::vec4& bone) {
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // Draws one wing part: the membrane plate, then a tapering bone near its leading edge.
        // Outlines are written for the left side only and mirrored for the right, while the bone
        // gets its direction from the sign of side.
        auto plate = [&](MeshBuilder& m, const std::vector<glm::vec2>& outline, float length) {
            m.SetColor(membrane).SetJitter(0.04f);
            PartShapes::Plate(m, left ? outline : PartShapes::MirrorX(outline), 0.025f * span);
            m.SetColor(bone).SetJitter(0.0f);
            m.Limb({0, 0.01f, 0.09f * span}, {side * length, 0.01f, 0.05f * span}, 0.035f * span, 0.02f * span, 5);
        };
        // The inner part ends at 0.7 of the span with an edge from 0.07 to -0.12, and the outer
        // part starts with that same edge at its own origin. Change both together or the membrane
        // shows a step at the joint.
        const std::vector<glm::vec2> inner = Scaled({{0, 0.12f}, {-0.7f, 0.07f}, {-0.7f, -0.12f}, {-0.35f, -0.3f}, {0, -0.24f}}, span);
        const std::vector<glm::vec2> outer = Scaled({{0, 0.07f}, {-0.95f, -0.04f}, {-0.5f, -0.18f}, {0, -0.12f}}, span);
        const std::string suffix = left ? "L" : "R";
        const int wing = r.Add("Wing" + suffix, body, {side * at.x, at.y, at.z}, {0, 0, -side * 8.0f},
                               a.Mesh(kind + ".Wing" + suffix, [&](MeshBuilder& m) { plate(m, inner, 0.7f * span); }), MaterialRole::Plain);
        // The tip hangs on the inner wing, so turning the wing carries it along. Its offset must
        // equal the inner part's length: at span 1.2 the joint sits 0.84 out, and the tip adds
        // 1.14 for a reach of 1.98 on each side.
        const int tip = r.Add("WingTip" + suffix, wing, {side * 0.7f * span, 0, 0}, {0, 0, -side * 6.0f},
                              a.Mesh(kind + ".WingTip" + suffix, [&](MeshBuilder& m) {
                                  plate(m, outer, 0.95f * span);
                                  m.SetColor(bone);
                                  m.Spike({side * 0.02f * span, 0, 0.08f * span}, {side * 0.05f * span, 0, 0.18f * span}, 0.02f * span, 3);
                              }),
                              MaterialRole::Plain);
        // Both parts are kept out of the bounds, so the wide wings don't enlarge them.
        r.joint(wing).inBounds = false;
        r.joint(tip).inBounds = false;
    }
}

}  // namespace

void ReptileModels::Compsagnathus(ModelAssets& a, ModelRecipe& r) {
    Rigs::Biped s;
    s.kind = "Compsagnathus";
    s.body = {0.12f, 0.13f, 0.25f};
    s.pitch = 8.0f;
    s.upperLeg = 0.17f;
    s.lowerLeg = 0.2f;
    s.legRadius = 0.045f;
    s.legX = 0.08f;
    s.neck = {0, 0.12f, 0.14f};
    s.neckRadius = 0.05f;
    s.head = {0.055f, 0.06f, 0.08f};
    s.snout = 0.08f;
    s.tail = 0.5f;
    s.tailRadius = 0.07f;
    s.arm = 0.07f;
    s.armRadius = 0.018f;
    s.coat = Palette::Hex(0x5c8a3a);
    s.belly = Palette::Hex(0xd8d090);
    s.eye = Palette::Hex(0xe0b020);
    // At this scale the leg lengths of 0.17 and 0.2 come to about 0.56 in total.
    r.joint(0).scale = V(1.5f);
    const Rigs::Joints j = Rigs::AddBiped(a, r, s);
    Rigs::AddExtra(a, r, "Stripes", j.body, {0, 0, 0}, "Compsagnathus.Stripes", [&](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0x2e4a1e)).SetJitter(0.05f);
        for (int i = 0; i < 5; ++i) {
            // Five bands run from z 0.18 at the front to -0.18 at the back.
            const float z = 0.18f - 0.09f * static_cast<float>(i);
            // SetTransform replaces the previous pose, so the bands don't add up their offsets.
            // The tilt is s.pitch with its sign turned; a new body pitch needs a new tilt here.
            m.SetTransform(MeshBuilder::Pose({0, 0.125f, z}, {-8, 0, 0}));
            m.Box({0, 0, 0}, {0.12f, 0.03f, 0.035f});
        }
    });
    r.clipNames = {{"Idle", "Sniff"}, "Run", "Bite", "Death", "", ""};
    CreatureClips::AddCreatureClips(a, r, s.kind, Plan::Biped);
}

void ReptileModels::BirdDino(ModelAssets& a, ModelRecipe& r) {
    Rigs::Biped s;
    s.kind = "BirdDino";
    s.body = {0.22f, 0.25f, 0.38f};
    s.pitch = 15.0f;
    s.upperLeg = 0.45f;
    s.lowerLeg = 0.55f;
    s.legRadius = 0.07f;
    s.legX = 0.13f;
    s.neck = {0, 0.38f, 0.18f};
    s.neckRadius = 0.08f;
    s.head = {0.08f, 0.09f, 0.1f};
    s.snout = 0.1f;
    s.tail = 0.45f;
    s.tailRadius = 0.1f;
    s.arm = 0.2f;
    s.armRadius = 0.04f;
    s.coat = Palette::Hex(0x2f6fd0);
    s.belly = Palette::Hex(0xf2e6c8);
    s.eye = Palette::Hex(0x101010);
    s.claw = Palette::Hex(0x3a3a3a);
    // The separate beak mesh added further down takes the place of teeth.
    s.teeth = false;
    r.joint(0).scale = V(1.8f);
    const Rigs::Joints j = Rigs::AddBiped(a, r, s);
    const glm::vec4 crest = Palette::Hex(0xff8a1a), beak = Palette::Hex(0xf2c230);
    Rigs::AddExtra(a, r, "Crest", j.head, {0, 0.08f, -0.02f}, "BirdDino.Crest", [&](MeshBuilder& m) {
        m.SetColor(crest).SetJitter(0.08f);
        PartShapes::Fin(m, {{0.08f, 0}, {0.02f, 0.16f}, {-0.1f, 0.22f}, {-0.06f, 0.1f}, {-0.14f, 0.12f}, {-0.08f, 0}}, 0.03f);
    });
    Rigs::AddExtra(a, r, "Beak", j.head, {0, -0.01f, 0.2f}, "BirdDino.Beak", [&](MeshBuilder& m) {
        m.SetColor(beak).SetJitter(0.04f);
        m.Spike({0, 0, -0.02f}, {0, -0.04f, 0.14f}, 0.06f, 5);
    });
    // The fan is rooted at 0.42 behind the tail joint, just short of the tail length of 0.45.
    Rigs::AddExtra(a, r, "TailFan", j.tail, {0, -0.05f, -0.42f}, "BirdDino.TailFan", [&](MeshBuilder& m) {
        for (int i = 0; i < 5; ++i) {
            // Feathers spread from -40 to 40 degrees in steps of 20. The middle one, i = 2, has
            // angle 0 and points straight back with a slight rise of 0.15.
            const float ang = glm::radians(-40.0f + 20.0f * static_cast<float>(i));
            const V dir(std::sin(ang), 0.15f, -std::cos(ang));
            // Feathers 1 and 3 take the crest orange and the other three the blue coat.
            m.SetColor(i % 2 ? crest : s.coat).SetJitter(0.06f);
            m.Limb({0, 0, 0}, dir * 0.38f, 0.05f, 0.015f, 4);
        }
    });
    // A negative index stands for an arm that the rig doesn't have, so nothing may be attached to
    // it. Both sides use one mesh key, because the feather shape is the same for left and right.
    for (int side = 0; side < 2; ++side)
        if (j.arms[side] >= 0)
            Rigs::AddExtra(a, r, side == 0 ? "FeathersL" : "FeathersR", j.arms[side], {0, 0, 0}, "BirdDino.Feathers",
                           [&](MeshBuilder& m) {
                               m.SetColor(crest).SetJitter(0.08f);
                               PartShapes::Fin(m, {{0.0f, 0.0f}, {0.19f, -0.06f}, {0.16f, -0.16f}, {0.02f, -0.1f}}, 0.02f);
                           });
    r.clipNames = {{"Idle", "Preen"}, "Sprint", "Peck", "Death", "", ""};
    CreatureClips::AddCreatureClips(a, r, s.kind, Plan::Biped);
}

void ReptileModels::FlyingMonster(ModelAssets& a, ModelRecipe& r, int level, bool baby) {
    struct Colours {
        std::uint32_t coat, belly, membrane, bone, glow;
        float scale;
    };
    static const Colours colours[4] = {{0x6a7a5a, 0xc8c0a0, 0xa0805a, 0x4a4a38, 0x90ff40, 2.2f},   // wild: moss grey
                                       {0x8a2020, 0xd8a080, 0x3a1010, 0x1a0808, 0xffc020, 3.6f},   // boss: crimson
                                       {0x1a1a2a, 0x5a4a70, 0x6a2aa0, 0x0a0a14, 0xd080ff, 5.0f},   // super boss: night purple
                                       {0xe08a3a, 0xfff0c8, 0xf0c080, 0x8a5020, 0xffffff, 1.0f}};  // baby: orange
    // The clamp keeps the table lookup in range: a level of 7 reads row 2 and -1 reads row 0. The
    // baby has its own last row, whatever the level.
    const int index = baby ? 3 : std::clamp(level, 0, 2);
    const Colours& c = colours[index];
    Rigs::Biped s;
    // The kind is part of the mesh keys, and colours are baked into the meshes, so each level
    // needs a name of its own. Parts that look the same on every level use a plain FlyingMonster
    // key instead.
    s.kind = baby ? std::string("BabyPteranodon") : "FlyingMonster" + std::to_string(level);
    s.body = {0.16f, 0.16f, 0.36f};
    s.pitch = 5.0f;
    s.upperLeg = 0.12f;
    s.lowerLeg = 0.14f;
    s.legRadius = 0.035f;
    s.legX = 0.08f;
    s.neck = {0, 0.14f, 0.22f};
    s.neckRadius = 0.06f;
    s.head = baby ? V(0.09f, 0.1f, 0.1f) : V(0.07f, 0.08f, 0.1f);
    s.snout = baby ? 0.14f : 0.34f;
    s.tail = 0.3f;
    s.tailRadius = 0.05f;
    s.arm = 0.0f;  // the arms are the wings
    s.coat = Palette::Hex(c.coat);
    s.belly = Palette::Hex(c.belly);
    s.eye = Palette::Hex(0x140c08);
    s.claw = Palette::Hex(c.bone);
    s.teeth = !baby;
    r.joint(0).scale = V(c.scale);
    // The glow colour belongs to the recipe and not to a mesh, which lets boss and super boss
    // share one eye mesh and still glow differently.
    r.look.glow = Palette::Hex(c.glow);
    const Rigs::Joints j = Rigs::AddBiped(a, r, s);
    // The wing root follows the body size: 0.8 of 0.16 gives 0.128 to the side, and 0.35 of 0.16
    // gives 0.056 up.
    AddWings(a, r, j.body, s.kind, {0.8f * s.body.x, 0.35f * s.body.y, 0.12f}, baby ? 0.8f : 1.2f, Palette::Hex(c.membrane),
             Palette::Hex(c.bone));
    // Leaves out the level, unlike s.kind: the three adult levels have the same limb lengths and
    // differ in scale, colours and ornaments, so they use one clip name.
    const std::string clipKind = baby ? "BabyPteranodon" : "FlyingMonster";
    Rigs::AddExtra(a, r, "Crest", j.head, {0, 0.05f, -0.04f}, s.kind + ".Crest", [&](MeshBuilder& m) {
        m.SetColor(Palette::Hex(index == 3 ? 0xff5a2a : c.membrane)).SetJitter(0.06f);
        // Shrinks only the rear points of the crest, from -0.36 to -0.216 for the baby; the points
        // at the head stay put so that the crest remains attached.
        const float k = baby ? 0.6f : 1.0f;
        PartShapes::Fin(m, {{0.02f, 0}, {-0.3f * k, 0.12f * k}, {-0.36f * k, 0.08f * k}, {-0.06f, -0.03f}}, 0.025f);
    });
    // Ornaments for the boss levels. The spines are keyed by s.kind because their bone colour
    // differs by level, while eyes and horns take nothing from the colour table.
    if (level >= 1 && !baby) {
        Rigs::AddExtra(a, r, "GlowEyes", j.head, {0, 0, 0}, "FlyingMonster.GlowEyes", [&](MeshBuilder& m) { Rigs::GlowEyes(m, s.head); },
                       MaterialRole::Glow);
        Rigs::AddExtra(a, r, "Horns", j.head, {0, 0.06f, 0.04f}, "FlyingMonster.Horns", [](MeshBuilder& m) {
            m.SetColor(Palette::Hex(0xe8dcc0)).SetJitter(0.05f);
            PartShapes::SpikePair(m, {0.05f, 0, 0}, {0.14f, 0.16f, -0.1f}, 0.03f, 4);
        });
        Rigs::AddExtra(a, r, "Spines", j.body, {0, 0, 0}, s.kind + ".Spines", [&](MeshBuilder& m) {
            m.SetColor(Palette::Hex(c.bone)).SetJitter(0.05f);
            for (int i = 0; i < 5; ++i) {
                // Spines stand from z 0.24 to -0.24, each tip leaning 0.06 backwards.
                const float z = 0.24f - 0.12f * static_cast<float>(i);
                m.Spike({0, 0.13f, z}, {0, 0.26f, z - 0.06f}, 0.035f, 4);
            }
        });
    }
    if (level == 2 && !baby)
        Rigs::AddExtra(a, r, "Crown", j.head, {0, 0.09f, 0.02f}, "FlyingMonster.Crown",
                       [](MeshBuilder& m) { Rigs::Crown(m, 0.07f, 0.09f, 5, Palette::Hex(0xf2c230), Palette::Hex(0xd040ff)); });
    if (baby) {
        r.clipNames = {{"Hover", "Glide"}, "Fly", "Peck", "Death", "", ""};
    } else {
        r.clipNames = {{"Hover", "Glide"}, "Fly", "Dive", "Death", "", "Spit"};
        // A joint without a mesh, marking where the spit starts: 0.2 beyond the snout length, so
        // 0.54 ahead of the head joint. It is excluded from keying before the clips are made. The
        // baby has no spit clip and gets no such joint.
        r.joint(r.Add("EffectOrigin", j.head, {0, -0.03f, s.snout + 0.2f})).keyed = false;
    }
    CreatureClips::AddCreatureClips(a, r, clipKind, Plan::Flyer);
}

void ReptileModels::Fish(ModelAssets& a, ModelRecipe& r) {
    const glm::vec4 back = Palette::Hex(0x3a7ab8), belly = Palette::Hex(0xe6f0f2), fin = Palette::Hex(0xf08a30);
    r.joint(0).scale = V(1.6f);
    // Every other part hangs on this joint directly or through the tail, so moving it moves the
    // whole fish.
    const int body = r.Add("Body", 0, {0, 0.22f, 0}, {}, a.Mesh("Fish.Body", [&](MeshBuilder& m) {
                               // The lathe profile rises along Y, and the 90 degree turn lays it
                               // along Z, from the tail end at -0.32 to the nose at 0.3. The X
                               // scale of 0.6 flattens the round body sideways.
                               m.SetTransform(MeshBuilder::Pose({0, 0, -0.32f}, {90, 0, 0}, {0.6f, 1.0f, 1.0f}));
                               m.SetColor(back).SetJitter(0.05f);
                               m.Lathe({0, 0, 0}, {{0.03f, 0}, {0.12f, 0.12f}, {0.19f, 0.32f}, {0.17f, 0.48f}, {0.1f, 0.58f}, {0, 0.62f}}, 10);
                               m.SetTransform(MeshBuilder::Pose({0, -0.06f, 0.0f}, {90, 0, 0}, {0.5f, 1.0f, 0.6f}));
                               m.SetColor(belly);
                               m.Sphere({0, 0, 0}, {0.17f, 0.25f, 0.17f}, 8, 5);
                               // Eyes and back fin are given in the joint's own space, so the
                               // belly's turn and squash must be cleared first.
                               m.ResetTransform();
                               Rigs::Eyes(m, {0.085f, 0.05f, 0.18f}, 0.04f, Palette::Hex(0x101010));
                               m.SetColor(fin).SetJitter(0.05f);
                               PartShapes::Fin(m, {{0.12f, 0.15f}, {-0.02f, 0.3f}, {-0.12f, 0.27f}, {-0.14f, 0.16f}}, 0.02f);
                           }), MaterialRole::Plain);
    r.Add("Jaw", body, {0, -0.06f, 0.2f}, {}, a.Mesh("Fish.Jaw", [&](MeshBuilder& m) {
              m.SetColor(belly).SetJitter(0.04f);
              m.BevelBox({0, -0.01f, 0.05f}, {0.09f, 0.04f, 0.12f}, 0.015f);
          }), MaterialRole::Plain);
    // The stalk starts 0.02 ahead of its joint, inside the body, to hide the seam when the tail
    // swings.
    const int tail = r.Add("Tail", body, {0, 0, -0.3f}, {}, a.Mesh("Fish.Tail", [&](MeshBuilder& m) {
                               m.SetColor(back).SetJitter(0.05f);
                               m.Limb({0, 0, 0.02f}, {0, 0, -0.16f}, 0.08f, 0.035f, 6);
                           }), MaterialRole::Plain);
    // Sits exactly where the stalk ends, at -0.16, as a joint of its own so that it can bend
    // further than the tail.
    r.Add("TailFin", tail, {0, 0, -0.16f}, {}, a.Mesh("Fish.TailFin", [&](MeshBuilder& m) {
              m.SetColor(fin).SetJitter(0.05f);
              PartShapes::Fin(m, {{0.02f, 0}, {-0.16f, 0.16f}, {-0.1f, 0.0f}, {-0.16f, -0.15f}}, 0.02f);
          }), MaterialRole::Plain);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        r.Add(left ? "FinL" : "FinR", body, {side * 0.09f, -0.05f, 0.08f}, {0, 0, side * 10.0f},
              a.Mesh(left ? "Fish.FinL" : "Fish.FinR", [&](MeshBuilder& m) {
                  m.SetColor(fin).SetJitter(0.05f);
                  const std::vector<glm::vec2> outline{{0, 0.02f}, {-0.12f, -0.05f}, {-0.08f, -0.1f}, {0, -0.04f}};
                  // As with the wings, the outline is the left one and is mirrored for the right,
                  // hence a separate mesh key for each side.
                  PartShapes::Plate(m, left ? outline : PartShapes::MirrorX(outline), 0.015f);
              }),
              MaterialRole::Plain);
    }
    r.clipNames = {{"Idle", "Drift"}, "Dash", "Bite", "Death", "Swim", ""};
    CreatureClips::AddCreatureClips(a, r, "Fish", Plan::Fish);
}

}  // namespace velmora
