/*
 * Turns a creature's measurements into a tree of named joints in a ModelRecipe, with a mesh on
 * each joint it adds. The body hangs from joint 0, which must already exist, and necks, heads,
 * jaws, tails and limbs are added parent first because a child needs its parent's index. Limb and
 * head shapes are drawn in their own joint's space, with +Z forward and limbs running down -Y, so
 * left and right can share one mesh. The indices come back in Joints, which a caller can use to
 * hang extras such as crowns or glowing eyes.
 */
#include "world/models/CreatureRigs.h"

#include <cmath>

#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

using V = glm::vec3;
using Role = MaterialRole;

std::shared_ptr<const engine::Mesh> MeshOf(ModelAssets& a, const std::string& kind, const char* part,
                                           const CreatureRigs::Shape& shape) {
    // The key holds no sizes or colours, so two specs that differ in either need different kinds
    // to get their own cached meshes.
    return a.Mesh(kind + "." + part, shape);
}

// A head: skull, muzzle, eyes, ears and nose; the jaw is its own part.
void HeadShape(MeshBuilder& m, const glm::vec3& h, float snout, const glm::vec4& coat, const glm::vec4& belly,
               const glm::vec4& eye, float ears, const glm::vec4& nose) {
    m.SetColor(coat).SetJitter(0.05f);
    // h holds half sizes, hence the doubling. The skull is pushed forward and spans -0.7 to 1.3
    // h.z around the head joint.
    m.BevelBox({0, 0, 0.3f * h.z}, 2.0f * h, 0.3f * std::min(h.x, h.y));
    // The muzzle starts at h.z, inside the skull, so no gap shows, and ends at 1.2 h.z + snout.
    // With h.z 0.18 and snout 0.2 it runs from 0.18 to 0.416, and the nose is centred on that
    // front end.
    m.BevelBox({0, -0.25f * h.y, 1.1f * h.z + 0.5f * snout}, {1.35f * h.x, 1.1f * h.y, snout + 0.2f * h.z}, 0.25f * h.x);
    m.SetColor(nose).SetJitter(0.0f);
    m.Box({0, 0.12f * h.y, 1.2f * h.z + snout}, {0.5f * h.x, 0.3f * h.y, 0.1f * h.z});
    CreatureRigs::Eyes(m, {0.98f * h.x, 0.3f * h.y, 0.75f * h.z}, 0.32f * h.y, eye);
    if (ears > 0.0f) {
        m.SetColor(coat).SetJitter(0.05f);
        PartShapes::SpikePair(m, {0.6f * h.x, 0.8f * h.y, 0.0f}, {0.85f * h.x, 0.8f * h.y + ears, -0.25f * h.z}, 0.35f * h.x, 4);
        // The inner ear is a thinner, shorter spike set slightly forward, so its colour shows in
        // front of the outer ear.
        m.SetColor(belly);
        PartShapes::SpikePair(m, {0.62f * h.x, 0.85f * h.y, 0.06f * h.z}, {0.83f * h.x, 0.75f * h.y + ears * 0.85f, -0.18f * h.z},
                              0.2f * h.x, 4);
    }
}

void JawShape(MeshBuilder& m, const glm::vec3& h, float snout, const glm::vec4& belly, bool teeth) {
    // The jaw hinges at 0.35 h.z, so this length brings its tip to 1.25 h.z + snout, just past the
    // muzzle. A change to the hinge offset in the builders needs a matching change here.
    const float length = snout + 0.9f * h.z;
    m.SetColor(belly).SetJitter(0.04f);
    m.BevelBox({0, -0.12f * h.y, 0.5f * length}, {1.15f * h.x, 0.3f * h.y, length}, 0.1f * h.y);
    if (!teeth) return;
    m.SetColor(Palette::Hex(0xf4f0e0)).SetJitter(0.0f);
    for (int i = 0; i < 3; ++i) {
        // Fang pairs run back from the tip at 0.95, 0.73 and 0.51 of the jaw's length.
        const float z = length * (0.95f - 0.22f * static_cast<float>(i));
        PartShapes::SpikePair(m, {0.42f * h.x, 0.0f, z}, {0.42f * h.x, 0.32f * h.y, z}, 0.1f * h.x, 3);
    }
}

