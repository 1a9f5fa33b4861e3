// The small scene components: real-time clip playback, the position pin, the flare switch,
// the spinner and the short-lived bullet, on an engine stepped by a manual clock.

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"
#include "player/AnimMovementStopper.h"
#include "player/AnimationExtensions.h"
#include "player/Bullet.h"
#include "player/FlareDisabler.h"
#include "player/Rotator.h"
#include "support/EngineFixture.h"

using namespace velmora;

namespace {

// Checks small components against two clocks: setting timeScale to 0 stops game time while the
// frames still advance real time, which shows which clock a component follows. Tests build their
// objects from scratch, run frames of this length and compare positions, directions or lifetimes
// with worked-out values. Where a table of cases shares one engine, the objects are cleared
// between cases, and the time scale is set again for whatever runs next. Clip playback runs as a
// sequence on a helper component and reports its end through a counter in the test.
constexpr double kFrame = 0.02;

// Starts the playback sequence; a bare component to run it on.
class Starter : public engine::Component {};

class SceneUtilitiesTest : public EngineFixture {
protected:
    // An object whose one clip slides it from x 0 to x 10 over one second.
    engine::Animation& Slider(engine::WrapMode wrap) {
        engine::GameObject& o = engine.CreateObject("Slider");
        auto clip = std::make_shared<engine::AnimationClip>("Slide", 1.0f, wrap);
        // The position doubles as a clock: x 5 means the clip stands at 0.5 s, x 10 at its end.
        clip->AddPositionKey("", 0.0f, {0.0f, 0.0f, 0.0f}).AddPositionKey("", 1.0f, {10.0f, 0.0f, 0.0f});
        auto& anim = o.AddComponent<engine::Animation>();
        // Keeps the clip still until the playback sequence starts it, so the movement seen comes
        // from that sequence.
        anim.playAutomatically = false;
        anim.AddClip(clip);
        return anim;
    }
    float X(const engine::Animation& anim) const { return anim.transform().localPosition().x; }
    void Pause() { engine.time().timeScale = 0.0f; }
};

TEST_F(SceneUtilitiesTest, RealTimePlaybackRunsWhilePausedAndReportsTheEndOneFrameLater) {
    engine::Animation& anim = Slider(engine::WrapMode::Once);
    Starter& starter = anim.gameObject().AddComponent<Starter>();
    Frame(kFrame);
    Pause();
    int completions = 0;
    // Started after the pause, so game time contributes nothing to the progress measured below.
    starter.StartSequence(AnimationExtensions::Play(&anim, "Slide", false, [&] { ++completions; }));

    Run(0.5, kFrame);
    EXPECT_NEAR(X(anim), 5.0f, 0.3f) << "half the clip in half a second of real time, paused";
    EXPECT_EQ(completions, 0);

    // The frame that reaches the end stops it; the next one reports.
    int frames = 0;
    while (completions == 0 && frames < 100) Frame(kFrame), ++frames;
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(X(anim), 10.0f, 1e-3f) << "the clip ends on its last pose";
    // Half the clip was left, plus one frame for the report: 0.52 s expected, give or take 0.05 s.
    EXPECT_NEAR(static_cast<double>(frames) * kFrame, 0.5 + kFrame, 2.5 * kFrame);
    // A further second gives a sequence that failed to stop the chance to report twice.
    Run(1.0, kFrame);
    EXPECT_EQ(completions, 1) << "reported once";
}

TEST_F(SceneUtilitiesTest, RealTimePlaybackOfALoopNeverEndsAndPlayingOnGameTimeNeverReports) {
    struct Case {
        const char* name;
        engine::WrapMode wrap;
        bool useTimeScale;
        // Tells the cases apart by position, since both are expected to stay playing and
        // unreported.
        bool moves;  // while paused
    };
    const Case cases[] = {
        {"loop on real time", engine::WrapMode::Loop, false, true},
        {"once on game time", engine::WrapMode::Once, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Animation& anim = Slider(c.wrap);
        Starter& starter = anim.gameObject().AddComponent<Starter>();
        Frame(kFrame);
        Pause();
        int completions = 0;
        starter.StartSequence(AnimationExtensions::Play(&anim, "Slide", c.useTimeScale, [&] { ++completions; }));
        Run(2.5, kFrame);
        EXPECT_EQ(completions, 0);
        // Holds for different reasons: the loop has no end, while the single pass is frozen at its
        // first pose because game time stands still.
        EXPECT_TRUE(anim.IsPlaying("Slide"));
        if (c.moves) EXPECT_NEAR(X(anim), 5.0f, 0.5f) << "two and a half passes: half way through the third";
        else EXPECT_NEAR(X(anim), 0.0f, 1e-4f) << "game time stands still while paused";
        // Restored for the next case, whose first frame runs before its own pause.
        engine.time().timeScale = 1.0f;
        // Cleared while `completions` is still in scope, because the unfinished sequence holds a
        // callback that refers to it.
        engine.Clear();
    }
}

TEST_F(SceneUtilitiesTest, RealTimePlaybackOfAnUnknownClipEndsWithoutReporting) {
    engine::Animation& anim = Slider(engine::WrapMode::Once);
    Starter& starter = anim.gameObject().AddComponent<Starter>();
    Frame(kFrame);
    int completions = 0;
    // The object has no clip of this name, and the next call has no animation at all; both must
    // finish quietly without calling back.
    starter.StartSequence(AnimationExtensions::Play(&anim, "Gallop", false, [&] { ++completions; }));
    starter.StartSequence(AnimationExtensions::Play(nullptr, "Slide", false, [&] { ++completions; }));
    Run(2.0, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(SceneUtilitiesTest, MovementStopperPutsTheObjectBackOnItsStartingLocalPosition) {
    engine::GameObject& parent = engine.CreateObject("Rig");
    parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
    engine::GameObject& o = engine.CreateObject("Body");
    o.transform().SetParent(&parent.transform(), false);
    // Set after parenting, so these numbers are local to the rig at x 5 and not world coordinates.
    o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto& stopper = o.AddComponent<AnimMovementStopper>();
    // The first frame records the position to hold, so the object must be in place before it.
    Frame(kFrame);
    EXPECT_EQ(stopper.targetPos, glm::vec3(1.0f, 2.0f, 3.0f));

    o.transform().SetLocalPosition({4.0f, 2.0f, 3.0f});
    parent.transform().SetPosition({-5.0f, 0.0f, 0.0f});  // the parent may move: only the local position is held
    Frame(kFrame);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The rig now stands at x -5, so local x 1 gives world x -4: the object follows its parent
    // while its own displacement is undone.
    EXPECT_EQ(o.transform().position(), glm::vec3(-4.0f, 2.0f, 3.0f));
}

TEST_F(SceneUtilitiesTest, RotatorTurnsAboutItsOwnRightThenUpAxesOnGameTime) {
    struct Case {
        const char* name;
        float right, up;  // degrees per second
        float timeScale;
        // Starting at 90 the nose points along +x. A turn about the world's x axis would leave it
        // there, so only a turn about the object's own right brings it down.
        float yaw;          // degrees the object starts turned by
        glm::vec3 forward;  // after one second
    };
    const Case cases[] = {
        {"about right: nose goes down", 90.0f, 0.0f, 1.0f, 0.0f, {0.0f, -1.0f, 0.0f}},
        {"about its own right when facing east: nose still goes down", 90.0f, 0.0f, 1.0f, 90.0f, {0.0f, -1.0f, 0.0f}},
        {"about up: nose goes right", 0.0f, 90.0f, 1.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {"paused", 90.0f, 90.0f, 0.0f, 0.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& o = engine.CreateObject("Spinner");
        o.transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
        auto& r = o.AddComponent<Rotator>();
        r.rightSpeed = c.right;
        r.upSpeed = c.up;
        engine.time().timeScale = c.timeScale;
        Run(1.0, kFrame);
        const glm::vec3 f = o.transform().forward();
        // At 90 degrees per second a 0.02 s frame turns 1.8 degrees, which moves the tip of the
        // forward vector by about 0.031, so an error of a single frame already fails.
        EXPECT_NEAR(glm::length(f - c.forward), 0.0f, 0.03f) << f.x << " " << f.y << " " << f.z;
        engine.Clear();
    }
    engine.time().timeScale = 1.0f;
    // Both: the second turn is about the up axis as the first turn left it.
    engine::GameObject& o = engine.CreateObject("Spinner");
    auto& r = o.AddComponent<Rotator>();
    r.rightSpeed = 90.0f;
    r.upSpeed = 0.0f;
    Run(1.0, kFrame);  // nose down, the object's up now points forward (+z)
    r.rightSpeed = 0.0f;
    // With the nose down, the object's up is +z, and turning about it swings the nose to +x. A
    // turn about the world's up would leave it pointing down.
    r.upSpeed = 90.0f;
    Run(1.0, kFrame);
    const glm::vec3 f = o.transform().forward();
    EXPECT_NEAR(glm::length(f - glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 0.05f) << f.x << " " << f.y << " " << f.z;
}

TEST_F(SceneUtilitiesTest, BulletFliesForwardOnGameTimeAndGoesAfterTwoRealSeconds) {
    struct Case {
        const char* name;
        float timeScale;
        float travelled;  // metres after 1 s
    };
    const Case cases[] = {{"running", 1.0f, 0.8f}, {"paused", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& o = engine.CreateObject("Bullet");
        // Facing +x rather than the default +z shows that the flight follows the object's heading:
        // x grows and z stays at 0.
        o.transform().SetForward({1.0f, 0.0f, 0.0f});
        o.AddComponent<Bullet>();
        // Turns false once the object is destroyed, which the plain reference `o` cannot show.
        engine::Ref<engine::GameObject> ref(&o);
        engine.time().timeScale = c.timeScale;
        Run(1.0, kFrame);
        // Must stop the test on failure, because the next lines read through `o`, which would no
        // longer be valid.
        ASSERT_TRUE(ref);
        EXPECT_NEAR(o.transform().position().x, c.travelled, 0.03f);
        EXPECT_NEAR(o.transform().position().z, 0.0f, 1e-4f);
        // Brings the total to 1.96 s, and the following run to 2.02 s, so the two checks bracket
        // the 2 s lifetime whether or not game time is running.
        Run(0.96, kFrame);
        EXPECT_TRUE(ref) << "still there just before two seconds";
        Run(0.06, kFrame);
        EXPECT_FALSE(ref) << "gone at two seconds of real time";
        engine.Clear();
    }
}

TEST_F(SceneUtilitiesTest, FlareDisablerShowsTheFlareOnlyWhileItsObjectIsInView) {
    engine::GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.transform().LookAt({0.0f, 0.0f, 0.0f});

    engine::GameObject& lamp = engine.CreateObject("Lamp");
    lamp.AddComponent<engine::Renderer>(std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(1.0f))),
                                        std::vector<std::shared_ptr<engine::Material>>{std::make_shared<engine::Material>()});
    engine::GameObject& glow = engine.CreateObject("Glow");
    glow.transform().SetParent(&lamp.transform(), false);
    // The flare sits on a child of the lamp, so the disabler has to look below its own object to
    // find it.
    glow.AddComponent<engine::LensFlare>();
    auto& disabler = lamp.AddComponent<FlareDisabler>();
    Frame(kFrame);
    ASSERT_TRUE(disabler.flareRef);

    struct Step {
        const char* name;
        // The camera stays at z -10 and only turns. Looking at z -20 puts the lamp at the origin
        // behind it, and looking at x 30 puts it 90 degrees to the side.
        glm::vec3 look;  // where the camera looks
        bool shown;
    };
    const Step steps[] = {
        {"looking away", {0.0f, 0.0f, -20.0f}, false},
        {"looking back", {0.0f, 0.0f, 0.0f}, true},
        {"away again", {30.0f, 0.0f, -10.0f}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        cam.transform().LookAt(s.look);
        Frame(kFrame);
        // The second frame leaves time for a change in visibility to reach the glow before it is
        // checked.
        Frame(kFrame);
        EXPECT_EQ(glow.activeSelf(), s.shown);
    }
    // Found while hidden too: a disabler that starts with its flare hidden can show it.
    glow.SetActive(false);
    // A second disabler on the same lamp, added while the glow is inactive and the camera still
    // faces away, so its search has to include inactive children.
    auto& late = lamp.AddComponent<FlareDisabler>();
    Frame(kFrame);
    EXPECT_EQ(late.flareRef.Get(), glow.GetComponent<engine::LensFlare>());
}

}  // namespace
