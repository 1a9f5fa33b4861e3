/*
 * Builds four creatures as trees of named joints carrying small meshes made in code. DarkLord and
 * Mantis fill in a Biped description, let AddBiped lay out the skeleton and hang extras on the
 * joints it returns, while Elemental and PlantMonster add their joints by hand. A parent has to be
 * added before its children, because the index returned by Add is what the child's call takes.
 * Mesh keys carry the level where shape or colour depends on it and leave it out where one mesh
 * serves several levels. Clip names and clips go in last, once the skeleton is complete.
 */
#include "world/models/FiendModels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "world/models/CreatureClips.h"
#include "world/models/CreatureRigs.h"
#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

using V = glm::vec3;
using Rigs = CreatureRigs;
using Plan = CreatureClips::Plan;

// A lumpy stone: a few bevelled blocks turned every which way, drawn from `seed`.
void Rock(MeshBuilder& m, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, std::uint64_t seed, int lumps = 3) {
    // A generator local to the call makes the stone depend on its arguments alone: the same seed
    // gives the same lumps, however many rocks were built before.
    engine::Random random(seed);
    // The caller's transform is kept so that block poses can be stacked on it and it can be put
    // back at the end; without that, the next shape would inherit the last block's turn.
    const glm::mat4 saved = m.transform();
    m.SetColor(color).SetJitter(0.08f);
    for (int i = 0; i < lumps; ++i) {
        // Scaling by `size` per axis keeps flat stones flat: with a width of 0.62 a block moves at
        // most 0.155 sideways, a quarter of the width, so the lumps stay overlapped.
        const V offset = random.InsideUnitSphere() * size * 0.25f;
        const V turn(random.Range(-30.0f, 30.0f), random.Range(0.0f, 90.0f), random.Range(-30.0f, 30.0f));
        const V s = size * random.Range(0.7f, 1.0f);
        m.SetTransform(saved * MeshBuilder::Pose(center + offset, turn));
        // The bevel follows the block's shortest side, so it stays well under half of it: a block
        // of 0.5 x 0.4 x 0.3 gets 0.066.
        m.BevelBox({0, 0, 0}, s, 0.22f * std::min({s.x, s.y, s.z}));
    }
    m.SetTransform(saved);
}

}  // namespace

