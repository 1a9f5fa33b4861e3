/*
 * Builds keyframe clips for creatures from a body plan and a motion, and registers them on a model
 * recipe under the names its creature settings use. AddCreatureClips pairs each clip name with a
 * motion and asks Get for the clip; Get hands the asset store a key and a builder that runs Make,
 * which picks the function for the plan. That function switches on the motion, fills a ClipWriter
 * with offsets from the rest pose and returns Done(). Looping motions are sampled from curves over
 * phase 0 to 1, while one-shot motions are a few keys at times t0 to t4. Joints are addressed by
 * path strings that must match the recipe's, and since keys for absent joints are skipped, one
 * function can serve creatures with or without a tail, jaw or side heads.
 */
#include "world/models/CreatureClips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/models/ClipWriter.h"

namespace velmora {

namespace {

using engine::WrapMode;
using Plan = CreatureClips::Plan;
using Motion = CreatureClips::Motion;
using V = glm::vec3;
using W = ClipWriter;

// Phases here count whole cycles, so they need this factor before std::cos or std::sin. W::Wave
// applies the same conversion itself and takes the bare phase.
constexpr float kTwoPi = 6.28318530718f;

// Keeps the positive half of a wave, so a motion happens in one half of the cycle and rests at
// zero in the other: Pos(W::Wave(0.25)) is 1, Pos(W::Wave(0.75)) is 0.
float Pos(float x) { return std::max(0.0f, x); }

// One head on its neck: the middle one, and the side heads of a many-headed beast.
struct HeadChain {
    const char* neck;
    const char* head;
    const char* jaw;
    // A fraction of a cycle, not seconds. Loops add it to the phase, so 0.17 moves a peak from
    // phase 0.25 to 0.08; the quadruped attack instead multiplies it by 0.2 to get a delay in
    // seconds.
    float lag;  // phase lag of its looping motions
};
// Quadruped loops over all three rows whatever the recipe holds: on a one-headed creature the keys
// of the two side rows are skipped. The uneven lags keep the heads of a many-headed one from
// moving in step.
const HeadChain kHeads[3] = {{"Body/Neck", "Body/Neck/Head", "Body/Neck/Head/Jaw", 0.0f},
                             {"Body/NeckL", "Body/NeckL/HeadL", "Body/NeckL/HeadL/JawL", 0.17f},
                             {"Body/NeckR", "Body/NeckR/HeadR", "Body/NeckR/HeadR/JawR", 0.33f}};

struct Leg {
    const char* upper;
    const char* lower;
    // Gives a leg nine tenths of the swing in Gait and picks the sign of its turns in the
    // quadruped death.
    bool hind;
};
// The order is relied on by index: front left, front right, back left, back right. The phase
// arrays passed to Gait follow it, and the attack takes 0 and 1 as the front pair and 2 and 3 as
// the hind pair.
const Leg kQuadLegs[4] = {{"Body/LegFL", "Body/LegFL/ShinFL", false},
                          {"Body/LegFR", "Body/LegFR/ShinFR", false},
                          {"Body/LegBL", "Body/LegBL/ShinBL", true},
                          {"Body/LegBR", "Body/LegBR/ShinBR", true}};
// Both legs count as hind, so Gait scales their swing too: a swing of 38 becomes 34.2 degrees.
const Leg kBipedLegs[2] = {{"Body/LegL", "Body/LegL/ShinL", true}, {"Body/LegR", "Body/LegR/ShinR", true}};
const char* const kArmL = "Body/ArmL";
const char* const kArmR = "Body/ArmR";
const char* const kForearmL = "Body/ArmL/ForearmL";
const char* const kForearmR = "Body/ArmR/ForearmR";

// The height of the body joint at rest, for lying down.
float BodyHeight(const ModelRecipe& r, const char* path = "Body") {
    // An index of 0 or below gives a height of 0. The distances derived from it then become 0 as
    // well, so a recipe without this joint gets a death with no sinking and a hop with no lift.
    const int i = r.Find(path);
    return i > 0 ? r.joint(i).position.y : 0.0f;
}

// Legs swinging about their phases; a lower leg folds while its leg swings forward.
void Gait(W& w, const Leg* legs, int count, const float* phase, float swing, float flex, int keys = 8,
          float lean = 0.0f) {
    // `phase` must hold at least `count` entries, in the order of `legs`. Each entry is the point
    // of the loop at which that leg reaches its most negative angle, which is its foremost one.
    for (int i = 0; i < count; ++i) {
        const float ph = phase[i];
        const float s = legs[i].hind ? swing * 0.9f : swing;
        // The angle runs from lean - s at phase ph to lean + s half a cycle later, then back. With
        // ph 0, swing 36 and a hind leg, s is 32.4, so the leg stands at -32.4 at p = 0 and at
        // +32.4 at p = 0.5.
        w.TurnLoop(legs[i].upper, keys, [=](float p) { return V(lean - s * std::cos(kTwoPi * (p - ph)), 0, 0); });
        // -sin is positive only in the second half of the leg's cycle, when the upper angle falls
        // from +s to -s and the leg comes forward. The fold peaks three quarters in: with ph 0 and
        // flex 70 the shin is straight up to p = 0.5 and bent 70 degrees at p = 0.75. Changing the
        // phase in one of the two curves alone would bend the leg while it pushes back.
        w.TurnLoop(legs[i].lower, keys, [=](float p) { return V(flex * Pos(-std::sin(kTwoPi * (p - ph))), 0, 0); });
    }
}

// The left wing gets the right wing's Z angle negated, which mirrors the beat. The tip turns on
// top of its wing with 0.4 of the base and 0.7 of the beat, and the subtracted tipLag makes it
// follow late. With base 10, beat 34 and lag 0.12 the right wing swings between -24 and 44 about
// phase 0.25, and its tip aims for its highest turn at phase 0.37.
void WingLoop(W& w, int keys, float base, float beat, float tipLag) {
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        w.TurnLoop(left ? "Body/WingL" : "Body/WingR", keys,
                   [=](float p) { return V(0, 0, side * (base + beat * W::Wave(p))); });
        w.TurnLoop(left ? "Body/WingL/WingTipL" : "Body/WingR/WingTipR", keys,
                   [=](float p) { return V(0, 0, side * (0.4f * base + 0.7f * beat * W::Wave(p, -tipLag))); });
    }
}

// Keys all four wing joints at one moment, mirrored by sign, so a one-shot clip builds its wing
// motion from one call per moment. A tip angle is added to the wing's own, since the tip is its
// child: raise 60 with tip 30 leaves the tip turned 90 from rest.
void WingKey(W& w, float t, float raise, float tip, float sweep = 0.0f) {
    w.Turn("Body/WingL", t, V(0, -sweep, -raise)).Turn("Body/WingR", t, V(0, sweep, raise));
    w.Turn("Body/WingL/WingTipL", t, V(0, 0, -tip)).Turn("Body/WingR/WingTipR", t, V(0, 0, tip));
}

// ---- four legs -------------------------------------------------------------------------

std::shared_ptr<const engine::AnimationClip> Quadruped(const ModelRecipe& r, Motion m, const std::string& name, bool hopper) {
    // `hopper` changes nothing but the Run case; a hopper shares the other motions with the
    // ordinary four-legged plan.
    switch (m) {
        case Motion::Idle: {
            W w(r, name, 3.0f, WrapMode::Loop);
            // Six intervals put keys at phases 0, 1/6, 1/3 and so on, which miss the crest at
            // 0.25. The highest keys are sin 60° of the amplitude, so this 0.01 bob reaches about
            // 0.0087. Raising the key count would make the motion slightly larger as well as
            // smoother.
            w.ShiftLoop("Body", 6, [](float p) { return V(0, 0.01f * W::Wave(p), 0); });
            for (const HeadChain& h : kHeads) {
                w.TurnLoop(h.neck, 6, [=](float p) { return V(3.0f * W::Wave(p, h.lag), 0, 0); });
                // The nod runs a fifth of a cycle ahead of the side-to-side turn, so the head
                // traces a loop instead of a straight slanted line.
                w.TurnLoop(h.head, 6, [=](float p) { return V(2.0f * W::Wave(p, 0.2f + h.lag), 9.0f * W::Wave(p, h.lag), 0); });
            }
            w.TurnLoop("Body/Tail", 6, [](float p) { return V(-4.0f, 12.0f * W::Wave(p), 0); });
            return w.Done();
        }
        case Motion::Look: {
            W w(r, name, 4.0f, WrapMode::Loop);
            for (const HeadChain& h : kHeads) {
                // The multiplier on p must be a whole number. Wave(2 * p) makes two full swings
                // and is back at its start when the loop closes; 1.5 would stop halfway through a
                // swing, and the copied last key would make the neck jerk back.
                w.TurnLoop(h.neck, 8, [=](float p) { return V(18.0f + 14.0f * W::Wave(p, h.lag), 10.0f * W::Wave(2 * p), 0); });
                w.TurnLoop(h.head, 8, [=](float p) { return V(10.0f, 14.0f * W::Wave(p, 0.1f + h.lag), 0); });
                w.TurnLoop(h.jaw, 8, [](float p) { return V(6.0f * Pos(W::Wave(4.0f * p)), 0, 0); });
            }
            // The front right leg paws twice per loop. Both its curves peak together at phases 1/8
            // and 5/8, which are key times, so the leg comes forward 16 degrees just as the shin
            // folds 36. The other three legs get rest keys from Done().
            w.TurnLoop("Body/LegFR", 8, [](float p) { return V(-16.0f * Pos(W::Wave(2.0f * p)), 0, 0); });
            w.TurnLoop("Body/LegFR/ShinFR", 8, [](float p) { return V(36.0f * Pos(W::Wave(2.0f * p)), 0, 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(-6.0f, 20.0f * W::Wave(2.0f * p), 0); });
            return w.Done();
        }
        case Motion::Run: {
            if (hopper) {
                W w(r, name, 0.5f, WrapMode::Loop);
                // The hind legs share phase 0 and push off as a pair, while the front legs come
                // about half a cycle later and slightly apart.
                const float phase[4] = {0.55f, 0.6f, 0.0f, 0.0f};
                Gait(w, kQuadLegs, 4, phase, 38.0f, 40.0f);
                const float h = BodyHeight(r);
                // The hop scales with the creature, so small and large builds leap in proportion:
                // at a body height of 0.3 the top is 0.27 above rest, at phase 0.25. Pos keeps the
                // body at rest height for the second half of the loop.
                w.ShiftLoop("Body", 8, [=](float p) { return V(0, h * 0.9f * Pos(W::Wave(p)), 0); });
                // An offset of 0.25 turns the sine into a cosine, so the body is pitched +12 at
                // the start of the leap and -12 at its end. The neck curve takes back 8 of those
                // 12 degrees, which leaves the head fairly level.
                w.TurnLoop("Body", 8, [](float p) { return V(12.0f * W::Wave(p, 0.25f), 0, 0); });
                w.TurnLoop("Body/Neck", 8, [](float p) { return V(-8.0f * W::Wave(p, 0.25f), 0, 0); });
                return w.Done();
            }
            W w(r, name, 0.6f, WrapMode::Loop);
            // The front pair and the hind pair each move nearly together, about half a cycle
            // apart, as in a gallop. The 0.1 between partners keeps a pair from landing as one.
            const float phase[4] = {0.45f, 0.55f, 0.0f, 0.1f};
            Gait(w, kQuadLegs, 4, phase, 36.0f, 70.0f);
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.05f * W::Wave(p), 0); });
            w.TurnLoop("Body", 8, [](float p) { return V(5.0f * W::Wave(p, 0.25f), 0, 0); });
            for (const HeadChain& h : kHeads) {
                // The half-cycle offset flips the wave, so the middle neck turns down to 2 degrees
                // while the body is at its highest, and up to 18 while it is lowest.
                w.TurnLoop(h.neck, 8, [=](float p) { return V(10.0f + 8.0f * W::Wave(p, 0.5f + h.lag), 0, 0); });
                w.TurnLoop(h.jaw, 8, [=](float p) { return V(8.0f + 6.0f * W::Wave(p, h.lag), 0, 0); });
            }
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(-25.0f + 8.0f * W::Wave(p), 0, 0); });
            return w.Done();
        }
        case Motion::Attack:
        case Motion::Cast: {
            // The length comes from LengthOf and the key times are fractions of it, so both
            // motions share one set of poses. The strike at t2 falls at 0.48 s in Attack, which is
            // 1.0 s long, and at 0.528 s in Cast, which is 1.1 s long.
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.3f * L, t2 = 0.48f * L, t3 = 0.7f * L, t4 = L;
            // The first and last keys are zero offsets, so the clip starts and ends in the rest
            // pose. t1 draws the body back, t2 throws it forward and t3 is halfway through the
            // recovery. Both lists need the same number of entries, since they pair up by
            // position.
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, -0.06f, -0.15f), V(0, 0.04f, 0.25f), V(0, 0, 0.1f), V(0)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(6, 0, 0), V(-8, 0, 0), V(-2, 0, 0), V(0)});
            for (const HeadChain& h : kHeads) {
                // Side heads strike a little later than the middle one. The largest delay is 0.33
                // * 0.2 = 0.066 s, well inside the 0.22 s or more between t2 and t3, so the keys
                // stay in rising order; a much larger lag would push the strike key past t3.
                const float d = h.lag * 0.2f;
                w.Turns(h.neck, {t0, t1 + d, t2 + d, t3, t4}, {V(0), V(-22, 0, 0), V(24, 0, 0), V(8, 0, 0), V(0)});
                w.Turns(h.head, {t0, t1 + d, t2 + d, t4}, {V(0), V(-14, 0, 0), V(12, 0, 0), V(0)});
                // The jaw is widest at the end of the wind-up and almost shut at t2, so the bite
                // closes at the moment the body lunges furthest.
                w.Turns(h.jaw, {t0, t1 + d, t2 + d, t3, t4}, {V(0), V(38, 0, 0), V(2, 0, 0), V(20, 0, 0), V(0)});
            }
            for (const Leg& l : {kQuadLegs[0], kQuadLegs[1]}) {
                w.Turns(l.upper, {t0, t1, t2, t3, t4}, {V(0), V(-30, 0, 0), V(20, 0, 0), V(6, 0, 0), V(0)});
                w.Turns(l.lower, {t0, t1, t2, t4}, {V(0), V(60, 0, 0), V(10, 0, 0), V(0)});
            }
            for (const Leg& l : {kQuadLegs[2], kQuadLegs[3]})
                w.Turns(l.upper, {t0, t1, t2, t4}, {V(0), V(14, 0, 0), V(-12, 0, 0), V(0)});
            w.Turns("Body/Tail", {t0, t1, t2, t4}, {V(0), V(-30, 0, 0), V(-10, 0, 0), V(0)});
            return w.Done();
        }
        case Motion::Death: {
            W w(r, name, 1.5f, WrapMode::Once);
            // Negative, because it is a downward shift. A body resting at 0.8 sinks by 0.496 and
            // ends at 0.304, which leaves room for half its width once it has rolled onto its
            // side.
            const float lie = -0.62f * BodyHeight(r);
            // These times are in plain seconds. t4 has to agree with the length given to the
            // writer and with what LengthOf returns for Death.
            const float t0 = 0, t1 = 0.3f, t2 = 0.75f, t3 = 1.1f, t4 = 1.5f;
            // The sideways drift is also a fraction of `lie`, so it grows with the creature's size
            // and goes towards negative X. Unlike the attack, the last keys are the lying pose and
            // not zeros, so the clip ends on the ground.
            w.Shifts("Body", {t0, t1, t2, t3, t4},
                   {V(0), V(0, lie * 0.2f, 0), V(0.1f * lie, lie * 0.7f, 0), V(0.2f * lie, lie * 0.98f, 0), V(0.2f * lie, lie, 0)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(8, 0, 0), V(4, 0, 40), V(0, 0, 82), V(0, 0, 86)});
            for (const Leg& l : kQuadLegs) {
                // Front and hind legs take opposite signs, so they buckle and then settle apart
                // instead of lying parallel. They have no key at t2 and move in one sweep from the
                // buckle to the ground pose.
                w.Turns(l.upper, {t0, t1, t3, t4}, {V(0), V(l.hind ? 18.0f : -12.0f, 0, 0), V(l.hind ? -14.0f : 20.0f, 0, 0),
                                                    V(l.hind ? -18.0f : 16.0f, 0, 0)});
                w.Turns(l.lower, {t0, t1, t3, t4}, {V(0), V(70, 0, 0), V(14, 0, 0), V(10, 0, 0)});
            }
            for (const HeadChain& h : kHeads) {
                // The negative roll bends the neck back against the body's roll of 86 degrees, so
                // the head does not lie in a stiff line with the trunk.
                w.Turns(h.neck, {t0, t1, t3, t4}, {V(0), V(22, 0, 0), V(8, 0, -14), V(10, 0, -16)});
                w.Turns(h.jaw, {t0, t1, t4}, {V(0), V(30, 0, 0), V(12, 0, 0)});
            }
            w.Turns("Body/Tail", {t0, t2, t4}, {V(0), V(-30, 0, 0), V(10, 0, 0)});
            return w.Done();
        }
        case Motion::Swim: {
            W w(r, name, 1.2f, WrapMode::Loop);
            // Diagonal partners share a phase: front left with back right, front right with back
            // left. The lean of -10 shifts the whole stroke forward, so the front legs move
            // between -40 and +20 degrees.
            const float phase[4] = {0.0f, 0.5f, 0.5f, 0.0f};
            Gait(w, kQuadLegs, 4, phase, 30.0f, 50.0f, 8, -10.0f);
            // The body rides 2 to 6 centimetres below its rest height and bobs twice per loop,
            // once for each diagonal pair.
            w.ShiftLoop("Body", 8, [](float p) { return V(0, -0.04f + 0.02f * W::Wave(2 * p), 0); });
            w.TurnLoop("Body", 8, [](float p) { return V(-8.0f, 0, 2.0f * W::Wave(p)); });
            for (const HeadChain& h : kHeads)
                w.TurnLoop(h.neck, 8, [=](float p) { return V(-20.0f + 3.0f * W::Wave(2 * p, h.lag), 0, 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(-10.0f, 14.0f * W::Wave(p), 0); });
            return w.Done();
        }
    }
    // Reached only by a motion value with no case above. Get answers a null clip with a still
    // pose, so callers do not have to handle it.
    return nullptr;
}

