/*
 * Builds the joint trees, meshes and clip lists of the winged horses and their eggs in code. Each
 * horse builder fills a Look, hands it to Body and then attaches clips; the order matters because
 * the clip lookup is given the recipe as its rig. Body picks one of two Build size tables and adds
 * parents before children, since children are attached by the index their parent returned. The
 * mesh functions draw each part around its own joint's origin, so mesh code and joint offsets
 * share figures and must change together. Egg goes its own way, with a single shell and no call to
 * Body.
 */
#include "world/models/HorseModels.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "world/models/HorseClips.h"
#include "world/models/Palette.h"
#include "world/models/PartShapes.h"

namespace velmora {

namespace {

// Sizes of one build, metres before the root scale.
struct Build {
    const char* name;       // "Adult" or "Foal": the prefix of its meshes and clips
    glm::vec3 body;         // barrel radii
    float upperFront, lowerFront, upperHind, lowerHind;  // leg pieces
    float legX, legZ;       // where the legs join the body
    float neck;             // neck length
    float head;             // head size factor
    float wing;             // wing span factor
    // Sets the barrel centre so high that the front hooves land at y = 0, as the legs hang from
    // 0.12 below it. Adult: 0.50 + 0.66 + 0.12 = 1.28, and going down again 1.28 - 0.12 - 0.50 -
    // 0.66 = 0. The 0.12 must match the leg offset in Body.
    float bodyY() const { return upperFront + lowerFront + 0.12f; }
};

// Values are positional, in the order of Build's fields, so a field added or moved must be matched
// in both tables. The last three numbers are neck, head and wing: 0.72, 1.0, 1.0 for the adult and
// 0.56, 1.15, 0.8 for the foal.
const Build kAdult{"Adult", {0.30f, 0.34f, 0.78f}, 0.50f, 0.66f, 0.48f, 0.70f, 0.17f, 0.52f, 0.72f, 1.0f, 1.0f};
const Build kFoal{"Foal", {0.24f, 0.27f, 0.56f}, 0.44f, 0.60f, 0.42f, 0.64f, 0.14f, 0.38f, 0.56f, 1.15f, 0.8f};

// Coat, hair and feathers stay white or nearly so because the colours of a particular horse travel
// in r.look; a tint here would be painted into the mesh itself, whatever the horse.
const glm::vec4 kCoat = Palette::Hex(0xffffff);
const glm::vec4 kMuzzle = Palette::Hex(0xd8d2cc);
const glm::vec4 kHoof = Palette::Hex(0x3a3330);
const glm::vec4 kEye = Palette::Hex(0x101014);
const glm::vec4 kHair = Palette::Hex(0xf4f4f4);
const glm::vec4 kFeather = Palette::Hex(0xffffff);

// Joins build and part, as in "Horse.Adult.Neck". The build name keeps the two sizes of a part
// under different keys.
std::string Key(const Build& b, const char* part) { return std::string("Horse.") + b.name + "." + part; }

void BodyMesh(MeshBuilder& m, const Build& b) {
    m.SetColor(kCoat).SetJitter(0.04f);
    m.Sphere({0, 0, 0}, b.body, 10, 6);
    // Chest and rump overlap the barrel and run past its ends: the adult's chest reaches z = 0.78
    // * (0.62 + 0.46) = 0.84, its rump -0.87. The roots of neck and tail, which Body sets at 0.8
    // and -1.02 of body.z, are thereby buried in the flesh.
    m.Sphere({0, 0.02f, b.body.z * 0.62f}, {b.body.x * 1.04f, b.body.y * 1.05f, b.body.z * 0.46f}, 8, 6);
    m.Sphere({0, 0.04f, -b.body.z * 0.62f}, {b.body.x * 1.08f, b.body.y * 1.02f, b.body.z * 0.5f}, 8, 6);
}

// The neck from its root (at the withers) up and forward to the poll.
glm::vec3 NeckTip(const Build& b) { return glm::vec3(0, 0.86f, 0.5f) * b.neck; }

void NeckMesh(MeshBuilder& m, const Build& b) {
    m.SetColor(kCoat).SetJitter(0.04f);
    // Neck thickness follows the barrel width: 0.19 for the adult, 0.19 * 0.24 / 0.30 = 0.152 for
    // the foal. ManeMesh repeats the formula to find the neck's surface, so change both.
    const float r = 0.19f * b.body.x / 0.30f;
    m.Limb({0, -0.05f, -0.05f}, NeckTip(b), r, r * 0.72f, 8);
    // A ball centred on the joint itself, which keeps the root of the neck rounded however the
    // neck turns.
    m.Sphere({0, 0, 0}, glm::vec3(r * 1.05f), 8, 5);
}

void HeadMesh(MeshBuilder& m, const Build& b) {
    // Head scale: 1.0 for the adult, 1.15 * (0.56 / 0.72) * 0.95 + 0.05 = 0.90 for the foal. The
    // same expression stands in JawHinge, JawMesh, GlowEyesMesh and Body; if one of them differs,
    // the jaw, eyes or extras drift off the skull.
    const float s = b.head * (b.neck / 0.72f) * 0.95f + 0.05f;
    m.SetTransform(glm::mat4(1.0f));
    m.SetColor(kCoat).SetJitter(0.04f);
    m.BevelBox(glm::vec3(0, 0.02f, 0.1f) * s, glm::vec3(0.26f, 0.28f, 0.32f) * s, 0.06f * s);
    m.SetColor(kMuzzle);
    m.BevelBox(glm::vec3(0, -0.09f, 0.36f) * s, glm::vec3(0.2f, 0.19f, 0.34f) * s, 0.05f * s);
    m.SetColor(kEye).SetJitter(0.0f);
    PartShapes::BoxPair(m, glm::vec3(0.125f, 0.06f, 0.16f) * s, glm::vec3(0.035f, 0.06f, 0.07f) * s);
    PartShapes::BoxPair(m, glm::vec3(0.06f, -0.08f, 0.535f) * s, glm::vec3(0.04f, 0.05f, 0.02f) * s);  // nostrils
    m.SetColor(kCoat).SetJitter(0.04f);
    PartShapes::SpikePair(m, glm::vec3(0.08f, 0.14f, 0.04f) * s, glm::vec3(0.1f, 0.34f, -0.01f) * s, 0.05f * s, 4);
}

// The lower jaw hangs from a hinge under the cheek.
glm::vec3 JawHinge(const Build& b) {
    const float s = b.head * (b.neck / 0.72f) * 0.95f + 0.05f;
    return glm::vec3(0, -0.14f, 0.2f) * s;
}

void JawMesh(MeshBuilder& m, const Build& b) {
    const float s = b.head * (b.neck / 0.72f) * 0.95f + 0.05f;
    m.SetColor(kMuzzle).SetJitter(0.03f);
    // The box lies ahead of the origin, which is the hinge, so turning the Jaw joint swings the
    // chin end and leaves the back near the cheek.
    m.BevelBox(glm::vec3(0, -0.015f, 0.14f) * s, glm::vec3(0.17f, 0.06f, 0.3f) * s, 0.02f * s);
}

void ManeMesh(MeshBuilder& m, const Build& b) {
    // Along the back of the neck, a jagged crest from the withers to a forelock.
    const glm::vec3 tip = NeckTip(b);
    const glm::vec3 axis = glm::normalize(tip);
    // Swapping y and z and negating one turns the neck axis by a right angle: a direction of (0,
    // 0.86, 0.5) gives (0, 0.5, -0.86), which is up and to the rear.
    const glm::vec3 back = glm::normalize(glm::vec3(0, axis.z, -axis.y));
    const float r = 0.19f * b.body.x / 0.30f;
    std::vector<glm::vec2> outline;
    const int teeth = 6;
    for (int i = 0; i <= teeth; ++i) {  // root line, withers to poll
        const float s = static_cast<float>(i) / teeth;
        // The radius shrinks to 0.7 toward the poll, close to the neck's own 0.72, and the factor
        // 0.8 sinks the root line under the skin so that no gap shows.
        const glm::vec3 p = tip * s + back * (r * (1.0f - 0.3f * s) * 0.8f);
        outline.push_back({p.z, p.y});
    }
    outline.push_back({tip.z + 0.16f * b.head, tip.y + 0.02f});  // forelock
    for (int i = teeth; i >= 0; --i) {  // outer, jagged line back down
        const float s = static_cast<float>(i) / teeth;
        // Odd steps reach out 0.17 and even ones 0.11, which makes the teeth; the second factor
        // shortens them toward the withers. Step 5 gives 0.17 * 0.95 = 0.16, step 0 gives 0.11 *
        // 0.7 = 0.077. Going from poll to withers lets the two lines join into one closed outline.
        const float reach = (i % 2 ? 0.17f : 0.11f) * (0.7f + 0.3f * s);
        const glm::vec3 p = tip * s + back * (r * (1.0f - 0.3f * s) * 0.8f + reach);
        outline.push_back({p.z, p.y});
    }
    m.SetColor(kHair).SetJitter(0.06f);
    PartShapes::Fin(m, outline, 0.09f);
}

void TailMesh(MeshBuilder& m, const Build& b) {
    const float k = b.body.z / 0.78f;
    m.SetColor(kHair).SetJitter(0.06f);
    m.Limb({0, 0, 0}, glm::vec3(0, -0.06f, -0.22f) * k, 0.07f, 0.1f, 6);
    // Each piece starts at the point where the one before it ended, so these shared points must be
    // changed in pairs.
    m.Limb(glm::vec3(0, -0.06f, -0.22f) * k, glm::vec3(0, -0.5f, -0.42f) * k, 0.1f * k, 0.13f * k, 6);
    m.Limb(glm::vec3(0, -0.5f, -0.42f) * k, glm::vec3(0, -0.86f, -0.36f) * k, 0.13f * k, 0.02f, 6);
}

void UpperLegMesh(MeshBuilder& m, float length, float radius, bool hind) {
    m.SetColor(kCoat).SetJitter(0.04f);
    if (hind) m.Sphere({0, 0.02f, -0.02f}, {radius * 1.1f, radius * 1.5f, radius * 1.3f}, 6, 4);  // haunch
    // The lower end sits at z = -0.05 on a hind leg and 0.02 on a front one. Body places the shin
    // joint at the same offsets; alter both, or the leg comes apart at the joint.
    m.Limb({0, 0.04f, 0}, {0, -length, hind ? -0.05f : 0.02f}, radius, radius * 0.62f, 6);
}

void LowerLegMesh(MeshBuilder& m, float length, float radius) {
    m.SetColor(kCoat).SetJitter(0.04f);
    m.Limb({0, 0.02f, 0}, {0, -length + 0.12f, 0}, radius, radius * 0.8f, 6);
    m.Sphere({0, -length + 0.14f, 0.01f}, glm::vec3(radius * 1.05f), 6, 4);  // fetlock
    m.SetColor(kHoof).SetJitter(0.0f);
    // The hoof is 0.11 high and meets the shin, which stops 0.12 short of the full length. Its
    // underside at -length is the ground contact that bodyY counts on.
    m.Cylinder({0, -length, 0.015f}, 0.11f, radius * 1.3f, radius * 1.05f, 7);
}

void WingMesh(MeshBuilder& m, const Build& b, float side) {
    const float k = b.wing;
    m.SetColor(kFeather).SetJitter(0.03f);
    // Inner wing: a thick covert panel, then a row of secondaries along its trailing edge.
    std::vector<glm::vec2> inner{{0, 0.14f}, {-0.55f, 0.2f}, {-1.0f, 0.12f}, {-1.0f, -0.12f}, {-0.5f, -0.22f}, {0, -0.16f}};
    // The outlines are drawn for the left wing, toward -x, and mirrored for the right, so a change
    // of shape is made once. The scaling shrinks the foal's wing to 0.8.
    for (auto& p : inner) p *= k;
    PartShapes::Plate(m, side > 0 ? PartShapes::MirrorX(inner) : inner, 0.07f * k);
    m.SetColor(Palette::Shade(kFeather, 0.93f));
    for (int i = 0; i < 4; ++i) {
        // Feathers step 0.24 apart and are about 0.23 wide at the root, from x + 0.11 to x - 0.12,
        // so they close into a row. For the adult x is -0.12, -0.36, -0.60 and -0.84.
        const float x = -(0.12f + 0.24f * static_cast<float>(i)) * k;
        std::vector<glm::vec2> feather{{x + 0.11f * k, -0.12f * k}, {x - 0.12f * k, -0.14f * k},
                                       {x - 0.06f * k, -0.48f * k}, {x + 0.08f * k, -0.42f * k}};
        PartShapes::Plate(m, side > 0 ? PartShapes::MirrorX(feather) : feather, 0.035f * k, -0.01f);
    }
}

void WingTipMesh(MeshBuilder& m, const Build& b, float side) {
    const float k = b.wing;
    m.SetColor(kFeather).SetJitter(0.03f);
    // The panel begins at +0.05, back inside the inner wing: Body hangs this joint at 0.98 of the
    // span while the inner panel ends at 1.0, so the two overlap and cover the joint.
    std::vector<glm::vec2> panel{{0.05f, 0.12f}, {-0.45f, 0.1f}, {-0.55f, -0.05f}, {0.05f, -0.12f}};
    for (auto& p : panel) p *= k;
    PartShapes::Plate(m, side > 0 ? PartShapes::MirrorX(panel) : panel, 0.05f * k);
    // Primaries fanning out and back.
    for (int i = 0; i < 5; ++i) {
        // Radians, measured from straight outward toward the rear: 0.15 for the first feather and
        // 1.03 for the fifth, while the length falls from 1.05 to 0.65 before scaling. dir and
        // perp are unit vectors, so the factors below are plain lengths and widths.
        const float a = 0.15f + 0.22f * static_cast<float>(i);
        const float len = (1.05f - 0.1f * static_cast<float>(i)) * k;
        const glm::vec2 root(-0.45f * k + 0.1f * static_cast<float>(i) * k, 0.05f * k - 0.05f * static_cast<float>(i) * k);
        const glm::vec2 dir(-std::cos(a), -std::sin(a));
        const glm::vec2 perp(-dir.y, dir.x);
        std::vector<glm::vec2> quill{root + perp * 0.07f * k, root - perp * 0.07f * k, root + dir * len - perp * 0.03f * k,
                                     root + dir * (len + 0.06f * k)};
        m.SetColor(Palette::Shade(kFeather, 0.97f - 0.03f * static_cast<float>(i)));
        PartShapes::Plate(m, side > 0 ? PartShapes::MirrorX(quill) : quill, 0.03f * k, -0.005f * static_cast<float>(i));
    }
}

void HornMesh(MeshBuilder& m) {
    m.SetColor(Palette::Hex(0xe8d9a8)).SetJitter(0.05f);
    for (int i = 0; i < 4; ++i) {  // stacked, twisted segments
        // Segments rise by 0.09 but are 0.1 high, so neighbours overlap by 0.01. Each starts about
        // as wide as the last one ended: the first is 0.044 at the top, the second 0.043 at the
        // foot.
        const float y0 = 0.09f * static_cast<float>(i), r0 = 0.055f - 0.012f * static_cast<float>(i);
        m.SetTransform(MeshBuilder::Pose({0, y0, 0}, {0, 25.0f * static_cast<float>(i), 0}));
        m.Cylinder({0, 0, 0}, 0.1f, r0, r0 - 0.011f, 5);
    }
    // Without the reset the last segment's pose, 0.27 up and turned by 75 degrees, would carry
    // over to the point. The point is given in the horn's own space and starts at 0.36, just
    // inside the last segment's top at 0.37.
    m.ResetTransform();
    m.Spike({0, 0.36f, 0}, {0, 0.5f, 0}, 0.012f, 5);
}

void CrownMesh(MeshBuilder& m) {
    m.SetColor(Palette::Hex(0xf2c230)).SetJitter(0.05f);
    m.Cylinder({0, 0, 0}, 0.07f, 0.13f, 0.14f, 8, false);
    m.Cylinder({0, 0, 0}, 0.07f, 0.11f, 0.12f, 8, false);
    for (int i = 0; i < 5; ++i) {
        // Five points, 72 degrees apart, rooted at y = 0.06, a little below the rim at 0.07, so
        // that they grow out of the band.
        const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
        const glm::vec3 base(0.125f * std::cos(a), 0.06f, 0.125f * std::sin(a));
        m.Spike(base, base + glm::vec3(0, 0.12f, 0), 0.035f, 4);
    }
    m.SetColor(Palette::Hex(0xd0203a)).SetJitter(0.0f);
    m.Sphere({0, 0.04f, 0.135f}, glm::vec3(0.03f), 5, 3);
}

void SpikesMesh(MeshBuilder& m, const Build& b) {
    m.SetColor(Palette::Hex(0x2a2226)).SetJitter(0.06f);
    for (int i = 0; i < 6; ++i) {
        // Goes from 0.55 to -0.65 of body.z, front to back. Every second spike sits 0.02 lower,
        // and each base starts another 0.04 down so that it stays rooted in the back.
        const float z = b.body.z * (0.55f - 0.24f * static_cast<float>(i));
        const float y = b.body.y * 0.96f - 0.02f * static_cast<float>(i % 2);
        m.Spike({0, y - 0.04f, z}, {0, y + 0.2f - 0.015f * static_cast<float>(i), z - 0.1f}, 0.06f, 4);
    }
}

// Makes the breast plate alone; the plume comes from PlumeTopMesh. The build is not used, so the
// plate has one size for adult and foal.
void PlumeMesh(MeshBuilder& m, const Build& b) {
    // A breast plate on the chest and a tall plume standing on the head (two parts, two meshes).
    (void)b;
    m.SetColor(Palette::Hex(0xc9ced6)).SetJitter(0.05f);
    m.BevelBox({0, 0.02f, 0.0f}, {0.42f, 0.34f, 0.06f}, 0.03f);
    m.SetColor(Palette::Hex(0xd4a531));
    m.Box({0, 0.02f, 0.035f}, {0.06f, 0.26f, 0.02f});
}

void PlumeTopMesh(MeshBuilder& m) {
    m.SetColor(Palette::Hex(0xc8243a)).SetJitter(0.08f);
    PartShapes::Fin(m, {{0.02f, 0}, {-0.04f, 0.18f}, {-0.16f, 0.34f}, {-0.22f, 0.3f}, {-0.12f, 0.12f}, {-0.05f, 0}}, 0.05f);
    m.SetColor(Palette::Hex(0xd4a531));
    m.Cylinder({0, -0.03f, 0}, 0.05f, 0.035f, 0.03f, 5);
}

void GlowEyesMesh(MeshBuilder& m, const Build& b) {
    const float s = b.head * (b.neck / 0.72f) * 0.95f + 0.05f;
    m.SetColor(glm::vec4(1.0f));
    // Placed like the eyes of HeadMesh but 0.005 further out and a little taller and longer, so
    // these boxes cover the dark ones instead of sharing their faces. They stay white, as the glow
    // colour is kept in r.look.glow.
    PartShapes::BoxPair(m, glm::vec3(0.13f, 0.06f, 0.16f) * s, glm::vec3(0.03f, 0.065f, 0.075f) * s);
}

// Holds a bare pointer, so the string behind it must stay alive and unmoved until AddClips
// returns.
struct ClipSlot {
    const char* name;  // the name the game plays it by
    HorseClips::Motion motion;
};

void AddClips(ModelAssets& a, ModelRecipe& r, bool foal, std::initializer_list<ClipSlot> slots) {
    // Adds the clips in list order. The recipe itself is the rig handed to Get, so its joints must
    // be in place first, and foal must match the build that Body used.
    for (const ClipSlot& s : slots) r.AddClip(s.name, HorseClips::Get(a, r, foal, s.motion));
}

// A horse that fights the player: the clips its enemy settings name, the second idle being
// `secondIdle` and the attack the rearing fight.
void AddEnemyClips(ModelAssets& a, ModelRecipe& r, CreatureClipNames names, HorseClips::Motion secondIdle) {
    // The names move into the recipe first and are read back from there: the c_str() pointers
    // below need strings that stay put, and the moved-from argument may be empty. With the rival's
    // names, "Gallop" plays Run and "Rear" plays Fight. AddClips is told false for foal, so
    // callers must have built an adult.
    r.clipNames = std::move(names);
    const CreatureClipNames& n = r.clipNames;
    AddClips(a, r, false,
             {{n.idleAnimName[0].c_str(), HorseClips::Idle}, {n.idleAnimName[1].c_str(), secondIdle},
              {n.runningAnimName.c_str(), HorseClips::Run}, {n.attackAnimName.c_str(), HorseClips::Fight},
              {n.deathAnimName.c_str(), HorseClips::Death}, {n.swimAnimName.c_str(), HorseClips::Swim}});
}

}  // namespace

// Expects joint 0, the root, to exist already: it is scaled here and the body hangs from it. Of
// r.look only body, wings and glow are written, so skinned and skin, which Player and Clan set
// before the call, survive.
void HorseModels::Body(ModelAssets& a, ModelRecipe& r, const Look& look) {
    const Build& b = look.foal ? kFoal : kAdult;
    auto mesh = [&](const char* part, const std::function<void(MeshBuilder&)>& f) { return a.Mesh(Key(b, part), f); };
    // Every offset below is in unscaled metres and grows with the root. The player's barrel
    // centre, at 1.28, ends up 1.28 * 5 = 6.4 high.
    r.joint(0).scale = glm::vec3(look.scale);
    r.look.body = look.body;
    r.look.wings = look.wings;
    r.look.glow = look.glow;

    const int body = r.Add("Body", 0, {0, b.bodyY(), 0}, {}, mesh("Body", [&](MeshBuilder& m) { BodyMesh(m, b); }),
                           MaterialRole::Body);
    const int neck = r.Add("Neck", body, {0, b.body.y * 0.62f, b.body.z * 0.8f}, {},
                           mesh("Neck", [&](MeshBuilder& m) { NeckMesh(m, b); }), MaterialRole::Body);
    const int head = r.Add("Head", neck, NeckTip(b), {}, mesh("Head", [&](MeshBuilder& m) { HeadMesh(m, b); }),
                           MaterialRole::Body);
    r.Add("Jaw", head, JawHinge(b), {}, mesh("Jaw", [&](MeshBuilder& m) { JawMesh(m, b); }), MaterialRole::Body);
    // The mane is not keyed and simply rides on the neck. Like the tail it takes the Wings role,
    // so both change colour with the feathers.
    r.joint(r.Add("Mane", neck, {0, 0, 0}, {}, mesh("Mane", [&](MeshBuilder& m) { ManeMesh(m, b); }), MaterialRole::Wings))
        .keyed = false;
    r.Add("Tail", body, {0, b.body.y * 0.5f, -b.body.z * 1.02f}, {}, mesh("Tail", [&](MeshBuilder& m) { TailMesh(m, b); }),
          MaterialRole::Wings);

    // One mesh per leg piece serves left and right alike, which works because the shapes are
    // centred on x = 0.
    const auto upperF = mesh("UpperFront", [&](MeshBuilder& m) { UpperLegMesh(m, b.upperFront, 0.105f, false); });
    const auto upperH = mesh("UpperHind", [&](MeshBuilder& m) { UpperLegMesh(m, b.upperHind, 0.14f, true); });
    const auto lowerF = mesh("LowerFront", [&](MeshBuilder& m) { LowerLegMesh(m, b.lowerFront, 0.062f); });
    const auto lowerH = mesh("LowerHind", [&](MeshBuilder& m) { LowerLegMesh(m, b.lowerHind, 0.062f); });
    struct LegSpec {
        const char* upper;
        const char* lower;
        float x, z;
        bool hind;
    };
    // Left is negative x and forward is positive z. The hind flag also chooses the meshes, the
    // upper length and the shin offset below.
    const LegSpec legs[4] = {{"LegFL", "ShinFL", -b.legX, b.legZ, false},
                             {"LegFR", "ShinFR", b.legX, b.legZ, false},
                             {"LegBL", "ShinBL", -b.legX, -b.legZ, true},
                             {"LegBR", "ShinBR", b.legX, -b.legZ, true}};
    for (const LegSpec& l : legs) {
        const float upper = l.hind ? b.upperHind : b.upperFront;
        const int leg = r.Add(l.upper, body, {l.x, -0.12f, l.z}, {}, l.hind ? upperH : upperF, MaterialRole::Body);
        r.Add(l.lower, leg, {0, -upper, l.hind ? -0.05f : 0.02f}, {}, l.hind ? lowerH : lowerF, MaterialRole::Body);
    }

    // Wings rest half spread and a little raised.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // side is -1 on the left and mirrors both offset and tilt: 18 degrees on the left, -18 on
        // the right. The tip's 8 degrees come on top, as it hangs from the wing.
        const int wing = r.Add(left ? "WingL" : "WingR", body, {side * b.body.x * 0.7f, b.body.y * 0.8f, b.body.z * 0.32f},
                               {0, 0, -side * 18.0f},
                               mesh(left ? "WingL" : "WingR", [&](MeshBuilder& m) { WingMesh(m, b, side); }),
                               MaterialRole::Wings);
        r.joint(wing).inBounds = false;
        const int tip = r.Add(left ? "WingTipL" : "WingTipR", wing, {side * 0.98f * b.wing, 0, 0.0f}, {0, 0, -side * 8.0f},
                              mesh(left ? "WingTipL" : "WingTipR", [&](MeshBuilder& m) { WingTipMesh(m, b, side); }),
                              MaterialRole::Wings);
        r.joint(tip).inBounds = false;
    }

