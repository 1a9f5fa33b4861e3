// The joystick pad widget on a real interface: where it tells the joystick the pad is, and what it draws.

#include "support/UiTestKit.h"

#include "packages/joystick/JoystickPad.h"
#include "packages/joystick/VirtualJoystick.h"

using uitest::RecordingPainter;

namespace {

using uitest::UiDrawingTest;

TEST_F(UiDrawingTest, JoystickPadTellsTheJoystickWhereItIsAndDrawsTheThumb) {
    auto& joystick = engine.CreateObject("Joystick").AddComponent<packages::VirtualJoystick>();
    auto& pad = Make<packages::JoystickPad>("JoystickPad", *canvas, {{40, 40}, {250, 250}});
    pad.joystick = &joystick;
    Frame();
    EXPECT_EQ(joystick.padCentre(), glm::vec2(165, 165));
    EXPECT_FLOAT_EQ(joystick.padRadius(), 125.0f);

    MouseDown({165, 165});
    MouseMove({165 + 125, 165});  // pushed fully to the right
    ASSERT_TRUE(joystick.isActive());
    EXPECT_NEAR(joystick.axis().x, 1.0f, 1e-5f);
    const auto circles = Painted().Of("circle");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].centre, glm::vec2(165, 165));
    EXPECT_NEAR(circles[1].centre.x, 290.0f, 1e-3f);
    EXPECT_NEAR(circles[1].centre.y, 165.0f, 1e-3f);
    EXPECT_FLOAT_EQ(circles[1].radius, 125.0f * pad.thumbFraction);
    EXPECT_FALSE(ui.IsPointerConsumed(engine::ui::Interface::kMousePointer));  // the joystick's own press
    MouseUp({290, 165});

    SetScreen(1280, 720);
    Frame();
    EXPECT_NEAR(joystick.padCentre().x, 165.0f * 2 / 3.0f, 1e-3f);
    EXPECT_NEAR(joystick.padRadius(), 125.0f * 2 / 3.0f, 1e-3f);

    pad.gameObject().SetActive(false);  // hidden during the loading sequence
    EXPECT_FALSE(joystick.IsInsidePad(joystick.padCentre()));
}

}  // namespace