// ---- two legs (dinosaurs, the mantis, the dark lord) --------------------------------------

std::shared_ptr<const engine::AnimationClip> Biped(const ModelRecipe& r, Motion m, const std::string& name) {
    switch (m) {
        case Motion::Idle: {
            W w(r, name, 2.6f, WrapMode::Loop);
            w.ShiftLoop("Body", 6, [](float p) { return V(0, 0.012f * W::Wave(p), 0); });
            w.TurnLoop("Body", 6, [](float p) { return V(1.5f * W::Wave(p), 0, 0); });
            w.TurnLoop("Body/Neck", 6, [](float p) { return V(3.0f * W::Wave(p, 0.1f), 0, 0); });
            w.TurnLoop("Body/Neck/Head", 6, [](float p) { return V(2.0f * W::Wave(p, 0.3f), 10.0f * W::Wave(p), 0); });
            w.TurnLoop("Body/Tail", 6, [](float p) { return V(2.0f * W::Wave(p), 10.0f * W::Wave(p, 0.2f), 0); });
            // `side` is -1 for the left and +1 for the right. Turns about X are the same on both
            // sides, while those about Z are multiplied by `side` so both arms lean away from or
            // towards the body together.
            for (float side : {-1.0f, 1.0f}) {
                w.TurnLoop(side < 0 ? kArmL : kArmR, 6, [=](float p) { return V(-6.0f + 4.0f * W::Wave(p, 0.2f), 0, side * 4.0f); });
                w.TurnLoop(side < 0 ? kForearmL : kForearmR, 6, [](float p) { return V(-20.0f + 5.0f * W::Wave(p), 0, 0); });
            }
            return w.Done();
        }
        case Motion::Look: {
            W w(r, name, 3.4f, WrapMode::Loop);
            w.TurnLoop("Body", 8, [](float p) { return V(0, 8.0f * W::Wave(p), 0); });
            w.TurnLoop("Body/Neck", 8, [](float p) { return V(-6.0f, 18.0f * W::Wave(p, 0.05f), 0); });
            w.TurnLoop("Body/Neck/Head", 8, [](float p) { return V(8.0f * W::Wave(2 * p), 20.0f * W::Wave(p, 0.1f), 10.0f * W::Wave(2 * p)); });
            // Three openings per loop, caught by the eight intervals at phases 1/8, 3/8 and 3/4
            // with 8.5, 8.5 and 12 degrees. The slight unevenness comes from where the keys fall
            // on the wave.
            w.TurnLoop("Body/Neck/Head/Jaw", 8, [](float p) { return V(12.0f * Pos(W::Wave(3 * p)), 0, 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(0, 24.0f * W::Wave(2 * p), 0); });
            // With the 0.25 offset the arm is fully raised at phase 0, down from 0.25 to 0.75,
            // then rises again, so the loop's seam falls in the middle of the gesture. The forearm
            // uses the same curve and must keep the same offset to bend along with it. The left
            // arm stays at rest.
            w.TurnLoop(kArmR, 8, [](float p) { return V(-30.0f * Pos(W::Wave(p, 0.25f)), 0, 10.0f); });
            w.TurnLoop(kForearmR, 8, [](float p) { return V(-40.0f * Pos(W::Wave(p, 0.25f)), 0, 0); });
            return w.Done();
        }
        case Motion::Run: {
            W w(r, name, 0.55f, WrapMode::Loop);
            const float phase[2] = {0.0f, 0.5f};
            Gait(w, kBipedLegs, 2, phase, 38.0f, 70.0f);
            // For a six-limbed build. The middle legs have a single joint to key, so they are
            // written here and not through Gait, which also drives a lower joint.
            const Leg mid[2] = {{"Body/LegML", "", false}, {"Body/LegMR", "", false}};
            // i = 0 gives phase 0.5 and i = 1 gives phase 0, so the middle left leg swings with
            // the right leg and the middle right one with the left leg. Neighbouring legs on a
            // side are thus always in opposite swing.
            for (int i = 0; i < 2; ++i)
                w.TurnLoop(mid[i].upper, 8, [=](float p) { return V(-28.0f * std::cos(kTwoPi * (p - 0.5f * (1 - i))), 0, 0); });
            // The absolute value gives two rises per loop, one for each step. The body is at rest
            // height at phases 0 and 0.5, when the legs are spread furthest, and 5 centimetres up
            // when they pass each other.
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.05f * std::abs(W::Wave(p)), 0); });
            w.TurnLoop("Body", 8, [](float p) { return V(8.0f, 6.0f * W::Wave(p), 0); });
            // The yaw of -5 works against the body's +6, leaving about one degree, so the head
            // keeps facing ahead while the trunk twists.
            w.TurnLoop("Body/Neck", 8, [](float p) { return V(-6.0f + 4.0f * W::Wave(2 * p), -5.0f * W::Wave(p), 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(-4.0f, -10.0f * W::Wave(p), 0); });
            w.TurnLoop(kArmL, 8, [](float p) { return V(-20.0f + 24.0f * W::Wave(p), 0, 0); });
            w.TurnLoop(kArmR, 8, [](float p) { return V(-20.0f - 24.0f * W::Wave(p), 0, 0); });
            // A curve that ignores its phase holds one angle for the whole loop. Without these
            // keys Done() would put the forearms at rest and the arms would run straight.
            w.TurnLoop(kForearmL, 8, [](float) { return V(-30.0f, 0, 0); });
            w.TurnLoop(kForearmR, 8, [](float) { return V(-30.0f, 0, 0); });
            return w.Done();
        }
        case Motion::Attack: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.32f * L, t2 = 0.5f * L, t3 = 0.72f * L, t4 = L;
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, -0.04f, -0.12f), V(0, 0, 0.22f), V(0, 0, 0.08f), V(0)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(-10, 0, 0), V(16, 0, 0), V(6, 0, 0), V(0)});
            w.Turns("Body/Neck", {t0, t1, t2, t4}, {V(0), V(-20, 0, 0), V(18, 0, 0), V(0)});
            w.Turns("Body/Neck/Head", {t0, t1, t2, t4}, {V(0), V(-12, 0, 0), V(10, 0, 0), V(0)});
            w.Turns("Body/Neck/Head/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(40, 0, 0), V(0), V(18, 0, 0), V(0)});
            for (float side : {-1.0f, 1.0f}) {
                const char* arm = side < 0 ? kArmL : kArmR;
                const char* fore = side < 0 ? kForearmL : kForearmR;
                // The right arm follows the left by 0.06 of the length, giving two blows in quick
                // succession: at 0.5 s and 0.56 s. The delayed keys must stay below t3, at 0.72 s.
                const float d = side < 0 ? 0.0f : 0.06f * L;
                w.Turns(arm, {t0, t1 + d, t2 + d, t3, t4}, {V(0), V(-110, 0, side * 20), V(-10, 0, side * 6), V(-20, 0, 0), V(0)});
                w.Turns(fore, {t0, t1 + d, t2 + d, t4}, {V(0), V(-70, 0, 0), V(-5, 0, 0), V(0)});
            }
            // The legs turn in opposite directions, so the lunge reads as a step: the left leg
            // goes forward at t2 while the right one braces behind.
            w.Turns(kBipedLegs[0].upper, {t0, t1, t2, t4}, {V(0), V(10, 0, 0), V(-18, 0, 0), V(0)});
            w.Turns(kBipedLegs[1].upper, {t0, t1, t2, t4}, {V(0), V(-8, 0, 0), V(14, 0, 0), V(0)});
            w.Turns("Body/Tail", {t0, t1, t2, t4}, {V(0), V(10, 0, 0), V(-14, 0, 0), V(0)});
            return w.Done();
        }
        case Motion::Cast: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.38f * L, t2 = 0.52f * L, t3 = 0.75f * L, t4 = L;
            w.Shifts("Body", {t0, t1, t2, t4}, {V(0), V(0, 0.05f, -0.08f), V(0, 0, 0.1f), V(0)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(-12, 0, 0), V(10, 0, 0), V(4, 0, 0), V(0)});
            w.Turns("Body/Neck", {t0, t1, t2, t4}, {V(0), V(-16, 0, 0), V(12, 0, 0), V(0)});
            // The reverse of the bite's timing: the jaw is nearly shut while the power gathers and
            // widest at t2, when the arms come down from -160 to -85 and the effect is thrown.
            w.Turns("Body/Neck/Head/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(10, 0, 0), V(35, 0, 0), V(20, 0, 0), V(0)});
            for (float side : {-1.0f, 1.0f}) {
                const char* arm = side < 0 ? kArmL : kArmR;
                const char* fore = side < 0 ? kForearmL : kForearmR;
                w.Turns(arm, {t0, t1, t2, t3, t4}, {V(0), V(-160, 0, side * 25), V(-85, 0, side * 5), V(-70, 0, 0), V(0)});
                w.Turns(fore, {t0, t1, t2, t4}, {V(0), V(-30, 0, 0), V(0), V(0)});
            }
            return w.Done();
        }
        case Motion::Death: {
            W w(r, name, 1.5f, WrapMode::Once);
            // Keeps 0.28 of the rest height, so a body resting at 1.0 ends at 0.28. The roll of 88
            // degrees below leaves it on its side.
            const float lie = -0.72f * BodyHeight(r);
            const float t0 = 0, t1 = 0.3f, t2 = 0.8f, t3 = 1.15f, t4 = 1.5f;
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, lie * 0.15f, -0.05f), V(0, lie * 0.7f, 0), V(0, lie * 0.98f, 0), V(0, lie, 0)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(-10, 0, 0), V(0, 0, 45), V(0, 0, 84), V(0, 0, 88)});
            for (const Leg& l : kBipedLegs) {
                w.Turns(l.upper, {t0, t1, t3, t4}, {V(0), V(-30, 0, 0), V(-20, 0, 0), V(-24, 0, 0)});
                w.Turns(l.lower, {t0, t1, t3, t4}, {V(0), V(60, 0, 0), V(20, 0, 0), V(16, 0, 0)});
            }
            w.Turns("Body/Neck", {t0, t1, t3, t4}, {V(0), V(-20, 0, 0), V(10, 0, -10), V(12, 0, -14)});
            w.Turns("Body/Neck/Head/Jaw", {t0, t1, t4}, {V(0), V(30, 0, 0), V(14, 0, 0)});
            // The arms end in different poses because the body lies on one side: the left settles
            // near the trunk at -20, the right falls further across at -90.
            w.Turns(kArmL, {t0, t1, t4}, {V(0), V(-60, 0, -30), V(-20, 0, -10)});
            w.Turns(kArmR, {t0, t1, t4}, {V(0), V(-60, 0, 30), V(-90, 0, 10)});
            w.Turns("Body/Tail", {t0, t2, t4}, {V(0), V(14, 0, 0), V(-6, 0, 0)});
            return w.Done();
        }
        case Motion::Swim: {
            W w(r, name, 1.2f, WrapMode::Loop);
            const float phase[2] = {0.0f, 0.5f};
            // The trunk has no keys in this clip, so Done() holds it at its rest position and
            // rotation while the legs, neck and tail do the work.
            Gait(w, kBipedLegs, 2, phase, 30.0f, 40.0f);
            w.TurnLoop("Body/Neck", 8, [](float) { return V(-20.0f, 0, 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(0, 22.0f * W::Wave(p), 0); });
            return w.Done();
        }
    }
    return nullptr;
}