// Sets up a Biped from the level's colours, then dresses it with robe, hood, eyes, staff and orb;
// levels 1 and 2 add shoulder armour and level 2 a crown. Expects a recipe that already has joint
// 0, since that joint is scaled before anything is added.
void FiendModels::DarkLord(ModelAssets& a, ModelRecipe& r, int level) {
    // What differs between the levels: packed hex colours, unpacked by Palette::Hex, and the scale
    // put on joint 0.
    struct Colours {
        std::uint32_t robe, trim, skin, orb;
        float scale;
    };
    static const Colours colours[3] = {{0x3a1a5a, 0x8a6ad0, 0x6a6a7a, 0xff3040, 2.0f},   // wild: violet robe, red orb
                                       {0x141018, 0xc02020, 0x4a3a3a, 0xff9a20, 3.2f},   // boss: black and blood
                                       {0x6a0a1a, 0xf2c230, 0xd8d0c8, 0x40f0ff, 4.4f}};  // super boss: crimson and gold
    // Has to come before the table lookup: a level of 5 is read as 2 and -1 as 0, so the index
    // stays within the three rows.
    level = std::clamp(level, 0, 2);
    const Colours& c = colours[level];
    Rigs::Biped s;
    s.kind = "DarkLord" + std::to_string(level);
    s.body = {0.2f, 0.16f, 0.32f};
    s.pitch = 80.0f;
    s.upperLeg = 0.4f;
    s.lowerLeg = 0.42f;
    s.legRadius = 0.07f;
    s.legX = 0.1f;
    s.neck = {0, 0.1f, 0.02f};
    s.neckRadius = 0.06f;
    s.head = {0.09f, 0.1f, 0.09f};
    s.snout = 0.02f;
    s.tail = 0.0f;
    s.arm = 0.28f;
    s.armRadius = 0.05f;
    s.coat = Palette::Hex(c.robe);
    // The biped's colour slots are reused for clothing: the trim goes in as the belly and the skin
    // as the claws.
    s.belly = Palette::Hex(c.trim);
    s.eye = Palette::Hex(0x080808);
    s.claw = Palette::Hex(c.skin);
    s.teeth = false;
    // The size sits on the root, so the measurements below are the same for the three levels and
    // need no scaling of their own.
    r.joint(0).scale = V(c.scale);
    r.look.glow = Palette::Hex(c.orb);
    // The extras below hang on the joints returned here, so this call has to come first.
    const Rigs::Joints j = Rigs::AddBiped(a, r, s);
    const glm::vec4 robe = Palette::Hex(c.robe), trim = Palette::Hex(c.trim);
    // The mesh lambdas capture locals by reference, so they must be run before this method returns
    // and must not be stored for later.
    Rigs::AddExtra(a, r, "Robe", j.body, {0, 0, 0}, s.kind + ".Robe", [&](MeshBuilder& m) {
        m.SetColor(robe).SetJitter(0.05f);
        // Hem height below the body joint, worked out from the leg lengths: -(0.35 * 0.16 + 0.4 +
        // 0.42) + 0.06 = -0.816. Longer legs therefore lengthen the robe too.
        const float down = -(0.35f * s.body.y + s.upperLeg + s.lowerLeg) + 0.06f;
        // The last profile height is 0.816 + 0.05 = 0.866, which puts the collar 0.05 above the
        // body joint. It must stay above the 0.7 of the point before it, or much shorter legs
        // would fold the profile back on itself.
        m.Lathe({0, down, 0}, {{0.34f, 0}, {0.27f, 0.35f}, {0.2f, 0.7f}, {0.17f, -down + 0.05f}}, 9);
        m.SetColor(trim);
        // The band repeats the hem's 0.34 and the robe's nine sides and starts 0.01 lower, so it
        // covers the robe's bottom edge. Change these together with the profile.
        m.Cylinder({0, down - 0.01f, 0}, 0.06f, 0.35f, 0.34f, 9, false);
        m.Box({0, -0.02f, 0.17f}, {0.08f, 0.3f, 0.03f});
    });
    Rigs::AddExtra(a, r, "Hood", j.head, {0, 0, 0}, s.kind + ".Hood", [&](MeshBuilder& m) {
        m.SetColor(Palette::Shade(robe, 0.8f)).SetJitter(0.05f);
        m.BevelBox({0, 0.03f, -0.03f}, {0.24f, 0.26f, 0.22f}, 0.04f);
        m.SetColor(Palette::Hex(0xe8e0d0));
        // The horns of levels 1 and 2 spread and rise half as far again, with tips at 0.3 and 0.39
        // in place of 0.2 and 0.26; their backward lean of 0.1 stays the same.
        const float k = level == 0 ? 1.0f : 1.5f;
        PartShapes::SpikePair(m, {0.09f, 0.1f, 0.0f}, {0.2f * k, 0.26f * k, -0.1f}, 0.035f, 5);
    });
    // Painted plain white under a key without the level: the orb colour reaches the recipe through
    // look.glow, so the mesh is alike for the three levels.
    Rigs::AddExtra(a, r, "GlowEyes", j.head, {0, 0, 0}, "DarkLord.GlowEyes", [&](MeshBuilder& m) {
        Rigs::Eyes(m, {0.05f, 0.02f, 0.085f}, 0.035f, glm::vec4(1.0f));
    }, MaterialRole::Glow);
    // Shared by the shaft, the prongs, the orb and the effect origin, so that moving the tip moves
    // them together.
    const V staffTop(0.0f, 0.55f, 0.3f);
    const int staff = Rigs::AddExtra(a, r, "Staff", j.arms[1], {0, -0.08f, 0.27f}, "DarkLord.Staff", [&](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0x3a2a1a)).SetJitter(0.06f);
        m.Limb({0, -0.7f, -0.38f}, staffTop, 0.025f, 0.02f, 5);
        m.SetColor(Palette::Hex(0xb8a070));
        for (int i = 0; i < 3; ++i) {
            // 2.094 radians is a third of a turn, which puts the prongs at 0, 120 and 240 degrees.
            const float ang = 2.094f * static_cast<float>(i);
            m.Limb(staffTop - V(0, 0.06f, 0.03f), staffTop + V(0.06f * std::cos(ang), 0.08f, 0.06f * std::sin(ang)), 0.012f, 0.006f, 4);
        }
    });
    // Centred 0.05 above the tip with a radius of 0.06, the orb spans from 0.01 below the tip to
    // 0.11 above it and rests between prongs that end at 0.08.
    Rigs::AddExtra(a, r, "Orb", staff, staffTop + V(0, 0.05f, 0), "DarkLord.Orb", [](MeshBuilder& m) {
        m.SetColor(glm::vec4(1.0f)).SetSmooth(true);
        m.Sphere({0, 0, 0}, glm::vec3(0.06f), 8, 5);
    }, MaterialRole::Glow);
    // A bare joint without a mesh, level with the orb's centre and 0.08 in front of it, which is
    // 0.02 outside the orb's surface. As a child of the staff it follows the arm.
    r.joint(r.Add("EffectOrigin", staff, staffTop + V(0, 0.05f, 0.08f))).keyed = false;
    if (level >= 1)
        Rigs::AddExtra(a, r, "Pauldrons", j.body, {0, 0, 0}, s.kind + ".Pauldrons", [&](MeshBuilder& m) {
            m.SetColor(trim).SetJitter(0.05f);
            PartShapes::SpherePair(m, {0.2f, 0.22f, 0.02f}, {0.09f, 0.06f, 0.09f}, 7, 4);
            m.SetColor(Palette::Hex(0x202020));
            PartShapes::SpikePair(m, {0.22f, 0.26f, 0.02f}, {0.32f, 0.42f, 0.0f}, 0.035f, 4);
            m.SetColor(Palette::Shade(robe, 0.7f));
            // A depth of 0.34 turns the fin outline into a broad cape behind the back. Its lowest
            // point, -0.92, hangs about 0.1 below the robe's hem at -0.816.
            PartShapes::Fin(m, {{-0.12f, 0.28f}, {-0.26f, -0.4f}, {-0.3f, -0.9f}, {-0.16f, -0.92f}, {-0.1f, 0.2f}}, 0.34f);
        });
    if (level == 2)
        Rigs::AddExtra(a, r, "Crown", j.head, {0, 0.11f, 0}, "DarkLord.Crown",
                       [](MeshBuilder& m) { Rigs::Crown(m, 0.1f, 0.12f, 6, Palette::Hex(0xf2c230), Palette::Hex(0x40f0ff)); });
    // Joints and names are both in the recipe before AddCreatureClips receives it; a part added
    // after that call would not be there for it to see.
    r.clipNames = {{"Idle", "Brood"}, "Glide", "Strike", "Death", "", "Cast"};
    CreatureClips::AddCreatureClips(a, r, "DarkLord", Plan::Biped);
}

