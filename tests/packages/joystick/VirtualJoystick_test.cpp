#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace packages;

namespace {

struct Note {
    char kind;  // 'S' move start, 'M' move, 'E' move end
    glm::vec2 axis;
    glm::vec2 value;
};

std::string Describe(const std::vector<Note>& notes) {
    std::string s;
    for (const Note& n : notes)
        s += std::string(1, n.kind) + "(" + std::to_string(n.axis.x) + "," + std::to_string(n.axis.y) + ") ";
    return s;
}

constexpr float kTol = 1e-5f;

class JoystickTest : public EngineFixture {
protected:
    Input& input = Input::Of(engine);
    VirtualJoystick* stick = nullptr;
    std::vector<Note> notes;

    void SetUp() override {
        GameObject& o = engine.CreateObject("joystick");
        stick = &o.AddComponent<VirtualJoystick>();
        stick->SetPadArea({100.0f, 100.0f}, 50.0f);
        stick->speed = {2.0f, 3.0f};
        stick->onMoveStart.Subscribe([this](const MovingJoystick& m) { notes.push_back({'S', m.axis, m.value}); });
        stick->onMove.Subscribe([this](const MovingJoystick& m) { notes.push_back({'M', m.axis, m.value}); });
        stick->onMoveEnd.Subscribe([this](const MovingJoystick& m) { notes.push_back({'E', m.axis, m.value}); });
        Frame();  // Start
    }
    // The joystick lets go (move-end) when torn down; the journal must still be there.
    void TearDown() override { engine.Clear(); }

    // One frame; returns the notifications it raised.
    std::vector<Note> Step() {
        notes.clear();
        Frame();
        return notes;
    }

    static void ExpectNotes(const std::vector<Note>& got, const std::string& kinds, std::optional<glm::vec2> axis,
                            glm::vec2 speed = {2.0f, 3.0f}) {
        std::string gotKinds;
        for (const Note& n : got) gotKinds += n.kind;
        EXPECT_EQ(gotKinds, kinds) << Describe(got);
        for (const Note& n : got) {
            const glm::vec2 a = n.kind == 'E' ? glm::vec2(0.0f) : axis.value_or(glm::vec2(0.0f));
            EXPECT_NEAR(n.axis.x, a.x, kTol) << n.kind;
            EXPECT_NEAR(n.axis.y, a.y, kTol) << n.kind;
            EXPECT_NEAR(n.value.x, a.x * speed.x, kTol) << n.kind;
            EXPECT_NEAR(n.value.y, a.y * speed.y, kTol) << n.kind;
            EXPECT_LE(glm::length(n.axis), 1.0f + kTol);
        }
    }
};

struct DragStep {
    const char* what;
    std::optional<TouchPhase> phase;  // event of finger 7 before the frame, if any
    glm::vec2 position;
    std::string notes;        // notifications expected in that frame
    glm::vec2 axis;           // the axis they carry (move-end always carries zero)
};

}  // namespace

TEST_F(JoystickTest, NotificationsFollowAScriptedFingerDrag) {
    const std::vector<DragStep> script = {
        {"press at the centre", TouchPhase::Began, {100, 100}, "SM", {0, 0}},
        {"half way right", TouchPhase::Moved, {125, 100}, "M", {0.5f, 0}},
        {"far beyond the top: clamped to length 1", TouchPhase::Moved, {100, 300}, "M", {0, 1}},
        {"held still: a move every frame", std::nullopt, {}, "M", {0, 1}},
        {"down-left inside", TouchPhase::Moved, {80, 70}, "M", {-0.4f, -0.6f}},
        {"lift", TouchPhase::Ended, {80, 70}, "E", {0, 0}},
        {"after the lift nothing", std::nullopt, {}, "", {0, 0}},
    };
    for (const DragStep& s : script) {
        SCOPED_TRACE(s.what);
        if (s.phase) input.InjectTouch(7, *s.phase, s.position);
        ExpectNotes(Step(), s.notes, s.axis);
    }
    EXPECT_FALSE(stick->isActive());
}

TEST_F(JoystickTest, MouseDragOnThePadDrivesItToo) {
    input.InjectMousePosition({150.0f, 100.0f});  // on the rim counts as inside
    input.InjectMouseButton(MouseButton::Left, true);
    ExpectNotes(Step(), "SM", glm::vec2(1, 0));
    EXPECT_TRUE(stick->isActive());
    EXPECT_EQ(stick->source(), VirtualJoystick::Source::Mouse);
    input.InjectMouseMotion(-50.0f, 25.0f);
    ExpectNotes(Step(), "M", glm::vec2(0, 0.5f));
    EXPECT_NEAR(stick->value().y, 1.5f, kTol);
    input.InjectMouseButton(MouseButton::Left, false);
    ExpectNotes(Step(), "E", std::nullopt);
}