    // Markers: where balls leave from and where casters aim.
    r.joint(r.Add("ThrowHand", head, JawHinge(b) + glm::vec3(0, -0.05f, 0.45f * b.head))).keyed = false;
    // Fixed to the barrel and not to the head, so the aiming point does not swing with the neck.
    r.joint(r.Add("EffectHitTarget", body, {0, 0.05f, 0.2f})).keyed = false;

    // Extras are not bones: clips never key them, so every horse shares one set of clips.
    auto extra = [&](const char* name, int parent, const glm::vec3& at, const std::string& key,
                     const std::function<void(MeshBuilder&)>& f, MaterialRole role = MaterialRole::Plain) {
        // Takes the key as given instead of adding the build name, so meshes that ignore the
        // build, such as horn and crown, go under one key.
        const int j = r.Add(name, parent, at, {}, a.Mesh(key, f), role);
        r.joint(j).keyed = false;
        return j;
    };
    const float s = b.head * (b.neck / 0.72f) * 0.95f + 0.05f;
    // The seat on the skull scales with the head, while horn and crown keep their own size.
    if (look.horn) extra("Horn", head, glm::vec3(0, 0.15f, 0.2f) * s, "Horse.Horn", HornMesh);
    if (look.crown) extra("Crown", head, glm::vec3(0, 0.15f, 0.06f) * s, "Horse.Crown", CrownMesh);
    // Spikes, like the glowing eyes, attach at their parent's origin because the mesh already
    // holds the offsets.
    if (look.spikes) extra("Spikes", body, {0, 0, 0}, Key(b, "Spikes"), [&](MeshBuilder& m) { SpikesMesh(m, b); });
    if (look.plume) {
        extra("Plate", body, {0, -0.02f, b.body.z * 0.98f}, Key(b, "Plate"), [&](MeshBuilder& m) { PlumeMesh(m, b); });
        extra("Plume", head, glm::vec3(0, 0.16f, 0.02f) * s, "Horse.Plume", PlumeTopMesh);
    }
    if (look.glowEyes)
        extra("GlowEyes", head, {0, 0, 0}, Key(b, "GlowEyes"), [&](MeshBuilder& m) { GlowEyesMesh(m, b); }, MaterialRole::Glow);

