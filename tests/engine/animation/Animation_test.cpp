#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Seeable.h"
#include "engine/core/Sequence.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationState;
using engine::GameObject;
using engine::Transform;
using engine::WrapMode;

namespace {

// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat Yaw(float degrees) { return Transform::EulerToQuat({0.0f, degrees, 0.0f}); }

// The same bits, so that 0 and -0 count as different.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// Slides "Body" from x 0 to x 2 and turns "Body/Head" from yaw 0 to yaw 80 over 2 s: at any
// time t within the clip, Body is at x = t and Head at yaw 40 t.
std::shared_ptr<AnimationClip> SlideClip(WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>("Slide", 2.0f, wrap);
    clip->AddPositionKey("Body", 0.0f, {0, 0, 0}).AddPositionKey("Body", 2.0f, {2, 0, 0});
    clip->AddRotationKey("Body/Head", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("Body/Head", 2.0f, glm::vec3(0, 80, 0));
    return clip;
}

// A part that cameras see or not, as the test says.
class SeenFlag : public engine::Cloneable<SeenFlag>, public engine::Seeable {
public:
    bool isVisible() const override { return seen; }
    bool seen = false;
};

// A horse-like rig: Horse (with the Animation) > Body > Head, and Horse > Tail, which no clip touches.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        horse = &engine.CreateObject("Horse");
        body = &engine.CreateObject("Body", horse);
        head = &engine.CreateObject("Head", body);
        tail = &engine.CreateObject("Tail", horse);
        tail->transform().SetLocalPosition({5, 5, 5});
        animation = &horse->AddComponent<Animation>();
        animation->playAutomatically = false;
    }

    // Runs frames of `step` real seconds (exact in binary, so times add up exactly).
    void Run(double seconds, double step = 0.125) {
        for (double t = 0.0; t + 1e-9 < seconds; t += step) {
            clock.Advance(step);
            engine.Frame();
        }
    }

    float BodyX() const { return body->transform().localPosition().x; }
    const glm::quat& HeadRotation() const { return head->transform().localRotation(); }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    GameObject* horse = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* tail = nullptr;
    Animation* animation = nullptr;
};

}  // namespace

// --- clips ------------------------------------------------------------------------------------