// ---- wings (the flying monster and its baby) ---------------------------------------------

std::shared_ptr<const engine::AnimationClip> Flyer(const ModelRecipe& r, Motion m, const std::string& name) {
    switch (m) {
        case Motion::Idle: {
            W w(r, name, 1.2f, WrapMode::Loop);
            WingLoop(w, 8, 10.0f, 34.0f, 0.12f);
            // The cosine form puts the body at its highest at phase 0, a quarter cycle before the
            // wings reach the top of their beat at 0.25. It rises fastest at 0.75, when the wings
            // are at the bottom of the stroke.
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.08f * W::Wave(p, 0.25f), 0); });
            w.TurnLoop("Body/Neck", 8, [](float p) { return V(-4.0f * W::Wave(p, 0.5f), 0, 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(6.0f * W::Wave(p), 0, 0); });
            // Positive turns carry a leg backwards, so about 40 degrees trails the legs in flight.
            // The Attack, Cast and Death clips start from this same angle to avoid a swing when
            // leaving Idle.
            for (const Leg& l : kBipedLegs) w.TurnLoop(l.upper, 8, [](float p) { return V(40.0f + 5.0f * W::Wave(p), 0, 0); });
            return w.Done();
        }
        case Motion::Look: {
            W w(r, name, 3.0f, WrapMode::Loop);
            WingLoop(w, 8, 6.0f, 8.0f, 0.05f);
            w.TurnLoop("Body", 8, [](float p) { return V(0, 0, 8.0f * W::Wave(p)); });
            w.TurnLoop("Body/Neck", 8, [](float p) { return V(6.0f, 22.0f * W::Wave(p), 0); });
            w.TurnLoop("Body/Neck/Head", 8, [](float p) { return V(0, 12.0f * W::Wave(p, 0.1f), 0); });
            w.TurnLoop("Body/Neck/Head/Jaw", 8, [](float p) { return V(16.0f * Pos(W::Wave(2 * p)), 0, 0); });
            for (const Leg& l : kBipedLegs) w.TurnLoop(l.upper, 8, [](float) { return V(50.0f, 0, 0); });
            return w.Done();
        }
        // A flyer crosses water as it crosses land, so both motions give the same keys and differ
        // only in the clip name.
        case Motion::Run:
        case Motion::Swim: {
            W w(r, name, 0.5f, WrapMode::Loop);
            WingLoop(w, 8, 5.0f, 48.0f, 0.15f);
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.12f * W::Wave(p, 0.25f), 0); });
            w.TurnLoop("Body", 8, [](float p) { return V(6.0f + 3.0f * W::Wave(p), 0, 0); });
            w.TurnLoop("Body/Neck", 8, [](float) { return V(-8.0f, 0, 0); });
            w.TurnLoop("Body/Tail", 8, [](float p) { return V(4.0f * W::Wave(p, 0.3f), 0, 0); });
            for (const Leg& l : kBipedLegs) w.TurnLoop(l.upper, 8, [](float) { return V(70.0f, 0, 0); });
            return w.Done();
        }
        case Motion::Attack: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.3f * L, t2 = 0.5f * L, t3 = 0.75f * L, t4 = L;
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, 0.25f, -0.2f), V(0, -0.2f, 0.4f), V(0, 0, 0.1f), V(0)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(-20, 0, 0), V(24, 0, 0), V(6, 0, 0), V(0)});
            // Starts and ends at raise 10 and tip 4, not at rest: these are Idle's wing base and
            // 0.4 of it, the middle of the hovering beat. With zeros here the wings would sag at
            // both ends of the attack.
            WingKey(w, t0, 10, 4);
            WingKey(w, t1, 60, 30);
            WingKey(w, t2, -30, -20, 20);
            WingKey(w, t3, 20, 10);
            WingKey(w, t4, 10, 4);
            w.Turns("Body/Neck", {t0, t1, t2, t4}, {V(0), V(-24, 0, 0), V(20, 0, 0), V(0)});
            w.Turns("Body/Neck/Head/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(45, 0, 0), V(0), V(20, 0, 0), V(0)});
            for (const Leg& l : kBipedLegs) {
                // The legs swing from the tucked 40 through rest to -50 at the strike, reaching
                // forward with the dive, and are tucked again at the end.
                w.Turns(l.upper, {t0, t1, t2, t4}, {V(40, 0, 0), V(0), V(-50, 0, 0), V(40, 0, 0)});
                w.Turns(l.lower, {t0, t1, t2, t4}, {V(0), V(40, 0, 0), V(-10, 0, 0), V(0)});
            }
            return w.Done();
        }
        case Motion::Cast: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.4f * L, t2 = 0.55f * L, t3 = 0.8f * L, t4 = L;
            w.Turns("Body", {t0, t1, t2, t4}, {V(0), V(-26, 0, 0), V(8, 0, 0), V(0)});
            w.Shifts("Body", {t0, t1, t2, t4}, {V(0), V(0, 0.2f, -0.1f), V(0, 0, 0.15f), V(0)});
            WingKey(w, t0, 10, 4);
            WingKey(w, t1, 45, 20, -20);
            WingKey(w, t2, -20, -10);
            WingKey(w, t3, 10, 6);
            WingKey(w, t4, 10, 4);
            w.Turns("Body/Neck", {t0, t1, t2, t3, t4}, {V(0), V(-35, 0, 0), V(22, 0, 0), V(12, 0, 0), V(0)});
            w.Turns("Body/Neck/Head/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(10, 0, 0), V(50, 0, 0), V(30, 0, 0), V(0)});
            // One key holds the tuck for the whole clip. Without it Done() would give the legs a
            // rest key, and they would drop from Idle's 40 degrees as the cast begins.
            for (const Leg& l : kBipedLegs) w.Turn(l.upper, t0, V(40, 0, 0));
            return w.Done();
        }
        case Motion::Death: {
            W w(r, name, 1.5f, WrapMode::Once);
            const float lie = -0.8f * BodyHeight(r);
            const float t0 = 0, t1 = 0.25f, t2 = 0.8f, t3 = 1.2f, t4 = 1.5f;
            // The body jerks upward first, then falls. It is down by t3 and keeps the same
            // position to t4, so the last 0.3 s show only the roll settling from 150 to 160
            // degrees, nearly on its back.
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, 0.2f, 0), V(0, lie * 0.6f, 0.1f), V(0, lie, 0.15f), V(0, lie, 0.15f)});
            w.Turns("Body", {t0, t1, t2, t3, t4}, {V(0), V(-20, 0, 10), V(20, 0, 80), V(6, 0, 150), V(4, 0, 160)});
            WingKey(w, t0, 10, 4);
            WingKey(w, t1, 70, 40);
            WingKey(w, t2, -10, -30);
            WingKey(w, t4, -4, -10);
            w.Turns("Body/Neck", {t0, t1, t3, t4}, {V(0), V(-30, 0, 0), V(20, 0, -20), V(24, 0, -22)});
            w.Turns("Body/Neck/Head/Jaw", {t0, t1, t4}, {V(0), V(40, 0, 0), V(10, 0, 0)});
            for (const Leg& l : kBipedLegs) w.Turns(l.upper, {t0, t2, t4}, {V(40, 0, 0), V(10, 0, 0), V(20, 0, 0)});
            return w.Done();
        }
    }
    return nullptr;
}