    r.mainRenderer = body;
    // The path is spelled from the joint names given above, without the root; if Body or WingL is
    // renamed there, this lookup has to follow.
    r.wingsRenderer = r.Find("Body/WingL");
}

void HorseModels::Player(ModelAssets& a, ModelRecipe& r) {
    Look look;
    look.scale = 5.0f;
    // The coat comes from a colour scheme here, so the look's own colours are left at their white
    // default.
    r.look.skinned = true;
    Body(a, r, look);
    // A motion inserted in the middle of this list would shift the slots after it.
    AddClips(a, r, false,
             {{"Idle", HorseClips::Idle}, {"Walk", HorseClips::Walk}, {"Run", HorseClips::Run}, {"Attack1", HorseClips::Attack1},
              {"Attack2", HorseClips::Attack2}, {"Hit", HorseClips::Hit}, {"Death", HorseClips::Death}, {"Swim", HorseClips::Swim},
              {"Hover", HorseClips::Hover}, {"Eat", HorseClips::Eat}, {"Howl", HorseClips::Howl}});
    r.modelCollider = true;
}

void HorseModels::Family(ModelAssets& a, ModelRecipe& r, int familyNumber) {
    struct Colors {
        std::uint32_t body, wings;
        float scale;
    };
    static const Colors colors[4] = {{0xd9b56a, 0xfff3d6, 1.7f},   // palomino, cream wings
                                     {0x6b3b22, 0xd9d2ff, 1.75f},  // bay, lilac wings
                                     {0xc9c9cf, 0xffb6d5, 1.2f},   // pale grey foal, pink wings
                                     {0xb88a52, 0xa8f0c8, 1.15f}}; // buckskin foal, mint wings
    // Numbers are meant to be 1 to 4. The mask keeps the row within the table, so 5 would read row
    // 0, but the foal test below uses the number unmasked.
    const Colors& c = colors[(familyNumber - 1) & 3];
    Look look;
    look.foal = familyNumber >= 3;
    look.scale = c.scale;
    look.body = Palette::Hex(c.body);
    look.wings = Palette::Hex(c.wings);
    Body(a, r, look);
    AddClips(a, r, look.foal,
             {{"Idle", HorseClips::Idle}, {"Walk", HorseClips::Walk}, {"Run", HorseClips::Run}, {"Fight", HorseClips::Fight},
              {"Kick", HorseClips::Attack2}, {"Hit", HorseClips::Hit}, {"Dying", HorseClips::Death}});
}