void LimbShape(MeshBuilder& m, float length, float r0, float r1, const glm::vec4& coat, bool thigh) {
    m.SetColor(coat).SetJitter(0.05f);
    if (thigh) m.Sphere({0, -0.05f * length, 0}, {r0 * 1.15f, r0 * 1.6f, r0 * 1.35f}, 7, 4);
    // The top rises 0.03 above the joint to overlap the part it hangs from. The bottom stops at
    // -length, exactly where the builders place the shin joint.
    m.Limb({0, 0.03f, 0}, {0, -length, 0}, r0, r1, 6);
}

void FootShape(MeshBuilder& m, float length, float r, const glm::vec4& coat, const glm::vec4& paw, bool claws) {
    m.SetColor(coat).SetJitter(0.05f);
    // The leg stops half a radius short of the ground, leaving the paw or hoof to reach down to
    // -length. Body height is worked out from that sole level.
    m.Limb({0, 0.0f, 0}, {0, -length + 0.5f * r, 0}, r, 0.85f * r, 6);
    m.SetColor(paw).SetJitter(0.0f);
    if (claws) {
        m.BevelBox({0, -length + 0.5f * r, 0.35f * r}, {2.3f * r, 1.0f * r, 2.8f * r}, 0.3f * r);
        for (float x : {-0.6f, 0.0f, 0.6f}) m.Spike({x * r, -length + 0.4f * r, 1.6f * r}, {x * r, -length + 0.1f * r, 2.4f * r}, 0.22f * r, 3);
    } else {
        m.Cylinder({0, -length, 0.1f * r}, 1.1f * r, 1.15f * r, 0.95f * r, 7);
    }
}

}  // namespace

void CreatureRigs::Eyes(MeshBuilder& m, const glm::vec3& at, float size, const glm::vec4& color) {
    m.SetColor(color).SetJitter(0.0f);
    PartShapes::BoxPair(m, at, {0.35f * size, size, 1.1f * size});
    // A pale glint, shifted outward, up and forward from the eye's centre.
    m.SetColor(glm::vec4(0.95f, 0.95f, 0.95f, 1.0f));
    PartShapes::BoxPair(m, at + glm::vec3(0.12f * size, 0.25f * size, 0.3f * size), glm::vec3(0.2f * size, 0.3f * size, 0.3f * size));
}

void CreatureRigs::GlowEyes(MeshBuilder& m, const glm::vec3& head) {
    // Uses the placement from HeadShape, moved out from 0.98 to 0.99 of the head's half width and
    // enlarged from 0.32 to 0.36 of its half height, so it covers the painted eye. This lines up
    // only in the head joint's own space and with the same half sizes.
    Eyes(m, {0.99f * head.x, 0.3f * head.y, 0.75f * head.z}, 0.36f * head.y, glm::vec4(1.0f));
}

void CreatureRigs::Crown(MeshBuilder& m, float radius, float height, int points, const glm::vec4& band, const glm::vec4& jewel) {
    m.SetColor(band).SetJitter(0.05f);
    m.Cylinder({0, 0, 0}, 0.45f * height, radius, radius * 1.06f, points * 2, false);
    // A second, narrower wall inside the first gives the band visible thickness.
    m.Cylinder({0, 0, 0}, 0.45f * height, radius * 0.86f, radius * 0.92f, points * 2, false);
    for (int i = 0; i < points; ++i) {
        // The half step leaves a gap between spikes at the front (+Z), where the jewel sits. With
        // 8 points the spikes nearest the front stand at 22.5 and 337.5 degrees.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(points);
        // Spikes start at 0.4 of the height, below the band's 0.45 rim, so they are rooted in it.
        // Their tips reach 1.1 times the height.
        const glm::vec3 base(radius * 0.96f * std::sin(a), 0.4f * height, radius * 0.96f * std::cos(a));
        m.Spike(base, base + glm::vec3(0, 0.7f * height, 0), 0.25f * radius, 4);
    }
    m.SetColor(jewel).SetJitter(0.0f);
    m.Sphere({0, 0.25f * height, radius * 1.04f}, glm::vec3(0.18f * radius), 5, 3);
}