// ---- fish ------------------------------------------------------------------------------

std::shared_ptr<const engine::AnimationClip> Fish(const ModelRecipe& r, Motion m, const std::string& name) {
    // Returns the writer and not the finished clip, so a case can add more keys before calling
    // Done(). One loop is one tail beat, so a shorter length swims faster: 0.45 s gives about 2.2
    // beats a second, 0.9 s half as many.
    auto swim = [&](float length, float beat, float sway) {
        W w(r, name, length, WrapMode::Loop);
        w.TurnLoop("Body", 8, [=](float p) { return V(0, sway * W::Wave(p), 0); });
        // The tail turns against the body's sway, and the offsets keep the joints from bending in
        // step: the body's extreme comes at phase 0.25, the tail's at 0.10 and the tail fin's at
        // 0.95.
        w.TurnLoop("Body/Tail", 8, [=](float p) { return V(0, -beat * W::Wave(p, 0.15f), 0); });
        w.TurnLoop("Body/Tail/TailFin", 8, [=](float p) { return V(0, -beat * 0.8f * W::Wave(p, 0.3f), 0); });
        // Each side fin holds a 10 degree spread and flaps during its own half of the loop, the
        // left first and the right after the 0.5 offset. At beat 12 a fin opens from 10 to 17.2
        // degrees.
        w.TurnLoop("Body/FinL", 8, [=](float p) { return V(0, 0, -10.0f - 0.6f * beat * Pos(W::Wave(p))); });
        w.TurnLoop("Body/FinR", 8, [=](float p) { return V(0, 0, 10.0f + 0.6f * beat * Pos(W::Wave(p, 0.5f))); });
        w.TurnLoop("Body/Jaw", 8, [](float p) { return V(6.0f * Pos(W::Wave(p)), 0, 0); });
        return w;
    };
    switch (m) {
        case Motion::Idle: {
            W w = swim(2.0f, 12.0f, 3.0f);
            // Adds a position track to the body, which the shared strokes only rotate, so the two
            // do not overwrite each other.
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.03f * W::Wave(p), 0); });
            return w.Done();
        }
        case Motion::Look: {
            W w = swim(3.0f, 16.0f, 16.0f);
            return w.Done();
        }
        case Motion::Run: return swim(0.45f, 32.0f, 7.0f).Done();
        case Motion::Swim: return swim(0.9f, 24.0f, 5.0f).Done();
        case Motion::Attack:
        case Motion::Cast: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.3f * L, t2 = 0.5f * L, t3 = 0.75f * L, t4 = L;
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, 0, -0.12f), V(0, 0.06f, 0.3f), V(0, 0, 0.1f), V(0)});
            w.Turns("Body", {t0, t1, t2, t4}, {V(0), V(8, 0, 0), V(-14, 0, 0), V(0)});
            w.Turns("Body/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(40, 0, 0), V(0), V(24, 0, 0), V(0)});
            // The tail whips from +40 to -40 between wind-up and strike, driving the forward lunge
            // of the body between the same two keys.
            w.Turns("Body/Tail", {t0, t1, t2, t3, t4}, {V(0), V(0, 40, 0), V(0, -40, 0), V(0, 20, 0), V(0)});
            w.Turns("Body/Tail/TailFin", {t0, t1, t2, t4}, {V(0), V(0, 30, 0), V(0, -30, 0), V(0)});
            return w.Done();
        }
        case Motion::Death: {
            W w(r, name, 1.5f, WrapMode::Once);
            const float t0 = 0, t1 = 0.3f, t2 = 0.8f, t4 = 1.5f;
            // Rolls all the way to 180 degrees, belly up, while the shifts lift the body a little.
            // A dead fish floats, so no body height is needed to lay it on the ground.
            w.Turns("Body", {t0, t1, t2, t4}, {V(0), V(0, 20, 40), V(0, 10, 150), V(0, 0, 180)});
            w.Shifts("Body", {t0, t2, t4}, {V(0), V(0, 0.1f, 0), V(0, 0.15f, 0)});
            w.Turns("Body/Tail", {t0, t1, t2, t4}, {V(0), V(0, 40, 0), V(0, -20, 0), V(0, 5, 0)});
            w.Turns("Body/Jaw", {t0, t1, t4}, {V(0), V(30, 0, 0), V(16, 0, 0)});
            return w.Done();
        }
    }
    return nullptr;
}

