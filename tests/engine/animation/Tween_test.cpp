/*
 * Checks tweens frame by frame on a clock that the test moves by hand, so positions and callback
 * counts follow from a known number of frames. The fixture holds the clock, an engine and one
 * object; a test starts tweens on that object, lets time pass through Frames, then reads the
 * transform, the returned ids and the counters raised by callbacks. The curve test needs no engine
 * and calls EaseProgress directly. Steps of 0.25 s are exact in binary, so those tests land on a
 * tween's end without rounding.
 */
#include "engine/animation/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/animation/Ease.h"
#include "engine/core/Engine.h"
#include "engine/animation/TweenSystem.h"

using engine::Ease;
using engine::GameObject;
using engine::TweenId;
using engine::Tweens;

namespace {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : panel(&engine.CreateObject("Panel")) {}

    // Moves the clock before running each frame, so the frame sees the step as its elapsed time.
    // Tweens progress through these calls, not through real time.
    void Frames(int count, double step) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(step);
            engine.Frame();
        }
    }
    // Returns a reference into the transform, so a caller that wants to compare with a later value
    // has to copy it first.
    const glm::vec3& Position() const { return panel->transform().localPosition(); }

    // Declaration order matters: engine is built from clock, and the constructor fills panel by
    // calling engine, so each member needs the one above it to exist already.
    engine::ManualClock clock;
    engine::Engine engine{clock};
    GameObject* panel;
};

}  // namespace

TEST(TweenEase, CurvesAtQuarterHalfAndThreeQuarters) {
    struct Case {
        Ease ease;
        float at25, at50, at75;
    };
    // The exact values follow from the formulas. At a quarter of the time EaseInQuad gives 0.25 *
    // 0.25 = 0.0625, EaseOutQuad 1 - 0.75 * 0.75 = 0.4375, and EaseInOutSine (1 - cos(45°)) / 2 =
    // 0.1464466.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::EaseInQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::EaseOutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::EaseInOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::EaseInCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::EaseOutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::EaseInOutSine, 0.1464466f, 0.5f, 0.8535534f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(engine::EaseProgress(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::EaseProgress(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(engine::EaseProgress(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(engine::EaseProgress(c.ease, 0.75f), c.at75, 1e-5f);
        EXPECT_NEAR(engine::EaseProgress(c.ease, 1.0f), 1.0f, 1e-6f);
        // Outside the time the curve holds its ends.
        EXPECT_NEAR(engine::EaseProgress(c.ease, -1.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::EaseProgress(c.ease, 2.0f), 1.0f, 1e-6f);
    }
}

TEST_F(TweenTest, MovesAlongItsEasingOnGameTime) {
    struct Case {
        Ease ease;
        float at25, at50, at75;  // fraction of the way after 25, 50 and 75 % of the time
    };
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::EaseInOutQuad, 0.125f, 0.5f, 0.875f},
    };
    const glm::vec3 from(1, 2, 3);
    const glm::vec3 to(-3, 6, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The previous case left the object on its target, so the start has to be put back before
        // the next move begins.
        panel->transform().SetLocalPosition(from);
        Tweens::MoveLocal(*panel, to, 1.0f, c.ease);
        for (float expected : {c.at25, c.at50, c.at75}) {
            Frames(1, 0.25);
            // Worked for EaseInOutQuad after the first frame: x = 1 + (-4) * 0.125 = 0.5 and y = 2
            // + 4 * 0.125 = 2.5. Start and target share z = 3, which is why z is compared exactly.
            const glm::vec3 want = from + (to - from) * expected;
            EXPECT_NEAR(Position().x, want.x, 1e-5f);
            EXPECT_NEAR(Position().y, want.y, 1e-5f);
            EXPECT_EQ(Position().z, 3.0f);
        }
        Frames(1, 0.25);
        EXPECT_EQ(Position(), to);
    }
}