// Stacks seeded rocks into a legless body with head, arms and fists, sets a flame core in its
// chest and a ring of loose shards around it. Levels 1 and 2 get horns, level 2 also crystals and
// a crown.
void FiendModels::Elemental(ModelAssets& a, ModelRecipe& r, int level) {
    // Rock tones are packed hex, while flame and glow are plain vectors because they go straight
    // into the recipe's look.
    struct Colours {
        std::uint32_t rock, dark;
        glm::vec4 flame, glow;
        float scale;
    };
    static const Colours colours[3] = {
        {0x7a6650, 0x4a3a2c, {1.0f, 0.55f, 0.15f, 0.8f}, {1.0f, 0.75f, 0.2f, 1.0f}, 1.8f},   // wild: sandstone and fire
        {0x2e2626, 0x161010, {1.0f, 0.22f, 0.08f, 0.85f}, {1.0f, 0.35f, 0.1f, 1.0f}, 3.0f},  // boss: basalt and lava
        {0x1c1c34, 0x0c0c18, {0.3f, 0.7f, 1.0f, 0.85f}, {0.5f, 0.95f, 1.0f, 1.0f}, 4.2f}};  // super boss: obsidian, blue fire
    level = std::clamp(level, 0, 2);
    const Colours& c = colours[level];
    const std::string kind = "Elemental" + std::to_string(level);
    const glm::vec4 rock = Palette::Hex(c.rock), dark = Palette::Hex(c.dark);
    // The parts use offsets from this seed so that no two stones are drawn alike: 11 to 13 for the
    // body, 14 for the head, 15 and 16 for an arm, 17 for a fist and 18 to 21 for the shards. The
    // next free one is seed + 11.
    const std::uint64_t seed = 11;  // the golem keeps its shape from seed to seed: it is a character
    r.joint(0).scale = V(c.scale);
    r.look.flame = c.flame;
    r.look.glow = c.glow;
    // The three rocks narrow downwards, 0.62, 0.4 and 0.22 wide, in place of legs. The lowest is
    // centred at 1.05 - 0.62 = 0.43 and is 0.2 high, so before its random shift it ends about 0.33
    // above the ground.
    const int body = r.Add("Body", 0, {0, 1.05f, 0}, {}, a.Mesh(kind + ".Body", [&](MeshBuilder& m) {
                               Rock(m, {0, 0.1f, 0}, {0.62f, 0.5f, 0.42f}, rock, seed, 3);
                               Rock(m, {0, -0.32f, 0}, {0.4f, 0.3f, 0.32f}, dark, seed + 1, 2);
                               Rock(m, {0, -0.62f, 0}, {0.22f, 0.2f, 0.2f}, rock, seed + 2, 2);
                           }), MaterialRole::Plain);
    const int head = r.Add("Head", body, {0, 0.48f, 0.04f}, {}, a.Mesh(kind + ".Head", [&](MeshBuilder& m) {
                               Rock(m, {0, 0.08f, 0}, {0.3f, 0.24f, 0.26f}, rock, seed + 3, 2);
                               // The horns are part of the head mesh, which is one reason why its
                               // key needs the level.
                               if (level >= 1) {
                                   m.SetColor(dark).SetJitter(0.05f);
                                   PartShapes::SpikePair(m, {0.1f, 0.16f, 0}, {0.24f, 0.42f, -0.06f}, 0.05f, 4);
                               }
                           }), MaterialRole::Plain);
    // The eye boxes span z 0.135 to 0.165, just ahead of the head's nominal front at 0.13, so that
    // the stone does not swallow them.
    Rigs::AddExtra(a, r, "GlowEyes", head, {0, 0, 0}, "Elemental.GlowEyes", [](MeshBuilder& m) {
        m.SetColor(glm::vec4(1.0f));
        PartShapes::BoxPair(m, {0.07f, 0.1f, 0.15f}, {0.06f, 0.035f, 0.03f});
    }, MaterialRole::Glow);
    // The sign mirrors place and lean: the left arm sits at x -0.42 turned -12 degrees, the right
    // one at 0.42 turned 12. Both sides use the same mesh keys, so the shapes inside must not
    // depend on `side`.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        const int arm = r.Add(left ? "ArmL" : "ArmR", body, {side * 0.42f, 0.22f, 0}, {0, 0, side * 12.0f},
                              a.Mesh(kind + ".Arm", [&](MeshBuilder& m) {
                                  Rock(m, {0, -0.05f, 0}, {0.24f, 0.24f, 0.24f}, rock, seed + 4, 2);
                                  Rock(m, {0, -0.3f, 0.02f}, {0.17f, 0.3f, 0.17f}, dark, seed + 5, 2);
                              }), MaterialRole::Plain);
        // The fist is a joint of its own under the arm, so it can move apart from it and is still
        // carried along.
        r.Add(left ? "FistL" : "FistR", arm, {0, -0.5f, 0.03f}, {}, a.Mesh(kind + ".Fist", [&](MeshBuilder& m) {
                  Rock(m, {0, -0.1f, 0.02f}, {0.26f, 0.26f, 0.28f}, rock, seed + 6, 3);
              }), MaterialRole::Plain);
    }
    // With a radius of 0.2 around z 0.16 the core reaches z 0.36, well past the chest's nominal
    // front at 0.21, so it shows through the rock.
    const int core = r.Add("Core", body, {0, 0.12f, 0.16f}, {}, a.Mesh("Elemental.Core", [](MeshBuilder& m) {
                               m.SetColor(glm::vec4(1.0f)).SetSmooth(true);
                               m.Sphere({0, 0, 0}, glm::vec3(0.2f), 8, 5);
                               // Smoothing goes off again so that the flame spikes keep hard
                               // facets while the ball stays round.
                               m.SetSmooth(false);
                               for (int i = 0; i < 6; ++i) {
                                   // Steps of 60 degrees make a ring of six tongues, which widens
                                   // from 0.1 at the base to 0.16 at the tips.
                                   const float ang = 1.047f * static_cast<float>(i);
                                   m.Spike({0.1f * std::cos(ang), 0.05f, 0.1f * std::sin(ang)},
                                           {0.16f * std::cos(ang), 0.45f, 0.16f * std::sin(ang)}, 0.07f, 4);
                               }
                           }), MaterialRole::Flame);
    r.joint(core).keyedScale = true;
    r.joint(core).inBounds = false;
    // The emitter refers to the core by joint index and takes the same flame colour, so the fire
    // particles match the mesh they rise from.
    r.AddEmitter({core, packages::ParticlePreset::Fire, 0.6f, c.flame});
    // The four stones share one mesh and one joint, so the ring moves as a whole. They stand a
    // quarter turn apart, odd ones 0.1 higher and in the lighter rock colour.
    const int shards = r.Add("Shards", body, {0, -0.3f, 0}, {}, a.Mesh(kind + ".Shards", [&](MeshBuilder& m) {
                                 for (int i = 0; i < 4; ++i) {
                                     const float ang = 1.5708f * static_cast<float>(i) + 0.4f;
                                     Rock(m, {0.72f * std::cos(ang), 0.1f * static_cast<float>(i % 2), 0.72f * std::sin(ang)},
                                          glm::vec3(0.14f), i % 2 ? rock : dark, seed + 7 + static_cast<std::uint64_t>(i), 1);
                                 }
                                 if (level == 2) {
                                     m.SetColor(Palette::Hex(0x8ae8ff)).SetJitter(0.05f);
                                     for (int i = 0; i < 4; ++i) {
                                         // Starting at 1.2 radians puts each crystal almost midway
                                         // between two stones, which stand at 0.4 and 1.97.
                                         const float ang = 1.5708f * static_cast<float>(i) + 1.2f;
                                         const V p(0.72f * std::cos(ang), 0.0f, 0.72f * std::sin(ang));
                                         m.Spike(p, p + V(0, 0.34f, 0), 0.07f, 4);
                                     }
                                 }
                             }), MaterialRole::Plain);
    r.joint(shards).keyedScale = true;
    r.joint(shards).inBounds = false;
    if (level == 2)
        Rigs::AddExtra(a, r, "Crown", head, {0, 0.22f, 0}, "Elemental.Crown", [](MeshBuilder& m) {
            m.SetColor(Palette::Hex(0x8ae8ff)).SetJitter(0.06f);
            for (int i = 0; i < 5; ++i) {
                const float ang = 1.2566f * static_cast<float>(i);
                const V p(0.12f * std::cos(ang), 0, 0.12f * std::sin(ang));
                // Scaling p by 1.4 leans the spikes outward, from 0.12 to 0.168 off the axis.
                // Heights alternate between 0.22 and 0.28, and with five spikes the first and last
                // are both short neighbours.
                m.Spike(p, p * 1.4f + V(0, 0.22f + 0.06f * static_cast<float>(i % 2), 0), 0.045f, 4);
            }
        }, MaterialRole::Glow);
    // The core's radius is 0.2, so effects start 0.05 in front of its surface.
    r.joint(r.Add("EffectOrigin", core, {0, 0, 0.25f})).keyed = false;
    r.clipNames = {{"Float", "Rumble"}, "Drift", "Slam", "Crumble", "", "Flare"};
    CreatureClips::AddCreatureClips(a, r, "Elemental", Plan::Floater);
}

