/*
 * Builds a modal dialog from plain engine objects and turns one press into one callback. Show lays
 * out the backdrop, box and texts, stores title, message, callback and the usable buttons in the
 * dialog component, then wires each click to Press with that button's code. Calling Press directly
 * takes the same path as a click. The closed flag decides which press counts: the first known code
 * closes the dialog and later ones are refused.
 */
#include "services/AlertDialog.h"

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

constexpr float kButtonWidth = 300.0f;  // reference pixels
constexpr float kButtonGap = 40.0f;

Text& Label(Engine& engine, const char* name, GameObject& parent, float size) {
    Text& text = engine.CreateObject(name, &parent).AddComponent<Text>();
    text.fontSize = size;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.alignment = TextAnchor::MiddleCenter;
    return text;
}

}  // namespace

// The name depends on the code alone, so two buttons sharing a code in one dialog would share an
// object name too, and Press could not tell them apart.
std::string AlertDialog::ObjectNameFor(int code) {
    switch (code) {
        case kPositive: return "AlertPositiveButton";
        case kNegative: return "AlertNegativeButton";
        case kNeutral: return "AlertNeutralButton";
        default: return "AlertButton" + std::to_string(code);
    }
}

AlertDialog& AlertDialog::Show(Engine& engine, const std::string& title, const std::string& message,
                               std::vector<Button> buttons, Pressed pressed) {
    GameObject& root = engine.CreateObject("AlertDialog");
    root.AddComponent<Canvas>().sortOrder = kSortOrder;
    root.AddComponent<RectTransform>();
    root.AddComponent<Panel>().color = {0.0f, 0.0f, 0.0f, 0.6f};

    GameObject& box = engine.CreateObject("AlertBox", &root);
    box.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 520.0f});
    box.AddComponent<Panel>().color = {0.12f, 0.14f, 0.2f, 1.0f};

    Text& titleText = Label(engine, "AlertTitle", box, 52.0f);
    titleText.bold = true;
    titleText.text = title;
    titleText.rectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {1000.0f, 90.0f});
    Text& messageText = Label(engine, "AlertMessage", box, 38.0f);
    messageText.text = message;
    messageText.rectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {1000.0f, 200.0f});

    AlertDialog& dialog = root.AddComponent<AlertDialog>();
    dialog.title_ = title;
    dialog.message_ = message;
    dialog.pressed_ = std::move(pressed);
    // Untitled buttons are dropped before the row is measured, so the remaining ones close up,
    // keep their order and stay centred.
    for (Button& b : buttons)
        if (!b.title.empty()) dialog.buttons_.push_back(std::move(b));
    const float count = static_cast<float>(dialog.buttons_.size());
    const float rowWidth = count * kButtonWidth + (count - 1.0f) * kButtonGap;
    for (std::size_t i = 0; i < dialog.buttons_.size(); ++i) {
        Button& b = dialog.buttons_[i];
        b.objectName = ObjectNameFor(b.code);
        GameObject& object = engine.CreateObject(b.objectName, &box);
        // Centres the row on the box. Two buttons make a row 640 wide with centres at -170 and
        // 170; three make 980 with centres at -340, 0 and 340.
        const float x = -rowWidth / 2.0f + kButtonWidth / 2.0f + static_cast<float>(i) * (kButtonWidth + kButtonGap);
        object.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {x, 90.0f}, {kButtonWidth, 100.0f});
        object.AddComponent<Image>().color = {0.85f, 0.85f, 0.85f, 1.0f};
        ui::Button& button = object.AddComponent<ui::Button>();
        Text& label = Label(engine, (b.objectName + "Label").c_str(), object, 36.0f);
        label.text = b.title;
        label.color = {0.1f, 0.1f, 0.1f, 1.0f};
        label.rectTransform().Stretch();
        button.onClick.Subscribe([&dialog, code = b.code] { dialog.Press(code); }, &dialog);
    }
    return dialog;
}

bool AlertDialog::Press(int code) {
    if (closed_) return false;
    bool known = false;
    // An unknown code returns before anything changes, leaving the dialog open with its callback
    // still stored.
    for (const Button& b : buttons_) known = known || b.code == code;
    if (!known) return false;
    // Set before the callback runs, so a second click, or a press made from inside the callback,
    // returns false.
    closed_ = true;
    // Members are still used below, so this relies on Destroy leaving the component alive until
    // Press returns.
    engine().Destroy(gameObject());
    Pressed pressed = std::move(pressed_);
    pressed_ = nullptr;
    if (pressed) pressed(code);
    return true;
}

}  // namespace velmora
