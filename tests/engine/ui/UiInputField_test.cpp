/*
 * Drives a text field the way a player does, by clicks, injected text and key presses, and also
 * through the direct Type call. Injected input takes effect in a frame, so each step injects
 * first, runs Frame and then looks at the text, the focus and the list of finished edits. The last
 * test covers the UTF-8 helpers by themselves, without any interface.
 */
#include "support/UiTestKit.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"

using engine::Key;
using engine::ui::InputField;
using engine::ui::Utf8;

namespace {

// One field holding "Player" on a canvas. It spans x 700..1220 and y 500..580, so the clicks at
// (960, 540) hit its centre and the one at (100, 100) misses it.
class UiInputFieldTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        field = &Make<InputField>("NameField", *canvas, {{700, 500}, {520, 80}});
        field->SetText("Player");
        // Collects the text of every finished edit in order, so tests can check both how many
        // edits ended and with what.
        field->onEndEdit.Subscribe([this](const std::string& text) { ended.push_back(text); });
    }
    // A whole key press: one frame with the key down and one with it up, so that the next call
    // with the same key is a new press.
    void Press(Key key) {
        input.InjectKey(key, true);
        Frame();
        input.InjectKey(key, false);
        Frame();
    }
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> ended;  // onEndEdit texts
};

TEST_F(UiInputFieldTest, TypeReplacesTheTextAndEndsTheEdit) {
    EXPECT_TRUE(ui.Type("NameField", "Pegasus"));
    EXPECT_EQ(field->text(), "Pegasus");
    EXPECT_EQ(ended, std::vector<std::string>{"Pegasus"});
    EXPECT_FALSE(field->isFocused());
    // An empty string is a valid entry: it clears the field and ends the edit like any other text.
    EXPECT_TRUE(ui.Type(*field, ""));
    EXPECT_EQ(ended.back(), "");
}

TEST_F(UiInputFieldTest, KeyboardTypingGoesToTheClickedField) {
    ui.InjectText("lost");  // nothing focused: goes nowhere
    Frame();
    MouseClick({960, 540});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.keyboardCaptured());
    EXPECT_EQ(field->text(), "Player");

    ui.InjectText("Ab");  // the first typing replaces the selected text
    Frame();
    EXPECT_EQ(field->text(), "Ab");
    // Two injections before a single frame are both kept and joined in order. The tab and the
    // newline drop out, leaving "c" and "d" to follow "Ab".
    ui.InjectText("c");
    ui.InjectText("\td\n");  // control characters are not typed
    Frame();
    EXPECT_EQ(field->text(), "Abcd");
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "Abc");
    EXPECT_TRUE(ended.empty());
    // Until now nothing has been reported; Enter reports the finished text once and gives up the
    // focus and the keyboard.
    Press(Key::Enter);
    EXPECT_EQ(ended, std::vector<std::string>{"Abc"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ui.keyboardCaptured());
}

TEST_F(UiInputFieldTest, EditEndsByPressingElsewhereOrEscape) {
    MouseClick({960, 540});
    ui.InjectText("Wing");
    Frame();
    MouseClick({100, 100});  // on the world
    EXPECT_EQ(ended, std::vector<std::string>{"Wing"});
    EXPECT_FALSE(field->isFocused());

    MouseClick({960, 540});
    ui.InjectText("Oops");
    Frame();
    Press(Key::Escape);  // back to what it was
    EXPECT_EQ(field->text(), "Wing");
    // Cancelling reports too, with the restored text, hence "Wing" a second time. "Oops" never
    // reaches the listeners.
    EXPECT_EQ(ended, (std::vector<std::string>{"Wing", "Wing"}));

    MouseClick({960, 540});
    // Deactivating the object ends the edit at once, with no frame in between, and the interface
    // must no longer point at the hidden field.
    field->gameObject().SetActive(false);  // the edit screen closes
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(ui.focusedField(), nullptr);
}

TEST_F(UiInputFieldTest, LimitCountsCharactersAndBadTextIsRefused) {
    field->characterLimit = 5;
    EXPECT_TRUE(ui.Type(*field, "\xC3\x85ngelHorse"));  // "Ångel..." : Å is two bytes
    // Five characters but six bytes; a limit counted in bytes would have stopped after "Ånge".
    // Type still returns true when it cuts the text.
    EXPECT_EQ(field->text(), "\xC3\x85ngel");
    field->SetText("Shadowfax");
    EXPECT_EQ(field->text(), "Shado");

    field->SetText("\xFF\xFE");  // not UTF-8
    EXPECT_EQ(field->text(), "Shado");
    MouseClick({960, 540});
    // The valid "ok" in front is refused along with the broken end: a piece of text is taken whole
    // or not at all.
    ui.InjectText("ok\xC3");  // a cut-off sequence
    Frame();
    EXPECT_EQ(field->text(), "Shado");
}

TEST_F(UiInputFieldTest, HiddenOrLockedFieldCannotBeTyped) {
    // A field that is locked or inactive refuses the text, keeps its old one and reports no edit.
    field->interactable = false;
    EXPECT_FALSE(ui.Type(*field, "Nope"));
    field->interactable = true;
    field->gameObject().SetActive(false);
    EXPECT_FALSE(ui.Type("NameField", "Nope"));
    EXPECT_EQ(field->text(), "Player");
    EXPECT_TRUE(ended.empty());
}

TEST(UiUtf8Test, LengthsPrefixesAndValidity) {
    struct Case {
        std::string text;
        bool valid;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"", true, 0},
        {"abc", true, 3},
        {"\xC3\xA9t\xC3\xA9", true, 3},          // été
        {"\xE2\x82\xAC", true, 1},               // €
        {"\xF0\x9F\x90\xB4", true, 1},           // a horse face, outside the BMP
        {"\xC0\xAF", false, 0},                  // overlong '/'
        {"\xED\xA0\x80", false, 0},              // a UTF-16 surrogate
        {"\xE2\x82", false, 0},                  // cut short
        {"\x80", false, 0},                      // a lone continuation byte
        {"\xF4\x90\x80\x80", false, 0},          // above U+10FFFF
    };
    for (const Case& c : cases) {
        // PrintToString escapes the odd bytes, so a failing case can be read in the output even
        // when it is not valid UTF-8.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
        // The length is checked for valid text only; the 0 in the invalid rows is a filler.
        if (c.valid) {
            EXPECT_EQ(Utf8::Length(c.text), c.length);
        }
    }
    // The prefix is counted in characters: two of them here take three bytes. Asking for more than
    // there are gives the whole text.
    EXPECT_EQ(Utf8::Prefix("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(Utf8::Prefix("ab", 5), "ab");
    std::string s = "a\xF0\x9F\x90\xB4";
    // Removes all four bytes of the last character. Of the two calls below, the first takes the
    // "a" and the second finds an empty string and leaves it so.
    Utf8::PopBack(s);
    EXPECT_EQ(s, "a");
    Utf8::PopBack(s);
    Utf8::PopBack(s);
    EXPECT_EQ(s, "");
}

}  // namespace