// ---- the floating elemental ------------------------------------------------------------

std::shared_ptr<const engine::AnimationClip> Floater(const ModelRecipe& r, Motion m, const std::string& name) {
    // `turns` must be a whole number, negative for the other direction. The last key copies the
    // first, so the ring has to face the same way at phase 1 as at 0. Eight intervals make steps
    // of 45 degrees for one turn and 90 for two.
    auto orbit = [](W& w, float turns) {
        w.TurnLoop("Body/Shards", 8, [=](float p) { return V(0, 360.0f * turns * p, 0); });
    };
    switch (m) {
        case Motion::Idle:
        case Motion::Look: {
            const bool look = m == Motion::Look;
            W w(r, name, look ? 4.0f : 3.0f, WrapMode::Loop);
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.12f * W::Wave(p), 0); });
            w.TurnLoop("Body", 8, [=](float p) { return V(0, look ? 20.0f * W::Wave(p) : 0.0f, 2.0f * W::Wave(p)); });
            w.TurnLoop("Body/Head", 8, [=](float p) { return V(4.0f * W::Wave(p, 0.2f), (look ? 30.0f : 8.0f) * W::Wave(p, 0.1f), 0); });
            // Multiplying the offset by `side` sets the arms 0.4 of a cycle apart, so they drift
            // independently. The Z turn has no such offset and spreads both arms at the same time.
            for (float side : {-1.0f, 1.0f})
                w.TurnLoop(side < 0 ? "Body/ArmL" : "Body/ArmR", 8,
                           [=](float p) { return V(-8.0f + 6.0f * W::Wave(p, side * 0.2f), 0, side * (6.0f + 4.0f * W::Wave(p))); });
            // Growth multiplies the rest scale, so curves swing around 1, not 0. Here the core
            // pulses between 0.88 and 1.12, twice per loop.
            w.GrowLoop("Body/Core", 8, [](float p) { return V(1.0f + 0.12f * W::Wave(2 * p)); });
            orbit(w, look ? -1.0f : 1.0f);
            return w.Done();
        }
        case Motion::Run: {
            W w(r, name, 1.0f, WrapMode::Loop);
            w.ShiftLoop("Body", 8, [](float p) { return V(0, 0.08f * W::Wave(2 * p), 0); });
            w.TurnLoop("Body", 8, [](float p) { return V(14.0f, 0, 4.0f * W::Wave(p)); });
            for (float side : {-1.0f, 1.0f})
                w.TurnLoop(side < 0 ? "Body/ArmL" : "Body/ArmR", 8, [=](float p) { return V(30.0f + 10.0f * W::Wave(p, side * 0.25f), 0, side * 10.0f); });
            w.GrowLoop("Body/Core", 8, [](float p) { return V(1.1f + 0.1f * W::Wave(4 * p)); });
            orbit(w, 2.0f);
            return w.Done();
        }
        case Motion::Attack: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.35f * L, t2 = 0.5f * L, t3 = 0.75f * L, t4 = L;
            w.Shifts("Body", {t0, t1, t2, t3, t4}, {V(0), V(0, 0.3f, -0.2f), V(0, -0.2f, 0.3f), V(0, 0, 0.1f), V(0)});
            w.Turns("Body", {t0, t1, t2, t4}, {V(0), V(-14, 0, 0), V(20, 0, 0), V(0)});
            for (float side : {-1.0f, 1.0f}) {
                w.Turns(side < 0 ? "Body/ArmL" : "Body/ArmR", {t0, t1, t2, t3, t4},
                      {V(0), V(-150, 0, side * 10), V(-20, 0, 0), V(-10, 0, 0), V(0)});
                w.Turns(side < 0 ? "Body/ArmL/FistL" : "Body/ArmR/FistR", {t0, t1, t2, t4}, {V(0), V(-30, 0, 0), V(0), V(0)});
            }
            // The neutral factor is V(1); a V(0), neutral for turns and shifts, would shrink the
            // core to nothing. With no key at t1 the core swells steadily from the start until the
            // blow lands.
            w.Grows("Body/Core", {t0, t2, t3, t4}, {V(1), V(1.5f), V(1.1f), V(1)});
            return w.Done();
        }
        case Motion::Cast: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.4f * L, t2 = 0.55f * L, t3 = 0.8f * L, t4 = L;
            w.Turns("Body", {t0, t1, t2, t4}, {V(0), V(-10, 0, 0), V(10, 0, 0), V(0)});
            for (float side : {-1.0f, 1.0f})
                w.Turns(side < 0 ? "Body/ArmL" : "Body/ArmR", {t0, t1, t2, t3, t4},
                      {V(0), V(-40, side * 30, side * 40), V(-90, -side * 10, 0), V(-80, 0, 0), V(0)});
            // The core gathers to 1.7 while the arms spread, then shrinks to 0.8 at t2 as the arms
            // swing forward, as if its energy had left with the spell.
            w.Grows("Body/Core", {t0, t1, t2, t3, t4}, {V(1), V(1.7f), V(0.8f), V(1.1f), V(1)});
            w.Turns("Body/Shards", {t0, t1, t2, t4}, {V(0), V(0, 180, 0), V(0, 300, 0), V(0, 360, 0)});
            return w.Done();
        }
        case Motion::Death: {
            W w(r, name, 1.5f, WrapMode::Once);
            const float drop = -0.85f * BodyHeight(r);
            const float t0 = 0, t1 = 0.3f, t2 = 0.9f, t4 = 1.5f;
            // The fall is over by t2. The equal keys at t2 and t4 keep the body at 0.15 of its
            // rest height while the core and shards go on fading.
            w.Shifts("Body", {t0, t1, t2, t4}, {V(0), V(0, 0.2f, 0), V(0, drop, 0), V(0, drop, 0)});
            w.Turns("Body", {t0, t1, t2, t4}, {V(0), V(-14, 0, 0), V(30, 0, 10), V(34, 0, 12)});
            for (float side : {-1.0f, 1.0f})
                w.Turns(side < 0 ? "Body/ArmL" : "Body/ArmR", {t0, t1, t2, t4},
                      {V(0), V(-120, 0, side * 30), V(30, 0, side * 60), V(40, 0, side * 70)});
            w.Turns("Body/Head", {t0, t2, t4}, {V(0), V(30, 0, 0), V(36, 0, 0)});
            // Fades to 0.05 and not to 0, so the core all but vanishes while its scale stays
            // invertible.
            w.Grows("Body/Core", {t0, t1, t2, t4}, {V(1), V(1.6f), V(0.3f), V(0.05f)});
            w.Turns("Body/Shards", {t0, t2, t4}, {V(0), V(0, 120, 0), V(0, 130, 0)});
            w.Grows("Body/Shards", {t0, t2, t4}, {V(1), V(1.6f, 0.2f, 1.6f), V(1.7f, 0.1f, 1.7f)});
            return w.Done();
        }
        // No swimming motion for this plan: the null returned below makes Get supply a still pose.
        case Motion::Swim: break;
    }
    return nullptr;
}

