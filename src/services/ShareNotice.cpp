/*
 * Builds a small overlay of canvas, dark strip and label in code, and lets it remove itself. Show
 * creates the objects and attaches the component, whose Update then runs the countdown.
 */
#include "services/ShareNotice.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velmora {

using namespace engine;
using namespace engine::ui;

ShareNotice& ShareNotice::Show(Engine& engine, const std::string& text) {
    // Runs before the new component exists, so the search finds older notices only.
    for (ShareNotice* old : engine.FindObjectsOfType<ShareNotice>()) engine.Destroy(old->gameObject());
    GameObject& root = engine.CreateObject("ShareNotice");
    root.AddComponent<Canvas>().sortOrder = kSortOrder;
    root.AddComponent<RectTransform>();
    GameObject& strip = engine.CreateObject("ShareNoticeStrip", &root);
    strip.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 120.0f}, {900.0f, 90.0f});
    strip.AddComponent<Panel>().color = {0.0f, 0.0f, 0.0f, 0.75f};
    Text& label = engine.CreateObject("ShareNoticeText", &strip).AddComponent<Text>();
    label.text = text;
    label.fontSize = 40.0f;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.alignment = TextAnchor::MiddleCenter;
    // Makes the label fill the strip, so the centred text sits in its middle.
    label.rectTransform().Stretch();
    ShareNotice& notice = root.AddComponent<ShareNotice>();
    notice.text_ = text;
    return notice;
}

void ShareNotice::Update() {
    left_ -= engine().time().unscaledDeltaTime;
    // One that is already marked destroyed, as by a newer Show, is not destroyed again.
    if (left_ <= 0.0f && !isDestroyed()) engine().Destroy(gameObject());
}

}  // namespace velmora
