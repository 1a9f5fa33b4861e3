#pragma once
// The interface toolkit's modal dialog: a dimmed backdrop that takes every press, a title, a
// message and a row of buttons, each reporting its code once when pressed; the dialog then
// closes. Codes are the phone's: the positive button -1, the negative -2, the neutral -3, and
// the buttons of a plain list their index from 0.
//
// Object names, for scripts: "AlertDialog" (the root, its own canvas over the game, under
// the ad overlay), "AlertTitle", "AlertMessage", and the buttons "AlertPositiveButton",
// "AlertNegativeButton", "AlertNeutralButton" or "AlertButton0", "AlertButton1", ...

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

class AlertDialog : public engine::Component {
public:
    static constexpr int kPositive = -1;
    static constexpr int kNegative = -2;
    static constexpr int kNeutral = -3;
    static constexpr int kSortOrder = 29000;  // over every game canvas, under the ad overlay

    struct Button {
        std::string title;
        int code = 0;
        std::string objectName;  // set by Show
    };
    using Pressed = std::function<void(int code)>;

    AlertDialog() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }  // made by Show only

    // Builds the dialog as a new root object and shows it; buttons with an empty title are
    // left out.
    static AlertDialog& Show(engine::Engine& engine, const std::string& title, const std::string& message,
                             std::vector<Button> buttons, Pressed pressed);
    static std::string ObjectNameFor(int code);

    // Presses a button by code, as a click does; false when the dialog has no such button or
    // is already closed.
    bool Press(int code);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<Button>& buttons() const { return buttons_; }
    bool closed() const { return closed_; }

private:
    std::string title_;
    std::string message_;
    std::vector<Button> buttons_;
    Pressed pressed_;
    bool closed_ = false;
};

}  // namespace velmora