TEST(AnimationClip, KeysAreSortedReplacedAndInterpolated) {
    AnimationClip clip("Walk");
    // Added out of order; the second key at 1 s replaces the first.
    clip.AddPositionKey("Leg", 2.0f, {4, 0, 0}).AddPositionKey("Leg", 0.0f, {0, 0, 0});
    clip.AddPositionKey("Leg", 1.0f, {9, 9, 9}).AddPositionKey("Leg", 1.0f, {1, 0, 0});
    clip.AddRotationKey("Leg", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("Leg", 2.0f, glm::vec3(0, 90, 0));
    clip.AddScaleKey("", 0.5f, {2, 2, 2});

    EXPECT_FLOAT_EQ(clip.length(), 2.0f);  // no length set: the last key
    ASSERT_EQ(clip.tracks().size(), 2u);
    const AnimationClip::Track* leg = clip.FindTrack("Leg");
    ASSERT_NE(leg, nullptr);
    ASSERT_EQ(leg->positions.size(), 3u);
    EXPECT_FLOAT_EQ(leg->positions[1].value.x, 1.0f);
    EXPECT_EQ(clip.FindTrack("Arm"), nullptr);

    struct Case {
        float time;
        float x;    // Leg position
        float yaw;  // Leg rotation
    };
    const std::vector<Case> cases = {
        {-1.0f, 0.0f, 0.0f},  // before the first key: the first key holds
        {0.5f, 0.5f, 22.5f},  {1.5f, 2.5f, 67.5f}, {2.0f, 4.0f, 90.0f},
        {3.0f, 4.0f, 90.0f},  // after the last key: the last key holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const AnimationClip::Pose pose = clip.Sample(0, c.time);
        ASSERT_TRUE(pose.hasPosition && pose.hasRotation);
        EXPECT_FALSE(pose.hasScale);
        EXPECT_NEAR(pose.position.x, c.x, 1e-5f);
        EXPECT_LT(AngleBetween(pose.rotation, Yaw(c.yaw)), 0.01f);
    }
    const AnimationClip::Pose root = clip.Sample(1, 0.0f);
    EXPECT_TRUE(root.hasScale && !root.hasPosition && !root.hasRotation);
    EXPECT_FLOAT_EQ(root.scale.y, 2.0f);

    clip.SetLength(3.0f);
    EXPECT_FLOAT_EQ(clip.length(), 3.0f);
    clip.SetLength(-1.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
}

// Between two rotation keys a sample is exactly the normalised slerp of the two (the short
// way round, linear for keys nearly alike), however the keys were added.
TEST(AnimationClip, RotationSamplesAreTheSlerpOfTheKeysAround) {
    const glm::quat yaw60 = Yaw(60.0f);
    struct Case {
        const char* what;
        std::function<void(AnimationClip&)> addKeys;
    };
    const std::vector<Case> cases = {
        {"a turn", [](AnimationClip& c) { c.AddRotationKey("", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("", 2.0f, glm::vec3(0, 80, 0)); }},
        {"the other side of the sphere", [&](AnimationClip& c) {
             c.AddRotationKey("", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("", 2.0f, -yaw60);
         }},
        {"keys nearly alike", [](AnimationClip& c) {
             c.AddRotationKey("", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("", 2.0f, glm::vec3(0, 0.001f, 0));
         }},
        {"a key put between two", [](AnimationClip& c) {
             c.AddRotationKey("", 0.0f, glm::vec3(10, 0, 0)).AddRotationKey("", 2.0f, glm::vec3(0, 170, 30));
             c.AddRotationKey("", 1.0f, glm::vec3(-40, 90, 0));
         }},
        {"a key replaced", [](AnimationClip& c) {
             c.AddRotationKey("", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("", 1.0f, glm::vec3(0, 30, 0));
             c.AddRotationKey("", 2.0f, glm::vec3(20, -50, 5)).AddRotationKey("", 1.0f, glm::vec3(90, 0, 45));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationClip clip("Turn");
        c.addKeys(clip);
        const auto& keys = clip.tracks().at(0).rotations;
        for (float t = 0.0f; t <= 2.0f; t += 1.0f / 64.0f) {
            SCOPED_TRACE(t);
            std::size_t i = 0;
            while (i + 2 < keys.size() && keys[i + 1].time <= t) ++i;
            const auto& a = keys[i];
            const auto& b = keys[i + 1];
            const float f = std::clamp((t - a.time) / (b.time - a.time), 0.0f, 1.0f);
            const glm::quat expected = t <= keys.front().time  ? keys.front().value
                                       : t >= keys.back().time ? keys.back().value
                                                               : glm::normalize(glm::slerp(a.value, b.value, f));
            EXPECT_EQ(clip.Sample(0, t).rotation, expected);
        }
    }
}

// A sample that starts from where the last one found its keys finds the same two keys as a
// fresh search, wherever the time goes next: on by a frame, back, far off, onto a key, out of
// the clip at either end, and from a cursor left by another track or holding nonsense.
TEST(AnimationClip, ACursorFindsTheKeysAFreshSearchFinds) {
    AnimationClip clip("Gallop");
    const std::vector<float> times = {0.0f, 0.1f, 0.35f, 0.36f, 0.9f, 1.0f, 1.75f, 2.0f};
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float k = static_cast<float>(i);
        clip.AddPositionKey("Leg", times[i], {k * k, -k, 0.5f * k});
        // Every other key on the far side of the sphere: the slerp flips it, a wrongly chosen
        // pair does not.
        const glm::quat turn = Transform::EulerToQuat({25.0f * k, 40.0f * k, -10.0f * k});
        clip.AddRotationKey("Leg", times[i], i % 2 ? -turn : turn);
        clip.AddScaleKey("Leg", times[i] * 0.5f, glm::vec3(1.0f + k));
    }
    clip.AddPositionKey("Tail", 0.0f, {0, 0, 0}).AddPositionKey("Tail", 4.0f, {4, 0, 0});

    // The position the keys give at `t`, found by walking the whole list.
    const auto& keys = clip.tracks()[0].positions;
    const auto expectedPosition = [&](float t) {
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        std::size_t i = 0;
        while (keys[i + 1].time <= t) ++i;
        return glm::mix(keys[i].value, keys[i + 1].value, (t - keys[i].time) / (keys[i + 1].time - keys[i].time));
    };

    struct Case {
        const char* what;
        AnimationClip::Cursor start;
        std::vector<float> times;  // sampled in turn with one cursor
    };
    const std::vector<Case> cases = {
        {"frame by frame", {}, {0.0f, 0.05f, 0.1f, 0.15f, 0.3f, 0.355f, 0.4f, 0.95f, 1.2f, 1.9f, 2.0f}},
        {"onto each key", {}, {0.1f, 0.35f, 0.36f, 0.9f, 1.0f, 1.75f, 0.36f, 0.35f, 0.1f}},
        {"backwards", {}, {1.99f, 1.5f, 0.95f, 0.5f, 0.355f, 0.2f, 0.05f, 0.0f}},
        {"jumps and wraps", {}, {1.9f, 0.02f, 1.8f, 0.37f, -1.0f, 0.8f, 5.0f, 0.3f}},
        {"a cursor far past the end", {1000u, 7u, 4000000000u}, {0.5f, 1.5f, 0.05f}},
        {"a cursor on the last key", {7u, 7u, 7u}, {1.9f, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationClip::Cursor cursor = c.start;
        for (float t : c.times) {
            SCOPED_TRACE(t);
            const AnimationClip::Pose fresh = clip.Sample(0, t);
            const AnimationClip::Pose kept = clip.Sample(0, t, cursor);
            EXPECT_EQ(kept.position, expectedPosition(t));
            EXPECT_EQ(kept.position, fresh.position);
            EXPECT_EQ(kept.rotation, fresh.rotation);
            EXPECT_EQ(kept.scale, fresh.scale);
            // A track of two keys sampled with the same cursor leaves it valid for either.
            AnimationClip::Cursor shared = cursor;
            EXPECT_EQ(clip.Sample(1, t, shared).position, clip.Sample(1, t).position);
        }
    }
    // A time that is not a number holds the first key.
    AnimationClip::Cursor cursor;
    EXPECT_EQ(clip.Sample(0, std::nanf(""), cursor).position, keys.front().value);
}

TEST(AnimationClip, BadKeysAreRefusedAndKeepWhatIsStored) {
    AnimationClip clip("Jump", 1.0f);
    clip.AddPositionKey("Body", 0.5f, {1, 2, 3});
    const float nan = std::nanf("");
    clip.AddPositionKey("Body", -0.1f, {7, 7, 7});
    clip.AddPositionKey("Body", nan, {7, 7, 7});
    clip.AddPositionKey("Body", 0.5f, {nan, 0, 0});
    clip.AddRotationKey("Body", 0.5f, glm::vec3(nan, 0, 0));
    clip.AddRotationKey("Body", 0.5f, glm::quat(0, 0, 0, 0));
    clip.AddScaleKey("Body", INFINITY, {1, 1, 1});
    clip.AddPositionKey("Other", -1.0f, {1, 1, 1});  // refused before making a track
    clip.SetLength(nan);

    ASSERT_EQ(clip.tracks().size(), 1u);
    const AnimationClip::Track& body = clip.tracks()[0];
    ASSERT_EQ(body.positions.size(), 1u);
    EXPECT_EQ(body.positions[0].value, glm::vec3(1, 2, 3));
    EXPECT_TRUE(body.rotations.empty());
    EXPECT_TRUE(body.scales.empty());
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
    EXPECT_FALSE(clip.Sample(5, 0.0f).hasPosition);  // no such track
}

// --- playing ----------------------------------------------------------------------------------

TEST_F(AnimationTest, WrapModesAndSpeedMapFrameTimeToPose) {
    struct Case {
        WrapMode wrap;
        float speed;
        double seconds;  // game time played
        float x;         // Body x, also the clip time the pose was read at
        bool playing;
    };
    const std::vector<Case> cases = {
        {WrapMode::Once, 1.0f, 0.5, 0.5f, true},
        {WrapMode::Once, 1.0f, 1.75, 1.75f, true},
        {WrapMode::Once, 1.0f, 2.0, 2.0f, false},   // ends on its last key
        {WrapMode::Once, 1.0f, 2.375, 2.0f, false}, // overshooting frame still shows the end
        {WrapMode::Once, 2.0f, 0.5, 1.0f, true},
        {WrapMode::Once, 2.0f, 1.5, 2.0f, false},
        {WrapMode::Loop, 1.0f, 0.5, 0.5f, true},
        {WrapMode::Loop, 1.0f, 2.5, 0.5f, true},
        {WrapMode::Loop, 1.0f, 5.75, 1.75f, true},
        {WrapMode::Loop, 0.5f, 5.0, 0.5f, true},
        {WrapMode::PingPong, 1.0f, 2.5, 1.5f, true},
        {WrapMode::PingPong, 1.0f, 4.5, 0.5f, true},
        {WrapMode::ClampForever, 1.0f, 3.0, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << static_cast<int>(c.wrap) << " speed " << c.speed << " after "
                                        << c.seconds << " s");
        animation->Stop();
        animation->AddClip(SlideClip(c.wrap));  // replaces the previous Slide
        (*animation)["Slide"].speed = c.speed;
        ASSERT_TRUE(animation->Play("Slide"));
        Run(c.seconds);
        EXPECT_NEAR(BodyX(), c.x, 1e-4f);
        EXPECT_LT(AngleBetween(HeadRotation(), Yaw(40.0f * c.x)), 0.01f);
        EXPECT_EQ(animation->IsPlaying("Slide"), c.playing);
        EXPECT_EQ(animation->isPlaying(), c.playing);
        if (!c.playing) {
            const AnimationState& s = (*animation)["Slide"];
            EXPECT_EQ(s.time, 0.0f);
            EXPECT_EQ(s.weight, 0.0f);
        }
        EXPECT_EQ(tail->transform().localPosition(), glm::vec3(5, 5, 5));  // no clip touches it
    }
    EXPECT_EQ(animation->GetClipCount(), 1);
}

TEST_F(AnimationTest, PlayGoesOnFromAPlayingStateAndRestartsAStoppedOne) {
    animation->AddClip(SlideClip(WrapMode::Loop));
    auto other = std::make_shared<AnimationClip>("Still", 1.0f, WrapMode::Loop);
    other->AddPositionKey("Body", 0.0f, {0, 3, 0});
    animation->AddClip(other);
    AnimationState& slide = (*animation)["Slide"];

    animation->Play("Slide");
    Run(0.5);
    animation->Play("Slide");
    EXPECT_FLOAT_EQ(slide.time, 0.5f);
    animation->CrossFade("Slide");
    EXPECT_FLOAT_EQ(slide.time, 0.5f);
    Run(0.25);
    EXPECT_FLOAT_EQ(slide.time, 0.75f);

    animation->Play("Still");  // stops Slide
    EXPECT_FALSE(animation->IsPlaying("Slide"));
    EXPECT_TRUE(animation->IsPlaying("Still"));
    EXPECT_FLOAT_EQ(slide.time, 0.0f);
    Run(0.25);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 3.0f);
    animation->Play("Slide");
    Run(0.25);
    EXPECT_FLOAT_EQ(slide.time, 0.25f);
    EXPECT_NEAR(BodyX(), 0.25f, 1e-5f);

    // Stopping leaves the pose where it was.
    animation->Stop("Slide");
    Run(0.25);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(BodyX(), 0.25f, 1e-5f);
}

TEST_F(AnimationTest, ClipsArePlayedByNameAndByPosition) {
    const std::vector<std::string> names = {"Idle", "Walk", "Run"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto clip = std::make_shared<AnimationClip>("clip" + std::to_string(i), 1.0f, WrapMode::Loop);
        clip->AddPositionKey("Body", 0.0f, {static_cast<float>(i) + 1.0f, 0, 0});
        animation->AddClip(clip, names[i]);
    }
    ASSERT_EQ(animation->GetClipCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(animation->ClipNameAt(i), names[static_cast<std::size_t>(i)]);
        ASSERT_NE(animation->StateAt(i), nullptr);
        EXPECT_EQ(animation->StateAt(i)->clip(), animation->ClipAt(i));
        EXPECT_EQ(animation->State(names[static_cast<std::size_t>(i)]), animation->StateAt(i));

        ASSERT_TRUE(animation->Play(animation->ClipNameAt(i)));
        Run(0.125);
        EXPECT_FLOAT_EQ(BodyX(), static_cast<float>(i) + 1.0f);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(animation->IsPlaying(animation->ClipNameAt(k)), k == i);
        EXPECT_FLOAT_EQ(animation->StateAt(i)->weight, 1.0f);
    }

    // Unknown names and positions change nothing.
    EXPECT_FALSE(animation->Play("Gallop"));
    EXPECT_FALSE(animation->CrossFade("Gallop"));
    AnimationState& ghost = (*animation)["Gallop"];
    ghost.enabled = true;
    ghost.weight = 1.0f;
    EXPECT_FALSE(animation->IsPlaying("Gallop"));
    EXPECT_TRUE(animation->IsPlaying("Run"));
    EXPECT_EQ(animation->ClipAt(3), nullptr);
    EXPECT_EQ(animation->ClipAt(-1), nullptr);
    EXPECT_EQ(animation->ClipNameAt(7), "");
    EXPECT_EQ(animation->StateAt(3), nullptr);
    EXPECT_EQ(animation->State("Gallop"), nullptr);
    animation->AddClip(nullptr, "Empty");
    EXPECT_EQ(animation->GetClipCount(), 3);
    Run(0.125);
    EXPECT_FLOAT_EQ(BodyX(), 3.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsLinearlyAndEndsOnTheTarget) {
    // Stand holds Body at x 0 and has no keys for Head; Trot holds Body at x 4 and Head at yaw 90.
    auto stand = std::make_shared<AnimationClip>("Stand", 1.0f, WrapMode::Loop);
    stand->AddPositionKey("Body", 0.0f, {0, 0, 0});
    auto trot = std::make_shared<AnimationClip>("Trot", 1.0f, WrapMode::Loop);
    trot->AddPositionKey("Body", 0.0f, {4, 0, 0});
    trot->AddRotationKey("Body/Head", 0.0f, glm::vec3(0, 90, 0));
    animation->AddClip(stand);
    animation->AddClip(trot);
    animation->Play("Stand");
    Run(0.25);
    ASSERT_FLOAT_EQ(BodyX(), 0.0f);

    ASSERT_TRUE(animation->CrossFade("Trot", 0.5f));
    struct Case {
        double elapsed;   // seconds since the cross-fade began
        float trotWeight;
        bool standPlaying;
    };
    // Head, untouched by Stand, eases in from the pose it had when first bound (yaw 0).
    const std::vector<Case> cases = {
        {0.125, 0.25f, true}, {0.25, 0.5f, true}, {0.375, 0.75f, true}, {0.5, 1.0f, false}, {0.75, 1.0f, false},
    };
    double done = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Run(c.elapsed - done);
        done = c.elapsed;
        EXPECT_NEAR((*animation)["Trot"].weight, c.trotWeight, 1e-5f);
        EXPECT_NEAR((*animation)["Stand"].weight, c.standPlaying ? 1.0f - c.trotWeight : 0.0f, 1e-5f);
        EXPECT_NEAR(BodyX(), 4.0f * c.trotWeight, 1e-4f);
        EXPECT_LT(AngleBetween(HeadRotation(), Yaw(90.0f * c.trotWeight)), 0.01f);
        EXPECT_EQ(animation->IsPlaying("Stand"), c.standPlaying);
        EXPECT_TRUE(animation->IsPlaying("Trot"));
    }

    // A cross-fade back from the middle of another one keeps the weights adding up to 1.
    animation->CrossFade("Stand", 0.5f);
    Run(0.25);
    animation->CrossFade("Trot", 0.5f);
    Run(0.125);
    EXPECT_NEAR((*animation)["Stand"].weight + (*animation)["Trot"].weight, 1.0f, 1e-5f);
    Run(0.5);
    EXPECT_FALSE(animation->IsPlaying("Stand"));
    EXPECT_FLOAT_EQ(BodyX(), 4.0f);

    // No fade length is a Play.
    animation->CrossFade("Stand", 0.0f);
    EXPECT_FALSE(animation->IsPlaying("Trot"));
    EXPECT_FLOAT_EQ((*animation)["Stand"].weight, 1.0f);
}

namespace {
// Calls `action` from its Update in the frames it is armed.
class CallInUpdate : public engine::Cloneable<CallInUpdate> {
public:
    void Update() override {
        if (armed) action();
        armed = false;
    }
    std::function<void()> action;
    bool armed = false;
};
}  // namespace

TEST_F(AnimationTest, AClipPlayedDuringAFrameShowsItsFirstPoseInIt) {
    animation->AddClip(SlideClip(WrapMode::Loop));
    auto still = std::make_shared<AnimationClip>("Still", 1.0f, WrapMode::Loop);
    still->AddPositionKey("Body", 0.0f, {4, 0, 0});
    animation->AddClip(still);
    auto& caller = horse->AddComponent<CallInUpdate>();
    Run(0.125);

    caller.action = [this] { animation->Play("Slide"); };
    caller.armed = true;
    Run(0.125);
    EXPECT_FLOAT_EQ((*animation)["Slide"].time, 0.0f);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    Run(0.125);
    EXPECT_FLOAT_EQ(BodyX(), 0.125f);

    // A fade set during a frame also begins with the next one; the playing clip runs on.
    caller.action = [this] { animation->CrossFade("Still", 0.5f); };
    caller.armed = true;
    Run(0.125);
    EXPECT_FLOAT_EQ((*animation)["Still"].weight, 0.0f);
    EXPECT_FLOAT_EQ((*animation)["Slide"].time, 0.25f);
    Run(0.125);
    EXPECT_FLOAT_EQ((*animation)["Still"].weight, 0.25f);
}

TEST_F(AnimationTest, PlaysTheDefaultClipAtStartUnlessAnotherWasPlayed) {
    struct Case {
        bool playAutomatically;
        std::string defaultClip;
        std::string playedBefore;  // "" for none
        std::string expected;      // playing after the first frame, "" for none
    };
    const std::vector<Case> cases = {
        {true, "", "", "Idle"},
        {true, "Graze", "", "Graze"},
        {true, "", "Graze", "Graze"},
        {false, "", "", ""},
        {true, "Nope", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultClip + "/" + c.playedBefore);
        GameObject& pony = engine.CreateObject("Pony");
        auto& anim = pony.AddComponent<Animation>();
        anim.playAutomatically = c.playAutomatically;
        anim.defaultClip = c.defaultClip;
        anim.AddClip(std::make_shared<AnimationClip>("Idle", 1.0f, WrapMode::Loop));
        anim.AddClip(std::make_shared<AnimationClip>("Graze", 1.0f, WrapMode::Loop));
        if (!c.playedBefore.empty()) anim.Play(c.playedBefore);
        Run(0.125);
        EXPECT_EQ(anim.IsPlaying("Idle"), c.expected == "Idle");
        EXPECT_EQ(anim.IsPlaying("Graze"), c.expected == "Graze");
    }
}

// The pause-proof playback of the edit panel: a sequence on real time sets the state's
// normalised time and samples it every frame, with the time scale at 0.
namespace {
class RealtimeClipPlayer : public engine::Cloneable<RealtimeClipPlayer> {
public:
    engine::Sequence Play() {
        Animation& anim = *animation;
        AnimationState& state = anim[clipName];
        anim.Play(clipName);
        double progress = 0.0;
        double last = engine().time().realtimeSinceStartup;
        for (bool playing = true; playing;) {
            const double now = engine().time().realtimeSinceStartup;
            progress += now - last;
            last = now;
            state.SetNormalizedTime(static_cast<float>(progress / state.length()));
            anim.Sample();
            if (progress >= state.length()) {
                if (state.wrapMode == WrapMode::Loop) progress = 0.0;
                else playing = false;
            }
            co_await engine::WaitForEndOfFrame();
        }
        co_await engine::NextFrame();
        ++completions;
    }

    engine::Ref<Animation> animation;
    std::string clipName;
    int completions = 0;
};
}  // namespace

TEST_F(AnimationTest, SamplingOnRealTimeAnimatesWhileTheGameIsPaused) {
    animation->AddClip(SlideClip(WrapMode::Once));
    engine.time().timeScale = 0.0f;

    // The frame loop alone moves nothing while paused.
    animation->Play("Slide");
    Run(1.0);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    EXPECT_FLOAT_EQ((*animation)["Slide"].time, 0.0f);
    animation->Stop();

    auto& player = horse->AddComponent<RealtimeClipPlayer>();
    player.animation = engine::Ref<Animation>(animation);
    player.clipName = "Slide";
    Run(0.125);  // the player starts
    player.StartSequence(player.Play());
    for (int frame = 1; frame <= 8; ++frame) {  // frames of a quarter second of real time
        SCOPED_TRACE(frame);
        Run(0.25, 0.25);
        const float expected = 0.25f * static_cast<float>(frame);
        EXPECT_NEAR(BodyX(), expected, 1e-4f);
        EXPECT_LT(AngleBetween(HeadRotation(), Yaw(40.0f * expected)), 0.01f);
    }
    // The clip has ended; the sequence reports one frame later.
    Run(0.25, 0.25);
    EXPECT_EQ(player.completions, 0);
    Run(0.25, 0.25);
    EXPECT_EQ(player.completions, 1);
    EXPECT_NEAR(BodyX(), 2.0f, 1e-4f);  // the pose holds at the end
    EXPECT_FALSE(animation->isPlaying());
    Run(1.0);
    EXPECT_EQ(player.completions, 1);
}

TEST_F(AnimationTest, ACopiedTemplateAnimatesItsOwnHierarchy) {
    animation->AddClip(SlideClip(WrapMode::Loop));
    // Bind the template to its own transforms first.
    animation->Play("Slide");
    animation->Sample();
    animation->Stop();

    GameObject& copy = engine.Instantiate(*horse);
    auto* copied = copy.GetComponent<Animation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->playAutomatically);
    ASSERT_EQ(copied->GetClipCount(), 1);
    EXPECT_EQ(copied->ClipAt(0), animation->ClipAt(0));  // clips are shared, not copied

    ASSERT_TRUE(copied->Play("Slide"));
    Run(0.5);
    Transform* copyBody = copy.transform().Find("Body");
    Transform* copyHead = copy.transform().Find("Body/Head");
    ASSERT_TRUE(copyBody && copyHead);
    EXPECT_NEAR(copyBody->localPosition().x, 0.5f, 1e-5f);
    EXPECT_LT(AngleBetween(copyHead->localRotation(), Yaw(20.0f)), 0.01f);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    EXPECT_LT(AngleBetween(HeadRotation(), Yaw(0.0f)), 0.01f);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, BindingsFollowChangesOfTheHierarchy) {
    animation->AddClip(SlideClip(WrapMode::Loop));
    animation->Play("Slide");
    Run(0.5);
    ASSERT_LT(AngleBetween(HeadRotation(), Yaw(20.0f)), 0.01f);

    // The head is replaced by a new object of the same name.
    engine.Destroy(*head);
    GameObject& newHead = engine.CreateObject("Head", body);
    Run(0.25);
    EXPECT_LT(AngleBetween(newHead.transform().localRotation(), Yaw(30.0f)), 0.01f);

    // A head moved out from under the horse is no longer driven; without a head the rest plays on.
    GameObject& elsewhere = engine.CreateObject("Elsewhere");
    newHead.transform().SetParent(&elsewhere.transform(), false);
    const glm::quat left = newHead.transform().localRotation();
    Run(0.25);
    EXPECT_EQ(newHead.transform().localRotation(), left);
    EXPECT_NEAR(BodyX(), 1.0f, 1e-5f);

    // Back in place it is found again.
    newHead.transform().SetParent(&body->transform(), false);
    Run(0.25);
    EXPECT_LT(AngleBetween(newHead.transform().localRotation(), Yaw(50.0f)), 0.01f);
}

TEST_F(AnimationTest, OnlyEnabledAndVisibleAnimationsArePosed) {
    animation->AddClip(SlideClip(WrapMode::Loop));
    animation->Play("Slide");

    animation->SetEnabled(false);
    Run(0.5);
    EXPECT_FLOAT_EQ((*animation)["Slide"].time, 0.0f);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    animation->SetEnabled(true);
    Run(0.25);
    EXPECT_NEAR(BodyX(), 0.25f, 1e-5f);

    // Culled by what can be seen below: time runs on, the pose waits until a part is seen.
    animation->cullingType = engine::AnimationCullingType::BasedOnRenderers;
    Run(0.25);  // nothing seeable below: posed as always
    EXPECT_NEAR(BodyX(), 0.5f, 1e-5f);
    auto& headSeen = head->AddComponent<SeenFlag>();
    auto& tailSeen = tail->AddComponent<SeenFlag>();
    animation->Rebind();  // parts added below are looked up again
    Run(0.25);
    EXPECT_FLOAT_EQ((*animation)["Slide"].time, 0.75f);
    EXPECT_NEAR(BodyX(), 0.5f, 1e-5f);
    tailSeen.seen = true;  // one part seen is enough, even one no clip moves
    Run(0.25);
    EXPECT_NEAR(BodyX(), 1.0f, 1e-5f);
    // The seen part goes at the end of the next frame; from then on only the head counts.
    engine.Destroy(tailSeen);
    Run(0.5);
    EXPECT_NEAR(BodyX(), 1.125f, 1e-5f);
    headSeen.seen = true;
    Run(0.125);
    EXPECT_NEAR(BodyX(), 1.625f, 1e-5f);

    // A destroyed animation leaves the system.
    auto& system = engine::AnimationSystem::Of(engine);
    EXPECT_EQ(system.count(), 1u);
    engine.Destroy(*animation);
    Run(0.125);
    EXPECT_EQ(system.count(), 0u);
}

namespace {
// Counts the changes its object is told about (what renderers and colliders hear).
class ChangeCounter : public engine::Component {
public:
    void Awake() override { WatchObject(); }
    void OnObjectChanged() override { ++changes; }
    int changes = 0;
};

// Counts the visibility reports its object receives.
class SightCounter : public engine::Component {
public:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0;
    int invisible = 0;
};
}  // namespace

TEST_F(AnimationTest, APosedFrameChangesEachBoneOnceHoweverManyAboveItMove) {
    // Body slides and turns, Head (below it) turns: every frame each of them hears one change,
    // the untouched Tail none.
    auto clip = SlideClip(WrapMode::Loop);
    clip->AddRotationKey("Body", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("Body", 2.0f, glm::vec3(0, 0, 60));
    animation->AddClip(clip);
    animation->Play("Slide");
    Run(0.125);
    auto& bodyChanges = body->AddComponent<ChangeCounter>();
    auto& headChanges = head->AddComponent<ChangeCounter>();
    auto& tailChanges = tail->AddComponent<ChangeCounter>();
    const unsigned tailVersion = tail->transform().version();
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        Run(0.125);
        EXPECT_EQ(bodyChanges.changes, frame);
        EXPECT_EQ(headChanges.changes, frame);
        EXPECT_EQ(tailChanges.changes, 0);
    }
    EXPECT_EQ(tail->transform().version(), tailVersion);
    // The pose is what the keys say: Body at x = t, turned 30 t about z; Head turned 40 t about y.
    const float t = (*animation)["Slide"].time;
    EXPECT_GT(t, 0.5f);
    EXPECT_NEAR(BodyX(), t, 1e-5f);
    EXPECT_LT(AngleBetween(body->transform().localRotation(), Transform::EulerToQuat({0, 0, 30 * t})), 0.01f);
    EXPECT_LT(AngleBetween(HeadRotation(), Yaw(40 * t)), 0.01f);
    const glm::quat headWorld = body->transform().rotation() * Yaw(40 * t);
    EXPECT_LT(AngleBetween(head->transform().rotation(), headWorld), 0.01f);

    // A clip holding still changes nothing.
    animation->Stop();
    auto still = std::make_shared<AnimationClip>("Still", 1.0f, WrapMode::Loop);
    still->AddPositionKey("Body", 0.0f, {0.5f, 0, 0}).AddRotationKey("Body/Head", 0.0f, glm::vec3(0, 10, 0));
    animation->AddClip(still);
    animation->Play("Still");
    Run(0.125);
    const int heard = headChanges.changes;
    Run(0.5);
    EXPECT_EQ(headChanges.changes, heard);
}

// A clip that holds all the weight there is alone is posed to the very bits the blend of
// several gives it: a twin horse plays the same clip with a second one that wags only its
// tail, at full weight, fading in from each bone's rest pose, and above 1.
TEST_F(AnimationTest, AClipPlayingAloneIsPosedAsInABlend) {
    GameObject& twin = engine.CreateObject("Twin");
    GameObject& twinBody = engine.CreateObject("Body", &twin);
    GameObject& twinHead = engine.CreateObject("Head", &twinBody);
    engine.CreateObject("Tail", &twin);
    auto& blended = twin.AddComponent<Animation>();
    blended.playAutomatically = false;
    for (GameObject* b : {body, &twinBody})
        b->transform().SetLocalPose({0.3f, 1.0f, -2.0f}, Transform::EulerToQuat({10, -70, 5}), {1.2f, 1.0f, 0.9f});

    auto clip = SlideClip(WrapMode::Loop);
    clip->AddRotationKey("Body", 0.0f, glm::vec3(0, 0, 0)).AddRotationKey("Body", 2.0f, glm::vec3(20, 0, 60));
    clip->AddScaleKey("Body", 0.0f, {1, 1, -0.0f}).AddScaleKey("Body", 2.0f, {1.5f, 0.5f, -0.0f});
    clip->AddPositionKey("Body/Head", 0.0f, {0, -0.0f, 1}).AddPositionKey("Body/Head", 2.0f, {0, -0.0f, 3});
    auto wag = std::make_shared<AnimationClip>("Wag", 1.0f, WrapMode::Loop);
    wag->AddRotationKey("Tail", 0.0f, glm::vec3(0, 0, 20)).AddRotationKey("Tail", 1.0f, glm::vec3(0, 0, -20));
    animation->AddClip(clip);
    blended.AddClip(clip);
    blended.AddClip(wag);
    animation->Play("Slide");
    blended.Play("Slide");
    blended["Wag"].enabled = true;

    for (float weight : {1.0f, 0.75f, 0.3f, 0.125f, 1.5f}) {
        SCOPED_TRACE(weight);
        (*animation)["Slide"].weight = weight;
        blended["Slide"].weight = weight;
        blended["Wag"].weight = weight;
        for (int frame = 0; frame < 3; ++frame) {
            Run(0.125);
            const Transform& alone = body->transform();
            const Transform& inBlend = twinBody.transform();
            EXPECT_TRUE(SameBits(alone.localPosition(), inBlend.localPosition()));
            EXPECT_TRUE(SameBits(alone.localRotation(), inBlend.localRotation()));
            EXPECT_TRUE(SameBits(alone.localScale(), inBlend.localScale()));
            EXPECT_TRUE(SameBits(head->transform().localPosition(), twinHead.transform().localPosition()));
            EXPECT_TRUE(SameBits(HeadRotation(), twinHead.transform().localRotation()));
        }
    }
    EXPECT_NE(body->transform().localPosition(), glm::vec3(0.3f, 1.0f, -2.0f));  // it did move
}

namespace {
// Adds its object's name to a shared list each time the object is told of a change.
class ChangeLog : public engine::Component {
public:
    explicit ChangeLog(std::vector<std::string>& log) : log_(&log) {}
    void Awake() override { WatchObject(); }
    void OnObjectChanged() override { log_->push_back(gameObject().name()); }

private:
    std::vector<std::string>* log_;
};
}  // namespace

// The bones are written in the order they were first bound, whichever clips play, so those
// who hear of the moves hear in the same order: here a clip binds Tail before Body, and a
// later clip lists Body before Tail.
TEST_F(AnimationTest, BonesChangeInTheOrderTheyWereFirstBound) {
    auto first = std::make_shared<AnimationClip>("First", 1.0f, WrapMode::Loop);
    first->AddPositionKey("Tail", 0.0f, {5, 5, 5}).AddPositionKey("Body", 0.0f, {0, 0, 0});
    auto later = std::make_shared<AnimationClip>("Later", 1.0f, WrapMode::Loop);
    later->AddPositionKey("Body", 0.0f, {0, 0, 0}).AddPositionKey("Body", 1.0f, {1, 0, 0});
    later->AddPositionKey("Tail", 0.0f, {5, 5, 5}).AddPositionKey("Tail", 1.0f, {5, 6, 5});
    animation->AddClip(first);
    animation->AddClip(later);
    animation->Play("First");
    Run(0.125);
    std::vector<std::string> log;
    for (GameObject* o : {body, head, tail}) o->AddComponent<ChangeLog>(log);

    animation->Play("Later");
    Run(0.125);
    EXPECT_EQ(log, (std::vector<std::string>{"Tail", "Body", "Head"}));
}

TEST_F(AnimationTest, APartBelowAMovedBoneIsSeenAndLostAsItMoves) {
    // The camera looks along +z at a part that hangs, unanimated, below an animated bone; the
    // clip carries the bone out of view to the right and back.
    GameObject& eye = engine.CreateObject("eye");
    eye.AddComponent<engine::Camera>();
    horse->transform().SetPosition({0.0f, 0.0f, 20.0f});
    GameObject& part = engine.CreateObject("Part", head);
    auto& renderer = part.AddComponent<engine::Renderer>(
        std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(1.0f))));
    auto& sight = part.AddComponent<SightCounter>();
    struct Case {
        const char* what;
        const char* path;  // the bone the clip carries away
    };
    const Case cases[] = {{"the parent of the part's bone", "Body"}, {"the part's own bone", "Body/Head"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animation->Stop();
        body->transform().SetLocalPose({0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
        head->transform().SetLocalPose({0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
        Run(0.125);
        ASSERT_TRUE(renderer.isVisible());
        sight.visible = sight.invisible = 0;
        auto away = std::make_shared<AnimationClip>(std::string("Away ") + c.path, 2.0f, WrapMode::Once);
        away->AddPositionKey(c.path, 0.0f, {0, 0, 0}).AddPositionKey(c.path, 1.0f, {200, 0, 0});
        away->AddPositionKey(c.path, 2.0f, {0, 0, 0});
        animation->AddClip(away);
        animation->Play(away->name());
        Run(1.0);
        EXPECT_FALSE(renderer.isVisible());
        EXPECT_EQ(sight.invisible, 1);
        Run(1.25);  // back at the last key
        EXPECT_TRUE(renderer.isVisible());
        EXPECT_EQ(sight.visible, 1);
        EXPECT_EQ(sight.invisible, 1);
    }
}
