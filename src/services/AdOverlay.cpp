/*
 * Shows a timed, full-screen ad and tells its owner once how it ended. Show builds the object
 * tree, sets the two times and draws the first state; Update then runs the clocks on unscaled time
 * and redraws. Close and OnDestroy share closed_, so whichever comes first raises onClosed.
 */
#include "services/AdOverlay.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velmora {

using namespace engine;
using namespace engine::ui;

namespace {

// Infinity would never count down and NaN cannot be turned into a whole second, so both become 0,
// as does -3.
float Seconds(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    spdlog::warn("AdOverlay: {} {} is not a non-negative number; using 0", what, value);
    return 0.0f;
}

Text& Label(Engine& engine, const char* name, GameObject& parent, float size, bool bold) {
    GameObject& object = engine.CreateObject(name, &parent);
    Text& text = object.AddComponent<Text>();
    text.fontSize = size;
    text.bold = bold;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.alignment = TextAnchor::MiddleCenter;
    return text;
}

}  // namespace

// The copied references are redirected to the copy's own label and button, and its button needs a
// new click handler.
void AdOverlay::OnCloned(const CloneMap& map) {
    countdown_ = map.Map(countdown_);
    closeButton_ = map.Map(closeButton_);
    if (Button* b = closeButton_.Get()) b->onClick.Subscribe([this] { Close(); }, this);
}

AdOverlay& AdOverlay::Show(Engine& engine, const Options& options) {
    GameObject& root = engine.CreateObject("AdOverlay");
    root.AddComponent<Canvas>().sortOrder = kSortOrder;
    root.AddComponent<RectTransform>();
    Panel& backdrop = root.AddComponent<Panel>();
    backdrop.color = {0.02f, 0.02f, 0.05f, 0.94f};

    Text& title = Label(engine, "AdTitle", root, 64.0f, true);
    title.text = options.title;
    title.rectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f}, {1600.0f, 200.0f});

    Text& countdown = Label(engine, "AdCountdown", root, 96.0f, true);
    countdown.rectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -80.0f}, {400.0f, 140.0f});

    GameObject& closeObject = engine.CreateObject("AdCloseButton", &root);
    closeObject.AddComponent<RectTransform>().Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {220.0f, 90.0f});
    closeObject.AddComponent<Image>().color = {0.85f, 0.85f, 0.85f, 1.0f};
    Button& close = closeObject.AddComponent<Button>();
    Text& closeLabel = Label(engine, "AdCloseLabel", closeObject, 40.0f, true);
    closeLabel.text = kCloseText;
    closeLabel.color = {0.1f, 0.1f, 0.1f, 1.0f};
    closeLabel.rectTransform().Stretch();

    AdOverlay& overlay = root.AddComponent<AdOverlay>();
    overlay.remaining_ = Seconds(options.durationSeconds, "duration");
    overlay.closableAfter_ = Seconds(options.closableAfterSeconds, "closable-after time");
    overlay.countdown_.Reset(&countdown);
    overlay.closeButton_.Reset(&close);
    // The overlay sits on the button's parent object, and the subscription is owned by it.
    close.onClick.Subscribe([&overlay] { overlay.Close(); }, &overlay);
    overlay.Refresh();
    return overlay;
}

void AdOverlay::Start() { Refresh(); }

void AdOverlay::Update() {
    if (closed_) return;
    const float dt = engine().time().unscaledDeltaTime;
    elapsed_ += dt;
    // Stopping at 0 keeps finished() true from then on.
    remaining_ = std::max(0.0f, remaining_ - dt);
    Refresh();
    if (finished() && !finishedRaised_) {
        // Set first, so the event is raised once even though later frames still find the countdown
        // finished. A zero duration raises it in the first Update, after Show has returned and the
        // caller could subscribe.
        finishedRaised_ = true;
        onFinished.Raise();
    }
}

void AdOverlay::Refresh() {
    if (Text* t = countdown_.Get())
        t->text = finished() ? std::string() : std::to_string(static_cast<int>(std::ceil(remaining_)));
    if (Button* b = closeButton_.Get(); b && b->gameObject().activeSelf() != closable())
        b->gameObject().SetActive(closable());
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before raising, so a handler that calls Close again, or the later OnDestroy, raises
    // nothing more.
    closed_ = true;
    onClosed.Raise(finished());
    engine().Destroy(gameObject());
}

void AdOverlay::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    onClosed.Raise(finished());
}

}  // namespace velmora
