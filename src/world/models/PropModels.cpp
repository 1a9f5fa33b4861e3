/*
 * Fills the recipe it is given with one prop: joints with coloured meshes, colliders, emitters and
 * at most one looping clip. Shapes are drawn in lambdas handed to ModelAssets with a string key,
 * and the joint index returned by Add then ties flags, child joints, emitters and colliders to the
 * part. Clips come last, because they address joints by path and are written against the recipe
 * that must already hold them. The local random generators are seeded with constants, so their
 * draws repeat from build to build.
 */
#include "world/models/PropModels.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "world/models/ClipWriter.h"
#include "world/models/CreatureRigs.h"
#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

using V = glm::vec3;
using W = ClipWriter;
using engine::WrapMode;
using Rigs = CreatureRigs;

const glm::vec4 kBark = Palette::Hex(0x6b4a2e);
const glm::vec4 kWood = Palette::Hex(0xd8b27a);
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A log lying along X: bark around, pale rings at the ends.
void LogShape(MeshBuilder& m, float length, float radius) {
    // The -90 degree roll turns the cylinder's Y axis onto +X, and the shift by half the length
    // centres it: a 1.6 log runs from x -0.8 to 0.8.
    m.SetTransform(MeshBuilder::Pose({-0.5f * length, 0, 0}, {0, 0, -90}));
    m.SetColor(kBark).SetJitter(0.1f);
    m.Cylinder({0, 0, 0}, length, radius, radius * 0.95f, 8, false);
    m.SetColor(kWood).SetJitter(0.04f);
    // Each disc is 0.01 thick and straddles the log's end, so its face stands 0.005 proud of the
    // bark. Its radius is a little smaller than the bark's there, 0.18 against 0.2 at the near end
    // of a 0.2 log, which leaves a dark rim.
    m.Cylinder({0, -0.005f, 0}, 0.01f, radius * 0.9f, radius * 0.9f, 8);
    m.Cylinder({0, length - 0.005f, 0}, 0.01f, radius * 0.86f, radius * 0.86f, 8);
    m.ResetTransform();
}

// Puts one tumbled, bevelled block at `at`, on top of the builder's current transform, which it
// restores. Four numbers are drawn per stone, three angles and then a size factor, so adding or
// removing a stone changes the ones drawn after it from the same generator.
void Stone(MeshBuilder& m, const glm::vec3& at, const glm::vec3& size, const glm::vec4& color, engine::Random& random) {
    const glm::mat4 saved = m.transform();
    m.SetColor(color).SetJitter(0.1f);
    m.SetTransform(saved * MeshBuilder::Pose(at, {random.Range(-20.0f, 20.0f), random.Range(0.0f, 90.0f), random.Range(-20.0f, 20.0f)}));
    // The bevel comes from the unscaled smallest side and still fits after shrinking: a 0.17 side
    // gives 0.0425, while the factor 0.8 leaves 0.136, more than two bevels.
    m.BevelBox({0, 0, 0}, size * random.Range(0.8f, 1.1f), 0.25f * std::min({size.x, size.y, size.z}));
    m.SetTransform(saved);
}

// Flames as crossed, pointed blades (a Flame part: see-through light).
void FlameShape(MeshBuilder& m, float height, float width, int blades) {
    m.SetColor(kWhite).SetJitter(0.15f);
    for (int i = 0; i < blades; ++i) {
        // The blades spread over half a turn because each one reaches both ways from the axis: 4
        // blades stand at 0, 45, 90 and 135 degrees. Over a full turn their upright planes would
        // coincide in pairs.
        const float ang = 180.0f * static_cast<float>(i) / static_cast<float>(blades);
        // Odd blades reach three quarters of the height, so neighbouring tips differ.
        const float h = height * (i % 2 ? 0.75f : 1.0f);
        m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {0, ang, 0}));
        PartShapes::Fin(m, {{-width, 0}, {-0.5f * width, 0.5f * h}, {0, h}, {0.4f * width, 0.55f * h}, {width, 0}}, 0.02f);
    }
    m.ResetTransform();
}