int CreatureRigs::AddExtra(ModelAssets& a, ModelRecipe& r, const char* name, int parent, const glm::vec3& at,
                           const std::string& key, const Shape& shape, MaterialRole role, const glm::vec3& euler) {
    // The key is used as given, without a kind prefix, so the caller must keep it distinct from
    // other meshes.
    const int j = r.Add(name, parent, at, euler, a.Mesh(key, shape), role);
    r.joint(j).keyed = false;
    // Flames are kept out of the bounds, so their extent does not enlarge the model.
    if (role == MaterialRole::Flame) r.joint(j).inBounds = false;
    return j;
}

CreatureRigs::Joints CreatureRigs::AddQuadruped(ModelAssets& a, ModelRecipe& r, const Quadruped& s) {
    Joints j;
    const V b = s.body;
    // Puts the soles at height 0: the hips sit 0.3 b.y below the body's centre, then come both leg
    // pieces. The default sizes give 0.09 + 0.4 + 0.4 = 0.89.
    const float bodyY = 0.3f * b.y + s.upperLeg + s.lowerLeg;
    j.body = r.Add("Body", 0, {0, bodyY, 0}, {}, MeshOf(a, s.kind, "Body", [&](MeshBuilder& m) {
                       m.SetColor(s.coat).SetJitter(0.05f);
                       m.Sphere({0, 0, 0}, b, 10, 6);
                       m.Sphere({0, 0.05f * b.y, 0.55f * b.z}, {1.05f * b.x, 1.02f * b.y, 0.5f * b.z}, 8, 5);
                       m.SetColor(s.belly);
                       // Set low enough to reach 1.04 b.y below the centre, so the belly colour
                       // breaks through the coat underneath.
                       m.Sphere({0, -0.42f * b.y, 0.05f * b.z}, {0.82f * b.x, 0.62f * b.y, 0.8f * b.z}, 8, 5);
                   }), Role::Plain);

    auto neckMesh = MeshOf(a, s.kind, "Neck", [&](MeshBuilder& m) {
        m.SetColor(s.coat).SetJitter(0.05f);
        m.Limb({0, -0.06f, -0.06f}, s.neck, s.neckRadius, 0.75f * s.neckRadius, 7);
        m.Sphere(s.neck, glm::vec3(0.8f * s.neckRadius), 6, 4);
    });
    auto headMesh = MeshOf(a, s.kind, "Head", [&](MeshBuilder& m) { HeadShape(m, s.head, s.snout, s.coat, s.belly, s.eye, s.ears, s.nose); });
    auto jawMesh = MeshOf(a, s.kind, "Jaw", [&](MeshBuilder& m) { JawShape(m, s.head, s.snout, s.belly, s.teeth); });
    const V jawAt(0, -0.72f * s.head.y, 0.35f * s.head.z);
    j.neck = r.Add("Neck", j.body, {0, 0.42f * b.y, 0.8f * b.z}, {}, neckMesh, Role::Plain);
    j.head = r.Add("Head", j.neck, s.neck, {}, headMesh, Role::Plain);
    j.jaw = r.Add("Jaw", j.head, jawAt, {}, jawMesh, Role::Plain);
    // A count of 2 still builds a single head, and anything above 3 builds three.
    if (s.heads >= 3) {
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -1.0f : 1.0f;
            const std::string suffix = side == 0 ? "L" : "R";
            // The side necks splay outward by 30 degrees, and their heads turn back by 18, so they
            // face roughly 12 degrees off forward.
            j.sideNecks[side] = r.Add("Neck" + suffix, j.body, {x * 0.62f * b.x, 0.3f * b.y, 0.72f * b.z}, {8, x * 30.0f, -x * 10.0f},
                                      neckMesh, Role::Plain);
            j.sideHeads[side] = r.Add("Head" + suffix, j.sideNecks[side], s.neck, {0, -x * 18.0f, 0}, headMesh, Role::Plain);
            r.Add("Jaw" + suffix, j.sideHeads[side], jawAt, {}, jawMesh, Role::Plain);
        }
    }
    j.tail = r.Add("Tail", j.body, {0, 0.3f * b.y, -0.95f * b.z}, {}, MeshOf(a, s.kind, "Tail", [&](MeshBuilder& m) {
                       m.SetColor(s.coat).SetJitter(0.05f);
                       m.Limb({0, 0, 0.02f}, {0, -0.45f * s.tail, -0.85f * s.tail}, s.tailRadius, 0.4f * s.tailRadius, 5);
                   }), Role::Plain);

    auto upperF = MeshOf(a, s.kind, "UpperFront", [&](MeshBuilder& m) { LimbShape(m, s.upperLeg, 1.25f * s.legRadius, s.legRadius, s.coat, false); });
    auto upperH = MeshOf(a, s.kind, "UpperHind", [&](MeshBuilder& m) { LimbShape(m, s.upperLeg, 1.4f * s.legRadius, s.legRadius, s.coat, true); });
    auto lower = MeshOf(a, s.kind, "Lower", [&](MeshBuilder& m) { FootShape(m, s.lowerLeg, s.legRadius, s.coat, s.paw, s.claws); });
    const char* uppers[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    const char* lowers[4] = {"ShinFL", "ShinFR", "ShinBL", "ShinBR"};
    for (int i = 0; i < 4; ++i) {
        // Even indices are left (-X) and the last two are hind legs, matching the name tables and
        // the order of Joints::legs.
        const float x = (i % 2 == 0) ? -s.legX : s.legX;
        const bool hind = i >= 2;
        j.legs[i] = r.Add(uppers[i], j.body, {x, -0.3f * b.y, hind ? s.legHindZ : s.legFrontZ}, {}, hind ? upperH : upperF, Role::Plain);
        r.Add(lowers[i], j.legs[i], {0, -s.upperLeg, 0}, {}, lower, Role::Plain);
    }
    return j;
}

