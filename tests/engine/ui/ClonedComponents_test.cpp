// Copies of a template (Engine::Instantiate) take every setting of each component and none of
// its run-time state: a setting dropped from copies, or a template's state leaking into them,
// shows here.

#include "support/UiTestKit.h"

#include <functional>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/Renderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "packages/joystick/VirtualJoystick.h"
#include "packages/minimap/MapItem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The two tints differ from each other in every channel, alpha included, so a copy that swaps two
// colour fields or loses one channel fails the comparison. Neither is plain white or black.
const glm::vec4 kTint{0.1f, 0.2f, 0.3f, 0.4f};
const glm::vec4 kOtherTint{0.5f, 0.6f, 0.7f, 0.8f};

// One row of the table: `build` runs on the template before it is copied, `check` runs on the copy
// alone. A new setting on a component needs a line in both, with a value other than its default,
// or a copy that drops it would still pass.
struct CloneCase {
    const char* name;
    // Puts the template's component(s) on `o`, every setting off its default, and runs it a
    // little so that it has run-time state of its own.
    std::function<void(GameObject& o)> build;
    // The copy's component(s): the same settings, fresh run-time state.
    std::function<void(GameObject& copy)> check;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own, since TEST_F names
// the suite after the class.
class ClonedComponents : public uitest::UiTest {};

// Every row goes through the same steps: build the template, run one frame, instantiate it, check
// the copy. The traced case name tells which component failed.
TEST_F(ClonedComponents, CopiesTakeEverySettingAndStartAfresh) {
    // Declared before the table because the slider's lambdas capture it by reference; it must live
    // as long as the loop that calls them.
    int heard = 0;
    const CloneCase cases[] = {
        {"slider",
         [&](GameObject& o) {
             auto& s = o.AddComponent<Slider>();
             s.direction = Slider::Direction::TopToBottom;
             s.backgroundColor = kTint;
             s.fillColor = kOtherTint;
             s.handleColor = kTint;
             s.showHandle = true;
             s.interactable = false;
             s.colors.pressedColor = kOtherTint;
             s.colors.colorMultiplier = 2.0f;
             // The range and the whole-number rule are set before the value. 7 is whole and lies
             // within 2..10, so neither clamping nor rounding can alter it, and the copy must show
             // exactly 7.
             s.SetMaxValue(10.0f);
             s.SetMinValue(2.0f);
             s.SetWholeNumbers(true);
             // Only the template gets this listener. If the copy took it over as well, changing
             // the copy would raise `heard`.
             s.onValueChanged.Subscribe([&](float) { ++heard; });
             s.SetValue(7.0f);
         },
         [&](GameObject& copy) {
             auto& s = *copy.GetComponent<Slider>();
             EXPECT_EQ(s.direction, Slider::Direction::TopToBottom);
             EXPECT_EQ(s.backgroundColor, kTint);
             EXPECT_EQ(s.fillColor, kOtherTint);
             EXPECT_EQ(s.handleColor, kTint);
             EXPECT_TRUE(s.showHandle);
             EXPECT_FALSE(s.interactable);
             EXPECT_EQ(s.colors.pressedColor, kOtherTint);
             EXPECT_EQ(s.colors.colorMultiplier, 2.0f);
             EXPECT_EQ(s.minValue(), 2.0f);
             EXPECT_EQ(s.maxValue(), 10.0f);
             EXPECT_TRUE(s.wholeNumbers());
             EXPECT_EQ(s.value(), 7.0f);
             EXPECT_FALSE(s.onValueChanged.HasSubscribers()) << "the template's listeners stay with it";
             // The count is compared with itself a moment earlier, not with a fixed number,
             // because setting the template's own value may already have raised it. 3 is in range
             // and differs from the copied 7, so the next call is a real change that would reach a
             // copied listener.
             const int before = heard;
             s.SetValue(3.0f);
             EXPECT_EQ(heard, before);
         }},
        {"toggle",
         [](GameObject& o) {
             auto& t = o.AddComponent<Toggle>();
             t.boxColor = kTint;
             t.checkColor = kOtherTint;
             t.SetIsOn(true);
         },
         [](GameObject& copy) {
             auto& t = *copy.GetComponent<Toggle>();
             EXPECT_EQ(t.boxColor, kTint);
             EXPECT_EQ(t.checkColor, kOtherTint);
             EXPECT_TRUE(t.isOn());
         }},
        {"input field",
         [](GameObject& o) {
             auto& f = o.AddComponent<InputField>();
             f.characterLimit = 12;
             f.placeholder = "Name";
             f.fontSize = 40.0f;
             f.textColor = kTint;
             f.placeholderColor = kOtherTint;
             f.backgroundColor = kTint;
             // Seven characters fit under the limit of 12, so the text is copied whole and the
             // limit plays no part in the result.
             f.SetText("Pegasus");
             // Focus is run-time state: the template is being edited when it is copied, yet the
             // copy must come out unfocused with the same text.
             f.ActivateInputField();
         },
         [](GameObject& copy) {
             auto& f = *copy.GetComponent<InputField>();
             EXPECT_EQ(f.characterLimit, 12);
             EXPECT_EQ(f.placeholder, "Name");
             EXPECT_EQ(f.fontSize, 40.0f);
             EXPECT_EQ(f.textColor, kTint);
             EXPECT_EQ(f.placeholderColor, kOtherTint);
             EXPECT_EQ(f.backgroundColor, kTint);
             EXPECT_EQ(f.text(), "Pegasus");
             EXPECT_FALSE(f.isFocused());
         }},
        {"image",
         [](GameObject& o) {
             auto& i = o.AddComponent<Image>();
             i.color = kTint;
             // `color` is a setting and must be copied, while the state tint belongs to the moment
             // and must go back to white on the copy.
             i.SetStateTint(kOtherTint);
         },
         [](GameObject& copy) {
             auto& i = *copy.GetComponent<Image>();
             EXPECT_EQ(i.color, kTint);
             EXPECT_EQ(i.stateTint(), glm::vec4(1.0f)) << "a copy starts untinted";
         }},
        {"light and camera",
         [](GameObject& o) {
             auto& l = o.AddComponent<Light>();
             l.type = LightType::Directional;
             l.color = glm::vec3(0.3f, 0.2f, 0.1f);
             l.intensity = 3.0f;
             l.range = 42.0f;
             l.shadows = LightShadows::Soft;
             auto& c = o.AddComponent<Camera>();
             c.cullingMask = 0x5u;
             // These setters report refusal through their result. A failed ASSERT returns from
             // this lambda only, so the loop still goes on to copy and check the object, and
             // further failures may follow from the first.
             ASSERT_TRUE(c.SetFieldOfView(45.0f));
             ASSERT_TRUE(c.SetClipPlanes(0.5f, 300.0f));
             // The aspect is deliberately not that of the pixel size: 320 / 200 is 1.6. A copy
             // that worked its aspect out again from the pixels would show 1.6 where 2 is
             // expected.
             ASSERT_TRUE(c.SetAspect(2.0f));
             ASSERT_TRUE(c.SetPixelSize(320, 200));
         },
         [](GameObject& copy) {
             auto& l = *copy.GetComponent<Light>();
             EXPECT_EQ(l.type, LightType::Directional);
             EXPECT_EQ(l.color, glm::vec3(0.3f, 0.2f, 0.1f));
             EXPECT_EQ(l.intensity, 3.0f);
             EXPECT_EQ(l.range, 42.0f);
             EXPECT_EQ(l.shadows, LightShadows::Soft);
             auto& c = *copy.GetComponent<Camera>();
             EXPECT_EQ(c.cullingMask, 0x5u);
             EXPECT_EQ(c.fieldOfView(), 45.0f);
             EXPECT_EQ(c.nearClipPlane(), 0.5f);
             EXPECT_EQ(c.farClipPlane(), 300.0f);
             EXPECT_EQ(c.aspect(), 2.0f);
             EXPECT_EQ(c.pixelWidth(), 320);
             EXPECT_EQ(c.pixelHeight(), 200);
         }},
        {"renderer",
         [](GameObject& o) {
             auto& r = o.AddComponent<Renderer>();
             r.castShadows = false;
             r.receiveShadows = false;
             // The box is lopsided, from -1 to 2 on each axis with its centre at 0.5, so bounds
             // rebuilt around the origin would not compare equal.
             r.SetLocalBounds(Aabb{glm::vec3(-1.0f), glm::vec3(2.0f)});
         },
         [](GameObject& copy) {
             auto& r = *copy.GetComponent<Renderer>();
             EXPECT_FALSE(r.castShadows);
             EXPECT_FALSE(r.receiveShadows);
             // The extra parentheses keep the commas inside the braces from being read as further
             // macro arguments.
             EXPECT_EQ(r.localBounds(), (Aabb{glm::vec3(-1.0f), glm::vec3(2.0f)}));
             // No frame runs between the copying and this check, so the copy has to start out as
             // not visible.
             EXPECT_FALSE(r.isVisible());
         }},
        {"particle emitter",
         [](GameObject& o) {
             // One setting arrives through the constructor argument and others are assigned
             // afterwards. The copy must take the settings as they stand at the time of copying,
             // whichever way they were set.
             ParticleSettings hearts;
             hearts.lifetimeMax = 2.5f;
             auto& p = o.AddComponent<ParticleEmitter>(hearts);
             p.settings.rate = 400.0f;
             p.settings.spread = 0.9f;
             // Turned off so that the copy has no reason to start by itself; if it is found
             // emitting, that state came from the template.
             p.playOnEnable = false;
             p.Play();
             p.Simulate(0.1f, glm::vec3(0.0f));
             // Makes sure the template really holds particles; otherwise the empty list expected
             // on the copy would prove nothing.
             ASSERT_FALSE(p.particles().empty());
         },
         [](GameObject& copy) {
             auto& p = *copy.GetComponent<ParticleEmitter>();
             EXPECT_EQ(p.settings.lifetimeMax, 2.5f);
             EXPECT_EQ(p.settings.rate, 400.0f);
             EXPECT_EQ(p.settings.spread, 0.9f);
             EXPECT_FALSE(p.playOnEnable);
             EXPECT_FALSE(p.isEmitting());
             EXPECT_TRUE(p.particles().empty());
         }},
        {"joystick",
         [](GameObject& o) {
             auto& j = o.AddComponent<packages::VirtualJoystick>();
             j.speed = glm::vec2(2.0f, 3.0f);
             j.gamepadDeadZone = 0.4f;
             j.useKeys = false;
             j.useGamepad = false;
             j.usePad = false;
             // The pad's centre and radius go in through one call but are read back separately, so
             // losing either one shows.
             j.SetPadArea(glm::vec2(300.0f, 200.0f), 80.0f);
         },
         [](GameObject& copy) {
             auto& j = *copy.GetComponent<packages::VirtualJoystick>();
             EXPECT_EQ(j.speed, glm::vec2(2.0f, 3.0f));
             EXPECT_EQ(j.gamepadDeadZone, 0.4f);
             EXPECT_FALSE(j.useKeys);
             EXPECT_FALSE(j.useGamepad);
             EXPECT_FALSE(j.usePad);
             EXPECT_EQ(j.padCentre(), glm::vec2(300.0f, 200.0f));
             EXPECT_EQ(j.padRadius(), 80.0f);
             EXPECT_FALSE(j.isActive());
         }},
        {"map item",
         [](GameObject& o) {
             auto& m = o.AddComponent<packages::MapItem>();
             m.graphic = "Frame";
             m.icon = "Horse";
             m.size = 33.0f;
             m.color = kTint;
             m.interactable = true;
             m.keepInBounds = false;
             m.borderOffset = 0.05f;
             m.sizeOffScreen = 7.0f;
             m.effect = packages::MapItem::Effect::Fade;
             m.effectSpeed = 2.5f;
             m.removeFadeSeconds = 1.5f;
             // Being hidden counts as a setting here: the copy of a hidden item is hidden too.
             // Being in the middle of removal does not carry over, and the check asks for both.
             m.Hide();
         },
         [](GameObject& copy) {
             auto& m = *copy.GetComponent<packages::MapItem>();
             EXPECT_EQ(m.graphic, "Frame");
             EXPECT_EQ(m.icon, "Horse");
             EXPECT_EQ(m.size, 33.0f);
             EXPECT_EQ(m.color, kTint);
             EXPECT_TRUE(m.interactable);
             EXPECT_FALSE(m.keepInBounds);
             EXPECT_EQ(m.borderOffset, 0.05f);
             EXPECT_EQ(m.sizeOffScreen, 7.0f);
             EXPECT_EQ(m.effect, packages::MapItem::Effect::Fade);
             EXPECT_EQ(m.effectSpeed, 2.5f);
             EXPECT_EQ(m.removeFadeSeconds, 1.5f);
             EXPECT_FALSE(m.isShown());
             EXPECT_FALSE(m.isRemoving());
         }},
    };
    // All templates and their copies share this canvas and stay on it while the later cases run.
    GameObject& canvas = MakeCanvas();
    for (const CloneCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& original = MakeRect(c.name, canvas, {{10, 10}, {200, 60}});
        c.build(original);
        // A frame passes before the copying, so the template has been through an update and
        // carries whatever state that leaves on it.
        Frame();
        // The copy is checked at once, without a frame of its own, so what is seen is what
        // Instantiate produced and not something a later update put right.
        c.check(engine.Instantiate(original, &canvas));
    }
}

}  // namespace