void HorseModels::Young(ModelAssets& a, ModelRecipe& r, int eggNumber) {
    // Each young takes after its mother: mate 1's eggs are 1 and 2, mate 2's are 3 and 4.
    static const std::uint32_t body[4] = {0xe8cf94, 0xf3e6c4, 0x8a5638, 0xa87458};
    static const std::uint32_t wings[4] = {0xfff8e6, 0xffe0a3, 0xe6e0ff, 0xc7b8ff};
    // Egg 1 reads entry 0 and egg 4 entry 3. Other numbers wrap round instead of leaving the
    // arrays: 5 gives 0, and 0 gives 3.
    const int i = (eggNumber - 1) & 3;
    Look look;
    look.foal = true;
    look.scale = 0.75f;
    look.body = Palette::Hex(body[i]);
    look.wings = Palette::Hex(wings[i]);
    Body(a, r, look);
    AddClips(a, r, true,
             {{"Idle", HorseClips::Idle}, {"Walk", HorseClips::Walk}, {"Run", HorseClips::Run}, {"Play", HorseClips::Graze},
              {"Kick", HorseClips::Attack2}, {"Hit", HorseClips::Hit}, {"Dying", HorseClips::Death}});
}

void HorseModels::Egg(ModelAssets& a, ModelRecipe& r, int eggNumber) {
    const bool first = eggNumber <= 2;
    const glm::vec4 shell = Palette::Hex(first ? 0xfff1d0 : 0xe4ddff);
    const glm::vec4 spots = Palette::Hex(first ? 0xd9a441 : 0x8a78d8);
    // The colours are painted into the mesh, so the key must tell the two kinds apart. Eggs 1 and
    // 2 can share a key because their shell and spots have the same colours.
    const std::string key = first ? "Egg.Mate1" : "Egg.Mate2";
    const auto mesh = a.Mesh(key, [&](MeshBuilder& m) {
        m.SetColor(shell).SetSmooth(true);
        std::vector<glm::vec2> profile;
        for (int i = 0; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8.0f;
            // Cosine steps set the rows closer together near the poles. The sine brings the radius
            // to about zero at both ends, which closes the shell, and the 0.22 taper slims the
            // top. Halfway, t = 0.5 gives y = 0.5 and a radius of 0.2 * 0.89 = 0.178 at height
            // 0.275.
            const float y = 0.5f * (1.0f - std::cos(3.14159265f * t));
            const float radius = 0.2f * std::sin(3.14159265f * t) * (1.0f - 0.22f * y);
            profile.push_back({radius, y * 0.55f});
        }
        m.Lathe({0, 0, 0}, profile, 12);
        m.SetSmooth(false).SetColor(spots);
        // The constant seed gives the same spots each time the mesh is built. The angle is drawn
        // before the height; swapping the draws would change the pattern.
        engine::Random random(7);
        for (int i = 0; i < 9; ++i) {
            const float ang = random.Range(0.0f, 6.283f), y = random.Range(0.12f, 0.42f);
            const float rr = 0.2f * std::sin(3.14159f * (y / 0.55f)) * (1.0f - 0.22f * y / 0.55f);
            // Turning by -ang about y brings the box's x axis to (cos ang, 0, sin ang), straight
            // out from the centre line, so the thin 0.03 side points outward. The factor 57.3
            // turns radians into degrees.
            m.SetTransform(MeshBuilder::Pose({rr * std::cos(ang), y, rr * std::sin(ang)}, {0, -ang * 57.3f, 0}));
            m.Box({0, 0, 0}, {0.03f, 0.05f, 0.05f});
        }
    });
    r.joint(0).scale = glm::vec3(1.0f);
    // Added before the clip, because EggWobble gets this recipe as its rig.
    r.Add("Shell", 0, {0, 0, 0}, {}, mesh, MaterialRole::Plain);
    r.AddClip("Wobble", HorseClips::EggWobble(a, r));
}