// The targets have no exact float form and 0.37 s is no whole number of frames, so exact equality
// holds only if the last step stores the target itself instead of a rounded interpolation.
TEST_F(TweenTest, EndsExactlyOnTargetAndCompletesOnce) {
    int moved = 0;
    int turned = 0;
    const glm::vec3 target(1.1f, -2.3f, 7.7f);
    const glm::vec3 angles(10.0f, 33.3f, -5.0f);
    const TweenId move = Tweens::MoveLocal(*panel, target, 0.37f, Ease::EaseOutQuad, [&] { ++moved; });
    const TweenId turn = Tweens::RotateLocal(*panel, angles, 0.5f, Ease::Linear, [&] { ++turned; });
    // An id of 0 stands for a refused tween, so a running one must have another value.
    ASSERT_NE(move, 0u);
    ASSERT_NE(turn, move);
    EXPECT_TRUE(Tweens::IsTweening(move));
    EXPECT_TRUE(Tweens::IsTweening(*panel));

    Frames(23, 1.0 / 60.0);  // 0.383 s: the move is done, the turn is not
    EXPECT_EQ(Position(), target);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(turned, 0);
    EXPECT_FALSE(Tweens::IsTweening(move));
    EXPECT_TRUE(Tweens::IsTweening(turn));

    // One more second takes the turn past its 0.5 s and gives a repeated callback plenty of frames
    // to show up; both counters must still be 1.
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(panel->transform().localRotation(), glm::normalize(engine::Transform::EulerToQuat(angles)));
    EXPECT_EQ(Position(), target);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(turned, 1);
    EXPECT_FALSE(Tweens::IsTweening(*panel));
    EXPECT_EQ(engine::TweenSystem::Of(engine).count(), 0u);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    std::vector<int> calls;
    // The callbacks push into a local of the test body, captured by reference. It outlives the
    // outer callback, so the two inner ones can still use it frames later.
    Tweens::MoveLocal(*panel, {1, 0, 0}, 0.25f, Ease::Linear, [&] {
        calls.push_back(1);
        // Started from the completion: begins with the next frame, from the target just reached.
        Tweens::MoveLocal(*panel, {1, 4, 0}, 0.5f, Ease::Linear, [&] { calls.push_back(2); });
        Tweens::RotateLocal(*panel, {0, 90, 0}, 0.25f, Ease::Linear, [&] { calls.push_back(3); });
    });
    Frames(1, 0.25);
    EXPECT_EQ(Position(), glm::vec3(1, 0, 0));
    Frames(1, 0.25);
    EXPECT_NEAR(Position().y, 2.0f, 1e-5f);
    Frames(1, 0.25);
    EXPECT_EQ(Position(), glm::vec3(1, 4, 0));
    // The rotation takes one frame and the second move two, so 3 is recorded before 2 although the
    // move was started first.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 2}));
}

namespace {
// Starts a move of its object from its Update, once.
class MoveOnFirstUpdate : public engine::Cloneable<MoveOnFirstUpdate> {
public:
    void Update() override {
        // Without this guard each Update would start a new move, replacing the one under way.
        if (started) return;
        started = true;
        Tweens::MoveLocal(gameObject(), {8, 0, 0}, 1.0f, Ease::Linear);
    }
    bool started = false;
};
}  // namespace

TEST_F(TweenTest, ATweenStartedDuringAFrameBeginsWithTheNext) {
    auto& mover = panel->AddComponent<MoveOnFirstUpdate>();
    Frames(1, 0.25);  // Update starts the move; this frame's time was spent before it
    ASSERT_TRUE(mover.started);
    EXPECT_EQ(Position(), glm::vec3(0, 0, 0));
    Frames(1, 0.25);
    // One frame of 0.25 s out of 1 s on the way to x = 8 gives 2. Had the starting frame counted
    // as well, x would be 4 here.
    EXPECT_NEAR(Position().x, 2.0f, 1e-5f);
}