// Makes the fire's loop. `path` must name a joint already in `r`, and since that joint's scale is
// animated, the caller marks it keyedScale. Keep the multipliers of p whole: a wave of period 1
// then ends where it began and the loop closes without a jump.
std::shared_ptr<const engine::AnimationClip> Flicker(ModelAssets& a, const ModelRecipe& r, const std::string& key, const char* path) {
    return a.Clip(key, [&] {
        W w(r, "Burn", 1.2f, WrapMode::Loop);
        w.GrowLoop(path, 12, [](float p) {
            // Height swings most: with waves between -1 and 1 it stays within 0.76 to 1.24, the
            // width within 0.92 to 1.08. The different multipliers and offsets keep the axes from
            // moving in step.
            return V(1.0f + 0.08f * W::Wave(3 * p), 1.0f + 0.18f * W::Wave(2 * p, 0.3f) + 0.06f * W::Wave(5 * p), 1.0f + 0.08f * W::Wave(3 * p, 0.5f));
        });
        w.TurnLoop(path, 12, [](float p) { return V(0, 40.0f * W::Wave(p), 3.0f * W::Wave(4 * p)); });
        return w.Done();
    });
}

std::shared_ptr<const engine::AnimationClip> Spin(ModelAssets& a, const ModelRecipe& r, const std::string& key, const char* path,
                                                   float seconds) {
    return a.Clip(key, [&] {
        W w(r, "Spin", seconds, WrapMode::Loop);
        // A full 360 degrees of yaw ends in the orientation it started from, so the turn has no
        // seam; the pitch rocks the part on top of it.
        w.TurnLoop(path, 8, [](float p) { return V(30.0f * W::Wave(p), 360.0f * p, 0); });
        w.GrowLoop(path, 8, [](float p) { return V(1.0f + 0.1f * W::Wave(4 * p)); });
        return w.Done();
    });
}

}  // namespace

void PropModels::Log(ModelAssets& a, ModelRecipe& r) {
    r.tag = "Log";
    r.Add("LogModel", 0, {0, 0.22f, 0}, {0, 0, 0}, a.Mesh("Log", [](MeshBuilder& m) {
              LogShape(m, 1.6f, 0.2f);
              m.SetColor(kBark).SetJitter(0.1f);
              m.Limb({0.3f, 0.12f, 0.0f}, {0.42f, 0.3f, 0.1f}, 0.05f, 0.02f, 5);  // a broken branch
              m.SetColor(Palette::Hex(0x4f8a2a));
              m.Sphere({0.44f, 0.32f, 0.11f}, {0.06f, 0.03f, 0.06f}, 5, 3);
          }), MaterialRole::Plain);
    // Sits on the root, so its centre repeats the model joint's 0.22 lift. It spans y 0 to 0.44
    // and passes the 1.6 log by 0.05 at each end; the broken branch, whose tip is at about 0.52,
    // sticks out of it.
    r.AddCollider({0, ColliderShape::Box, {0, 0.22f, 0}, {1.7f, 0.44f, 0.44f}});
}

void PropModels::FencePiece(ModelAssets& a, ModelRecipe& r) {
    r.Add("Fence", 0, {0, 0, 0}, {}, a.Mesh("FencePiece", [](MeshBuilder& m) {
              engine::Random random(17);
              for (float x : {-1.0f, 1.0f}) {
                  m.SetColor(Palette::Hex(0x8a5e36)).SetJitter(0.08f);
                  // Both posts draw from the one generator, so each gets its own lean of up to 3
                  // degrees and its own turn.
                  m.SetTransform(MeshBuilder::Pose({x, 0, 0}, {random.Range(-3.0f, 3.0f), random.Range(0.0f, 40.0f), random.Range(-3.0f, 3.0f)}));
                  m.Cylinder({0, 0, 0}, 1.1f, 0.09f, 0.08f, 6);
                  // The point starts at the post's top, 1.1, with the post's upper radius of 0.08,
                  // so it continues the post without a step.
                  m.Spike({0, 1.1f, 0}, {0, 1.22f, 0}, 0.08f, 6);
              }
              m.ResetTransform();
              m.SetColor(Palette::Hex(0xb08050)).SetJitter(0.06f);
              // The rails are 2.2 long over posts at x -1 and 1, so they overhang by about 0.1. At
              // z 0.09 and depth 0.07 their back lies at 0.055, inside the post's 0.09 radius,
              // which leaves no gap.
              m.SetTransform(MeshBuilder::Pose({0, 0.75f, 0.09f}, {0, 0, 2}));
              m.BevelBox({0, 0, 0}, {2.2f, 0.14f, 0.07f}, 0.02f);
              m.SetTransform(MeshBuilder::Pose({0, 0.38f, 0.09f}, {0, 0, -3}));
              m.BevelBox({0, 0, 0}, {2.2f, 0.14f, 0.07f}, 0.02f);
              m.ResetTransform();
          }), MaterialRole::Plain);
    r.AddCollider({0, ColliderShape::Box, {0, 0.6f, 0.05f}, {2.3f, 1.2f, 0.2f}});
}

