/*
 * Drives the input system with injected events and checks what a script polling it would read.
 * Injected events wait in a queue until the next Frame(), which turns them into that frame's state
 * and edges, so the tests inject first, run a frame, then read. Keys, mouse, touches and gamepad
 * all follow this path, and the tests share one Input taken from the fixture's engine.
 * Table-driven cases cover sequences over several frames, while the others check limits, unknown
 * names and letting go of everything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class InputTest : public EngineFixture {
protected:
    // The base fixture is constructed before this member, so the engine already exists when the
    // reference is bound.
    Input& input = Input::Of(engine);
};

// A key's reading in one frame: down and up tell that an edge happened during it, held is the
// state after its last event. All three can be true at once, when a held key is released and
// pressed again.
struct EdgeReading {
    bool down, held, up;
    bool operator==(const EdgeReading&) const = default;
};

// The two lists run in parallel, one entry per frame. The loop indexes expected by the frame
// number, so it needs at least as many entries as eventsPerFrame.
struct KeyScript {
    const char* name;
    std::vector<std::vector<bool>> eventsPerFrame;  // key events (true = down) injected before each frame
    std::vector<EdgeReading> expected;              // reading in each frame
};

std::string Show(const EdgeReading& r) {
    return std::string("down=") + (r.down ? "1" : "0") + " held=" + (r.held ? "1" : "0") + " up=" + (r.up ? "1" : "0");
}

}  // namespace

TEST_F(InputTest, KeyEdgesFollowTheEventsOfEachFrame) {
    const std::vector<KeyScript> scripts = {
        {"press, hold, release",
         {{true}, {}, {false}, {}},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"press and release within one frame count as both",
         {{true, false}, {}},
         {{true, false, true}, {false, false, false}}},
        {"release and press again within one frame while held",
         {{true}, {false, true}, {}},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"a repeated press while held is no new press",
         {{true}, {true}, {false}},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
        {"a release of a key that is up does nothing", {{false}}, {{false, false, false}}},
    };
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.name);
        // The scripts share one Input, and the third leaves W held. The first frame after
        // ReleaseAll still carries the key's up edge, and the second clears it, so each script
        // starts from a key at rest.
        input.ReleaseAll();
        Frame();
        Frame();
        for (std::size_t f = 0; f < s.eventsPerFrame.size(); ++f) {
            // All of a frame's events go in before the single Frame() call. For {true, false} that
            // one frame must report down and up together while held is already false.
            for (bool down : s.eventsPerFrame[f]) input.InjectKey(Key::W, down);
            Frame();
            const EdgeReading got{input.GetKeyDown(Key::W), input.GetKey(Key::W), input.GetKeyUp(Key::W)};
            EXPECT_EQ(got, s.expected[f]) << "frame " << f << ": " << Show(got);
            // The name query reads the same state.
            EXPECT_EQ(input.GetKeyDown("w"), got.down);
            EXPECT_EQ(input.GetKey("W"), got.held);
            EXPECT_EQ(input.GetKeyUp("w"), got.up);
        }
    }
}

TEST_F(InputTest, AnEventInjectedDuringAFrameIsSeenInTheNextFrame) {
    // Injected from inside an Update, as a script would.
    struct Injector : Cloneable<Injector> {
        // Starts as true so that the check below fails unless Update really took a reading.
        bool sawDownInSameFrame = true;
        bool injected = false;
        void Update() override {
            Input& in = Input::Of(engine());
            if (!injected) {
                in.InjectKey(Key::Space, true);
                injected = true;
                sawDownInSameFrame = in.GetKeyDown(Key::Space);
            }
        }
    };
    auto& injector = engine.CreateObject("script").AddComponent<Injector>();
    Frame();  // starts and injects
    ASSERT_TRUE(injector.injected);
    EXPECT_FALSE(injector.sawDownInSameFrame);
    // The frame that injected the event is over, yet the key still reads as up: the event is
    // waiting for the next frame to begin.
    EXPECT_FALSE(input.GetKey(Key::Space));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey("space"));
}

TEST_F(InputTest, KeyNamesRoundTripAndUnknownNamesReadNothing) {
    // Walks the enum by value, so it relies on the keys being contiguous between None and Count. A
    // key added without a name fails here.
    for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        ASSERT_STRNE(KeyName(key), "") << k;
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    struct Alias {
        const char* name;
        Key key;
    };
    // Lookup ignores case and lets several names share a key: "return" and "enter" both give
    // Enter. Names that match nothing, including the empty one, give None.
    const std::vector<Alias> aliases = {
        {"w", Key::W}, {"Space", Key::Space}, {"escape", Key::Escape}, {"left", Key::Left},
        {"return", Key::Enter}, {"enter", Key::Enter}, {"shift", Key::LeftShift}, {"F12", Key::F12},
        {"7", Key::Alpha7}, {"", Key::None}, {"not a key", Key::None}, {"a very long name that is no key", Key::None},
    };
    for (const auto& a : aliases) EXPECT_EQ(KeyFromName(a.name), a.key) << a.name;

    input.InjectKey(Key::Escape, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_FALSE(input.GetKeyDown("no such key"));
    // None is what an unknown name resolves to, so it must never read as held.
    EXPECT_FALSE(input.GetKey(Key::None));
    EXPECT_FLOAT_EQ(input.GetAxis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, MouseButtonsAxesAndPosition) {
    // The order matters: motion is added to the position set before it, giving x = 100 + 10 + 5 =
    // 115 and y = 50 - 4 + 0 = 46.
    input.InjectMousePosition({100.0f, 50.0f});
    input.InjectMouseButton(MouseButton::Left, true);
    input.InjectMouseMotion(10.0f, -4.0f);
    input.InjectMouseMotion(5.0f, 0.0f);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(1));
    // A button number outside the known range reads as not pressed.
    EXPECT_FALSE(input.GetMouseButton(7));
    // Motion within a frame adds up; the pointer moved with it from where it was put.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 15.0f * input.mouseSensitivity);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -4.0f * input.mouseSensitivity);
    EXPECT_EQ(input.mousePosition(), glm::vec2(115.0f, 46.0f));

    input.InjectMouseButton(MouseButton::Left, false);
    input.InjectMousePosition({300.0f, 300.0f});  // a warp is no motion
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.mousePosition(), glm::vec2(300.0f, 300.0f));
}

// Letter keys and arrows feed the same axes: D gives +1 on Horizontal, and adding Left brings the
// sum to 0.
TEST_F(InputTest, KeyboardAxesReadMinusOneZeroOrOne) {
    input.InjectKey(Key::D, true);
    input.InjectKey(Key::Down, true);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -1.0f);
    input.InjectKey(Key::Left, true);  // opposite keys cancel
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    struct Step {
        std::vector<std::pair<TouchPhase, glm::vec2>> events;  // for finger 3
        int count;
        TouchPhase phase;
        glm::vec2 position;
        glm::vec2 delta;
    };
    // Delta is measured from the previous frame's position, not the last event. In the second step
    // two moves lead from (10, 10) to (20, 12), so one frame reports (10, 2).
    const std::vector<Step> steps = {
        {{{TouchPhase::Began, {10, 10}}}, 1, TouchPhase::Began, {10, 10}, {0, 0}},
        {{{TouchPhase::Moved, {15, 10}}, {TouchPhase::Moved, {20, 12}}}, 1, TouchPhase::Moved, {20, 12}, {10, 2}},
        {{}, 1, TouchPhase::Stationary, {20, 12}, {0, 0}},
        {{{TouchPhase::Ended, {21, 12}}}, 1, TouchPhase::Ended, {21, 12}, {1, 0}},
        {{}, 0, TouchPhase::Canceled, {0, 0}, {0, 0}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        for (const auto& [phase, pos] : steps[i].events) input.InjectTouch(3, phase, pos);
        Frame();
        ASSERT_EQ(input.touchCount(), steps[i].count);
        // With no touches left, GetTouch(0) must return a placeholder with finger id -1. The last
        // step's phase and positions are never compared.
        if (steps[i].count == 0) {
            EXPECT_EQ(input.GetTouch(0).fingerId, -1);
            continue;
        }
        const Touch t = input.GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, steps[i].phase);
        EXPECT_EQ(t.position, steps[i].position);
        EXPECT_EQ(t.deltaPosition, steps[i].delta);
    }
}

// If both phases fell into one frame, a script polling once per frame would miss the start of the
// tap. The end is therefore held over to the next frame, and finger 2 shows that other touches are
// not delayed by it.
TEST_F(InputTest, ATapWithinOneFrameShowsBeganThenEnded) {
    input.InjectTouch(1, TouchPhase::Began, {5, 5});
    input.InjectTouch(1, TouchPhase::Ended, {5, 5});
    input.InjectTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Began);
    Frame();
    ASSERT_NE(input.FindTouch(1), nullptr);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(input.FindTouch(1), nullptr);
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(InputTest, StrayTouchEventsAreDroppedWithoutHarm) {
    input.InjectTouch(9, TouchPhase::Moved, {1, 1});   // never began
    input.InjectTouch(9, TouchPhase::Ended, {1, 1});
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    input.InjectTouch(4, TouchPhase::Began, {1, 1});
    Frame();
    // A second Began for a finger already down is ignored whole: the position stays at (1, 1) and
    // the phase moves on to Stationary.
    input.InjectTouch(4, TouchPhase::Began, {2, 2});  // began twice
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(1, 1));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

// Sticks are limited to -1 to 1 and triggers to 0 to 1, so -3 reads as -1 and a trigger at -1
// reads as 0.
TEST_F(InputTest, GamepadSticksAreClampedAndButtonsHaveEdges) {
    input.InjectGamepadAxis(GamepadAxis::LeftX, 0.5f);
    input.InjectGamepadAxis(GamepadAxis::LeftY, -3.0f);
    input.InjectGamepadAxis(GamepadAxis::RightTrigger, -1.0f);
    input.InjectGamepadButton(GamepadButton::South, true);
    EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));  // not before the frame
    Frame();
    EXPECT_EQ(input.leftStick(), glm::vec2(0.5f, -1.0f));
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::South));
    Frame();
    EXPECT_FALSE(input.GetGamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::South));
    EXPECT_EQ(input.leftStick(), glm::vec2(0.5f, -1.0f));  // sticks hold their last value
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    input.InjectKey(Key::A, true);
    input.InjectMouseButton(MouseButton::Right, true);
    input.InjectGamepadAxis(GamepadAxis::LeftX, 1.0f);
    input.InjectTouch(1, TouchPhase::Began, {1, 1});
    Frame();
    input.InjectKey(Key::B, true);  // queued before focus went: dropped
    input.ReleaseAll();
    Frame();
    // Letting go is reported like a normal release, so scripts still see the up edges of A and the
    // mouse button. B was never seen as pressed.
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_FALSE(input.GetKey(Key::A));
    EXPECT_FALSE(input.GetKey(Key::B));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Right));
    EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));
    ASSERT_EQ(input.touchCount(), 1);
    // The touch stays for one frame as Canceled, so that its end can be noticed, and is gone in
    // the next.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.anyKey());
}