TEST_F(TweenTest, PausedTimeFreezesATween) {
    int done = 0;
    Tweens::MoveLocal(*panel, {4, 0, 0}, 1.0f, Ease::Linear, [&] { ++done; });
    Frames(2, 0.25);
    ASSERT_NEAR(Position().x, 2.0f, 1e-5f);

    engine.time().timeScale = 0.0f;
    // Five seconds of clock time, five times the tween's length, pass at scale 0, and the tween
    // must neither move nor complete.
    Frames(20, 0.25);
    EXPECT_NEAR(Position().x, 2.0f, 1e-5f);
    EXPECT_EQ(done, 0);

    engine.time().timeScale = 0.5f;
    // Two frames of 0.25 s at half scale add 0.25 s of game time, taking x from 2 to 3.
    Frames(2, 0.25);
    EXPECT_NEAR(Position().x, 3.0f, 1e-5f);
    engine.time().timeScale = 1.0f;
    Frames(2, 0.25);
    EXPECT_EQ(Position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ADestroyedObjectDropsItsTweensUncalled) {
    int done = 0;
    GameObject& child = engine.CreateObject("Label", panel);
    const TweenId a = Tweens::MoveLocal(*panel, {4, 0, 0}, 0.5f, Ease::Linear, [&] { ++done; });
    const TweenId b = Tweens::RotateLocal(child, {0, 0, 45}, 0.5f, Ease::Linear, [&] { ++done; });
    Frames(1, 0.25);
    engine.Destroy(*panel);  // with its child, at the end of the frame
    EXPECT_FALSE(Tweens::IsTweening(a));  // marked: already out
    // The object and its child are gone after the first of these frames, so panel and child must
    // not be used any more; the remaining checks go by id and by count. The tweens had 0.25 s
    // left, so a surviving callback would have run by now.
    Frames(4, 0.25);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_EQ(engine::TweenSystem::Of(engine).count(), 0u);
    EXPECT_FALSE(Tweens::Cancel(a));
}

// One object runs one tween per property: a second move takes over from the first, whose callback
// is dropped, while the rotation is untouched.
TEST_F(TweenTest, ANewTweenOfTheSamePropertyReplacesTheOld) {
    std::vector<int> calls;
    const TweenId first = Tweens::MoveLocal(*panel, {4, 0, 0}, 1.0f, Ease::Linear, [&] { calls.push_back(1); });
    const TweenId turn = Tweens::RotateLocal(*panel, {0, 40, 0}, 1.5f, Ease::Linear, [&] { calls.push_back(3); });
    Frames(2, 0.25);
    const TweenId second = Tweens::MoveLocal(*panel, {0, 2, 0}, 0.5f, Ease::Linear, [&] { calls.push_back(2); });
    EXPECT_FALSE(Tweens::IsTweening(first));
    EXPECT_TRUE(Tweens::IsTweening(second));
    EXPECT_TRUE(Tweens::IsTweening(turn));  // another property goes on
    Frames(1, 0.25);
    EXPECT_NEAR(Position().x, 1.0f, 1e-5f);  // from where the first had got to (2, 0, 0)
    EXPECT_NEAR(Position().y, 1.0f, 1e-5f);
    // The second move ends on the first of these frames and the turn, 0.75 s in and 1.5 s long, on
    // the third. That gives the order 2, 3.
    Frames(4, 0.25);
    EXPECT_EQ(Position(), glm::vec3(0, 2, 0));
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

// Cancelling leaves the property at its current value, and the return value tells whether there
// was anything to cancel: a second Cancel of the same id and a Cancel of id 0 both give false.
TEST_F(TweenTest, CancelStopsWhereItIsWithoutTheCall) {
    int done = 0;
    GameObject& other = engine.CreateObject("Other");
    const TweenId move = Tweens::MoveLocal(*panel, {4, 0, 0}, 1.0f, Ease::Linear, [&] { ++done; });
    Tweens::RotateLocal(*panel, {0, 90, 0}, 1.0f, Ease::Linear, [&] { ++done; });
    Tweens::MoveLocal(other, {0, 0, 8}, 1.0f, Ease::Linear, [&] { ++done; });
    Frames(1, 0.25);

    EXPECT_TRUE(Tweens::Cancel(move));
    EXPECT_FALSE(Tweens::Cancel(move));
    EXPECT_FALSE(Tweens::Cancel(0));
    EXPECT_EQ(Tweens::CancelAll(*panel), 1u);  // the rotation
    EXPECT_FALSE(Tweens::IsTweening(*panel));
    // Both held values are copies. A reference into the transform would follow any later change,
    // and the comparisons below would then hold whatever happened.
    const glm::vec3 held = Position();
    const glm::quat heldRotation = panel->transform().localRotation();
    Frames(8, 0.25);
    EXPECT_EQ(Position(), held);
    EXPECT_EQ(panel->transform().localRotation(), heldRotation);
    EXPECT_EQ(done, 1);  // only the other object's
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(0, 0, 8));
}

TEST_F(TweenTest, RotationInterpolatesTheEulerAnglesLiterally) {
    panel->transform().SetLocalEulerAngles({0, -10, 0});  // reads back as yaw 350
    Tweens::RotateLocal(*panel, {0, 10, 0}, 1.0f, Ease::Linear);
    Frames(2, 0.25);
    // Halfway between 350 and 10 taken as plain numbers is 180. The shortest turn, through 0,
    // would read 0 here.
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 180.0f, 1e-3f);
    Frames(2, 0.25);
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 10.0f, 1e-3f);

    // Past 360 the turn goes forward.
    Tweens::RotateLocal(*panel, {0, 370, 0}, 1.0f, Ease::Linear);
    Frames(2, 0.25);
    // The turn runs from 10 to 370, so halfway is 190. As orientations the two ends are the same,
    // and a shortest-path turn would not move at all.
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 190.0f, 1e-3f);
}

// A target that is not finite is refused with id 0 and starts nothing. A zero, negative or NaN
// duration is accepted instead: by the next frame the object is on the target and the callback has
// run once.
TEST_F(TweenTest, BadInputIsRefusedOrEndsAtOnce) {
    panel->transform().SetLocalPosition({1, 1, 1});
    int done = 0;
    EXPECT_EQ(Tweens::MoveLocal(*panel, {std::nanf(""), 0, 0}, 1.0f, Ease::Linear, [&] { ++done; }), 0u);
    EXPECT_EQ(Tweens::RotateLocal(*panel, {0, INFINITY, 0}, 1.0f, Ease::Linear, [&] { ++done; }), 0u);
    EXPECT_FALSE(Tweens::IsTweening(*panel));

    for (float seconds : {0.0f, -2.0f, std::nanf("")}) {
        SCOPED_TRACE(seconds);
        panel->transform().SetLocalPosition({1, 1, 1});
        done = 0;
        ASSERT_NE(Tweens::MoveLocal(*panel, {2, 2, 2}, seconds, Ease::EaseInQuad, [&] { ++done; }), 0u);
        Frames(1, 0.25);
        EXPECT_EQ(Position(), glm::vec3(2, 2, 2));
        EXPECT_EQ(done, 1);
    }
}