void PropModels::Bonfire(ModelAssets& a, ModelRecipe& r) {
    // Same colour as the default flame; only the opacity rises, from 0.75 to 0.8.
    r.look.flame = {1.0f, 0.55f, 0.15f, 0.8f};
    r.Add("Base", 0, {0, 0, 0}, {}, a.Mesh("Bonfire.Base", [](MeshBuilder& m) {
              engine::Random random(23);
              for (int i = 0; i < 9; ++i) {
                  // Nine stones stand 40 degrees apart on a circle of radius 0.62; the angle is in
                  // radians here, unlike the degrees that Pose takes.
                  const float ang = 6.2831853f * static_cast<float>(i) / 9.0f;
                  Stone(m, {0.62f * std::cos(ang), 0.08f, 0.62f * std::sin(ang)}, {0.24f, 0.17f, 0.2f}, Palette::Hex(0x8a8680), random);
              }
              m.SetColor(Palette::Hex(0x2a2420)).SetJitter(0.1f);
              m.Cylinder({0, 0, 0}, 0.03f, 0.5f, 0.45f, 9);  // ashes
              for (int i = 0; i < 4; ++i) {
                  m.SetTransform(MeshBuilder::Pose({0, 0.16f, 0}, {0, 45.0f * static_cast<float>(i), 32.0f}));
                  LogShape(m, 0.8f, 0.06f);
              }
              m.ResetTransform();
              m.SetColor(Palette::Hex(0xff7a20)).SetJitter(0.1f);
              m.Sphere({0, 0.05f, 0}, {0.28f, 0.06f, 0.28f}, 7, 3);  // embers
          }), MaterialRole::Plain);
    const int fire = r.Add("Fire", 0, {0, 0.06f, 0}, {}, a.Mesh("Bonfire.Fire", [](MeshBuilder& m) { FlameShape(m, 1.0f, 0.32f, 4); }),
                           MaterialRole::Flame);
    // Flicker scales this joint, so its scale has to count as keyed.
    r.joint(fire).keyedScale = true;
    r.joint(fire).castShadows = false;
    r.AddEmitter({fire, packages::ParticlePreset::Fire, 0.8f, glm::vec4(1.0f)});
    // The centre is relative to the fire joint, which is itself at 0.06, so it ends up 0.46 above
    // the root. A sphere takes its radius from size.x; the last two values are the capsule axis,
    // left at its default, and the trigger flag.
    r.AddCollider({fire, ColliderShape::Sphere, {0, 0.4f, 0}, {0.6f, 0, 0}, 1, true});
    // The path "Fire" has to match the name given to the joint above.
    r.AddClip("Burn", Flicker(a, r, "Bonfire.Burn", "Fire"));
}

void PropModels::Mushroom(ModelAssets& a, ModelRecipe& r) {
    r.tag = "Mushroom";
    r.Add("MushroomModel", 0, {0, 0, 0}, {}, a.Mesh("Mushroom", [](MeshBuilder& m) {
              m.SetColor(Palette::Hex(0xf2ead8)).SetJitter(0.04f);
              // Profile points are radius and height. The stem ends at 0.28 while the cap starts
              // at 0.24, so the two overlap and no gap shows between them.
              m.Lathe({0, 0, 0}, {{0.09f, 0}, {0.07f, 0.15f}, {0.075f, 0.28f}}, 8);
              m.SetColor(Palette::Hex(0xd8282a)).SetJitter(0.05f);
              // The last point has radius 0 and closes the cap at its top, 0.46 above the ground.
              m.Lathe({0, 0.24f, 0}, {{0.26f, 0}, {0.27f, 0.05f}, {0.22f, 0.13f}, {0.12f, 0.2f}, {0, 0.22f}}, 10);
              m.SetColor(kWhite).SetJitter(0.0f);
              engine::Random random(29);
              for (int i = 0; i < 7; ++i) {
                  const float ang = random.Range(0.0f, 6.283f), rad = random.Range(0.06f, 0.2f);
                  const float y = 0.24f + 0.22f * (1.0f - (rad / 0.26f) * (rad / 0.26f)) + 0.01f;
                  m.Sphere({rad * std::cos(ang), y, rad * std::sin(ang)}, {0.035f, 0.015f, 0.035f}, 5, 2);
              }
          }), MaterialRole::Plain);
    // A solid sphere, not a trigger: it reaches from y -0.05 to 0.55, a little beyond the cap on
    // all sides.
    r.AddCollider({0, ColliderShape::Sphere, {0, 0.25f, 0}, {0.3f, 0, 0}});
}

