/*
 * Checks a toggle's state, its notifications and the rule a group puts on its members. The fixture
 * puts three toggles on one canvas and writes each notification to a shared log, so a test can
 * compare both the final states and the order in which changes were reported. Toggles start off
 * and without a group; tests that need a group add one and join them to it.
 */
#include "support/UiTestKit.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using engine::ui::Toggle;
using engine::ui::ToggleGroup;

namespace {

class UiToggleTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        const char* names[] = {"LowToggle", "MediumToggle", "HighToggle"};
        for (int i = 0; i < 3; ++i) {
            // Left edges at 100, 300 and 500, each 150 wide, so the toggles never overlap and a
            // point hits one at most.
            toggles[i] = &Make<Toggle>(names[i], *canvas, {{100.0f + 200.0f * i, 100}, {150, 60}});
            toggles[i]->onValueChanged.Subscribe([this, i](bool on) { log.push_back({i, on}); });
        }
    }
    std::vector<bool> States() const { return {toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; }

    GameObject* canvas = nullptr;
    Toggle* toggles[3] = {};
    std::vector<std::pair<int, bool>> log;  // (toggle, new state) per notification
};

TEST_F(UiToggleTest, ClickFlipsAndReportsOnlyRealChanges) {
    EXPECT_TRUE(ui.Click("LowToggle"));
    EXPECT_TRUE(toggles[0]->isOn());
    // The middle of the first toggle: 100 + 150 / 2 across and 100 + 60 / 2 up.
    MouseClick({175, 130});
    EXPECT_FALSE(toggles[0]->isOn());
    toggles[0]->SetIsOn(false);  // already off
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));

    toggles[0]->interactable = false;
    EXPECT_FALSE(ui.Click("LowToggle"));
    EXPECT_FALSE(toggles[0]->isOn());
    // Code may still change a toggle that refuses clicks; the log stays at two entries because
    // this call reports nothing.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UiToggleTest, GroupKeepsOneOn) {
    auto& group = canvas->AddComponent<ToggleGroup>();
    for (Toggle* t : toggles) t->SetGroup(&group);
    toggles[1]->SetIsOn(true);
    // Drops the entry from switching the second toggle on, so the log below holds the swap alone.
    log.clear();

    toggles[0]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // The old one reports off before the new one reports on, so a listener does not hear of two
    // being on.
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));

    // The one on stays on when clicked or set off: the group never empties.
    EXPECT_TRUE(ui.Click("LowToggle"));
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));

    group.allowSwitchOff = true;
    EXPECT_TRUE(ui.Click("LowToggle"));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(group.ActiveToggles().empty());

    // Joining while on turns the others off; leaving takes a toggle out of the rules.
    toggles[2]->SetIsOn(true);
    // It leaves while on, so switching on the second toggle no longer turns it off, and two are on
    // until it joins again.
    toggles[2]->SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true}));
    toggles[2]->SetGroup(&group);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
}

TEST_F(UiToggleTest, CheckmarkGraphicFollowsTheState) {
    auto& check = Make<engine::ui::Image>("Check", toggles[0]->gameObject(), {{0, 0}, {60, 60}});
    toggles[0]->graphic = &check;
    // The graphic is set as a plain field, so a frame runs before the mark is expected to match.
    // Later changes of state show at once, without a frame.
    Frame();
    EXPECT_FALSE(check.enabled());
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(check.enabled());
    EXPECT_TRUE(ui.Click("Check"));  // the checkmark passes the press on to its toggle
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(check.enabled());
}

TEST_F(UiToggleTest, CopiedTogglesJoinTheCopiedGroup) {
    GameObject& panel = MakeRect("QualityPanel", *canvas, {{0, 0}, {800, 300}});
    auto& group = panel.AddComponent<ToggleGroup>();
    auto& a = Make<Toggle>("A", panel, {{0, 0}, {100, 50}});
    auto& b = Make<Toggle>("B", panel, {{200, 0}, {100, 50}});
    a.SetGroup(&group);
    b.SetGroup(&group);
    a.SetIsOn(true);

    GameObject& copy = engine.Instantiate(panel, canvas);
    auto* copiedGroup = copy.GetComponent<ToggleGroup>();
    ASSERT_NE(copiedGroup, nullptr);
    ASSERT_EQ(copiedGroup->toggles().size(), 2u);
    // The copy must point at the group inside the copied panel; if it still pointed at the
    // original, switching it on would turn off a instead.
    Toggle* copiedB = copiedGroup->toggles()[1];
    EXPECT_EQ(copiedB->group(), copiedGroup);
    copiedB->SetIsOn(true);
    EXPECT_FALSE(copiedGroup->toggles()[0]->isOn());
    EXPECT_TRUE(a.isOn());  // the original group is not touched
    // Still two: the copies did not add themselves to the original group.
    EXPECT_EQ(group.toggles().size(), 2u);
}

}  // namespace