TEST_F(JoystickTest, DragsStartingOutsideThePadDoNothing) {
    input.InjectTouch(1, TouchPhase::Began, {151.0f, 100.0f});
    input.InjectMousePosition({300.0f, 300.0f});
    input.InjectMouseButton(MouseButton::Left, true);
    ExpectNotes(Step(), "", std::nullopt);
    // Moving onto the pad later does not pick them up.
    input.InjectTouch(1, TouchPhase::Moved, {100.0f, 100.0f});
    input.InjectMousePosition({100.0f, 100.0f});
    ExpectNotes(Step(), "", std::nullopt);
    EXPECT_FALSE(stick->isActive());

    // A pad with no size takes no drags at all.
    input.InjectTouch(1, TouchPhase::Ended, {100.0f, 100.0f});
    input.InjectMouseButton(MouseButton::Left, false);
    Step();
    stick->SetPadArea({100.0f, 100.0f}, 0.0f);
    input.InjectTouch(2, TouchPhase::Began, {100.0f, 100.0f});
    ExpectNotes(Step(), "", std::nullopt);
}

TEST_F(JoystickTest, ResetFingerEndsTheDragUntilThatFingerLifts) {
    input.InjectTouch(5, TouchPhase::Began, {110.0f, 100.0f});
    ExpectNotes(Step(), "SM", glm::vec2(0.2f, 0));

    notes.clear();
    stick->ResetFinger();
    ExpectNotes(notes, "E", std::nullopt);
    EXPECT_FALSE(stick->isActive());
    stick->ResetFinger();  // nothing to forget: no second move-end
    EXPECT_EQ(notes.size(), 1u);

    input.InjectTouch(5, TouchPhase::Moved, {120.0f, 100.0f});
    ExpectNotes(Step(), "", std::nullopt);
    ExpectNotes(Step(), "", std::nullopt);

    // Another finger may drive meanwhile.
    input.InjectTouch(6, TouchPhase::Began, {100.0f, 125.0f});
    ExpectNotes(Step(), "SM", glm::vec2(0, 0.5f));
    input.InjectTouch(6, TouchPhase::Ended, {100.0f, 125.0f});
    ExpectNotes(Step(), "E", std::nullopt);

    input.InjectTouch(5, TouchPhase::Ended, {120.0f, 100.0f});
    ExpectNotes(Step(), "", std::nullopt);
    input.InjectTouch(5, TouchPhase::Began, {100.0f, 75.0f});
    ExpectNotes(Step(), "SM", glm::vec2(0, -0.5f));
}

TEST_F(JoystickTest, KeysDriveItWithDiagonalsNormalised) {
    const float d = std::sqrt(0.5f);
    struct KeyStep {
        const char* what;
        std::vector<std::pair<Key, bool>> events;
        std::string notes;
        glm::vec2 axis;
    };
    const std::vector<KeyStep> script = {
        {"W", {{Key::W, true}}, "SM", {0, 1}},
        {"W+D", {{Key::D, true}}, "M", {d, d}},
        {"W+D+A: sideways cancels", {{Key::A, true}}, "M", {0, 1}},
        {"only A", {{Key::W, false}, {Key::D, false}}, "M", {-1, 0}},
        {"A and the down arrow", {{Key::Down, true}}, "M", {-d, -d}},
        {"all released", {{Key::A, false}, {Key::Down, false}}, "E", {0, 0}},
    };
    for (const auto& s : script) {
        SCOPED_TRACE(s.what);
        for (const auto& [key, down] : s.events) input.InjectKey(key, down);
        ExpectNotes(Step(), s.notes, s.axis);
    }
}