void PropModels::WiseCat(ModelAssets& a, ModelRecipe& r) {
    r.tag = "WiseCat";
    r.look.glow = Palette::Hex(0x9affc0);
    const glm::vec4 fur = Palette::Hex(0x5a5a6a), light = Palette::Hex(0xc8c8d0), robe = Palette::Hex(0x3a4ab0);
    // Lifted by the body's own vertical radius, 0.22, so the rounded underside just touches the
    // ground. Head and tail hang below this joint and follow its movement.
    const int body = r.Add("Body", 0, {0, 0.22f, 0}, {}, a.Mesh("WiseCat.Body", [&](MeshBuilder& m) {
                               m.SetColor(fur).SetJitter(0.05f);
                               m.Sphere({0, 0, -0.04f}, {0.17f, 0.22f, 0.2f}, 9, 5);
                               m.SetColor(light);
                               m.Sphere({0, -0.02f, 0.09f}, {0.11f, 0.16f, 0.08f}, 7, 4);
                               m.SetColor(fur);
                               PartShapes::LimbPair(m, {0.07f, -0.05f, 0.1f}, {0.07f, -0.21f, 0.14f}, 0.04f, 0.035f, 5);
                               m.SetColor(light);
                               PartShapes::SpherePair(m, {0.07f, -0.2f, 0.16f}, {0.045f, 0.03f, 0.055f}, 5, 3);
                               m.SetColor(robe);
                               m.Cylinder({0, 0.1f, -0.02f}, 0.05f, 0.15f, 0.12f, 8, false);  // a scarf
                           }), MaterialRole::Plain);
    // Being a child of the body, this joint has the path "Body/Head", and its height of 0.24 is
    // added to the body's 0.22.
    const int head = r.Add("Head", body, {0, 0.24f, 0.05f}, {}, a.Mesh("WiseCat.Head", [&](MeshBuilder& m) {
                               m.SetColor(fur).SetJitter(0.05f);
                               m.Sphere({0, 0, 0}, {0.14f, 0.12f, 0.12f}, 9, 5);
                               PartShapes::SpikePair(m, {0.08f, 0.07f, 0}, {0.12f, 0.2f, -0.02f}, 0.05f, 4);
                               m.SetColor(light);
                               m.Sphere({0, -0.04f, 0.09f}, {0.06f, 0.04f, 0.04f}, 6, 3);
                               m.SetColor(Palette::Hex(0xe88a9a));
                               m.Box({0, -0.01f, 0.125f}, {0.025f, 0.018f, 0.01f});
                               m.SetColor(robe);  // a wizard's hat
                               m.Cylinder({0, 0.08f, -0.01f}, 0.02f, 0.16f, 0.16f, 10);
                               m.Spike({0, 0.1f, -0.01f}, {0.03f, 0.34f, -0.08f}, 0.1f, 8);
                           }), MaterialRole::Plain);
    // The eyes need a joint of their own because a joint has a single material role, and the head
    // around them is Plain. As a child of the head they turn with it.
    Rigs::AddExtra(a, r, "GlowEyes", head, {0, 0, 0}, "WiseCat.Eyes", [](MeshBuilder& m) {
        m.SetColor(kWhite);
        // The fronts of the boxes lie at z 0.1175, just ahead of the head's surface, which is at
        // about 0.109 there; moved back by 0.01 they would vanish inside it.
        PartShapes::BoxPair(m, {0.055f, 0.02f, 0.11f}, {0.035f, 0.03f, 0.015f});
    }, MaterialRole::Glow);
    r.Add("Tail", body, {0, -0.16f, -0.2f}, {}, a.Mesh("WiseCat.Tail", [&](MeshBuilder& m) {
              m.SetColor(fur).SetJitter(0.05f);
              // The tail starts at the joint's origin, so the clip swings it about the point where
              // it meets the body. The second limb begins where this one ends, with the same 0.03
              // radius, to keep the bend closed.
              m.Limb({0, 0, 0}, {0.16f, 0.0f, -0.1f}, 0.035f, 0.03f, 5);
              m.Limb({0.16f, 0.0f, -0.1f}, {0.22f, 0.2f, -0.06f}, 0.03f, 0.02f, 5);
          }), MaterialRole::Plain);
    // A trigger on the root with radius 0.8, far wider than the cat, so it is entered before the
    // body is reached.
    r.AddCollider({0, ColliderShape::Sphere, {0, 0.3f, 0}, {0.8f, 0, 0}, 1, true});
    r.AddClip("Idle", a.Clip("WiseCat.Idle", [&] {
        W w(r, "Idle", 4.0f, WrapMode::Loop);
        // Tracks use full paths from below the root; "Tail" alone would not match the joint's
        // path. Renaming or reparenting a part means changing these strings too.
        w.TurnLoop("Body/Tail", 8, [](float p) { return V(0, 25.0f * W::Wave(p), 10.0f * W::Wave(2 * p)); });
        w.TurnLoop("Body/Head", 8, [](float p) { return V(4.0f * W::Wave(p, 0.3f), 10.0f * W::Wave(p), 8.0f * W::Wave(p, 0.1f)); });
        w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.005f * W::Wave(2 * p), 0); });
        return w.Done();
    }));
}

