/*
 * Shows and removes the loading overlay by cloning a template that is built once and kept
 * inactive. Show asks Template for it, puts the clone under a canvas and remembers it in
 * panelInstance; Hide destroys the clone and leaves the template for the next Show. Both
 * references are static, so callers need no panel of their own.
 */
#include "ui/widgets/OrvLoadingPanel.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velmora {

engine::Ref<OrvLoadingPanel> OrvLoadingPanel::panelInstance;

namespace {
// The template of each engine, made on first use.
engine::Ref<engine::GameObject> templateObject;
}  // namespace

engine::GameObject& OrvLoadingPanel::Template(engine::Engine& engine) {
    // A template belonging to another engine is not reused: a new one is built and takes its place
    // in templateObject.
    if (engine::GameObject* existing = templateObject.Get(); existing && &existing->engine() == &engine)
        return *existing;
    engine::GameObject& root = engine.CreateObject(kTemplateName);
    // Switched off before it gets any component, so the template itself is not displayed.
    root.SetActive(false);
    engine.DontDestroyOnLoad(root);
    auto& panel = root.AddComponent<engine::ui::Panel>();
    panel.color = {0.0f, 0.0f, 0.0f, 0.75f};
    panel.rectTransform().Stretch();
    root.AddComponent<OrvLoadingPanel>();
    engine::GameObject& label = engine.CreateObject("loadingText", &root);
    auto& text = label.AddComponent<engine::ui::Text>();
    text.text = "Loading...";
    text.fontSize = 52.0f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    text.rectTransform().Stretch();
    templateObject = engine::Ref<engine::GameObject>(root);
    return root;
}

void OrvLoadingPanel::Show(engine::Engine& engine) {
    if (panelInstance) return;
    engine::ui::Canvas* canvas = engine.FindObjectOfType<engine::ui::Canvas>();
    if (!canvas) {
        spdlog::warn("OrvLoadingPanel: the scene has no interface canvas to show the overlay on");
        return;
    }
    engine::GameObject& copy = engine.Instantiate(Template(engine), &canvas->gameObject());
    copy.SetName(kTemplateName);
    // The clone comes from an inactive template, so it has to be switched on here.
    copy.SetActive(true);
    panelInstance = engine::Ref<OrvLoadingPanel>(copy.GetComponent<OrvLoadingPanel>());
}

void OrvLoadingPanel::Hide() {
    OrvLoadingPanel* panel = panelInstance.Get();
    if (!panel) return;
    panel->engine().Destroy(panel->gameObject());
    // Emptied at once, so the next Show makes a new clone whenever the destroyed object actually
    // goes.
    panelInstance.Reset();
}

}  // namespace velmora