// ---- the rooted plant ------------------------------------------------------------------

std::shared_ptr<const engine::AnimationClip> Plant(const ModelRecipe& r, Motion m, const std::string& name) {
    // The leaves hang from the root and not from the stalk, so they do not inherit its sway and
    // need their own. Different offsets keep the three from moving as one, and an amount of 0
    // holds them at rest.
    auto leaves = [](W& w, float amount) {
        w.TurnLoop("LeafL", 8, [=](float p) { return V(0, 0, amount * W::Wave(p)); });
        w.TurnLoop("LeafR", 8, [=](float p) { return V(0, 0, -amount * W::Wave(p, 0.3f)); });
        w.TurnLoop("LeafB", 8, [=](float p) { return V(amount * W::Wave(p, 0.6f), 0, 0); });
    };
    switch (m) {
        case Motion::Idle:
        case Motion::Look: {
            const bool look = m == Motion::Look;
            W w(r, name, look ? 3.2f : 2.6f, WrapMode::Loop);
            // X and Z have equal amplitudes a quarter cycle apart, so the stalk's top moves in a
            // circle instead of rocking along a line. The second segment does the same with
            // opposite signs, which bends the stem into an S.
            w.TurnLoop("Stalk", 8, [=](float p) { return V(5.0f * W::Wave(p), look ? 24.0f * W::Wave(p, 0.1f) : 0.0f, 5.0f * W::Wave(p, 0.25f)); });
            w.TurnLoop("Stalk/Stalk2", 8, [](float p) { return V(-6.0f * W::Wave(p, 0.2f), 0, -6.0f * W::Wave(p, 0.45f)); });
            w.TurnLoop("Stalk/Stalk2/Head", 8, [=](float p) { return V(4.0f * W::Wave(p, 0.4f), look ? 20.0f * W::Wave(2 * p) : 0.0f, 0); });
            // Both choices of multiplier, 3 and 1, are whole numbers, as the loop's seam requires.
            w.TurnLoop("Stalk/Stalk2/Head/Jaw", 8, [=](float p) { return V((look ? 28.0f : 10.0f) * Pos(W::Wave((look ? 3.0f : 1.0f) * p)), 0, 0); });
            leaves(w, 8.0f);
            return w.Done();
        }
        case Motion::Run:  // rooted: its running clip is the spit that casts its spores
        case Motion::Cast: {
            // Asks for Cast by name and not for `m`, since `m` may be Run, for which LengthOf
            // returns 0. That would give a clip of no length with all its keys at time 0.
            const float L = CreatureClips::LengthOf(Motion::Cast);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.4f * L, t2 = 0.55f * L, t3 = 0.8f * L, t4 = L;
            w.Turns("Stalk", {t0, t1, t2, t4}, {V(0), V(-22, 0, 0), V(16, 0, 0), V(0)});
            w.Turns("Stalk/Stalk2", {t0, t1, t2, t4}, {V(0), V(-20, 0, 0), V(14, 0, 0), V(0)});
            w.Turns("Stalk/Stalk2/Head", {t0, t1, t2, t3, t4}, {V(0), V(-20, 0, 0), V(16, 0, 0), V(6, 0, 0), V(0)});
            w.Turns("Stalk/Stalk2/Head/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(10, 0, 0), V(55, 0, 0), V(30, 0, 0), V(0)});
            w.Grows("Stalk/Stalk2/Head", {t0, t1, t2, t4}, {V(1), V(1.2f, 1.15f, 0.9f), V(0.95f, 0.95f, 1.15f), V(1)});
            w.Turns("LeafL", {t0, t1, t4}, {V(0), V(0, 0, 25), V(0)});
            w.Turns("LeafR", {t0, t1, t4}, {V(0), V(0, 0, -25), V(0)});
            return w.Done();
        }
        case Motion::Attack: {
            const float L = CreatureClips::LengthOf(m);
            W w(r, name, L, WrapMode::Once);
            const float t0 = 0, t1 = 0.3f * L, t2 = 0.45f * L, t3 = 0.7f * L, t4 = L;
            w.Turns("Stalk", {t0, t1, t2, t3, t4}, {V(0), V(-16, 0, 0), V(28, 0, 0), V(10, 0, 0), V(0)});
            w.Turns("Stalk/Stalk2", {t0, t1, t2, t3, t4}, {V(0), V(-24, 0, 0), V(30, 0, 0), V(8, 0, 0), V(0)});
            w.Turns("Stalk/Stalk2/Head", {t0, t1, t2, t4}, {V(0), V(-16, 0, 0), V(20, 0, 0), V(0)});
            w.Turns("Stalk/Stalk2/Head/Jaw", {t0, t1, t2, t3, t4}, {V(0), V(60, 0, 0), V(0), V(30, 0, 0), V(0)});
            w.Grows("Stalk/Stalk2/Head", {t0, t4}, {V(1), V(1)});
            leaves(w, 0.0f);
            return w.Done();
        }
        case Motion::Death: {
            W w(r, name, 1.5f, WrapMode::Once);
            const float t0 = 0, t1 = 0.3f, t2 = 0.9f, t4 = 1.5f;
            // The bends add up along the stem: 62 here, 48 in the second segment and 34 in the
            // head make roughly 144 degrees, so the head hangs down past the horizontal. The plant
            // stays rooted, so nothing is shifted.
            w.Turns("Stalk", {t0, t1, t2, t4}, {V(0), V(-14, 0, 0), V(50, 0, 20), V(62, 0, 24)});
            w.Turns("Stalk/Stalk2", {t0, t1, t2, t4}, {V(0), V(-10, 0, 0), V(40, 0, 0), V(48, 0, 0)});
            w.Turns("Stalk/Stalk2/Head", {t0, t2, t4}, {V(0), V(30, 0, 0), V(34, 0, 0)});
            w.Turns("Stalk/Stalk2/Head/Jaw", {t0, t1, t4}, {V(0), V(50, 0, 0), V(20, 0, 0)});
            w.Grows("Stalk/Stalk2/Head", {t0, t2, t4}, {V(1), V(0.85f), V(0.8f)});
            for (const char* leaf : {"LeafL", "LeafR", "LeafB"}) w.Turns(leaf, {t0, t2, t4}, {V(0), V(20, 0, 0), V(24, 0, 0)});
            return w.Done();
        }
        case Motion::Swim: break;
    }
    return nullptr;
}

// Returns null for a plan value with no case, just as the plan functions do for a motion they
// lack; Get handles both alike.
std::shared_ptr<const engine::AnimationClip> Make(const ModelRecipe& r, Plan plan, Motion m, const std::string& name) {
    switch (plan) {
        case Plan::Quadruped: return Quadruped(r, m, name, false);
        case Plan::Hopper: return Quadruped(r, m, name, true);
        case Plan::Biped: return Biped(r, m, name);
        case Plan::Flyer: return Flyer(r, m, name);
        case Plan::Fish: return Fish(r, m, name);
        case Plan::Floater: return Floater(r, m, name);
        case Plan::Plant: return Plant(r, m, name);
    }
    return nullptr;
}

}  // namespace