// Keys are not analog: alone they push forward and back part of the way, with either Ctrl held
// all the way. Sideways they always push fully; the pad and the gamepad stick are untouched.
TEST_F(JoystickTest, KeysAloneWalkPartOfTheWayAndWithCtrlAllTheWay) {
    stick->keyWalkDeflection = 0.4f;
    const float d = std::sqrt(0.5f);
    struct KeyStep {
        const char* what;
        std::vector<std::pair<Key, bool>> events;
        std::string notes;
        glm::vec2 axis;
    };
    const std::vector<KeyStep> script = {
        {"Ctrl alone does not drive", {{Key::LeftCtrl, true}}, "", {0, 0}},
        {"W with Ctrl: all the way", {{Key::W, true}}, "SM", {0, 1}},
        {"Ctrl let go: part of the way", {{Key::LeftCtrl, false}}, "M", {0, 0.4f}},
        {"W+D: the turn stays full", {{Key::D, true}}, "M", {d, 0.4f * d}},
        {"the right Ctrl too", {{Key::RightCtrl, true}}, "M", {d, d}},
        {"only D, with Ctrl", {{Key::W, false}}, "M", {1, 0}},
        {"only D", {{Key::RightCtrl, false}}, "M", {1, 0}},
        {"down arrow", {{Key::D, false}, {Key::Down, true}}, "M", {0, -0.4f}},
        {"let go", {{Key::Down, false}}, "E", {0, 0}},
    };
    for (const auto& s : script) {
        SCOPED_TRACE(s.what);
        for (const auto& [key, down] : s.events) input.InjectKey(key, down);
        ExpectNotes(Step(), s.notes, s.axis);
    }

    // A copy keeps the setting; a setting out of range is held within 0..1.
    GameObject& copy = engine.Instantiate(stick->gameObject());
    EXPECT_FLOAT_EQ(copy.GetComponent<VirtualJoystick>()->keyWalkDeflection, 0.4f);
    engine.Destroy(copy);
    stick->keyWalkDeflection = 3.0f;
    input.InjectKey(Key::W, true);
    ExpectNotes(Step(), "SM", glm::vec2(0, 1));
    stick->keyWalkDeflection = std::nanf("");
    ExpectNotes(Step(), "M", glm::vec2(0, 1));
    input.InjectKey(Key::W, false);
    ExpectNotes(Step(), "E", std::nullopt);

    // The pad and the stick know nothing of it.
    stick->keyWalkDeflection = 0.4f;
    input.InjectGamepadAxis(GamepadAxis::LeftY, 1.0f);
    ExpectNotes(Step(), "SM", glm::vec2(0, 1));
    input.InjectGamepadAxis(GamepadAxis::LeftY, 0.0f);
    ExpectNotes(Step(), "E", std::nullopt);
    input.InjectTouch(2, TouchPhase::Began, {100.0f, 150.0f});
    ExpectNotes(Step(), "SM", glm::vec2(0, 1));
    input.InjectTouch(2, TouchPhase::Ended, {100.0f, 150.0f});
    ExpectNotes(Step(), "E", std::nullopt);
}

TEST_F(JoystickTest, TheFirstActiveSourceKeepsTheJoystick) {
    input.InjectTouch(1, TouchPhase::Began, {100.0f, 150.0f});
    ExpectNotes(Step(), "SM", glm::vec2(0, 1));
    input.InjectKey(Key::D, true);
    input.InjectGamepadAxis(GamepadAxis::LeftY, -1.0f);
    ExpectNotes(Step(), "M", glm::vec2(0, 1));
    EXPECT_EQ(stick->source(), VirtualJoystick::Source::Touch);

    // When the finger lifts the drive ends; the held key takes over in the next frame.
    input.InjectTouch(1, TouchPhase::Ended, {100.0f, 150.0f});
    ExpectNotes(Step(), "E", std::nullopt);
    ExpectNotes(Step(), "SM", glm::vec2(1, 0));
    EXPECT_EQ(stick->source(), VirtualJoystick::Source::Keys);
}

TEST_F(JoystickTest, GamepadStickHasADeadZoneAndIsRescaled) {
    struct StickStep {
        glm::vec2 stick;
        std::string notes;
        glm::vec2 axis;
    };
    const std::vector<StickStep> script = {
        {{0.15f, 0.0f}, "", {0, 0}},          // inside the dead zone
        {{0.6f, 0.0f}, "SM", {0.5f, 0}},      // (0.6 - 0.2) / 0.8
        {{0.0f, -1.0f}, "M", {0, -1}},
        {{0.0f, 0.19f}, "E", {0, 0}},
    };
    for (const auto& s : script) {
        SCOPED_TRACE(std::to_string(s.stick.x) + "," + std::to_string(s.stick.y));
        input.InjectGamepadAxis(GamepadAxis::LeftX, s.stick.x);
        input.InjectGamepadAxis(GamepadAxis::LeftY, s.stick.y);
        ExpectNotes(Step(), s.notes, s.axis);
    }
}