void HorseModels::Rival(ModelAssets& a, ModelRecipe& r) {
    Look look;
    look.scale = 1.8f;
    look.body = Palette::Hex(0x2b2530);
    look.wings = Palette::Hex(0x7a1f2b);
    look.horn = true;
    look.glowEyes = true;
    look.glow = Palette::Hex(0xff3b2f);
    Body(a, r, look);
    AddEnemyClips(a, r, {{"Idle", "Paw"}, "Gallop", "Rear", "Death", "Swim", ""}, HorseClips::Graze);
}

void HorseModels::Clan(ModelAssets& a, ModelRecipe& r, int clanNumber, bool leader) {
    Look look;
    look.scale = leader ? 2.2f : 1.8f;
    look.plume = true;
    look.crown = leader;
    r.look.skinned = true;
    r.look.skin = clanNumber;  // clans wear the horse's schemes 1 to 4; the player starts in 0
    Body(a, r, look);
    // "Graze" plays the Eat motion here, head down, whereas the rival and the bosses use
    // HorseClips::Graze for their "Paw".
    AddEnemyClips(a, r, {{"Idle", "Graze"}, "Run", "Attack", "Death", "Swim", ""}, HorseClips::Eat);
}

void HorseModels::Boss(ModelAssets& a, ModelRecipe& r, bool super) {
    Look look;
    // On the adult build this puts the barrel centre at 1.28 * 3.4 = 4.35 for the boss and 1.28 *
    // 4.6 = 5.89 for the super boss.
    look.scale = super ? 4.6f : 3.4f;
    look.body = Palette::Hex(super ? 0x1a1430 : 0x3a0f12);
    look.wings = Palette::Hex(super ? 0xf2c230 : 0x1b1b1b);
    look.horn = true;
    look.spikes = true;
    look.crown = super;
    look.glowEyes = true;
    look.glow = Palette::Hex(super ? 0x7cf6ff : 0xffa21f);
    Body(a, r, look);
    AddEnemyClips(a, r, {{"Idle", "Paw"}, "Charge", "Trample", "Death", "Swim", ""}, HorseClips::Graze);
}

}  // namespace velmora