// A return of 0 means there is no fixed length, so it must not be used to scale key times. The
// Attack and Cast cases take their length from here, while the Death cases write 1.5 themselves
// and have to be changed together with this value.
float CreatureClips::LengthOf(Motion motion) {
    switch (motion) {
        case Motion::Attack: return 1.0f;
        case Motion::Cast: return 1.1f;
        case Motion::Death: return 1.5f;
        default: return 0.0f;  // loops: each plan picks its own
    }
}

std::shared_ptr<const engine::AnimationClip> CreatureClips::Get(ModelAssets& assets, const ModelRecipe& rig,
                                                                const std::string& kind, Plan plan, Motion motion,
                                                                const std::string& name) {
    // The key holds the kind and the clip name but neither plan nor motion, so within one kind a
    // name must stand for a single motion. The builder captures by reference, including this
    // call's own parameters, so it must not be run after Get has returned.
    return assets.Clip(kind + "." + name, [&] {
        std::shared_ptr<const engine::AnimationClip> clip = Make(rig, plan, motion, name);
        if (!clip) {  // a plan without this motion: a still pose of the right name and a sane length
            // A writer without keys still yields a usable clip, because Done() gives each
            // untouched bone a rest key. A cross-fade into it therefore brings the creature back
            // to its rest pose.
            W w(rig, name, 1.0f, engine::WrapMode::Loop);
            clip = w.Done();
        }
        return clip;
    });
}