void PropModels::TaskMarker(ModelAssets& a, ModelRecipe& r) {
    r.look.glow = Palette::Hex(0xffd23a);
    r.look.flame = {1.0f, 0.85f, 0.3f, 0.35f};
    r.Add("Ring", 0, {0, 0.02f, 0}, {}, a.Mesh("TaskMarker.Ring", [](MeshBuilder& m) {
              m.SetColor(kWhite);
              // Two thin walls, at radius 1.0 and 0.9, form the outer and inner side of the ring.
              m.Cylinder({0, 0, 0}, 0.05f, 1.0f, 1.0f, 16, false);
              m.Cylinder({0, 0, 0}, 0.05f, 0.9f, 0.9f, 16, false);
          }), MaterialRole::Glow);
    const int beam = r.Add("Beam", 0, {0, 0, 0}, {}, a.Mesh("TaskMarker.Beam", [](MeshBuilder& m) {
                               m.SetColor(kWhite);
                               m.Cylinder({0, 0, 0}, 3.0f, 0.85f, 0.5f, 12, false);
                           }), MaterialRole::Flame);
    // The beam is see-through light, so it throws no shadow, and its 3.0 height is kept out of the
    // model's bounds.
    r.joint(beam).castShadows = false;
    r.joint(beam).inBounds = false;
    const int gem = r.Add("Marker", 0, {0, 2.0f, 0}, {}, a.Mesh("TaskMarker.Marker", [](MeshBuilder& m) {
                              m.SetColor(kWhite);
                              // Two four-sided spikes share a base and point opposite ways, making
                              // a gem from y 1.5 to 2.5 once the joint's lift of 2.0 is added.
                              m.Spike({0, 0, 0}, {0, 0.5f, 0}, 0.3f, 4);
                              m.Spike({0, 0, 0}, {0, -0.5f, 0}, 0.3f, 4);
                          }), MaterialRole::Glow);
    // Needed because the Pulse clip below scales the gem.
    r.joint(gem).keyedScale = true;
    r.AddEmitter({0, packages::ParticlePreset::FloorGlow, 1.0f, glm::vec4(1.0f, 0.9f, 0.4f, 1.0f)});
    // Reaches from y -0.2 to 2.2 around the ring's centre, as a trigger that blocks nothing.
    r.AddCollider({0, ColliderShape::Sphere, {0, 1.0f, 0}, {1.2f, 0, 0}, 1, true});
    r.AddClip("Pulse", a.Clip("TaskMarker.Pulse", [&] {
        W w(r, "Pulse", 2.0f, WrapMode::Loop);
        // The three loops drive position, rotation and scale of the same joint, so they add up
        // instead of replacing one another. The turn ends at 360 degrees, which is the pose it
        // began with.
        w.ShiftLoop("Marker", 8, [](float p) { return V(0, 0.25f * W::Wave(p), 0); });
        w.TurnLoop("Marker", 8, [](float p) { return V(0, 360.0f * p, 0); });
        w.GrowLoop("Marker", 8, [](float p) { return V(1.0f + 0.12f * W::Wave(2 * p)); });
        return w.Done();
    }));
}

