/*
 * Exercises small interface components one at a time on a bare engine, without building the
 * gameplay interface. A test creates the objects, wires up the references the component expects,
 * runs frames where the component works at start or over time, and reads the result from the
 * neighbouring image, label, toggle or sound. The stored settings and the progression store are
 * fresh for each test, and they outlive engine.Clear, which lets a test look at what a component
 * remembers from one scene to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/widgets/BackAndForth.h"
#include "ui/widgets/EnableDisableButton.h"
#include "ui/widgets/LiveSceneHandler.h"
#include "ui/widgets/OrvLoadingPanel.h"
#include "ui/widgets/Popup.h"
#include "ui/widgets/VolumeAdjuster.h"
#include "ui/QualityButton.h"
#include "UiSceneFixture.h"

using namespace velmora;

namespace {

class WidgetsTest : public StoreOnly, public EngineFixture {
protected:
    // The loading panel is remembered in a static reference, so it is hidden while its engine
    // still has its objects; a test that stops early would otherwise leave it set.
    void TearDown() override {
        OrvLoadingPanel::Hide();
        engine.Clear();
    }
};

TEST_F(WidgetsTest, ASecondPopupReplacesTheFirstCallback) {
    engine::GameObject& object = engine.CreateObject("popup");
    auto& popup = object.AddComponent<Popup>();
    auto& label = engine.CreateObject("messageLabel", &object).AddComponent<engine::ui::Text>();
    popup.messageLabel = engine::Ref<engine::ui::Text>(label);
    std::vector<int> calls;
    popup.Init("first", [&] { calls.push_back(1); });
    // The second Init comes before OK is pressed. It must replace both the text and the callback,
    // so OK records 2 and never 1.
    popup.Init("second", [&] { calls.push_back(2); });
    EXPECT_EQ(label.text, "second");
    EXPECT_TRUE(popup.IsPopupActive());
    popup.OkButtonClicked();
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_TRUE(popup.IsPopupActive());  // OK runs the callback; it does not hide by itself
    popup.Hide();
    EXPECT_FALSE(popup.IsPopupActive());
}

TEST_F(WidgetsTest, EnablingRestoresTheColoursRecordedByInit) {
    engine::GameObject& object = engine.CreateObject("shop");
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = {0.1f, 0.2f, 0.3f, 1.0f};
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& text = engine.CreateObject("label", &object).AddComponent<engine::ui::Text>();
    text.color = {0.9f, 0.8f, 0.7f, 1.0f};
    auto& greyable = object.AddComponent<EnableDisableButton>();
    greyable.images = {engine::Ref<engine::ui::Image>(image)};
    greyable.text = engine::Ref<engine::ui::Text>(text);
    greyable.button = engine::Ref<engine::ui::Button>(button);
    // Init records the present colours as the ones to return to, so it has to run after the image
    // and label are coloured and before the first Enable(false).
    greyable.Init();
    greyable.Enable(false);
    EXPECT_EQ(image.color, greyable.disabledColor);
    EXPECT_EQ(text.color, greyable.disabledColor);
    EXPECT_FALSE(button.interactable);
    image.color = {1.0f, 0.0f, 0.0f, 1.0f};  // the scene changes it meanwhile
    greyable.Enable(true);
    // The red set while disabled is dropped: Enable(true) writes back the recorded colour and does
    // not keep the current one.
    EXPECT_EQ(image.color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(text.color, glm::vec4(0.9f, 0.8f, 0.7f, 1.0f));
    EXPECT_TRUE(button.interactable);
}

TEST_F(WidgetsTest, TheLoadingOverlayIsShownOnceAndHiddenSafely) {
    OrvLoadingPanel::Hide();  // nothing shown: nothing happens
    OrvLoadingPanel::Show(engine);  // no canvas yet: nothing shown
    EXPECT_FALSE(OrvLoadingPanel::panelInstance);
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    OrvLoadingPanel::Show(engine);
    // The second call must find the panel already there; the canvas would otherwise have two
    // children.
    OrvLoadingPanel::Show(engine);
    ASSERT_TRUE(OrvLoadingPanel::panelInstance);
    EXPECT_EQ(canvas.children().size(), 1u);
    Frame();
    bool loading = false;
    // Looks through the texts actually visible, so a panel that exists but is not drawn would
    // fail.
    for (const auto& t : engine::ui::Interface::Of(engine).VisibleTexts()) loading |= t.text == "Loading...";
    EXPECT_TRUE(loading);
    OrvLoadingPanel::Hide();
    // The reference is empty at once, but the child leaves the canvas when the next frame has run,
    // which is why the canvas is checked after Frame.
    EXPECT_FALSE(OrvLoadingPanel::panelInstance);
    Frame();
    EXPECT_TRUE(canvas.children().empty());
}

TEST_F(WidgetsTest, BackAndForthGlidesHalfASecondEachWayAndKeepsGoing) {
    engine::GameObject& object = engine.CreateObject("arrow");
    object.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto& glide = object.AddComponent<BackAndForth>();
    glide.pointB = {10.0f, 0.0f, 0.0f};
    // Ten units in half a second are 20 a second, or 1 per frame of 0.05 s. So x is 5 after 5
    // frames, 10 after 10 and back at 0 after 20.
    const double dt = 0.05;
    Frame(dt);  // starts: the first step lands in this frame
    for (int i = 0; i < 4; ++i) Frame(dt);
    EXPECT_NEAR(object.transform().localPosition().x, 5.0f, 1e-3f);
    for (int i = 0; i < 5; ++i) Frame(dt);
    EXPECT_NEAR(object.transform().localPosition().x, 10.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) Frame(dt);
    EXPECT_NEAR(object.transform().localPosition().x, 0.0f, 1e-3f);
    // With the time scale at 0 the frames still run but no scaled time passes, so a glide that
    // ignored the scale would show up as movement.
    engine.time().timeScale = 0.0f;  // paused: it stays put
    for (int i = 0; i < 5; ++i) Frame(dt);
    EXPECT_NEAR(object.transform().localPosition().x, 0.0f, 1e-3f);
    engine.time().timeScale = 1.0f;
}

TEST_F(WidgetsTest, QualityOutsideTheGameplaySceneOnlySetsTheToggles) {
    engine::GameObject& object = engine.CreateObject("qualityButton");
    auto& quality = object.AddComponent<QualityButton>();
    std::vector<engine::ui::Toggle*> toggles;
    // Loops over the addresses of the three fields so that each gets its own toggle; the list then
    // holds them in the order low, medium, high.
    for (auto* field : {&quality.lowToggle, &quality.mediumToggle, &quality.highToggle}) {
        auto& t = engine.CreateObject("toggle", &object).AddComponent<engine::ui::Toggle>();
        *field = engine::Ref<engine::ui::Toggle>(t);
        toggles.push_back(&t);
    }
    Controller::SetQuality(Constants::Quality::kQualityMedium);
    // Carries the stored quality over to the toggles. With medium stored, exactly the middle one
    // must be on.
    quality.SetQualityLevel();
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
    // Pressing a level must change both the stored quality and the toggles, with no second call to
    // SetQualityLevel.
    quality.HighPressed();
    EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityHigh);
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST_F(WidgetsTest, AStoredQualityPastLowShowsAsHigh) {
    engine::GameObject& object = engine.CreateObject("qualityButton");
    auto& quality = object.AddComponent<QualityButton>();
    for (auto* field : {&quality.lowToggle, &quality.mediumToggle, &quality.highToggle})
        *field = engine::Ref<engine::ui::Toggle>(engine.CreateObject("toggle", &object).AddComponent<engine::ui::Toggle>());
    // Writes the raw number under the quality key, since the point is a stored value that the
    // named levels do not cover.
    Controller::SetValue(Controller::qualityKey, 3);
    quality.SetQualityLevel();
    EXPECT_TRUE(quality.highToggle->isOn());
    EXPECT_FALSE(quality.mediumToggle->isOn());
    EXPECT_FALSE(quality.lowToggle->isOn());
}

// An object's own sound takes the stored effects volume when it starts, and keeps it.
TEST_F(WidgetsTest, VolumeAdjusterSetsTheEffectsVolumeOnceAtStart) {
    // Silent mode lets the source keep a volume without needing a sound device.
    engine::AudioSystem::Configure(engine, engine::AudioMode::Silent);
    Controller::SetSFXValue(0.35f);
    engine::GameObject& object = engine.CreateObject("waterfall");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetVolume(1.0f);
    // The source is set to full volume before the adjuster is added, so the 0.35 after the first
    // frame must come from the adjuster.
    object.AddComponent<VolumeAdjuster>();
    Frame();
    EXPECT_NEAR(source.volume(), 0.35f, 1e-5f);
    Controller::SetSFXValue(0.9f);
    Frame();
    EXPECT_NEAR(source.volume(), 0.35f, 1e-5f) << "later changes are not followed";

    engine.CreateObject("silent").AddComponent<VolumeAdjuster>();  // no source: nothing to do
    Frame();
}

TEST_F(WidgetsTest, LiveSceneHandlerShowsTheStoredGroupAndMovesOn) {
    // Each run stands for a new visit to the scene. The position to show is kept in the settings,
    // so with two groups the runs show 0, 1 and then 0 again.
    for (int run = 0; run < 3; ++run) {
        engine::GameObject& holder = engine.CreateObject("live");
        std::vector<engine::GameObject*> groups;
        auto& handler = holder.AddComponent<LiveSceneHandler>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& g = engine.CreateObject("group" + std::to_string(i));
            // Both groups start hidden, so the one found active was switched on by the handler.
            g.SetActive(false);
            handler.liveCombinations.emplace_back(g);
            groups.push_back(&g);
        }
        Frame();
        EXPECT_EQ(groups[0]->activeSelf(), run % 2 == 0) << run;
        EXPECT_EQ(groups[1]->activeSelf(), run % 2 == 1) << run;
        // Removes the handler and its groups but not the settings, so the next run can learn its
        // turn only from the stored value.
        engine.Clear();
    }
}

}  // namespace