void CreatureClips::AddCreatureClips(ModelAssets& assets, ModelRecipe& rig, const std::string& kind, Plan plan) {
    // A copy, so the strings stay unchanged while AddClip modifies the recipe they came from.
    const CreatureClipNames names = rig.clipNames;
    std::vector<std::string> added;
    auto add = [&](const std::string& name, Motion motion) {
        // The first motion to claim a name keeps it. If the running and special attack names are
        // equal, the clip is built as Run and the later Cast request is dropped. For a plant that
        // still gives the spit, since its Run and Cast share one case. The order of the calls
        // below therefore decides which motion a shared name gets.
        if (name.empty() || std::find(added.begin(), added.end(), name) != added.end()) return;
        added.push_back(name);
        rig.AddClip(name, Get(assets, rig, kind, plan, motion, name));
    };
    // The first idle name becomes the calm idle and the second, if there is one, the livelier look
    // around. Further entries get no clip here. The guards matter because the list may be empty,
    // and indexing it then would be undefined.
    if (!names.idleAnimName.empty()) add(names.idleAnimName[0], Motion::Idle);
    if (names.idleAnimName.size() > 1) add(names.idleAnimName[1], Motion::Look);
    add(names.runningAnimName, Motion::Run);
    add(names.attackAnimName, Motion::Attack);
    add(names.specialAttackName, Motion::Cast);
    add(names.deathAnimName, Motion::Death);
    add(names.swimAnimName, Motion::Swim);
}

}  // namespace velmora