// Chains stalk, upper stalk, head and jaw so that a bend low down carries everything above it,
// with roots and leaves fixed to the root joint instead. Thorns and glowing spots come at level 1,
// the crown at level 2.
void FiendModels::PlantMonster(ModelAssets& a, ModelRecipe& r, int level) {
    struct Colours {
        std::uint32_t stalk, head, spots, leaf;
        float scale;
    };
    static const Colours colours[3] = {{0x3f8a2a, 0xc8283a, 0xf2d040, 0x4fa83a, 1.8f},   // wild: green stalk, red trap
                                       {0x2a5a2a, 0x7a2a9a, 0xe060ff, 0x3a7a3a, 3.0f},   // boss: purple trap, thorns
                                       {0x142814, 0x1a1a1a, 0x60ff60, 0x1e4a1e, 4.2f}};  // super boss: black trap, glowing spots
    level = std::clamp(level, 0, 2);
    const Colours& c = colours[level];
    const std::string kind = "PlantMonster" + std::to_string(level);
    const glm::vec4 stalkC = Palette::Hex(c.stalk), headC = Palette::Hex(c.head), spots = Palette::Hex(c.spots),
                    leafC = Palette::Hex(c.leaf);
    r.joint(0).scale = V(c.scale);
    r.look.glow = spots;
    // Hung on joint 0 and not on the stalk, so the roots stay on the ground while the stalk sways.
    Rigs::AddExtra(a, r, "Roots", 0, {0, 0, 0}, kind + ".Roots", [&](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0x5a3a22)).SetJitter(0.08f);
        m.Cylinder({0, 0, 0}, 0.16f, 0.22f, 0.12f, 8);
        for (int i = 0; i < 5; ++i) {
            const float ang = 1.2566f * static_cast<float>(i);
            m.Limb({0.08f * std::cos(ang), 0.08f, 0.08f * std::sin(ang)}, {0.36f * std::cos(ang), 0.0f, 0.36f * std::sin(ang)}, 0.05f,
                   0.015f, 4);
        }
    });
    const int stalk = r.Add("Stalk", 0, {0, 0.14f, 0}, {}, a.Mesh(kind + ".Stalk", [&](MeshBuilder& m) {
                                m.SetColor(stalkC).SetJitter(0.05f);
                                m.Limb({0, 0, 0}, {0, 0.62f, 0.06f}, 0.08f, 0.065f, 7);
                                if (level >= 1) {
                                    m.SetColor(Palette::Hex(0xe0d8b0));
                                    for (int i = 0; i < 4; ++i) {
                                        // Thorns climb from 0.12 to 0.54, short of the stalk's end
                                        // at 0.62, and turn about 109 degrees from one to the
                                        // next, which winds them round the stalk.
                                        const float y = 0.12f + 0.14f * static_cast<float>(i), ang = 1.9f * static_cast<float>(i);
                                        const V p(0.07f * std::cos(ang), y, 0.07f * std::sin(ang));
                                        // Stretches x and z but not height: a thorn starts 0.07
                                        // from the axis, near the stalk's skin, and ends at 0.154,
                                        // raised by 0.04.
                                        m.Spike(p, p * V(2.2f, 1.0f, 2.2f) + V(0, 0.04f, 0), 0.02f, 3);
                                    }
                                }
                            }), MaterialRole::Plain);
    // The joint sits exactly where the lower limb ends, (0, 0.62, 0.06). Change both together, or
    // a gap opens at the bend.
    const int stalk2 = r.Add("Stalk2", stalk, {0, 0.62f, 0.06f}, {}, a.Mesh(kind + ".Stalk2", [&](MeshBuilder& m) {
                                 m.SetColor(stalkC).SetJitter(0.05f);
                                 m.Limb({0, 0, 0}, {0, 0.5f, 0.14f}, 0.065f, 0.05f, 7);
                             }), MaterialRole::Plain);
    const int head = r.Add("Head", stalk2, {0, 0.52f, 0.15f}, {-10, 0, 0}, a.Mesh(kind + ".Head", [&](MeshBuilder& m) {
                               m.SetColor(headC).SetJitter(0.05f);
                               m.Sphere({0, 0.04f, 0.12f}, {0.26f, 0.16f, 0.28f}, 10, 4);
                               m.SetColor(spots).SetJitter(0.0f);
                               // A fixed seed puts the spots in the same places at the three
                               // levels; the colour is what changes.
                               engine::Random random(3);
                               for (int i = 0; i < 8; ++i) {
                                   // From 0.3 to 2.8 radians the sine stays positive, so the spots
                                   // keep to the upper side of the head, between about 0.08 and
                                   // 0.17 high.
                                   const float ang = random.Range(0.3f, 2.8f), along = random.Range(-0.15f, 0.32f);
                                   m.Box({0.2f * std::cos(ang), 0.04f + 0.13f * std::sin(ang), along + 0.1f}, glm::vec3(0.045f));
                               }
                               m.SetColor(Palette::Hex(0xfaf6e8));
                               for (int i = 0; i < 7; ++i) {
                                   // Seven teeth from -1.2 to 1.2 radians, where 0 is the front of
                                   // the mouth; the fourth tooth lands there, at z 0.38.
                                   const float ang = -1.2f + 0.4f * static_cast<float>(i);
                                   const V p(0.22f * std::sin(ang), 0.0f, 0.12f + 0.26f * std::cos(ang));
                                   m.Spike(p, p - V(0, 0.1f, 0), 0.025f, 3);
                               }
                           }), MaterialRole::Plain);
    r.joint(head).keyedScale = true;
    // The hinge lies at the back, z -0.08, and the jaw's shell is centred 0.2 ahead of it. That
    // gives z 0.12 in head space, the same as the upper shell, so the halves meet when closed.
    r.Add("Jaw", head, {0, -0.02f, -0.08f}, {}, a.Mesh(kind + ".Jaw", [&](MeshBuilder& m) {
              m.SetColor(Palette::Shade(headC, 0.8f)).SetJitter(0.05f);
              m.Sphere({0, -0.03f, 0.2f}, {0.24f, 0.1f, 0.26f}, 10, 3);
              m.SetColor(Palette::Hex(0xfaf6e8)).SetJitter(0.0f);
              for (int i = 0; i < 6; ++i) {
                  // Six teeth from -1.0 to 1.0 fall halfway between the upper ones, for instance
                  // -0.2 between -0.4 and 0, so the rows interlock.
                  const float ang = -1.0f + 0.4f * static_cast<float>(i);
                  const V p(0.2f * std::sin(ang), 0.04f, 0.2f + 0.22f * std::cos(ang));
                  m.Spike(p, p + V(0, 0.09f, 0), 0.022f, 3);
              }
          }), MaterialRole::Plain);
    if (level == 2)
        Rigs::AddExtra(a, r, "Crown", head, {0, 0.18f, 0.08f}, "PlantMonster.Crown",
                       [](MeshBuilder& m) { Rigs::Crown(m, 0.12f, 0.12f, 5, Palette::Hex(0xf2c230), Palette::Hex(0x60ff60)); });
    // These come on top of the painted spots in the head mesh; level 0 has the painted ones alone.
    if (level >= 1)
        Rigs::AddExtra(a, r, "GlowSpots", head, {0, 0, 0}, "PlantMonster.GlowSpots", [](MeshBuilder& m) {
            m.SetColor(glm::vec4(1.0f));
            PartShapes::SpherePair(m, {0.1f, 0.19f, 0.02f}, glm::vec3(0.04f), 5, 3);
        }, MaterialRole::Glow);
    const struct {
        const char* name;
        float yaw;
    } leaves[3] = {{"LeafL", -100.0f}, {"LeafR", 100.0f}, {"LeafB", 180.0f}};
    // A leaf points along +z and the joint's yaw turns it to its place. With yaws of -100, 100 and
    // 180 the front stays free under the head.
    for (const auto& l : leaves)
        r.Add(l.name, 0, {0, 0.1f, 0}, {0, l.yaw, 0}, a.Mesh(kind + ".Leaf", [&](MeshBuilder& m) {
                  m.SetColor(leafC).SetJitter(0.06f);
                  // The upward tilt is built into the mesh, so the joint's rest turn is a plain
                  // yaw. It lifts the tip by about 0.6 * sin 20 = 0.2.
                  m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {-20, 0, 0}));
                  PartShapes::Plate(m, {{0, 0}, {0.14f, 0.2f}, {0.1f, 0.45f}, {0, 0.6f}, {-0.1f, 0.45f}, {-0.14f, 0.2f}}, 0.02f);
                  m.SetColor(Palette::Shade(leafC, 0.7f));
                  m.Box({0, 0.012f, 0.3f}, {0.02f, 0.01f, 0.56f});
              }), MaterialRole::Plain);
    // The upper shell ends at z 0.12 + 0.28 = 0.40, so effects start 0.02 in front of the mouth.
    r.joint(r.Add("EffectOrigin", head, {0, 0, 0.42f})).keyed = false;
    // The plant is rooted, so the second place, which the other creatures fill with Glide, Drift
    // or Run, holds Spit again.
    r.clipNames = {{"Sway", "Look"}, "Spit", "Snap", "Wilt", "", "Spit"};
    CreatureClips::AddCreatureClips(a, r, "PlantMonster", Plan::Plant);
}