void PropModels::FallenTrunk(ModelAssets& a, ModelRecipe& r) {
    // The lift equals the trunk's radius, so the bark rests on the ground.
    r.Add("Trunk", 0, {0, 0.45f, 0}, {}, a.Mesh("FallenTrunk", [](MeshBuilder& m) {
              LogShape(m, 4.0f, 0.45f);
              m.SetColor(kBark).SetJitter(0.1f);
              m.Limb({0.6f, 0.3f, 0.1f}, {1.1f, 1.0f, 0.4f}, 0.12f, 0.04f, 5);
              m.Limb({-0.8f, 0.25f, -0.2f}, {-1.2f, 0.8f, -0.7f}, 0.1f, 0.03f, 5);
              for (int i = 0; i < 5; ++i) {  // roots at one end
                  // Steps of 1.2566 radians are 72 degrees, so five roots go once around the end
                  // at x -2.0. The lowest tips fall 0.445 below the axis, which is about ground
                  // level after the 0.45 lift.
                  const float ang = 1.2566f * static_cast<float>(i);
                  m.Limb({-2.0f, 0, 0}, {-2.5f, 0.55f * std::cos(ang), 0.55f * std::sin(ang)}, 0.14f, 0.03f, 4);
              }
              m.SetColor(Palette::Hex(0x4f8a2a)).SetJitter(0.1f);
              // Most of this flat ellipsoid is buried: its top at 0.48 rises just 0.03 above the
              // trunk's 0.45 radius.
              m.Sphere({0.3f, 0.4f, 0.0f}, {0.5f, 0.08f, 0.3f}, 6, 3);  // moss
          }), MaterialRole::Plain);
    // For a capsule, size holds radius and height, and the final 0 lays it along X like the trunk.
    // Branches and roots stay outside it.
    r.AddCollider({0, ColliderShape::Capsule, {0, 0.45f, 0}, {0.45f, 4.0f, 0}, 0});
}

void PropModels::Fragment(ModelAssets& a, ModelRecipe& r, bool wood) {
    // The key differs by kind because the lambda draws a different shape for each; one key for
    // both would give two shapes the same name.
    r.Add("Piece", 0, {0, 0.12f, 0}, {}, a.Mesh(wood ? "Fragment.Wood" : "Fragment.Stone", [wood](MeshBuilder& m) {
              engine::Random random(wood ? 31 : 37);
              if (wood) {
                  m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {0, 20, 10}));
                  LogShape(m, 0.5f, 0.09f);
                  m.SetColor(kWood).SetJitter(0.05f);
                  m.Spike({0.25f, 0, 0}, {0.36f, 0.03f, 0.02f}, 0.07f, 4);
              } else {
                  Stone(m, {0, 0, 0}, {0.3f, 0.2f, 0.24f}, Palette::Hex(0x8a8680), random);
                  // Overlaps the first stone to make one lump, and continues the same generator,
                  // so it tumbles differently.
                  Stone(m, {0.1f, 0.06f, 0.05f}, {0.16f, 0.14f, 0.14f}, Palette::Hex(0x9a968e), random);
              }
          }), MaterialRole::Plain);
    // Both boxes share the piece's centre at 0.12; the wooden one is longer and slimmer to suit a
    // log end.
    r.AddCollider({0, ColliderShape::Box, {0, 0.12f, 0}, wood ? V(0.6f, 0.2f, 0.2f) : V(0.32f, 0.24f, 0.28f)});
}

