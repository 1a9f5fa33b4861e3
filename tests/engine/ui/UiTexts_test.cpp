/*
 * Checks which strings the interface reports as visible, how widgets are looked up by name, and
 * how text is broken into lines and placed. The fixture cases build a small tree of canvases and
 * labels, then compare what ui.VisibleTexts() returns, as pairs of object name and text, in order.
 * The layout case needs no interface at all: it hands TextLayout::Lay a made-up measure function,
 * so its expected positions are plain arithmetic.
 */
#include "support/UiTestKit.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using engine::ui::Interface;
using engine::ui::Text;
using engine::ui::TextAnchor;
using engine::ui::TextLayout;

namespace {

class UiTextsTest : public uitest::UiTest {
protected:
    Text& Label(const std::string& name, GameObject& parent, const std::string& text) {
        Text& t = Make<Text>(name, parent, {{0, 0}, {400, 100}});
        t.text = text;
        return t;
    }
    using Seen = std::vector<std::pair<std::string, std::string>>;
    // Keeps the order of the interface's own list, so a comparison checks the draw order as well
    // as the content.
    Seen Visible() const {
        Seen out;
        for (const Interface::VisibleText& v : ui.VisibleTexts()) out.push_back({v.objectName, v.text});
        return out;
    }
};

TEST_F(UiTextsTest, VisibleTextsListExactlyTheActiveLabelsInDrawOrder) {
    // The menu is made first but with 5 against the HUD's 0, and its title is expected last: the
    // canvas number decides, not the order of creation.
    GameObject& menu = MakeCanvas("MenuCanvas", 5);
    GameObject& hud = MakeCanvas("HUD", 0);
    Label("MenuTitle", menu, "Upgrades");
    Label("msgText", hud, "Energy Low,\nHunt Now!");
    // Only this parent is switched off below; the message under it must vanish without being
    // touched itself.
    GameObject& gameOver = MakeRect("GameOverItems", hud, {{0, 0}, {1920, 1080}});
    Label("gameOverMessageText", gameOver, "Game Over");
    gameOver.SetActive(false);
    Label("helpText", hud, "Find your family").gameObject().SetActive(false);
    Label("DisabledLabel", hud, "switched off").SetEnabled(false);
    Label("levelTextGameplay", hud, "3");
    GameObject& stray = engine.CreateObject("NotOnACanvas");
    stray.AddComponent<Text>().text = "nowhere";

    EXPECT_EQ(Visible(), (Seen{{"msgText", "Energy Low,\nHunt Now!"}, {"levelTextGameplay", "3"}, {"MenuTitle", "Upgrades"}}));

    // The message returns between msgText and levelTextGameplay, its parent's place among the
    // HUD's children, not at the end.
    gameOver.SetActive(true);
    menu.SetActive(false);
    EXPECT_EQ(Visible(), (Seen{{"msgText", "Energy Low,\nHunt Now!"},
                               {"gameOverMessageText", "Game Over"},
                               {"levelTextGameplay", "3"}}));
}

TEST_F(UiTextsTest, TypedNamesShowAmongTheTexts) {
    GameObject& hud = MakeCanvas();
    Make<engine::ui::InputField>("nameField", hud, {{0, 0}, {400, 80}}).SetText("Pegasus");
    EXPECT_EQ(Visible(), (Seen{{"nameField", "Pegasus"}}));
}

TEST_F(UiTextsTest, FindWidgetPrefersActiveObjectsAndSeesHiddenOnes) {
    GameObject& hud = MakeCanvas();
    Text& hidden = Label("Popup", hud, "old");
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(ui.Find<Text>("Popup"), &hidden);
    // Same name, made later, but active: it now wins over the hidden one found before.
    Text& shown = Label("Popup", hud, "new");
    EXPECT_EQ(ui.Find<Text>("Popup"), &shown);
    EXPECT_EQ(ui.FindWidget("Nobody"), nullptr);
}

// Ten pixels per character, lines 20 apart, in a 100 × 100 box at (0, 0).
TEST(UiTextLayoutTest, LinesBreakAndAlign) {
    const auto measure = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
    const uitest::Rect box{{0, 0}, {100, 100}};
    struct Case {
        const char* text;
        TextAnchor anchor;
        bool wrap;
        std::vector<std::string> lines;
        std::vector<glm::vec2> topLefts;
    };
    // Middle: two lines are 40 tall, so the first top is 50 + 20 = 70, and "ab", 20 wide, starts
    // at (100 - 20) / 2 = 40. Wrapping: "three four" is exactly 100 wide and still fits, a 150
    // wide word stays whole, and an empty line takes its 20.
    const std::vector<Case> cases = {
        {"Energy Low,\nHunt Now!", TextAnchor::UpperLeft, false, {"Energy Low,", "Hunt Now!"}, {{0, 100}, {0, 80}}},
        {"ab\ncdef", TextAnchor::MiddleCenter, false, {"ab", "cdef"}, {{40, 70}, {30, 50}}},
        {"ab", TextAnchor::LowerRight, false, {"ab"}, {{80, 20}}},
        {"one two three four", TextAnchor::UpperLeft, true, {"one two", "three four"}, {{0, 100}, {0, 80}}},
        {"abcdefghijklmno x", TextAnchor::UpperLeft, true, {"abcdefghijklmno", "x"}, {{0, 100}, {0, 80}}},
        {"a\n\nb", TextAnchor::UpperLeft, false, {"a", "", "b"}, {{0, 100}, {0, 80}, {0, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = TextLayout::Lay(c.text, box, 20.0f, c.anchor, c.wrap, measure);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]);
            EXPECT_EQ(lines[i].topLeft, c.topLefts[i]);
        }
    }
}

}  // namespace