CreatureRigs::Joints CreatureRigs::AddBiped(ModelAssets& a, ModelRecipe& r, const Biped& s) {
    Joints j;
    const V b = s.body;
    const float rad = glm::radians(s.pitch);
    // Only the torso mesh is tilted by the pitch; the Body joint stays level. Attachment points
    // for neck and tail therefore have to be rotated by hand. At 30 degrees with b.z 0.4, front is
    // about (0, 0.164, 0.284).
    const V front(0, std::sin(rad) * 0.82f * b.z, std::cos(rad) * 0.82f * b.z);
    const V back(0, -std::sin(rad) * 0.85f * b.z, -std::cos(rad) * 0.88f * b.z);
    const float bodyY = 0.35f * b.y + s.upperLeg + s.lowerLeg;
    j.body = r.Add("Body", 0, {0, bodyY, 0}, {}, MeshOf(a, s.kind, "Body", [&](MeshBuilder& m) {
                       // Negated because a positive turn about X lowers the nose. It must agree
                       // with the signs in front and back, or neck and tail would part from the
                       // torso.
                       m.SetTransform(MeshBuilder::Pose({0, 0, 0}, {-s.pitch, 0, 0}));
                       m.SetColor(s.coat).SetJitter(0.05f);
                       m.Sphere({0, 0, 0}, b, 10, 6);
                       m.SetColor(s.belly);
                       m.Sphere({0, -0.38f * b.y, 0.1f * b.z}, {0.8f * b.x, 0.66f * b.y, 0.8f * b.z}, 8, 5);
                   }), Role::Plain);
    j.neck = r.Add("Neck", j.body, front, {}, MeshOf(a, s.kind, "Neck", [&](MeshBuilder& m) {
                       m.SetColor(s.coat).SetJitter(0.05f);
                       m.Limb({0, -0.04f, -0.05f}, s.neck, s.neckRadius, 0.8f * s.neckRadius, 7);
                       m.Sphere(s.neck, glm::vec3(0.85f * s.neckRadius), 6, 4);
                   }), Role::Plain);
    j.head = r.Add("Head", j.neck, s.neck, {}, MeshOf(a, s.kind, "Head", [&](MeshBuilder& m) {
                       // Bipeds get no ears, and the nose is a shade of the coat since the spec
                       // has no colour for it.
                       HeadShape(m, s.head, s.snout, s.coat, s.belly, s.eye, 0.0f, Palette::Shade(s.coat, 0.35f));
                   }), Role::Plain);
    j.jaw = r.Add("Jaw", j.head, {0, -0.72f * s.head.y, 0.35f * s.head.z}, {}, MeshOf(a, s.kind, "Jaw", [&](MeshBuilder& m) {
                      JawShape(m, s.head, s.snout, s.belly, s.teeth);
                  }), Role::Plain);
    // A zero length adds no joint and leaves j.tail at -1, so callers must check before attaching
    // anything to it.
    if (s.tail > 0.0f)
        j.tail = r.Add("Tail", j.body, back, {}, MeshOf(a, s.kind, "Tail", [&](MeshBuilder& m) {
                           m.SetColor(s.coat).SetJitter(0.05f);
                           m.Limb({0, 0, 0.05f}, {0, -0.12f * s.tail, -0.55f * s.tail}, s.tailRadius, 0.6f * s.tailRadius, 6);
                           // Continues from the first piece's end point and radius, so the bend
                           // has no step, then lifts slightly towards a thin tip.
                           m.Limb({0, -0.12f * s.tail, -0.55f * s.tail}, {0, -0.05f * s.tail, -s.tail}, 0.6f * s.tailRadius, 0.02f, 6);
                       }), Role::Plain);

    auto thigh = MeshOf(a, s.kind, "Thigh", [&](MeshBuilder& m) { LimbShape(m, s.upperLeg, 1.3f * s.legRadius, s.legRadius, s.coat, true); });
    auto shin = MeshOf(a, s.kind, "Shin", [&](MeshBuilder& m) {
        m.SetColor(s.coat).SetJitter(0.05f);
        m.Limb({0, 0, 0}, {0, -s.lowerLeg + 0.4f * s.legRadius, 0}, s.legRadius, 0.7f * s.legRadius, 6);
        m.SetColor(s.claw).SetJitter(0.0f);
        // Three toes fan out forward, with the outer tips 1.4 times as far apart as their roots:
        // at radius 0.08, from 0.072 to about 0.101 either side.
        for (float x : {-0.9f, 0.0f, 0.9f})
            m.Spike({x * s.legRadius, -s.lowerLeg + 0.3f * s.legRadius, 0.2f * s.legRadius},
                    {x * 1.4f * s.legRadius, -s.lowerLeg + 0.05f, 3.2f * s.legRadius}, 0.4f * s.legRadius, 3);
    });
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -s.legX : s.legX;
        j.legs[i] = r.Add(i == 0 ? "LegL" : "LegR", j.body, {x, -0.35f * b.y, 0}, {}, thigh, Role::Plain);
        r.Add(i == 0 ? "ShinL" : "ShinR", j.legs[i], {0, -s.upperLeg, 0}, {}, shin, Role::Plain);
    }
    if (s.arm > 0.0f) {
        auto upperArm = MeshOf(a, s.kind, "Arm", [&](MeshBuilder& m) {
            m.SetColor(s.coat).SetJitter(0.05f);
            m.Limb({0, 0, 0}, {0, -0.8f * s.arm, 0.6f * s.arm}, 1.2f * s.armRadius, s.armRadius, 5);
        });
        auto forearm = MeshOf(a, s.kind, "Forearm", [&](MeshBuilder& m) {
            m.SetColor(s.coat).SetJitter(0.05f);
            m.Limb({0, 0, 0}, {0, -0.3f * s.arm, 0.95f * s.arm}, s.armRadius, 0.8f * s.armRadius, 5);
            m.SetColor(s.claw).SetJitter(0.0f);
            for (float x : {-0.7f, 0.7f})
                m.Spike({x * s.armRadius, -0.3f * s.arm, 0.95f * s.arm}, {x * s.armRadius, -0.45f * s.arm, 1.25f * s.arm},
                        0.45f * s.armRadius, 3);
        });
        for (int i = 0; i < 2; ++i) {
            const float x = i == 0 ? -1.0f : 1.0f;
            // The shoulders follow 0.7 of the pitched front offset, so they stay on the chest when
            // the torso tilts.
            const int arm = r.Add(i == 0 ? "ArmL" : "ArmR", j.body, front * 0.7f + V(x * 0.8f * b.x, -0.35f * b.y, 0), {0, 0, -x * 8.0f},
                                  upperArm, Role::Plain);
            // The elbow offset must equal the end point of the upper arm's limb. Joints::arms
            // keeps this forearm, whereas legs keeps the upper joint.
            j.arms[i] = r.Add(i == 0 ? "ForearmL" : "ForearmR", arm, {0, -0.8f * s.arm, 0.6f * s.arm}, {}, forearm, Role::Plain);
        }
    }
    return j;
}

}  // namespace velmora
