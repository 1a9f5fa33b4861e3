#include "ui/widgets/Popup.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace velmora {

engine::Event<> Popup::OkButtonCallback;

void Popup::OnDestroy() { OkButtonCallback.Clear(); }

void Popup::OnCloned(const engine::CloneMap& map) { messageLabel = map.Map(messageLabel); }

void Popup::Init(const std::string& text, PopupDelegate buttonClick) {
    if (engine::ui::Text* label = messageLabel.Get()) label->text = text;
    gameObject().SetActive(true);
    OkButtonCallback.Clear();
    if (buttonClick) OkButtonCallback.Subscribe(std::move(buttonClick));
}

void Popup::Hide() { gameObject().SetActive(false); }

bool Popup::IsPopupActive() const { return gameObject().activeSelf(); }

void Popup::OkButtonClicked() {
    if (OkButtonCallback.HasSubscribers()) OkButtonCallback.Raise();
}

}  // namespace velmora
