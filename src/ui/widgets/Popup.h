#pragma once
// The scene's one message box: a message label and an OK button. Whoever shows it passes what
// the OK button does; the stored callback is shared by every popup and replaced by each Init.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {
class Text;
}

namespace velmora {

using PopupDelegate = std::function<void()>;

class Popup : public engine::Cloneable<Popup> {
public:
    Popup() = default;

    // The message box every scene shows: a dimmed full-screen "popup" object under `parent`
    // that takes every press, its box, message label and "OK [Enter]" button; hidden.
    static Popup& Build(engine::Engine& engine, engine::GameObject& parent);

    // --- lifecycle ---
    // The stored callback goes with the scene's popup, so it never outlives what it calls.
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Shows `text` and makes `buttonClick` the OK button's action, replacing any earlier one.
    void Init(const std::string& text, PopupDelegate buttonClick);
    void Hide();
    // The popup's own object is set active.
    bool IsPopupActive() const;
    // Bound to the OK button; runs the stored callback (which is what hides the popup).
    void OkButtonClicked();

    // --- events ---
    static engine::Event<> OkButtonCallback;  // what the OK button runs; one for all popups

    // --- set by the scene ---
    engine::Ref<engine::ui::Text> messageLabel;
};

}  // namespace velmora