void PropModels::Book(ModelAssets& a, ModelRecipe& r, int type) {
    // Lightning, light, nature, earth.
    static const std::uint32_t covers[4] = {0x3a4ad0, 0xf0d040, 0x3aa04a, 0x9a5a2a};
    static const std::uint32_t glows[4] = {0x9ad8ff, 0xfff6c0, 0xa0ffa0, 0xffb060};
    // Keeps the index within the four-entry tables for any input: 4 wraps to 0 and -1 becomes 3.
    const int t = type & 3;
    r.tag = "Book";
    r.look.glow = Palette::Hex(glows[t]);
    // The type is part of the key because the cover colour is baked into the mesh's vertices.
    const std::string key = "Book" + std::to_string(t);
    const int book = r.Add("BookModel", 0, {0, 1.0f, 0}, {0, 0, 0}, a.Mesh(key, [&](MeshBuilder& m) {
                               m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {0, 0, 12}));
                               m.SetColor(Palette::Hex(covers[t])).SetJitter(0.05f);
                               // The inner faces of the covers lie at 0.0625 and the pages reach
                               // 0.065, so they overlap slightly instead of leaving a slit.
                               for (float z : {-0.08f, 0.08f}) m.BevelBox({0, 0, z}, {0.62f, 0.8f, 0.035f}, 0.01f);  // the covers
                               m.SetColor(Palette::Hex(0xf6eedc)).SetJitter(0.02f);
                               m.Box({0.01f, 0, 0}, {0.58f, 0.75f, 0.13f});  // the pages
                               m.SetColor(Palette::Shade(Palette::Hex(covers[t]), 0.7f));
                               m.BevelBox({-0.3f, 0, 0}, {0.05f, 0.8f, 0.2f}, 0.015f);  // the spine
                           }), MaterialRole::Plain);
    r.joint(book).keyed = false;  // the game spins it
    // Hangs below the book so that it turns with it, and is separate because it glows. The key
    // carries the type, as the emblem's shape depends on it.
    Rigs::AddExtra(a, r, "Emblem", book, {0, 0, 0}, "Book.Emblem" + std::to_string(t), [t](MeshBuilder& m) {
        m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {0, 0, 12}));
        m.SetColor(kWhite);
        // One emblem per cover. The covers' outer faces are at 0.0975, and an emblem centred at
        // 0.1 with thickness 0.01 stands out to 0.105.
        for (float z : {0.1f, -0.1f}) {
            // Types 1 and 3 draw straight into the 12 degree tilt set above, which matches the
            // book's. Types 0 and 2 set their own pose, because Plate builds a lying shape that
            // must be pitched up by 90 degrees to face outwards.
            switch (t) {
                case 0: m.SetTransform(MeshBuilder::Pose({0, 0, z}, {90, 0, 12}));
                    PartShapes::Plate(m, {{0.02f, 0.22f}, {-0.1f, -0.02f}, {0.01f, -0.02f}, {-0.04f, -0.24f}, {0.1f, 0.04f}, {0.0f, 0.04f}}, 0.01f);
                    break;
                case 1: m.Sphere({0, 0, z}, {0.12f, 0.12f, 0.01f}, 8, 2); break;
                case 2: m.SetTransform(MeshBuilder::Pose({0, 0, z}, {90, 0, 12}));
                    PartShapes::Plate(m, {{0, 0.22f}, {0.12f, 0.05f}, {0, -0.2f}, {-0.12f, 0.05f}}, 0.01f);
                    break;
                default: m.Box({0, 0, z}, {0.22f, 0.22f, 0.01f}); break;
            }
            m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {0, 0, 12}));
        }
    }, MaterialRole::Glow);
    // Placed on the root at ground level, not on the book joint, so the book's spinning does not
    // carry the effect around.
    r.AddEmitter({0, packages::ParticlePreset::FloorGlow, 0.6f, r.look.glow});
    r.AddCollider({0, ColliderShape::Sphere, {0, 1.0f, 0}, {1.0f, 0, 0}, 1, true});
}

void PropModels::Thrown(ModelAssets& a, ModelRecipe& r, Ball ball) {
    static const glm::vec4 flames[3] = {{1.0f, 0.45f, 0.1f, 0.8f}, {0.35f, 1.0f, 0.35f, 0.8f}, {0.3f, 0.6f, 1.0f, 0.8f}};
    // The value indexes the three-entry table unchecked, so the table must keep the enum's order
    // and gain an entry with each new ball.
    const int b = static_cast<int>(ball);
    r.look.flame = flames[b];
    // Halfway to white and fully opaque: the first flame colour, 1.0, 0.45, 0.1, becomes 1.0,
    // 0.725, 0.55.
    r.look.glow = glm::vec4(glm::mix(glm::vec3(flames[b]), glm::vec3(1.0f), 0.5f), 1.0f);
    // The mesh is white and its key has no colour in it, so all balls can share it; the flame and
    // glow colours of the look tell them apart.
    const int effect = r.Add("FireballEffect", 0, {0, 0, 0}, {}, a.Mesh("Ball.Shell", [](MeshBuilder& m) {
                                 m.SetColor(kWhite).SetJitter(0.15f);
                                 m.Sphere({0, 0, 0}, glm::vec3(0.45f), 8, 5);
                                 for (int i = 0; i < 6; ++i) {
                                     const float ang = 1.047f * static_cast<float>(i);
                                     // The spikes, 60 degrees apart, begin inside the 0.45 shell
                                     // and trail to z -0.9, so the tail points along -Z.
                                     m.Spike({0.2f * std::cos(ang), 0.2f * std::sin(ang), -0.1f},
                                             {0.3f * std::cos(ang), 0.3f * std::sin(ang), -0.9f}, 0.14f, 4);
                                 }
                             }), MaterialRole::Flame);
    r.joint(effect).keyedScale = true;
    Rigs::AddExtra(a, r, "Core", effect, {0, 0, 0}, "Ball.Core", [](MeshBuilder& m) {
        m.SetColor(kWhite).SetSmooth(true);
        m.Sphere({0, 0, 0}, glm::vec3(0.26f), 8, 5);
    }, MaterialRole::Glow);
    r.AddEmitter({effect, packages::ParticlePreset::Fire, 0.5f, flames[b]});
    const int burst = r.Add("ExplosionEffect", 0, {0, 0, 0}, {}, a.Mesh("Ball.Burst", [](MeshBuilder& m) {
                                m.SetColor(kWhite).SetJitter(0.2f);
                                engine::Random random(41);
                                for (int i = 0; i < 14; ++i) {
                                    const V dir = random.OnUnitSphere();
                                    // Each spike starts 0.2 from the centre, inside the 0.7 sphere
                                    // drawn below, and ends 1.2 to 2.0 out, so its base stays
                                    // hidden.
                                    m.Spike(dir * 0.2f, dir * random.Range(1.2f, 2.0f), 0.25f, 4);
                                }
                                m.Sphere({0, 0, 0}, glm::vec3(0.7f), 8, 5);
                            }), MaterialRole::Flame);
    r.joint(burst).active = false;  // shown when the ball bursts
    // Clips leave the burst alone; the Spin clip moves the other effect joint.
    r.joint(burst).keyed = false;
    r.AddEmitter({burst, packages::ParticlePreset::Explosion, 1.0f, flames[b]});
    // The last two values make it a trigger that starts disabled, so the ball touches nothing
    // until it is switched on.
    r.AddCollider({0, ColliderShape::Sphere, {0, 0, 0}, {0.5f, 0, 0}, 1, true, false});
    r.AddClip("Spin", Spin(a, r, "Ball.Spin", "FireballEffect", 0.6f));
}

