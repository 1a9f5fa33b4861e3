#pragma once
// One line of text the player types. A click on the field focuses it (the Interface keeps at
// most one field focused) and selects all of it, so the first typed text replaces it.
// Typing comes from Interface::InjectText; Backspace deletes, Enter ends the edit, Escape
// ends it with the text put back as it was when focused. Ending the edit (also by a press
// anywhere else, or the field going away) raises onEndEdit with the text.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class InputField : public Cloneable<InputField, Selectable> {
public:
    InputField() = default;
    // A copy takes the settings and the text, unfocused and without subscribers.
    InputField(const InputField&) = default;

    void OnDisable() override;
    void Paint(Painter& painter, const PaintContext& context) const override;
    void OnPointerDown(const PointerEvent& event) override;

    // --- operations ---
    const std::string& text() const { return text_; }
    // Cut to `characterLimit`; text that is not UTF-8 is refused with a message.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool isFocused() const { return focused_; }
    // Focuses the field as a click would; ends the edit of any other field.
    void ActivateInputField();
    // Ends the edit (onEndEdit) if the field is focused.
    void DeactivateInputField();

    // --- editing, while focused (the Interface calls these) ---
    // Appends typed text (or replaces everything while all is selected); control characters
    // are dropped and the limit is kept. False, with a message, for text that is not UTF-8.
    bool Insert(std::string_view utf8);
    void Backspace();
    void BeginEdit();
    void EndEdit();
    void CancelEdit();  // back to the text at BeginEdit, then EndEdit

    // --- notifications ---
    Event<const std::string&> onValueChanged;  // every change of the text
    Event<const std::string&> onEndEdit;       // the edit is over

    // --- settings ---
    int characterLimit = 0;  // code points; 0 or less: no limit
    std::string placeholder;  // shown greyed while the text is empty
    float fontSize = 28.0f;   // canvas units
    glm::vec4 textColor{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 placeholderColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    bool Assign(std::string_view text, bool notify);

    std::string text_;
    RunState<std::string> original_;     // the text at BeginEdit, for Escape
    RunState<bool> focused_{false};
    RunState<bool> allSelected_{false};  // set on focus: the next typing replaces the text
};

}  // namespace engine::ui