TEST_F(JoystickTest, HidingTheJoystickEndsTheDrive) {
    input.InjectKey(Key::W, true);
    ExpectNotes(Step(), "SM", glm::vec2(0, 1));
    notes.clear();
    stick->gameObject().SetActive(false);
    ExpectNotes(notes, "E", std::nullopt);
    // Shown again with the key still held: the key must be let go first.
    stick->gameObject().SetActive(true);
    ExpectNotes(Step(), "", std::nullopt);
    input.InjectKey(Key::W, false);
    Step();
    input.InjectKey(Key::S, true);
    ExpectNotes(Step(), "SM", glm::vec2(0, -1));
}

TEST_F(JoystickTest, AHandlerThatForgetsTheFingerStopsTheMoves) {
    stick->onMoveStart.Subscribe([this](const MovingJoystick&) { stick->ResetFinger(); });
    input.InjectTouch(1, TouchPhase::Began, {100.0f, 100.0f});
    ExpectNotes(Step(), "SE", glm::vec2(0, 0));
    ExpectNotes(Step(), "", std::nullopt);
}

// A button drawn over part of the pad (a power button near the stick) takes the presses that
// land on it: neither the mouse nor a finger pressed there moves the horse, not even when the
// drag then slides onto the free part of the pad. Presses beside it still drive.
class JoystickUnderInterfaceTest : public JoystickTest {
protected:
    void SetUp() override {
        Platform::Get().screenWidth = 1920;  // canvas units are pixels at 1080p
        Platform::Get().screenHeight = 1080;
        JoystickTest::SetUp();
    }
    void TearDown() override {
        JoystickTest::TearDown();
        Platform::Get().ResetToDefaults();
    }
    ui::Interface& ui = ui::Interface::Of(engine);
};

TEST_F(JoystickUnderInterfaceTest, APressTheInterfaceTookIsNotADrag) {
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>();
    GameObject& buttonObject = engine.CreateObject("PowerButton", &canvas);
    buttonObject.AddComponent<ui::RectTransform>().Place({0, 0}, {0, 0}, {60, 110}, {80, 50});  // y 110..160
    buttonObject.AddComponent<ui::Image>();
    int clicks = 0;
    buttonObject.AddComponent<ui::Button>().onClick.Subscribe([&clicks] { ++clicks; });
    Step();

    // The mouse pressed on the button, dragged down into the open pad, released there.
    input.InjectMousePosition({100.0f, 130.0f});
    input.InjectMouseButton(MouseButton::Left, true);
    ExpectNotes(Step(), "", std::nullopt);
    EXPECT_TRUE(ui.IsPointerConsumed(ui::Interface::kMousePointer));
    input.InjectMousePosition({100.0f, 80.0f});
    ExpectNotes(Step(), "", std::nullopt);
    input.InjectMousePosition({100.0f, 130.0f});
    input.InjectMouseButton(MouseButton::Left, false);
    ExpectNotes(Step(), "", std::nullopt);
    EXPECT_EQ(clicks, 1) << "the press was the button's";
    EXPECT_FALSE(stick->isActive());

    // A finger on the button is ignored; a second finger on the open pad drives.
    input.InjectTouch(3, TouchPhase::Began, {110.0f, 120.0f});
    ExpectNotes(Step(), "", std::nullopt);
    EXPECT_TRUE(ui.IsPointerConsumed(3));
    input.InjectTouch(3, TouchPhase::Moved, {100.0f, 100.0f});
    input.InjectTouch(4, TouchPhase::Began, {100.0f, 80.0f});
    ExpectNotes(Step(), "SM", glm::vec2(0, -0.4f));
    EXPECT_FALSE(ui.IsPointerConsumed(4));
    input.InjectTouch(4, TouchPhase::Ended, {100.0f, 80.0f});
    input.InjectTouch(3, TouchPhase::Ended, {100.0f, 100.0f});
    ExpectNotes(Step(), "E", std::nullopt);

    // A hidden button takes nothing: the same press now drives.
    buttonObject.SetActive(false);
    input.InjectMousePosition({100.0f, 130.0f});
    input.InjectMouseButton(MouseButton::Left, true);
    ExpectNotes(Step(), "SM", glm::vec2(0, 0.6f));
    input.InjectMouseButton(MouseButton::Left, false);
    ExpectNotes(Step(), "E", std::nullopt);
}