void PropModels::Effect(ModelAssets& a, ModelRecipe& r, Bolt bolt) {
    static const glm::vec4 flames[4] = {{0.55f, 0.2f, 0.9f, 0.8f},   // shadow
                                        {1.0f, 0.4f, 0.1f, 0.8f},    // flame
                                        {0.7f, 1.0f, 0.25f, 0.8f},   // spores
                                        {0.3f, 0.95f, 0.5f, 0.8f}};  // venom
    // Used unchecked as an index into the four colours above, and compared with 2 below to choose
    // the spore mesh.
    const int b = static_cast<int>(bolt);
    r.tag = "SpecialEffect";
    r.look.flame = flames[b];
    r.look.glow = glm::vec4(glm::mix(glm::vec3(flames[b]), glm::vec3(1.0f), 0.4f), 1.0f);
    // Value 2 gets a cluster of its own; the other three share the orb mesh and differ in colour
    // alone, hence two keys.
    const int orb = r.Add("Bolt", 0, {0, 0, 0}, {}, a.Mesh(b == 2 ? "Bolt.Spores" : "Bolt.Orb", [b](MeshBuilder& m) {
                              m.SetColor(kWhite).SetJitter(0.15f);
                              if (b == 2) {
                                  engine::Random random(43);
                                  // Centres stay within 0.3 and each ball has radius 0.14, so the
                                  // cluster reaches at most 0.44 from the joint.
                                  for (int i = 0; i < 7; ++i) m.Sphere(random.InsideUnitSphere() * 0.3f, glm::vec3(0.14f), 6, 3);
                              } else {
                                  m.Sphere({0, 0, 0}, {0.3f, 0.3f, 0.45f}, 8, 5);
                                  for (int i = 0; i < 5; ++i) {
                                      const float ang = 1.2566f * static_cast<float>(i);
                                      m.Spike({0.15f * std::cos(ang), 0.15f * std::sin(ang), -0.2f},
                                              {0.22f * std::cos(ang), 0.22f * std::sin(ang), -1.1f}, 0.1f, 4);
                                  }
                              }
                          }), MaterialRole::Flame);
    r.joint(orb).keyedScale = true;
    Rigs::AddExtra(a, r, "Core", orb, {0, 0, 0}, "Bolt.Core", [](MeshBuilder& m) {
        m.SetColor(kWhite).SetSmooth(true);
        m.Sphere({0, 0, 0}, glm::vec3(0.16f), 7, 4);
    }, MaterialRole::Glow);
    r.AddEmitter({orb, packages::ParticlePreset::Fire, 0.35f, flames[b]});
    // Unlike the thrown ball's collider, this one is solid and enabled from the start, as the
    // defaults for both flags stand.
    r.AddCollider({0, ColliderShape::Sphere, {0, 0, 0}, {0.4f, 0, 0}});
    // Spin scales as well as turns the joint at this path, which is why the orb is marked
    // keyedScale.
    r.AddClip("Spin", Spin(a, r, "Bolt.Spin", "Bolt", 0.5f));
}

}  // namespace velmora
