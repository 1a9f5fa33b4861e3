/*
 * Writes the horse's animation clips, and the egg's wobble, as offsets from the rig's rest pose.
 * Get turns a motion into a key and hands ModelAssets a callback; that leads through Make to one
 * function per clip, with Attack1 and Fight sharing theirs. Looping clips are mostly driven by
 * functions of a phase from 0 to 1, through Gait for the legs and WingLoop for the wings.
 * Single-shot clips list times and poses side by side, with WingKey for the wings. Angles are in
 * degrees, and a negative x turn raises the head or brings a leg forward.
 */
#include "world/models/HorseClips.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/models/ClipWriter.h"

namespace velmora {

namespace {

using engine::WrapMode;
using V = glm::vec3;
using W = ClipWriter;

// Paths spell out the chain of joints from the body down, so they must match the names and nesting
// of the rig. Renaming or moving a joint there means changing it here.
constexpr const char* kBody = "Body";
constexpr const char* kNeck = "Body/Neck";
constexpr const char* kHead = "Body/Neck/Head";
constexpr const char* kJaw = "Body/Neck/Head/Jaw";
constexpr const char* kTail = "Body/Tail";

// Joint paths of one leg; `hind` picks between the front and hind amplitudes in Gait and between
// the two tucked poses in MakeHover.
struct Leg {
    const char* upper;
    const char* lower;
    bool hind;
};
const Leg kFL{"Body/LegFL", "Body/LegFL/ShinFL", false};
const Leg kFR{"Body/LegFR", "Body/LegFR/ShinFR", false};
const Leg kBL{"Body/LegBL", "Body/LegBL/ShinBL", true};
const Leg kBR{"Body/LegBR", "Body/LegBR/ShinBR", true};
// Gait pairs kLegs[i] with phase[i], so this order is also the order of the phase arrays. The
// array copies the four legs and has to stay below them, as globals in a file are set up from top
// to bottom.
const Leg kLegs[4] = {kFL, kFR, kBL, kBR};

// Cuts off the negative half of a wave, so a joint bends one way and rests for the other half.
float Pos(float x) { return std::max(0.0f, x); }

// A wing pose: `fold` 0 (spread as at rest) to 1 (laid back along the body), `raise` and
// `tipRaise` in degrees of the tips going up.
V WingOffset(float side, float fold, float raise) { return {0.0f, side * 80.0f * fold, side * (raise - 22.0f * fold)}; }
// The tip hangs on the wing, so a full fold adds up to 80 + 28 = 108 degrees. `side` mirrors the
// turns: at fold 1 and raise 0 the left wing gets yaw -80 and roll 22, the right one 80 and -22.
// That 22 degree droop is on the wing alone.
V TipOffset(float side, float fold, float raise) { return {0.0f, side * 28.0f * fold, side * raise}; }

// Sets the four wing joints at one time, so the two sides stay mirrored and the tips keep pace
// with the wings.
void WingKey(W& w, float t, float fold, float raise, float tipRaise) {
    w.Turn("Body/WingL", t, WingOffset(-1.0f, fold, raise)).Turn("Body/WingR", t, WingOffset(1.0f, fold, raise));
    w.Turn("Body/WingL/WingTipL", t, TipOffset(-1.0f, fold, tipRaise))
        .Turn("Body/WingR/WingTipR", t, TipOffset(1.0f, fold, tipRaise));
}

// Wings driven by functions of the phase: fold, raise and tip raise.
void WingLoop(W& w, int keys, float fold, const std::function<float(float)>& raise,
              const std::function<float(float)>& tipRaise) {
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // Capturing by value copies `raise` and `tipRaise` into the lambda although they are
        // reference parameters, so it does not depend on the caller's temporaries.
        w.TurnLoop(left ? "Body/WingL" : "Body/WingR", keys, [=](float p) { return WingOffset(side, fold, raise(p)); });
        w.TurnLoop(left ? "Body/WingL/WingTipL" : "Body/WingR/WingTipR", keys,
                   [=](float p) { return TipOffset(side, fold, tipRaise(p)); });
    }
}

// Legs in a gait: each leg swings about its phase; the lower leg folds while the leg swings
// forward (the second half of its cycle).
void Gait(W& w, int keys, const float phase[4], float swingFront, float swingHind, float flexFront, float flexHind,
          float lean = 0.0f) {
    for (int i = 0; i < 4; ++i) {
        const Leg& leg = kLegs[i];
        const float swing = leg.hind ? swingHind : swingFront;
        const float flex = leg.hind ? flexHind : flexFront;
        const float ph = phase[i];
        // At p = ph the leg is furthest forward, at lean - swing, and half a cycle later furthest
        // back. With a swing of 20 and a phase of 0.25 it stands at -20 for p 0.25 and at 20 for p
        // 0.75.
        w.TurnLoop(leg.upper, keys, [=](float p) { return V(lean - swing * std::cos(6.2831853f * (p - ph)), 0, 0); });
        // The sine is negative in the second half of the leg's cycle, so the shin is straight
        // while the leg moves back and bends most at mid-swing: for phase 0.25 and a flex of 48
        // the full 48 comes at p 0.
        w.TurnLoop(leg.lower, keys, [=](float p) { return V(flex * Pos(-std::sin(6.2831853f * (p - ph))), 0, 0); });
    }
}

// Breathing and small sways on a 3 second loop; the shifted phases of neck and head keep them from
// moving in step with the body. The wings stay folded.
std::shared_ptr<const engine::AnimationClip> MakeIdle(const ModelRecipe& r) {
    W w(r, "Idle", 3.0f, WrapMode::Loop);
    w.ShiftLoop(kBody, 6, [](float p) { return V(0, 0.012f * W::Wave(p), 0); });
    w.TurnLoop(kNeck, 6, [](float p) { return V(2.5f * W::Wave(p, 0.1f), 0, 0); });
    w.TurnLoop(kHead, 6, [](float p) { return V(2.0f * W::Wave(p, 0.2f), 7.0f * W::Wave(p), 0); });
    w.TurnLoop(kTail, 6, [](float p) { return V(-6.0f, 9.0f * W::Wave(p), 0); });
    WingLoop(w, 6, 1.0f, [](float p) { return 2.0f * W::Wave(p); }, [](float p) { return 2.0f * W::Wave(p, 0.2f); });
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeGraze(const ModelRecipe& r) {
    W w(r, "Graze", 4.0f, WrapMode::Loop);
    w.TurnLoop(kNeck, 8, [](float p) { return V(-3.0f, 22.0f * W::Wave(p), 0); });
    w.TurnLoop(kHead, 8, [](float p) { return V(3.0f, 16.0f * W::Wave(p, 0.05f), -4.0f * W::Wave(p)); });
    // Pos leaves the foreleg at rest for part of the time, so it lifts and is set down again.
    // Thigh and shin share the same wave and must keep doing so, or the knee would bend without
    // the lift.
    w.TurnLoop(kFL.upper, 8, [](float p) { return V(-28.0f * Pos(W::Wave(2.0f * p)), 0, 0); });
    w.TurnLoop(kFL.lower, 8, [](float p) { return V(50.0f * Pos(W::Wave(2.0f * p)), 0, 0); });
    w.TurnLoop(kTail, 8, [](float p) { return V(-8.0f, 16.0f * W::Wave(2.0f * p), 0); });
    WingLoop(w, 8, 1.0f, [](float p) { return 4.0f * W::Wave(2.0f * p); }, [](float) { return 0.0f; });
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeWalk(const ModelRecipe& r) {
    W w(r, "Walk", 1.0f, WrapMode::Loop);
    const float phase[4] = {0.25f, 0.75f, 0.0f, 0.5f};  // FL, FR, BL, BR: a four-beat walk
    // The phases are a quarter apart, so in this 1 second clip a leg reaches forward every 0.25
    // seconds: back left, front left, back right, front right.
    Gait(w, 8, phase, 20.0f, 17.0f, 48.0f, 32.0f);
    w.ShiftLoop(kBody, 8, [](float p) { return V(0, 0.025f * W::Wave(2.0f * p), 0); });
    // The pitch runs twice in a cycle, like the bob above, and the roll once, so the body leans to
    // one side and then the other over a full stride.
    w.TurnLoop(kBody, 8, [](float p) { return V(1.5f * W::Wave(2.0f * p), 0, 1.2f * W::Wave(p)); });
    w.TurnLoop(kNeck, 8, [](float p) { return V(4.0f * W::Wave(2.0f * p, 0.25f), 0, 0); });
    w.TurnLoop(kTail, 8, [](float p) { return V(-5.0f, 7.0f * W::Wave(p), 0); });
    WingLoop(w, 8, 1.0f, [](float p) { return 3.0f * W::Wave(2.0f * p); }, [](float) { return 0.0f; });
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeRun(const ModelRecipe& r) {
    W w(r, "Run", 0.6f, WrapMode::Loop);
    // Over 0.6 seconds the hind legs reach forward at 0 and 0.06 seconds and the front legs at
    // 0.27 and 0.33, so each pair moves nearly together.
    const float phase[4] = {0.45f, 0.55f, 0.0f, 0.1f};  // a gallop: hinds, then fores
    Gait(w, 8, phase, 34.0f, 30.0f, 72.0f, 52.0f);
    w.ShiftLoop(kBody, 8, [](float p) { return V(0, 0.06f * W::Wave(p), 0); });
    w.TurnLoop(kBody, 8, [](float p) { return V(5.0f * W::Wave(p, 0.25f), 0, 0); });
    w.TurnLoop(kNeck, 8, [](float p) { return V(-6.0f + 8.0f * W::Wave(p, 0.5f), 0, 0); });
    w.TurnLoop(kHead, 8, [](float p) { return V(-4.0f * W::Wave(p, 0.5f), 0, 0); });
    w.TurnLoop(kTail, 8, [](float p) { return V(-32.0f + 8.0f * W::Wave(p), 0, 0); });
    // Fold 0 spreads the wings, and the beat swings 42 degrees about a raise of 14. The tips use a
    // shifted phase, so they bend against the wing and do not move stiffly with it.
    WingLoop(w, 8, 0.0f, [](float p) { return 14.0f + 42.0f * W::Wave(p); },
             [](float p) { return 8.0f + 28.0f * W::Wave(p, -0.12f); });
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeHover(const ModelRecipe& r) {
    W w(r, "Hover", 0.9f, WrapMode::Loop);
    w.ShiftLoop(kBody, 8, [](float p) { return V(0, 0.08f * W::Wave(p, 0.25f), 0); });
    w.TurnLoop(kBody, 8, [](float p) { return V(-6.0f + 2.0f * W::Wave(p), 0, 0); });
    // No gait here: the legs are held tucked, front ones 22 degrees forward with shins bent 55,
    // hind ones 16 back with shins bent 28, and sway a few degrees about that.
    for (const Leg& leg : kLegs) {
        const float base = leg.hind ? 16.0f : -22.0f, flex = leg.hind ? 28.0f : 55.0f;
        w.TurnLoop(leg.upper, 8, [=](float p) { return V(base + 5.0f * W::Wave(p, 0.3f), 0, 0); });
        w.TurnLoop(leg.lower, 8, [=](float p) { return V(flex + 6.0f * W::Wave(p, 0.4f), 0, 0); });
    }
    w.TurnLoop(kNeck, 8, [](float p) { return V(-8.0f + 3.0f * W::Wave(p, 0.5f), 0, 0); });
    w.TurnLoop(kTail, 8, [](float p) { return V(-12.0f + 10.0f * W::Wave(p), 0, 0); });
    WingLoop(w, 8, 0.0f, [](float p) { return 12.0f + 55.0f * W::Wave(p); },
             [](float p) { return 10.0f + 32.0f * W::Wave(p, -0.12f); });
    return w.Done();
}

// One set of keys for two clips that differ in name and wrap mode. Since the first and last poses
// are equal on each joint, the looping Fight restarts without a jump; keep them equal when
// changing keys.
std::shared_ptr<const engine::AnimationClip> MakeAttack1OrFight(const ModelRecipe& r, HorseClips::Motion motion) {
    const bool loop = motion == HorseClips::Fight;
    const float L = 1.0f;
    W w(r, loop ? "Fight" : "Attack1", L, loop ? WrapMode::Loop : WrapMode::Once);
    // The key times are fractions of L, so a new length stretches the whole move; the foreleg lag
    // below is in plain seconds and does not stretch.
    const float t0 = 0.0f, t1 = 0.3f * L, t2 = 0.5f * L, t3 = 0.72f * L, t4 = L;
    w.Shifts(kBody, {t0, t1, t2, t3, t4}, {V(0), V(0, 0.3f, -0.2f), V(0, 0.12f, -0.05f), V(0, 0.04f, 0), V(0)});
    w.Turns(kBody, {t0, t1, t2, t3, t4}, {V(0), V(-32, 0, 0), V(-12, 0, 0), V(-4, 0, 0), V(0)});
    // The hind legs turn back against the rearing body: at the peak 28 degrees against -32 leaves
    // them 4 degrees off their rest direction, so the horse appears to stand on them.
    for (const Leg& leg : {kBL, kBR}) {
        w.Turns(leg.upper, {t0, t1, t2, t3, t4}, {V(0), V(28, 0, 0), V(10, 0, 0), V(3, 0, 0), V(0)});
        w.Turns(leg.lower, {t0, t1, t2, t3, t4}, {V(0), V(8, 0, 0), V(4, 0, 0), V(0), V(0)});
    }
    const float lag[2] = {0.0f, 0.04f};  // the right foreleg a beat behind the left
    int k = 0;
    for (const Leg& leg : {kFL, kFR}) {
        // Only the two middle keys are delayed, to 0.34 and 0.54 for the right leg. A lag of 0.22
        // or more would push the second past t3 and break the rising order of the times.
        const float d = lag[k++];
        w.Turns(leg.upper, {t0, t1 + d, t2 + d, t3, t4}, {V(0), V(-58, 0, 0), V(-14, 0, 0), V(-4, 0, 0), V(0)});
        w.Turns(leg.lower, {t0, t1 + d, t2 + d, t3, t4}, {V(0), V(80, 0, 0), V(18, 0, 0), V(4, 0, 0), V(0)});
    }
    w.Turns(kNeck, {t0, t1, t2, t4}, {V(0), V(-14, 0, 0), V(10, 0, 0), V(0)});
    w.Turns(kHead, {t0, t1, t2, t4}, {V(0), V(-10, 0, 0), V(12, 0, 0), V(0)});
    w.Turns(kJaw, {t0, t1, t2, t4}, {V(0), V(16, 0, 0), V(4, 0, 0), V(0)});
    w.Turns(kTail, {t0, t1, t2, t4}, {V(-5, 0, 0), V(-24, 0, 0), V(-8, 0, 0), V(-5, 0, 0)});
    // The wings open and rise with the rearing, strike down below level at t2 as the hooves fall,
    // then fold again by the end.
    WingKey(w, t0, 1.0f, 0.0f, 0.0f);
    WingKey(w, t1, 0.1f, 48.0f, 30.0f);
    WingKey(w, t2, 0.2f, -12.0f, -8.0f);
    WingKey(w, t3, 0.6f, 8.0f, 4.0f);
    WingKey(w, t4, 1.0f, 0.0f, 0.0f);
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeAttack2(const ModelRecipe& r) {
    const float L = 0.9f;
    W w(r, "Attack2", L, WrapMode::Once);
    // Apart from the last, these times are in seconds and do not follow L, which has to stay above
    // 0.62.
    const float t0 = 0.0f, t1 = 0.22f, t2 = 0.42f, t3 = 0.62f, t4 = L;
    w.Shifts(kBody, {t0, t1, t2, t3, t4}, {V(0), V(0, 0.05f, 0.1f), V(0, 0.16f, 0.16f), V(0, 0.04f, 0.05f), V(0)});
    w.Turns(kBody, {t0, t1, t2, t3, t4}, {V(0), V(8, 0, 0), V(22, 0, 0), V(6, 0, 0), V(0)});
    // The hind legs are first drawn in, 20 degrees forward with shins bent 45, then flung back 62.
    // Added to the body's forward pitch of 22 that makes 84, so at t2 the kick is nearly level.
    for (const Leg& leg : {kBL, kBR}) {
        w.Turns(leg.upper, {t0, t1, t2, t3, t4}, {V(0), V(-20, 0, 0), V(62, 0, 0), V(10, 0, 0), V(0)});
        w.Turns(leg.lower, {t0, t1, t2, t3, t4}, {V(0), V(45, 0, 0), V(8, 0, 0), V(20, 0, 0), V(0)});
    }
    // The front legs turn 24 degrees forward against the body's 22, so they stay close to upright
    // and carry the horse during the kick.
    for (const Leg& leg : {kFL, kFR}) {
        w.Turns(leg.upper, {t0, t1, t2, t3, t4}, {V(0), V(-6, 0, 0), V(-24, 0, 0), V(-6, 0, 0), V(0)});
        w.Turns(leg.lower, {t0, t1, t2, t4}, {V(0), V(10, 0, 0), V(6, 0, 0), V(0)});
    }
    w.Turns(kNeck, {t0, t1, t2, t3, t4}, {V(0), V(10, 0, 0), V(24, 0, 0), V(6, 0, 0), V(0)});
    w.Turns(kHead, {t0, t2, t4}, {V(0), V(10, 0, 0), V(0)});
    w.Turns(kTail, {t0, t1, t2, t3, t4}, {V(-5, 0, 0), V(-12, 0, 0), V(-48, 0, 0), V(-12, 0, 0), V(-5, 0, 0)});
    WingKey(w, t0, 1.0f, 0.0f, 0.0f);
    WingKey(w, t1, 0.5f, 18.0f, 8.0f);
    WingKey(w, t2, 0.0f, 55.0f, 35.0f);
    WingKey(w, t3, 0.5f, 12.0f, 6.0f);
    WingKey(w, t4, 1.0f, 0.0f, 0.0f);
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeHit(const ModelRecipe& r) {
    W w(r, "Hit", 0.5f, WrapMode::Once);
    // The flinch takes 0.12 seconds and the way back 0.38, which makes the blow look sudden.
    const float t0 = 0.0f, t1 = 0.12f, t2 = 0.5f;
    w.Shifts(kBody, {t0, t1, t2}, {V(0), V(0, 0.02f, -0.08f), V(0)});
    w.Turns(kBody, {t0, t1, t2}, {V(0), V(-4, 0, 7), V(0)});
    w.Turns(kNeck, {t0, t1, t2}, {V(0), V(-18, -6, 0), V(0)});
    w.Turns(kHead, {t0, t1, t2}, {V(0), V(-10, 0, 0), V(0)});
    w.Turns(kTail, {t0, t1, t2}, {V(-5, 0, 0), V(-18, 0, 0), V(-5, 0, 0)});
    WingKey(w, t0, 1.0f, 0.0f, 0.0f);
    WingKey(w, t1, 0.6f, 25.0f, 15.0f);
    WingKey(w, t2, 1.0f, 0.0f, 0.0f);
    return w.Done();
}

// The horse buckles, rolls over and stays down: unlike the other single-shot clips this one does
// not end at the rest pose. The rig must have its Body joint, since the drop is measured from it.
std::shared_ptr<const engine::AnimationClip> MakeDeath(const ModelRecipe& r) {
    W w(r, "Death", 1.5f, WrapMode::Once);
    const float t0 = 0.0f, t1 = 0.35f, t2 = 0.8f, t3 = 1.1f, t4 = 1.5f;
    // Drops to the height of half its barrel, rolled onto the left side.
    const float lie = -0.72f * r.joint(r.Find(kBody)).position.y;
    // The offsets are shares of `lie`: a body resting at height 1.0 gives -0.72, so the keys drop
    // 0.18, 0.54, about 0.70 and 0.72. The body slides towards -x meanwhile, to the side it falls
    // on.
    w.Shifts(kBody, {t0, t1, t2, t3, t4},
           {V(0), V(0, lie * 0.25f, 0.02f), V(-0.3f, lie * 0.75f, 0), V(-0.42f, lie * 0.97f, 0), V(-0.42f, lie, 0)});
    // First a nose-down pitch of 9 degrees as the legs give way, then the roll, with the last 4
    // degrees from 84 to 88 as a slow settling.
    w.Turns(kBody, {t0, t1, t2, t3, t4}, {V(0), V(9, 0, 0), V(5, 0, 45), V(0, 0, 84), V(0, 0, 88)});
    // The front shins fold by 82 degrees at t1 against 50 for the hind ones, so the horse goes
    // down on its knees first.
    for (const Leg& leg : {kFL, kFR}) {
        w.Turns(leg.upper, {t0, t1, t2, t3, t4}, {V(0), V(-10, 0, 0), V(10, 0, 0), V(22, 0, 0), V(16, 0, 0)});
        w.Turns(leg.lower, {t0, t1, t2, t3, t4}, {V(0), V(82, 0, 0), V(40, 0, 0), V(16, 0, 0), V(10, 0, 0)});
    }
    for (const Leg& leg : {kBL, kBR}) {
        w.Turns(leg.upper, {t0, t1, t2, t3, t4}, {V(0), V(16, 0, 0), V(0), V(-16, 0, 0), V(-20, 0, 0)});
        w.Turns(leg.lower, {t0, t1, t2, t3, t4}, {V(0), V(50, 0, 0), V(30, 0, 0), V(10, 0, 0), V(10, 0, 0)});
    }
    w.Turns(kNeck, {t0, t1, t2, t3, t4}, {V(0), V(26, 0, 0), V(14, 0, 0), V(6, 0, -10), V(10, 0, -12)});
    w.Turns(kHead, {t0, t1, t3, t4}, {V(0), V(14, 0, 0), V(20, 0, 0), V(22, 0, 0)});
    w.Turns(kJaw, {t0, t2, t3, t4}, {V(0), V(0), V(12, 0, 0), V(9, 0, 0)});
    w.Turns(kTail, {t0, t1, t3, t4}, {V(-5, 0, 0), V(10, 0, 0), V(28, 0, 0), V(30, 0, 0)});
    // The wings end partly folded and hanging, and are not brought back to the folded pose.
    WingKey(w, t0, 1.0f, 0.0f, 0.0f);
    WingKey(w, t1, 0.7f, 20.0f, 10.0f);
    WingKey(w, t3, 0.85f, -18.0f, -10.0f);
    WingKey(w, t4, 0.85f, -22.0f, -14.0f);
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeSwim(const ModelRecipe& r) {
    W w(r, "Swim", 1.2f, WrapMode::Loop);
    const float phase[4] = {0.0f, 0.5f, 0.25f, 0.75f};
    // The last argument leans the legs 6 degrees forward, so the front thighs swing between -38
    // and 26.
    Gait(w, 8, phase, 32.0f, 22.0f, 62.0f, 30.0f, -6.0f);
    w.TurnLoop(kBody, 8, [](float p) { return V(-7.0f + 2.0f * W::Wave(2.0f * p), 0, 1.5f * W::Wave(p)); });
    w.TurnLoop(kNeck, 8, [](float p) { return V(-16.0f + 3.0f * W::Wave(2.0f * p, 0.25f), 0, 0); });
    w.TurnLoop(kHead, 8, [](float) { return V(-8.0f, 0, 0); });
    w.TurnLoop(kTail, 8, [](float p) { return V(-30.0f, 10.0f * W::Wave(p), 0); });
    // A raise of 24 outweighs the droop of the fold, 22 * 0.8 = 17.6, so the wings are held about
    // 6 degrees above rest where fully folded ones hang 22 below.
    WingLoop(w, 8, 0.8f, [](float p) { return 24.0f + 3.0f * W::Wave(p); }, [](float) { return 8.0f; });
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeEat(const ModelRecipe& r) {
    W w(r, "Eat", 2.0f, WrapMode::Loop);
    // Neck and head add up, 62 + 24 = 86 degrees, which brings the muzzle down to the ground.
    w.TurnLoop(kNeck, 8, [](float p) { return V(62.0f + 3.0f * W::Wave(2.0f * p), 0, 0); });
    w.TurnLoop(kHead, 8, [](float p) { return V(24.0f, 4.0f * W::Wave(p), 0); });
    w.TurnLoop(kJaw, 8, [](float p) { return V(12.0f * Pos(W::Wave(4.0f * p)), 0, 0); });
    w.TurnLoop(kFL.upper, 8, [](float) { return V(-10.0f, 0, 0); });
    w.TurnLoop(kTail, 8, [](float p) { return V(-6.0f, 12.0f * W::Wave(p), 0); });
    WingLoop(w, 8, 1.0f, [](float p) { return 2.0f * W::Wave(p); }, [](float) { return 0.0f; });
    return w.Done();
}

std::shared_ptr<const engine::AnimationClip> MakeHowl(const ModelRecipe& r) {
    W w(r, "Howl", 2.0f, WrapMode::Once);
    const float t0 = 0.0f, t1 = 0.4f, t2 = 0.8f, t3 = 1.5f, t4 = 2.0f;
    w.Shifts(kBody, {t0, t1, t2, t3, t4}, {V(0), V(0, 0.08f, -0.04f), V(0, 0.1f, -0.05f), V(0, 0.08f, -0.04f), V(0)});
    w.Turns(kBody, {t0, t1, t2, t3, t4}, {V(0), V(-10, 0, 0), V(-14, 0, 0), V(-10, 0, 0), V(0)});
    // Body, neck and head add up: at t2 they reach -14 - 38 - 35 = -87 degrees, so the muzzle
    // points almost straight up. The poses from t1 to t3 differ little, which holds the howl for
    // about a second.
    w.Turns(kNeck, {t0, t1, t2, t3, t4}, {V(0), V(-30, 0, 0), V(-38, 0, 0), V(-34, 0, 0), V(0)});
    w.Turns(kHead, {t0, t1, t2, t3, t4}, {V(0), V(-25, 0, 0), V(-35, 0, 0), V(-30, 0, 0), V(0)});
    w.Turns(kJaw, {t0, t1, t2, t3, t4}, {V(0), V(16, 0, 0), V(28, 0, 0), V(25, 0, 0), V(0)});
    w.Turns(kFL.upper, {t0, t1, t2, t3, t4}, {V(0), V(-40, 0, 0), V(-46, 0, 0), V(-40, 0, 0), V(0)});
    w.Turns(kFL.lower, {t0, t1, t2, t3, t4}, {V(0), V(70, 0, 0), V(76, 0, 0), V(70, 0, 0), V(0)});
    // The hind legs undo most of the body's tilt, 12 degrees against -14 at the peak, so they stay
    // under the horse while the left foreleg is lifted.
    for (const Leg& leg : {kBL, kBR})
        w.Turns(leg.upper, {t0, t1, t2, t3, t4}, {V(0), V(9, 0, 0), V(12, 0, 0), V(9, 0, 0), V(0)});
    w.Turns(kTail, {t0, t1, t2, t3, t4}, {V(-5, 0, 0), V(-16, 0, 0), V(-22, 0, 0), V(-16, 0, 0), V(-5, 0, 0)});
    WingKey(w, t0, 1.0f, 0.0f, 0.0f);
    WingKey(w, t1, 0.1f, 40.0f, 25.0f);
    WingKey(w, t2, 0.0f, 58.0f, 35.0f);
    WingKey(w, t3, 0.0f, 50.0f, 30.0f);
    WingKey(w, t4, 1.0f, 0.0f, 0.0f);
    return w.Done();
}

// Picks the function for a motion. Attack1 and Fight share a case and pass the motion on, since
// their function needs to know which one was asked for.
std::shared_ptr<const engine::AnimationClip> Make(const ModelRecipe& r, HorseClips::Motion motion) {
    switch (motion) {
        case HorseClips::Idle: return MakeIdle(r);
        case HorseClips::Graze: return MakeGraze(r);
        case HorseClips::Walk: return MakeWalk(r);
        case HorseClips::Run: return MakeRun(r);
        case HorseClips::Hover: return MakeHover(r);
        case HorseClips::Attack1:
        case HorseClips::Fight: return MakeAttack1OrFight(r, motion);
        case HorseClips::Attack2: return MakeAttack2(r);
        case HorseClips::Hit: return MakeHit(r);
        case HorseClips::Death: return MakeDeath(r);
        case HorseClips::Swim: return MakeSwim(r);
        case HorseClips::Eat: return MakeEat(r);
        case HorseClips::Howl: return MakeHowl(r);
    }
    // Reached for a value outside the listed motions. Leaving out a default case lets compilers
    // warn when a new motion has no case here.
    return nullptr;
}

const char* MotionName(HorseClips::Motion m) {
    // Indexed by the enum's value, so the order must match HorseClips::Motion, and a new motion
    // needs its name in the same place. `m` has to be one of the declared motions.
    static const char* names[] = {"Idle",  "Graze", "Walk", "Run",  "Attack1", "Attack2", "Fight",
                                  "Hit",   "Death", "Swim", "Hover", "Eat",    "Howl"};
    return names[static_cast<int>(m)];
}

}  // namespace

// Foal and adult have separate keys, such as Horse.Foal.Run, because a clip is written for one
// rig: the drop in Death, for one, depends on its body height. The key knows no more than that
// flag, so rigs that share it should share their proportions.
std::shared_ptr<const engine::AnimationClip> HorseClips::Get(ModelAssets& assets, const ModelRecipe& rig, bool foal,
                                                             Motion motion) {
    const std::string key = std::string("Horse.") + (foal ? "Foal." : "Adult.") + MotionName(motion);
    return assets.Clip(key, [&] { return Make(rig, motion); });
}

std::shared_ptr<const engine::AnimationClip> HorseClips::EggWobble(ModelAssets& assets, const ModelRecipe& rig) {
    return assets.Clip("Egg.Wobble", [&] {
        W w(rig, "Wobble", 2.4f, WrapMode::Loop);
        // The rocking dies down from 9 to 7 to 4 degrees within 0.55 seconds. The two zero keys at
        // the end then hold the shell still for 1.85 seconds before the loop starts over.
        w.Turns("Shell", {0.0f, 0.12f, 0.26f, 0.4f, 0.55f, 2.4f},
              {V(0), V(0, 0, 9), V(0, 0, -7), V(0, 0, 4), V(0), V(0)});
        return w.Done();
    });
}

}  // namespace velmora
