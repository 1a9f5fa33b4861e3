#pragma once
// The full-screen stand-in for an interstitial or rewarded-video ad: a dark backdrop over
// everything (it takes every press), a title, a countdown of whole seconds and, after a
// while, a close button. Times run on real time, so the overlay counts down while the game
// is paused. Closing it (the button, Close(), or the overlay going away with its scene)
// raises onClosed once, with whether the countdown had run out: the services grant a reward
// on that.
//
// Object names, for scripts: "AdOverlay" (the root, its own canvas on top of every other),
// "AdTitle", "AdCountdown", "AdCloseButton" with the label "AdCloseLabel".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace velmora

namespace velmora {

class AdOverlay : public engine::Cloneable<AdOverlay> {
public:
    struct Options {
        std::string title = "Advertisement";
        float durationSeconds = 5.0f;       // real seconds of countdown
        float closableAfterSeconds = 5.0f;  // real seconds before the close button shows
    };

    static constexpr int kSortOrder = 30000;  // above every game canvas
    static constexpr const char* kCloseText = "Close";

    AdOverlay() = default;
    // A copy takes the state and settings, not the subscribers.
    AdOverlay(const AdOverlay&) = default;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Builds the overlay as a new root object and shows it. Durations that are not
    // non-negative numbers are reported and taken as 0.
    static AdOverlay& Show(engine::Engine& engine, const Options& options);
    // Ends the overlay now: onClosed, then the object goes at the end of the frame.
    void Close();
    float remainingSeconds() const { return remaining_; }
    bool finished() const { return remaining_ <= 0.0f; }   // the countdown ran out
    bool closable() const { return elapsed_ >= closableAfter_; }
    bool closed() const { return closed_; }

    // --- notifications ---
    engine::Event<> onFinished;       // the countdown reached 0
    engine::Event<bool> onClosed;     // closed; true when the countdown had run out

private:
    void Refresh();  // the countdown text and the close button

    float remaining_ = 0.0f;      // real seconds of countdown left
    float elapsed_ = 0.0f;        // real seconds shown
    float closableAfter_ = 0.0f;  // real seconds
    bool finishedRaised_ = false;
    bool closed_ = false;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::ui::Button> closeButton_;
};

}  // namespace velmora
