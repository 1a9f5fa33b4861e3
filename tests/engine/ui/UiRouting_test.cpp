#include "support/UiTestKit.h"

#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Interface;
using engine::ui::Panel;
using engine::ui::Selectable;

namespace {

class UiRoutingTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas("HUD");
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiRoutingTest, ClicksReachHandlersOnlyWhenInteractableAndEnabled) {
    struct Case {
        const char* name;
        bool interactable;
        bool enabled;
        bool active;
        bool clicked;
    };
    const std::vector<Case> cases = {
        {"interactable", true, true, true, true},
        {"not interactable", false, true, true, false},
        {"button component disabled", true, false, true, false},
        {"object hidden", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Button& b = MakeButton(c.name, *canvas, {{100, 100}, {200, 80}}, &clicks);
        b.interactable = c.interactable;
        b.SetEnabled(c.enabled);
        b.gameObject().SetActive(c.active);

        EXPECT_EQ(ui.Click(b.gameObject()), c.clicked);  // scripted
        MouseClick({200, 140});                          // real mouse, through Input
        EXPECT_EQ(clicks, c.clicked ? 2 : 0);
        engine.DestroyImmediate(b.gameObject());
    }
}

TEST_F(UiRoutingTest, HiddenPanelsButtonsTakeNoInputUntilShown) {
    Panel& menu = Make<Panel>("Menu", *canvas, {{0, 0}, {1920, 1080}});
    int clicks = 0;
    MakeButton("Close", menu.gameObject(), {{800, 500}, {320, 80}}, &clicks);

    menu.Hide();
    EXPECT_FALSE(ui.Click("Close"));
    MouseDown({960, 540});
    EXPECT_FALSE(ui.IsPointerConsumed(Interface::kMousePointer));  // the world gets this press
    EXPECT_FALSE(ui.pointerOverUi());
    MouseUp({960, 540});
    EXPECT_EQ(clicks, 0);

    menu.Show();
    EXPECT_TRUE(ui.Click("Close"));
    MouseClick({960, 540});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiRoutingTest, LaterSiblingsAndHigherCanvasesCoverWhatIsBelow) {
    int below = 0;
    MakeButton("Attack", *canvas, {{100, 100}, {200, 200}}, &below);
    EXPECT_TRUE(ui.Click("Attack"));

    // A later sibling panel over it takes the press; the button is not clicked.
    Panel& cover = Make<Panel>("Cover", *canvas, {{0, 0}, {400, 400}});
    EXPECT_FALSE(ui.Click("Attack"));
    MouseClick({200, 200});
    EXPECT_EQ(below, 1);

    // The panel on a canvas made earlier but sorted above covers as well.
    cover.Hide();
    EXPECT_TRUE(ui.Click("Attack"));
    GameObject& popupCanvas = MakeCanvas("PopupCanvas", 10);
    Make<Panel>("Backdrop", popupCanvas, {{0, 0}, {1920, 1080}});
    GameObject& lowCanvas = MakeCanvas("LowCanvas", -5);
    int low = 0;
    MakeButton("LowButton", lowCanvas, {{100, 100}, {200, 200}}, &low);
    EXPECT_FALSE(ui.Click("Attack"));
    EXPECT_FALSE(ui.Click("LowButton"));
    MouseClick({200, 200});
    EXPECT_EQ(below, 2);
    EXPECT_EQ(low, 0);
    ASSERT_NE(ui.Raycast({200, 200}), nullptr);
    EXPECT_EQ(ui.Raycast({200, 200})->gameObject().name(), "Backdrop");

    // Two overlapping buttons: the later one is on top.
    popupCanvas.SetActive(false);
    int front = 0;
    MakeButton("Front", *canvas, {{150, 150}, {200, 200}}, &front);
    MouseClick({200, 200});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(below, 2);
}

TEST_F(UiRoutingTest, NonInteractableButtonTakesThePressButDoesNotFire) {
    int back = 0, shop = 0;
    MakeButton("Back", *canvas, {{0, 0}, {600, 600}}, &back);
    Button& locked = MakeButton("MenuFireball", *canvas, {{100, 100}, {200, 200}}, &shop);
    locked.interactable = false;
    MouseDown({200, 200});
    EXPECT_TRUE(ui.IsPointerConsumed(Interface::kMousePointer));
    MouseUp({200, 200});
    EXPECT_EQ(shop, 0);
    EXPECT_EQ(back, 0);  // not passed on to what is behind
    EXPECT_FALSE(ui.Click(locked.gameObject()));
}

// A camera drag or world tap checks these in Update: they must already hold in the frame of
// the press, for as long as the press lasts, and through the frame of the release.
class ConsumptionProbe : public engine::Cloneable<ConsumptionProbe> {
public:
    void Update() override {
        Interface& ui = Interface::Of(engine());
        mouse.push_back(ui.IsPointerConsumed(Interface::kMousePointer));
        overUi.push_back(ui.pointerOverUi());
        finger.push_back(ui.IsPointerConsumed(3));
    }
    std::vector<bool> mouse, overUi, finger;
};

TEST_F(UiRoutingTest, ConsumedPressesAreReportedSoTheCameraLeavesThemAlone) {
    Make<Panel>("Shop", *canvas, {{0, 0}, {500, 500}});
    auto& probe = engine.CreateObject("Probe").AddComponent<ConsumptionProbe>();
    MouseDown({100, 100});   // on the panel
    MouseMove({1000, 800});  // dragging away keeps it the interface's
    MouseUp({1000, 800});
    Frame();
    EXPECT_EQ(probe.mouse, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(probe.overUi, (std::vector<bool>{true, true, true, false}));

    probe.mouse.clear();
    MouseDown({1000, 800});  // on the world
    MouseUp({1000, 800});
    EXPECT_EQ(probe.mouse, (std::vector<bool>{false, false}));

    // Fingers are told apart: 3 on the panel, 4 on the world.
    probe.finger.clear();
    input.InjectTouch(3, engine::TouchPhase::Began, {50, 50});
    input.InjectTouch(4, engine::TouchPhase::Began, {1500, 900});
    Frame();
    EXPECT_TRUE(ui.IsPointerConsumed(3));
    EXPECT_FALSE(ui.IsPointerConsumed(4));
    EXPECT_TRUE(ui.ConsumedPointer(3));
    input.InjectTouch(3, engine::TouchPhase::Ended, {50, 50});
    input.InjectTouch(4, engine::TouchPhase::Ended, {1500, 900});
    Frame();
    Frame();
    EXPECT_EQ(probe.finger, (std::vector<bool>{true, true, false}));
}

TEST_F(UiRoutingTest, TouchesClickLikeTheMouse) {
    int clicks = 0;
    MakeButton("Drink", *canvas, {{1600, 100}, {200, 200}}, &clicks);
    input.InjectTouch(0, engine::TouchPhase::Began, {1700, 200});
    input.InjectTouch(0, engine::TouchPhase::Ended, {1700, 200});  // a tap within one frame
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);

    input.InjectTouch(1, engine::TouchPhase::Began, {1700, 200});
    Frame();
    input.InjectTouch(1, engine::TouchPhase::Canceled, {1700, 200});
    Frame();
    EXPECT_EQ(clicks, 1);  // a cancelled touch is no click
}

TEST_F(UiRoutingTest, ReleaseOverTheSameButtonIsAClickAnywhereElseIsNot) {
    int clicks = 0, downs = 0, ups = 0;
    Button& b = MakeButton("Fly", *canvas, {{100, 100}, {200, 200}}, &clicks);
    b.onPointerDown.Subscribe([&downs] { ++downs; });
    b.onPointerUp.Subscribe([&ups] { ++ups; });

    MouseDown({200, 200});
    MouseMove({900, 900});
    MouseUp({900, 900});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);  // a hold-to-fly button still hears the release

    MouseDown({200, 200});
    MouseMove({900, 900});
    MouseMove({150, 150});
    MouseUp({150, 150});
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere, released on the button: no click either.
    MouseDown({900, 900});
    MouseUp({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRoutingTest, LosingFocusEndsHeldPressesWithoutClicking) {
    struct Case {
        const char* name;
        bool finger;
    };
    const Case cases[] = {{"mouse", false}, {"finger", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0, downs = 0, ups = 0;
        Button& b = MakeButton(c.name, *canvas, {{100, 100}, {200, 200}}, &clicks);
        b.onPointerDown.Subscribe([&downs] { ++downs; });
        b.onPointerUp.Subscribe([&ups] { ++ups; });
        const int pointer = c.finger ? 7 : Interface::kMousePointer;

        if (c.finger) {
            input.InjectTouch(7, engine::TouchPhase::Began, {200, 200});
            Frame();
        } else {
            MouseDown({200, 200});
        }
        ASSERT_EQ(downs, 1);
        ASSERT_TRUE(ui.IsPointerConsumed(pointer));

        input.ReleaseAll();  // the window lost focus with the press held over the button
        Frame();
        EXPECT_EQ(clicks, 0) << "a press the player never let go of is no click";
        EXPECT_EQ(ups, 1) << "a hold button still hears that the press is over";
        EXPECT_NE(b.state(), Selectable::State::Pressed);
        Frame();
        EXPECT_FALSE(ui.IsPointerConsumed(pointer));

        // Back in focus, the next real press and release is a click again.
        if (c.finger) {
            input.InjectTouch(8, engine::TouchPhase::Began, {200, 200});
            Frame();
            input.InjectTouch(8, engine::TouchPhase::Ended, {200, 200});
            Frame();
        } else {
            MouseClick({200, 200});
        }
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(ups, 2);
        engine.DestroyImmediate(b.gameObject());
        Frame();
    }
}

// A hold button (fly, drink) must hear the end of its press even when it stops taking input
// under the finger, or the action it started never stops.
TEST_F(UiRoutingTest, AHeldButtonThatStopsTakingInputHearsThePressEnd) {
    struct Case {
        const char* name;
        bool finger;
        void (*stopTakingInput)(Button&, Panel&);
    };
    const Case cases[] = {
        {"panel hidden, mouse", false, [](Button&, Panel& panel) { panel.Hide(); }},
        {"panel hidden, finger", true, [](Button&, Panel& panel) { panel.Hide(); }},
        {"button disabled", true, [](Button& b, Panel&) { b.SetEnabled(false); }},
        {"made non-interactable", false, [](Button& b, Panel&) { b.interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel& panel = Make<Panel>("Hud", *canvas, {{0, 0}, {1920, 1080}});
        int clicks = 0, downs = 0, ups = 0;
        Button& b = MakeButton("Fly", panel.gameObject(), {{100, 100}, {200, 200}}, &clicks);
        b.onPointerDown.Subscribe([&downs] { ++downs; });
        b.onPointerUp.Subscribe([&ups] { ++ups; });
        const int pointer = c.finger ? 7 : Interface::kMousePointer;
        const auto press = [&](engine::TouchPhase phase) {
            if (!c.finger) return phase == engine::TouchPhase::Began ? MouseDown({200, 200}) : MouseUp({200, 200});
            input.InjectTouch(7, phase, {200, 200});
            Frame();
        };

        press(engine::TouchPhase::Began);
        ASSERT_EQ(downs, 1);
        c.stopTakingInput(b, panel);
        Frame();
        EXPECT_EQ(ups, 1) << "the press ended with its button";
        EXPECT_NE(b.state(), Selectable::State::Pressed);
        EXPECT_TRUE(ui.IsPointerConsumed(pointer)) << "the press stays the interface's until let go";

        // Taking input again before the real release: that release is no second end, no click.
        panel.Show();
        b.SetEnabled(true);
        b.interactable = true;
        Frame();
        press(engine::TouchPhase::Ended);
        EXPECT_EQ(ups, 1);
        EXPECT_EQ(clicks, 0);

        // The next press and release is a whole click again.
        press(engine::TouchPhase::Began);
        press(engine::TouchPhase::Ended);
        EXPECT_EQ(downs, 2);
        EXPECT_EQ(ups, 2);
        EXPECT_EQ(clicks, 1);
        engine.DestroyImmediate(panel.gameObject());
        Frame();
    }
}

TEST_F(UiRoutingTest, PressOnAChildGraphicGoesToTheButtonAbove) {
    int clicks = 0;
    Button& ok = MakeButton("OkButton", *canvas, {{800, 400}, {300, 100}}, &clicks);
    auto& label = Make<engine::ui::Text>("OkLabel", ok.gameObject(), {{0, 0}, {300, 100}});
    label.text = "OK";
    label.raycastTarget = true;
    auto& icon = Make<Image>("OkIcon", ok.gameObject(), {{10, 10}, {80, 80}});
    EXPECT_EQ(ui.Raycast({850, 450}), &icon);
    EXPECT_TRUE(ui.Click("OkLabel"));
    MouseClick({850, 450});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiRoutingTest, StateTintsTheTargetGraphicAndLeavesItsColourAlone) {
    Button& b = MakeButton("Heal", *canvas, {{100, 100}, {200, 200}});
    auto& image = *b.GetComponent<Image>();
    image.color = {0.5f, 1.0f, 1.0f, 1.0f};
    b.colors.highlightedColor = {1.0f, 1.0f, 0.0f, 1.0f};
    b.colors.pressedColor = {0.0f, 1.0f, 0.0f, 1.0f};
    b.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};

    MouseMove({1000, 1000});
    EXPECT_EQ(image.drawColor(), glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
    MouseMove({200, 200});
    EXPECT_EQ(b.state(), Selectable::State::Highlighted);
    EXPECT_EQ(image.drawColor(), glm::vec4(0.5f, 1.0f, 0.0f, 1.0f));
    MouseDown({200, 200});
    EXPECT_EQ(b.state(), Selectable::State::Pressed);
    EXPECT_EQ(image.drawColor(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    MouseMove({1000, 1000});  // held, but off the button
    EXPECT_EQ(b.state(), Selectable::State::Normal);
    MouseUp({1000, 1000});
    b.interactable = false;
    Frame();
    EXPECT_EQ(image.drawColor(), glm::vec4(0.25f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(image.color, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
}

TEST_F(UiRoutingTest, HandlerThatHidesItsOwnPanelIsSafe) {
    Panel& popup = Make<Panel>("Popup", *canvas, {{560, 340}, {800, 400}});
    int clicks = 0;
    Button& ok = MakeButton("PopupOk", popup.gameObject(), {{300, 20}, {200, 80}}, &clicks);
    ok.onClick.Subscribe([&popup] { popup.Hide(); });
    MouseClick({960, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(popup.isShown());
    MouseClick({960, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.pointerOverUi());
}

TEST_F(UiRoutingTest, LayoutFollowsTheScreenSize) {
    int clicks = 0;
    Button& b = MakeButton("Pause", *canvas, {}, &clicks);
    b.rectTransform().Place({1, 1}, {1, 1}, {-20, -20}, {100, 100});  // top-right corner
    SetScreen(1280, 720);
    MouseClick({1280 - 20, 720 - 20});  // inside (1280-80 .. 1280-13) px
    EXPECT_EQ(clicks, 1);
    MouseClick({1920 - 70, 1080 - 70});  // where it was on the big screen: off this one
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.Click("Pause"));
}

TEST_F(UiRoutingTest, ClickByAnUnknownNameIsRefused) {
    EXPECT_FALSE(ui.Click("NoSuchButton"));
    auto& label = Make<engine::ui::Text>("JustALabel", *canvas, {{0, 0}, {100, 100}});
    label.raycastTarget = true;
    EXPECT_FALSE(ui.Click("JustALabel"));  // nothing there reacts to a click
}

}  // namespace

// The interface routes the frame's input whichever of the two systems was made first: by
// their order Input always reads its events before the interface routes them, so a press and
// a release are seen in the frames they were made in.
TEST(UiSystemOrder, AnInterfaceMadeBeforeInputRoutesTheSameFramesInput) {
    engine::Platform::Get().screenWidth = 1920;
    engine::Platform::Get().screenHeight = 1080;
    engine::ManualClock clock;
    engine::Engine e(clock);
    e.AddSystem(std::make_unique<Interface>(e));  // before Input exists
    engine::Input& input = engine::Input::Of(e);
    engine::GameObject& canvas = e.CreateObject("HUD");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& button = e.CreateObject("Button", &canvas);
    button.AddComponent<engine::ui::RectTransform>().Place({0.0f, 0.0f}, {0.0f, 0.0f}, {100, 100}, {200, 80});
    button.AddComponent<Image>();
    int clicks = 0;
    button.AddComponent<Button>().onClick.Subscribe([&clicks] { ++clicks; });
    auto frame = [&] {
        clock.Advance(1.0 / 60.0);
        e.Frame();
    };
    frame();

    input.InjectMousePosition({200, 140});
    input.InjectMouseButton(engine::MouseButton::Left, true);
    frame();
    EXPECT_TRUE(e.GetSystem<Interface>()->IsPointerConsumed(Interface::kMousePointer))
        << "the press is routed in the frame Input applies it";
    input.InjectMouseButton(engine::MouseButton::Left, false);
    frame();
    EXPECT_EQ(clicks, 1) << "the release clicks in its own frame";
    e.Clear();
    engine::Platform::Get().ResetToDefaults();
}
