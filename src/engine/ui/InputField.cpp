/*
 * Holds the text of one input line and its edit state. Every change of the text goes through
 * Assign, which checks the encoding, applies the limit and raises onValueChanged. Focus is decided
 * by the Interface: the field asks it for focus, and it answers with BeginEdit and EndEdit, so
 * those two should not be called around it. Paint only reads this state.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

bool InputField::Assign(std::string_view text, bool notify) {
    if (!Utf8::IsValid(text)) {
        spdlog::warn("InputField '{}': text is not valid UTF-8; kept \"{}\"", gameObject().name(), text_);
        return false;
    }
    const std::string_view kept =
        characterLimit > 0 ? Utf8::Prefix(text, static_cast<std::size_t>(characterLimit)) : text;
    // An unchanged text counts as success but raises nothing, for example typing into a field
    // already at its limit.
    if (kept == text_) return true;
    text_.assign(kept);
    if (notify) onValueChanged.Raise(text_);
    return true;
}

void InputField::SetText(std::string_view text) { Assign(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

// The Interface first ends the edit of another field, then calls BeginEdit if this one is
// interactable.
void InputField::ActivateInputField() { Interface::Of(engine()).Focus(this); }

void InputField::DeactivateInputField() {
    if (focused_) Interface::Of(engine()).Focus(nullptr);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A field that is switched off must not keep the keyboard; this also raises onEndEdit.
    DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEvent&) { ActivateInputField(); }

bool InputField::Insert(std::string_view utf8) {
    if (!Utf8::IsValid(utf8)) {
        spdlog::warn("InputField '{}': typed text is not valid UTF-8; dropped", gameObject().name());
        return false;
    }
    const std::string typed = Utf8::WithoutControls(utf8);
    // Checked before the selection is dropped, so input of control characters alone leaves
    // everything selected.
    if (typed.empty()) return true;
    const std::string base = allSelected_ ? std::string() : text_;
    allSelected_ = false;
    // With a limit of 5, "abcd" plus "xyz" becomes "abcdx" and still returns true.
    return Assign(base + typed, true);
}

void InputField::Backspace() {
    if (allSelected_) {
        allSelected_ = false;
        Assign("", true);
        return;
    }
    if (text_.empty()) return;
    // Works on a copy: Assign compares against text_, so shortening that in place would look like
    // no change and raise no event.
    std::string shorter = text_;
    Utf8::PopBack(shorter);
    Assign(shorter, true);
}

void InputField::BeginEdit() {
    focused_ = true;
    allSelected_ = true;
    original_ = text_;
}

void InputField::EndEdit() {
    if (!focused_) return;
    // The flags are cleared before the event, so a handler that ends the edit again meets the
    // guard above and onEndEdit is not raised twice.
    focused_ = false;
    allSelected_ = false;
    onEndEdit.Raise(text_);
}

void InputField::CancelEdit() {
    if (!focused_) return;
    // Restores first, so onEndEdit reports the original text; onValueChanged is raised too if the
    // text had changed.
    Assign(original_, true);
    EndEdit();
}

void InputField::Paint(Painter& painter, const PaintContext& context) const {
    const Rect& r = context.rect;
    const glm::vec4 tint = stateColor();
    painter.FillRect(r, backgroundColor * tint, std::min(r.size.x, r.size.y) * 0.1f);
    // A 400 × 50 field gets corners of radius 5, a side padding of 7.5 and a text area 385 wide.
    const float pad = std::min(r.size.x, r.size.y) * 0.15f;
    const Rect inner{r.min + glm::vec2(pad, 0.0f), glm::max(r.size - glm::vec2(2.0f * pad, 0.0f), glm::vec2(0.0f))};
    const float pixels = fontSize * context.scale;
    if (focused_ && allSelected_ && !text_.empty())
        painter.FillRect({inner.min + glm::vec2(0.0f, r.size.y * 0.2f), {inner.size.x, r.size.y * 0.6f}},
                         {0.55f, 0.7f, 1.0f, 0.6f});
    // A caret blinking twice a second while focused.
    const bool caret = focused_ && std::fmod(context.realTime, 1.0) < 0.5;
    // A focused empty field shows no placeholder, only the caret.
    if (text_.empty() && !focused_)
        painter.Text(inner, placeholder, pixels, false, placeholderColor * tint, TextAnchor::MiddleLeft, false);
    else
        painter.Text(inner, caret ? text_ + "|" : text_, pixels, false, textColor * tint, TextAnchor::MiddleLeft, false);
}

}  // namespace engine::ui
