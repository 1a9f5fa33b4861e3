/*
 * Builds a hidden dark red strip once, then shows or hides it each update by what the current
 * stored settings report. The component sits on the root and not on the strip, so it keeps running
 * while the strip is inactive. It looks the settings up afresh every time and holds the strip and
 * label through references it checks before use.
 */
#include "app/SaveFailureNotice.h"

#include "engine/core/Engine.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velmora {

namespace {
constexpr float kStripHeight = 90.0f;  // canvas units of the 1080-high reference screen
}

SaveFailureNotice& SaveFailureNotice::Create(engine::Engine& engine) {
    engine::GameObject& root = engine.CreateObject("SaveFailureNotice");
    engine.DontDestroyOnLoad(root);
    root.AddComponent<engine::ui::Canvas>().sortOrder = kSortOrder;
    root.AddComponent<engine::ui::RectTransform>();

    engine::GameObject& strip = engine.CreateObject("SaveFailureStrip", &root);
    auto& backdrop = strip.AddComponent<engine::ui::Panel>();
    backdrop.color = {0.55f, 0.08f, 0.08f, 0.92f};
    backdrop.raycastTarget = false;  // the game under it stays playable
    // Both points are the top centre and the offset is zero, so the strip hangs from the screen's
    // upper edge.
    backdrop.rectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1920.0f, kStripHeight});

    engine::GameObject& label = engine.CreateObject("SaveFailureText", &strip);
    auto& text = label.AddComponent<engine::ui::Text>();
    text.fontSize = 34.0f;
    text.bold = true;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    text.rectTransform().Stretch(8.0f);
    strip.SetActive(false);

    auto& notice = root.AddComponent<SaveFailureNotice>();
    notice.strip_ = engine::Ref<engine::GameObject>(strip);
    notice.text_.Reset(&text);
    return notice;
}

// Points a copy at its own strip and label, so it does not drive the original's.
void SaveFailureNotice::OnCloned(const engine::CloneMap& map) {
    strip_ = map.Map(strip_);
    text_ = map.Map(text_);
}

// With the reason "disk I/O error" and 3 changes: "Progress cannot be saved: disk I/O error (3
// change(s) waiting; the game keeps trying)".
std::string SaveFailureNotice::Message(const std::string& reason, std::size_t unsavedChanges) {
    return std::string(kLead) + ": " + reason + " (" + std::to_string(unsavedChanges) +
           " change(s) waiting; the game keeps trying)";
}

void SaveFailureNotice::Update() {
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    // No current settings counts as not failing, so the strip hides once they are withdrawn.
    const bool failing = store != nullptr && !store->LastError().empty();
    engine::GameObject* strip = strip_.Get();
    if (!strip) return;
    if (strip->activeSelf() != failing) strip->SetActive(failing);
    // Rewritten on every failing update, since the count and the reason can change while the strip
    // is up.
    if (engine::ui::Text* text = text_.Get(); text && failing)
        text->text = Message(store->WriteFailureReason(), store->UnsavedChanges());
}

}  // namespace velmora
