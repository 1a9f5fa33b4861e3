/*
 * Builds and runs a message box whose OK action lives in a static event. Init sets the text, shows
 * the box and stores the action; a press then travels from the button's onClick through
 * OkButtonClicked to that event. Pressing OK does not hide the box by itself, so the stored action
 * has to call Hide.
 */
#include "ui/widgets/Popup.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "ui/widgets/InterfaceKit.h"

namespace velmora {

engine::Event<> Popup::OkButtonCallback;

Popup& Popup::Build(engine::Engine& engine, engine::GameObject& parent) {
    using namespace interface_kit;
    engine::GameObject& popupObject = FillNode(engine, "popup", &parent);
    popupObject.AddComponent<engine::ui::Panel>().color = {0.0f, 0.0f, 0.0f, 0.55f};  // takes every press
    auto& popup = popupObject.AddComponent<Popup>();
    auto& box = Box(engine, "popupBox", &popupObject, kCentre, kCentre, {0.0f, 0.0f}, {820.0f, 360.0f}, kBoxColor);
    auto& message = Label(engine, "messageLabel", &box.gameObject(), "", 36.0f, kTop, kTop, {0.0f, -30.0f},
                          {760.0f, 200.0f}, engine::ui::TextAnchor::MiddleCenter, kWhite, true);
    message.wrap = true;
    popup.messageLabel = engine::Ref<engine::ui::Text>(message);
    auto& ok = MakeButton(engine, "okButton", &box.gameObject(), "OK [Enter]", kBottom, kBottom, {0.0f, 30.0f},
                          {260.0f, 80.0f});
    // The handler holds a Ref and tests it, so a press after the popup is gone does nothing.
    const engine::Ref<Popup> popupRef(popup);
    ok.onClick.Subscribe([popupRef] {
        if (popupRef) popupRef->OkButtonClicked();
    });
    popupObject.SetActive(false);
    return popup;
}

void Popup::OnDestroy() { OkButtonCallback.Clear(); }

// Without the remapping, Init on a clone would write into the label of the popup it was copied
// from.
void Popup::OnCloned(const engine::CloneMap& map) { messageLabel = map.Map(messageLabel); }

void Popup::Init(const std::string& text, PopupDelegate buttonClick) {
    if (engine::ui::Text* label = messageLabel.Get()) label->text = text;
    gameObject().SetActive(true);
    // Cleared even when `buttonClick` is empty, so an earlier action cannot run for the new
    // message; OK then does nothing.
    OkButtonCallback.Clear();
    if (buttonClick) OkButtonCallback.Subscribe(std::move(buttonClick));
}

void Popup::Hide() { gameObject().SetActive(false); }

bool Popup::IsPopupActive() const { return gameObject().activeSelf(); }

void Popup::OkButtonClicked() {
    if (OkButtonCallback.HasSubscribers()) OkButtonCallback.Raise();
}

}  // namespace velmora