// A Biped with long thin limbs, extended by a middle pair of legs, blades on the arms, antennae
// and folded wings. It has a single size and colouring, so its mesh keys need no level.
void FiendModels::Mantis(ModelAssets& a, ModelRecipe& r) {
    Rigs::Biped s;
    s.kind = "Mantis";
    s.body = {0.1f, 0.1f, 0.26f};
    s.pitch = 45.0f;
    s.upperLeg = 0.3f;
    s.lowerLeg = 0.34f;
    s.legRadius = 0.03f;
    s.legX = 0.14f;
    s.neck = {0, 0.08f, 0.04f};
    s.neckRadius = 0.04f;
    s.head = {0.1f, 0.08f, 0.06f};
    s.snout = 0.04f;
    s.tail = 0.55f;
    // Thicker than the body's own 0.1, so that the tail passes for an insect's abdomen.
    s.tailRadius = 0.13f;
    s.arm = 0.26f;
    s.armRadius = 0.035f;
    s.coat = Palette::Hex(0x7ac040);
    s.belly = Palette::Hex(0xc8e890);
    s.eye = Palette::Hex(0x2a4a10);
    s.claw = Palette::Hex(0xe8f0c0);
    s.teeth = false;
    r.joint(0).scale = V(1.9f);
    const Rigs::Joints j = Rigs::AddBiped(a, r, s);
    const glm::vec4 coat = s.coat;
    // Made once and handed to both legs; it reaches out along +x, so the left one has to be turned
    // round.
    auto midLeg = a.Mesh("Mantis.MidLeg", [&](MeshBuilder& m) {
        m.SetColor(coat).SetJitter(0.05f);
        m.Limb({0, 0, 0}, {0.1f, 0.08f, 0.02f}, 0.025f, 0.02f, 4);
        m.Limb({0.1f, 0.08f, 0.02f}, {0.16f, -0.5f, 0.06f}, 0.02f, 0.012f, 4);
    });
    // A half turn brings the left leg to -x without mirroring, which would reverse the faces. It
    // also flips z, so in body space the left foot comes down at z 0.08 - 0.06 = 0.02 and the
    // right one at 0.14.
    for (float side : {-1.0f, 1.0f})
        r.Add(side < 0 ? "LegML" : "LegMR", j.body, {side * 0.08f, -0.02f, 0.08f}, {0, side < 0 ? 180.0f : 0.0f, 0}, midLeg,
              MaterialRole::Plain);
    for (int side = 0; side < 2; ++side)
        Rigs::AddExtra(a, r, side == 0 ? "ScytheL" : "ScytheR", j.arms[side], {0, 0, 0}, "Mantis.Scythe", [&](MeshBuilder& m) {
            m.SetColor(s.claw).SetJitter(0.04f);
            PartShapes::Fin(m, {{0.02f, -0.02f}, {0.26f, -0.1f}, {0.3f, -0.02f}, {0.12f, 0.02f}}, 0.02f);
            // The teeth step down 0.02 for each 0.05 along the blade, which keeps their bases
            // close to its lower edge as that falls from -0.02 to -0.1.
            for (int i = 0; i < 4; ++i) {
                const float z = 0.06f + 0.05f * static_cast<float>(i);
                m.Spike({0, -0.03f - 0.02f * static_cast<float>(i), z}, {0, -0.09f - 0.02f * static_cast<float>(i), z + 0.02f}, 0.01f, 3);
            }
        });
    Rigs::AddExtra(a, r, "Antennae", j.head, {0, 0.06f, 0.04f}, "Mantis.Antennae", [&](MeshBuilder& m) {
        m.SetColor(Palette::Shade(coat, 0.7f)).SetJitter(0.0f);
        PartShapes::LimbPair(m, {0.02f, 0, 0}, {0.12f, 0.3f, 0.1f}, 0.008f, 0.004f, 3);
    });
    Rigs::AddExtra(a, r, "Wings", j.body, {0, 0, 0}, "Mantis.Wings", [&](MeshBuilder& m) {
        m.SetColor(Palette::Hex(0x9ad860)).SetJitter(0.05f);
        // The plate runs back to z -0.5, and the -45 degree tilt drops its far end by about 0.5 *
        // sin 45 = 0.35, so the wings slope down over the tail.
        m.SetTransform(MeshBuilder::Pose({0, 0.06f, -0.08f}, {-45, 0, 0}));
        PartShapes::Plate(m, {{-0.09f, 0.05f}, {0.09f, 0.05f}, {0.06f, -0.5f}, {-0.06f, -0.5f}}, 0.015f);
    });
    r.clipNames = {{"Idle", "Sway"}, "Run", "Slash", "Death", "", ""};
    CreatureClips::AddCreatureClips(a, r, s.kind, Plan::Biped);
}

}  // namespace velmora
