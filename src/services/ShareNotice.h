#pragma once
// A short line at the bottom of the screen saying what just happened (a text copied to the
// clipboard), gone after a few real seconds. One at a time: a new notice replaces the last.
// Object names: "ShareNotice" (the root, its own canvas) with the label "ShareNoticeText".

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

class ShareNotice : public engine::Component {
public:
    static constexpr float kShownSeconds = 2.5f;  // real seconds
    static constexpr int kSortOrder = 28000;      // over the game, under dialogs and ads

    ShareNotice() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }  // made by Show only

    static ShareNotice& Show(engine::Engine& engine, const std::string& text);
    void Update() override;  // counts down on real time, also while the game is paused

    const std::string& text() const { return text_; }

private:
    std::string text_;
    float left_ = kShownSeconds;  // real seconds still shown
};

}  // namespace velmora
