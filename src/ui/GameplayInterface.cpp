/*
 * Creates the gameplay scene's interface in code on three stacked canvases: the heads-up display,
 * the in-game menu, and the key help with the popup. Build first makes an inactive controller
 * object, lets InterfaceBuilder add one panel after another under it in effect, and activates the
 * controller last. While building, each method stores references in two places: the UIController,
 * which fills the widgets in, and the returned GameplayInterface, whose ConnectTo methods pass
 * them on to the game. Presses go from a button to the GameplayClickHandler, while keys reach the
 * same buttons by object name through the list made in BindKeys. That makes the name strings part
 * of the wiring, and it means BindKeys has to run after the sliders and the help panel exist.
 */
#include "ui/GameplayInterface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Interface.h"
#include "packages/joystick/JoystickPad.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gameplay/GameController.h"
#include "gameplay/GameNotices.h"
#include "player/OrvSlider.h"
#include "player/PlayerBuilder.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/BackAndForth.h"
#include "ui/widgets/EnableDisableButton.h"
#include "ui/GameplayClickHandler.h"
#include "ui/widgets/InterfaceBindings.h"
#include "ui/widgets/InterfaceKit.h"
#include "ui/widgets/MenuTabs.h"
#include "ui/widgets/Popup.h"
#include "ui/QualityButton.h"
#include "ui/UIController.h"

namespace velmora {

using engine::GameObject;
using engine::Key;
using engine::Ref;
using engine::ui::TextAnchor;
using glm::vec2;
using glm::vec4;
using pad = engine::GamepadButton;
using namespace interface_kit;

namespace {

// One key press moves a volume slider by this fraction of its range.
constexpr float kVolumeKeyStep = 0.05f;

// Makes a bar that shows a value and cannot be dragged. The range goes in before the value, so the
// value meets the range it belongs to: the magic bar, for example, gets 0 to 10 and then 1, which
// fills a tenth of it. An empty caption makes no label at all, as for the level progress and the
// stat bars.
engine::ui::Slider& MakeBar(engine::Engine& engine, const std::string& name, GameObject* parent,
                            const std::string& caption, vec2 anchor, vec2 pivot, vec2 position, vec2 size,
                            vec4 fill, float minValue, float maxValue, float value) {
    GameObject& object = Node(engine, name, parent, anchor, pivot, position, size);
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.interactable = false;  // a gauge, not a control
    slider.fillColor = fill;
    slider.backgroundColor = {0.05f, 0.05f, 0.08f, 0.7f};
    slider.SetMinValue(minValue);
    slider.SetMaxValue(maxValue);
    slider.SetValue(value);
    if (!caption.empty()) {
        auto& label = FillLabel(engine, name + "Caption", &object, caption, size.y * 0.7f, TextAnchor::MiddleLeft);
        // The label is first stretched over the whole bar and then made 16 units narrower, so the
        // order counts: sizeDelta is relative to the parent only once the anchors are stretched. A
        // bar 440 units wide gets a caption area of 424, and one 30 units high gets a font size of
        // 21.
        label.gameObject().GetComponent<engine::ui::RectTransform>()->Stretch(0.0f);
        label.gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta = {-16.0f, 0.0f};
    }
    return slider;
}

// Makes a slider the player can drag. It leaves the range and the value at the component's
// defaults, which is why the key steps in BindKeys read minValue and maxValue from the slider
// instead of assuming them. The caller subscribes to the value changes.
engine::ui::Slider& MakeControlSlider(engine::Engine& engine, const std::string& name, GameObject* parent,
                                      vec2 anchor, vec2 pivot, vec2 position, vec2 size) {
    GameObject& object = Node(engine, name, parent, anchor, pivot, position, size);
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.showHandle = true;
    slider.fillColor = {0.35f, 0.65f, 0.95f, 1.0f};
    return slider;
}

// Makes a tile of 180 by 190 units with a picture on top and a name below, and returns the Avatar
// component that drives both. The tile is hidden as a whole, so the picture and the name vanish
// with it and its place in the row stays empty. Callers space the tiles 200 or 220 units apart,
// which leaves gaps of 20 or 40.
Ref<Avatar> MakeAvatar(engine::Engine& engine, const std::string& name, GameObject* parent, vec2 position) {
    const vec2 size{180.0f, 190.0f};
    engine::ui::Image& tile = Box(engine, name, parent, kTopLeft, kTopLeft, position, size, kTileColor);
    // Neither the tile nor its picture takes the pointer: they are for display and should not
    // catch a press meant for something else.
    tile.raycastTarget = false;
    auto& icon = Box(engine, name + "Icon", &tile.gameObject(), kTop, kTop, {0.0f, -10.0f}, {120.0f, 120.0f}, kWhite);
    icon.raycastTarget = false;
    auto& label = Label(engine, name + "Name", &tile.gameObject(), "", 22.0f, kBottom, kBottom, {0.0f, 6.0f},
                        {176.0f, 50.0f}, TextAnchor::MiddleCenter, kWhite);
    auto& avatar = tile.gameObject().AddComponent<Avatar>();
    avatar.icon = Ref<engine::ui::Image>(icon);
    avatar.iconName = Ref<engine::ui::Text>(label);
    tile.gameObject().SetActive(false);  // shown once there is something to show
    return Ref<Avatar>(avatar);
}

using ClickAction = void (GameplayClickHandler::*)();

// A click calls `action` on the handler while it lives.
void OnClick(engine::ui::Button& button, Ref<GameplayClickHandler> handler, ClickAction action) {
    // The closure keeps a Ref and looks the handler up at each click. A raw pointer would dangle
    // if the button outlived the handler's object; this way such a click does nothing.
    button.onClick.Subscribe([handler, action] {
        if (GameplayClickHandler* h = handler.Get()) (h->*action)();
    });
}

// A hold-to-act button: `down` when pressed, `up` when let go.
void OnHold(engine::ui::Button& button, Ref<GameplayClickHandler> handler, ClickAction down, ClickAction up) {
    // Pressing and letting go are two separate events, and both need a subscriber: without the
    // second, an action such as FlyPressed would begin and never be told to end. Each event looks
    // the handler up for itself, because it may be gone by the time the button is released.
    button.onPointerDown.Subscribe([handler, down] {
        if (GameplayClickHandler* h = handler.Get()) (h->*down)();
    });
    button.onPointerUp.Subscribe([handler, up] {
        if (GameplayClickHandler* h = handler.Get()) (h->*up)();
    });
}

// Placeholder picture names: the interface draws a sprite as its colour until a texture is
// registered under the name.
std::string Icon(const std::string& name) { return "icon/" + name; }

// A canvas of its own at the root, laying its tree out in canvas units; higher sort orders draw
// over lower ones.
GameObject& MakeCanvas(engine::Engine& engine, const std::string& name, int sortOrder) {
    // The callers pass 0 for the heads-up display, 10 for the menu and 20 for the popup canvas, so
    // the menu covers the display and the help and popup cover both. A new canvas has to pick its
    // number with these three in mind.
    GameObject& canvas = engine.CreateObject(name);
    canvas.AddComponent<engine::ui::RectTransform>();  // lays the tree out in canvas units
    canvas.AddComponent<engine::ui::Canvas>().sortOrder = sortOrder;
    return canvas;
}

// The in-game menu's frame: its objects and the (still empty) page of each tab.
struct MenuFrame {
    // These are plain references and pointers, meant for use while Build is running. Whatever a
    // callback keeps for later has to be turned into a Ref first, as BindKeys does with the tabs
    // and the menu object.
    GameObject& menuUI;
    GameObject& menuPanel;
    MenuTabs& tabs;
    std::vector<GameObject*> pages;  // indexed by GameplayInterface::MenuTab
};

// The key help panel's two columns and what shows or hides the panel.
struct KeyHelp {
    // Both texts are created empty. BindKeys writes them from the finished binding list, so the
    // help cannot be filled before the bindings are set.
    engine::ui::Text& body;      // play, game over and popup
    engine::ui::Text& menuBody;  // the in-game menu
    std::function<void()> toggle;
};

// Builds the interface one panel and one tab at a time. Each builder makes its objects in the
// order the scene has always had them: names, draw order and the key help follow that order.
struct InterfaceBuilder {
    // Build initialises this struct by position, so a member added, removed or moved here needs
    // the same change in the braced list there.
    engine::Engine& engine;
    UIController& ui;                       // the display every panel fills in
    const Ref<GameplayClickHandler> click;  // what the buttons call
    // The same display as ui, in the form a callback may keep: ui serves for setting fields during
    // the build, uiRef for closures that run long after it.
    const Ref<UIController> uiRef;
    GameplayInterface& out;                 // the references the scene keeps

    GameObject& BuildHeadsUpDisplay();  // bars, labels and the map arrow; returns "defaultUI"
    // The joystick and the gameplay buttons; returns the key help button, which the help
    // panel wires.
    engine::ui::Button& BuildGameplayControls(GameObject& defaultUI);
    // Needs the object returned by BuildHeadsUpDisplay as its parent, so hiding the display hides
    // the game-over items too.
    void BuildGameOverPanel(GameObject& defaultUI);
    MenuFrame BuildMenuPanel();
    void BuildPlayerTab(GameObject& playerTab);
    void BuildBossesTab(GameObject& bossesTab);
    void BuildUpgradesTab(GameObject& upgradesTab);
    void BuildSettingsTab(GameObject& settingsTab);
    void BuildGetAPTab(GameObject& getAPTab);
    // The button comes back without an action; Build gives it one when the whole interface is
    // known.
    engine::ui::Button& BuildMenuButtons(GameObject& menuPanel);  // returns the resume button
    KeyHelp BuildKeyHelp(GameObject& popupCanvas, engine::ui::Button& helpButton);
    void BuildPopup(GameObject& popupCanvas);
    // The keyboard and gamepad bindings, and the key help's text from them.
    void BindKeys(InterfaceBindings& bindings, MenuTabs& tabs, GameObject& menuUI, const KeyHelp& help);
};

// Positions are offsets from the anchor corner with y pointing up, so {24, -24} at the top left
// means 24 units in and 24 down. The bars are stacked by hand: energy starts at -24 and is 30
// high, which ends it at -54, and water follows at -62 after a gap of 8. The same gap leads to
// -100 and -132, so a change of one bar's height moves all those below it.
GameObject& InterfaceBuilder::BuildHeadsUpDisplay() {
    GameObject& hudCanvas = MakeCanvas(engine, "HudCanvas", 0);
    GameObject& defaultUI = FillNode(engine, "defaultUI", &hudCanvas);
    out.defaultUI = Ref<GameObject>(defaultUI);

    // Level badge and the four bars, top left.
    auto& badge = Box(engine, "levelBadge", &defaultUI, kTopLeft, kTopLeft, {24.0f, -24.0f}, {110.0f, 110.0f},
                      {0.1f, 0.12f, 0.18f, 0.8f});
    Label(engine, "levelCaption", &badge.gameObject(), "LEVEL", 20.0f, kTop, kTop, {0.0f, -6.0f}, {110.0f, 26.0f},
          TextAnchor::MiddleCenter, kGold, true);
    ui.levelTextGameplay = Ref<engine::ui::Text>(Label(engine, "levelTextGameplay", &badge.gameObject(), "1", 52.0f,
                                                       kBottom, kBottom, {0.0f, 8.0f}, {110.0f, 66.0f},
                                                       TextAnchor::MiddleCenter, kWhite, true));
    auto& energy = MakeBar(engine, "healthSlider", &defaultUI, "Energy", kTopLeft, kTopLeft, {150.0f, -24.0f},
                           {440.0f, 30.0f}, {0.85f, 0.2f, 0.2f, 1.0f}, 0.0f, 1.0f, 1.0f);
    // The display handles energy and water through an OrvSlider placed on the bar's own object,
    // whereas stamina and magic are kept as bare sliders. The low mark is switched on for energy
    // alone; water keeps the component's default. The bar captioned Energy is called healthSlider
    // in both the object name and the field.
    auto& energyGauge = energy.gameObject().AddComponent<OrvSlider>();
    energyGauge.lowMarkOfRange = true;
    auto& water = MakeBar(engine, "waterSlider", &defaultUI, "Water", kTopLeft, kTopLeft, {150.0f, -62.0f},
                          {440.0f, 30.0f}, {0.2f, 0.5f, 0.95f, 1.0f}, 0.0f, 1.0f, 1.0f);
    auto& waterGauge = water.gameObject().AddComponent<OrvSlider>();
    auto& stamina = MakeBar(engine, "gameMenuStaminaSlider", &defaultUI, "Stamina", kTopLeft, kTopLeft,
                            {150.0f, -100.0f}, {440.0f, 24.0f}, {0.95f, 0.8f, 0.2f, 1.0f}, 0.0f, 1.0f, 1.0f);
    auto& magic = MakeBar(engine, "gameMenuMagicSlider", &defaultUI, "Magic", kTopLeft, kTopLeft, {150.0f, -132.0f},
                          {440.0f, 24.0f}, {0.65f, 0.35f, 0.95f, 1.0f}, 0.0f, 10.0f, 1.0f);
    ui.healthSlider = Ref<OrvSlider>(energyGauge);
    ui.waterSlider = Ref<OrvSlider>(waterGauge);
    // These two are plain sliders with different scales: stamina runs from 0 to 1 and starts full,
    // magic runs from 0 to 10 and starts at 1. A value written to one of them has to be in that
    // bar's own scale.
    ui.gameMenuStaminaSlider = Ref<engine::ui::Slider>(stamina);
    ui.gameMenuMagicSlider = Ref<engine::ui::Slider>(magic);

    // Level progress, top centre.
    auto& progress = MakeBar(engine, "levelProgressSlider", &defaultUI, "", kTop, kTop, {0.0f, -24.0f},
                             {400.0f, 22.0f}, kGold, 0.0f, 1000.0f, 0.0f);
    // The bar spans 0 to 1000, which matches the starting text "0/1000" of the label beneath it.
    // Both are starting values that have to be changed together.
    ui.levelProgressSlider = Ref<engine::ui::Slider>(progress);
    ui.currencyText = Ref<engine::ui::Text>(Label(engine, "currencyText", &defaultUI, "0/1000", 26.0f, kTop, kTop,
                                                  {0.0f, -50.0f}, {400.0f, 34.0f}, TextAnchor::MiddleCenter, kWhite));

    // Message and help labels, upper middle; hidden until a notice shows them.
    auto& msg = Label(engine, "msgText", &defaultUI, "", 54.0f, {0.5f, 0.72f}, kCentre, {0.0f, 0.0f},
                      {1400.0f, 170.0f}, TextAnchor::MiddleCenter, kWhite, true);
    // The two notices are centred at 72 % and 57 % of the display's height, so their distance
    // grows with the canvas. Their half heights add up to 85 + 55 = 140 units, and 15 % of the
    // height exceeds that once the canvas is more than about 934 units high; on a lower one the
    // boxes would overlap.
    msg.gameObject().SetActive(false);
    ui.msgText = Ref<engine::ui::Text>(msg);
    auto& help = Label(engine, "helpText", &defaultUI, "", 40.0f, {0.5f, 0.57f}, kCentre, {0.0f, 0.0f},
                       {1200.0f, 110.0f}, TextAnchor::MiddleCenter, kGold, true);
    help.gameObject().SetActive(false);
    ui.helpText = Ref<engine::ui::Text>(help);

    // The arrow that points at the mini-map (drawn top right) during the first runs.
    auto& arrowLabel = Label(engine, "arrow", &defaultUI, "Map  >>", 34.0f, kTopRight, kTopRight,
                             {-260.0f, -100.0f}, {170.0f, 60.0f}, TextAnchor::MiddleRight, kGold, true);
    // The label starts at x = -260 and its second point is at -230 on the same height, so the
    // arrow has 30 units of travel towards the right edge. The component and the object are both
    // switched off here: activating the object alone would show the arrow with its BackAndForth
    // component still disabled.
    auto& arrow = arrowLabel.gameObject().AddComponent<BackAndForth>();
    arrow.pointB = glm::vec3(-230.0f, -100.0f, 0.0f);
    arrow.SetEnabled(false);
    arrowLabel.gameObject().SetActive(false);
    out.arrow = Ref<BackAndForth>(arrow);
    return defaultUI;
}

// Everything the player presses during a run hangs under gameUI, itself a child of defaultUI.
// Hiding gameUI therefore takes away the controls and leaves the bars and notices, while hiding
// defaultUI takes away both. The object names given here are the ones BindKeys uses to tie keys to
// the buttons, so renaming a button means changing its binding as well.
engine::ui::Button& InterfaceBuilder::BuildGameplayControls(GameObject& defaultUI) {
    GameObject& gameUI = FillNode(engine, "gameUI", &defaultUI);
    out.gameUI = Ref<GameObject>(gameUI);

    GameObject& joystick = Node(engine, "joystick", &gameUI, kBottomLeft, kBottomLeft, {50.0f, 50.0f},
                                {330.0f, 330.0f});
    auto& stick = joystick.AddComponent<packages::VirtualJoystick>();
    // Both figures come from PlayerBuilder, so the stick and the horse are tuned in one place.
    // Numbers written here would drift away from the ones the horse is built with.
    stick.speed = PlayerBuilder::kJoystickSpeed;  // the horse's turn and forward pace
    stick.keyWalkDeflection = PlayerBuilder::kKeyWalkDeflection;  // keys walk, and run with Ctrl
    // The pad and the stick sit on one object, and the pad is told explicitly which stick it
    // belongs to. Hiding the object therefore takes away both together.
    joystick.AddComponent<packages::JoystickPad>().joystick = Ref<packages::VirtualJoystick>(stick);
    joystick.SetActive(false);  // the loading sequence shows it
    out.joystick = Ref<GameObject>(joystick);

    // The menu and help buttons stand 262 units in from the right edge to leave the corner to the
    // mini-map. The menu button ends 94 units below the top, and the help button begins 10 units
    // further down.
    auto& menuButton = MakeButton(engine, "menuButton", &gameUI, "Menu [Tab]", kTopRight, kTopRight,
                                  {-262.0f, -24.0f}, {150.0f, 70.0f}, kButtonColor, 26.0f);
    OnClick(menuButton, click, &GameplayClickHandler::MenuPressed);
    auto& helpButton = MakeButton(engine, "helpButton", &gameUI, "Keys [F1]", kTopRight, kTopRight,
                                  {-262.0f, -104.0f}, {150.0f, 60.0f}, kButtonColor, 24.0f);

    // The key in square brackets is only caption text. What the key does is decided by the binding
    // list in BindKeys, so a changed key needs its caption changed too; this goes for the captions
    // of the menu as well.
    auto& fly = MakeButton(engine, "flyButton", &gameUI, "Fly\n[Space]", kBottomRight, kBottomRight,
                           {-40.0f, 40.0f}, {170.0f, 170.0f}, kHoldButtonColor, 32.0f);
    OnHold(fly, click, &GameplayClickHandler::FlyPressed, &GameplayClickHandler::FlyReleased);
    auto& run = MakeButton(engine, "doubleRunButton", &gameUI, "Run x2\n[Shift]", kBottomRight, kBottomRight,
                           {-230.0f, 40.0f}, {150.0f, 150.0f}, kHoldButtonColor, 28.0f);
    OnHold(run, click, &GameplayClickHandler::DoubleRunPressed, &GameplayClickHandler::DoubleRunReleased);
    auto& drink = MakeButton(engine, "drinkButton", &gameUI, "Drink\n[E]", kBottomRight, kBottomRight,
                             {-40.0f, 230.0f}, {150.0f, 150.0f}, {0.2f, 0.45f, 0.8f, 0.9f}, 30.0f);
    OnHold(drink, click, &GameplayClickHandler::DrinkButtonPressed, &GameplayClickHandler::DrinkButtonReleased);
    // Of the five action buttons only this one is passed to the display. The others are reached
    // through their click callbacks and their names.
    ui.drinkButton = Ref<engine::ui::Button>(drink);
    auto& call = MakeButton(engine, "callButton", &gameUI, "Call\n[C]", kBottomRight, kBottomRight,
                            {-230.0f, 210.0f}, {150.0f, 100.0f}, kButtonColor, 26.0f);
    OnClick(call, click, &GameplayClickHandler::CallClicked);
    auto& attack = MakeButton(engine, "attackButton", &gameUI, "Attack\n[F]", kBottomRight, kBottomRight,
                              {-400.0f, 40.0f}, {150.0f, 150.0f}, kButtonColor, 28.0f);
    OnClick(attack, click, &GameplayClickHandler::AttackClicked);

    // One row per power button. The field pointer says where in the display the finished button's
    // reference is stored, so the loop below can treat the four alike and each row keeps the name,
    // the action and the reference of one power together.
    struct PowerButton {
        const char* name;
        const char* caption;
        ClickAction press;
        Ref<engine::ui::Button>* field;
    };
    const PowerButton powers[] = {
        {"invincibilityButton", "Shield\n[1]", &GameplayClickHandler::InvincibilityPressed, &ui.invincibilityButton},
        {"healButton", "Heal\n[2]", &GameplayClickHandler::HealingPressed, &ui.healButton},
        {"fireballButton", "Fireball\n[3]", &GameplayClickHandler::FireballPressed, &ui.fireballButton},
        {"lighteningButton", "Lightning\n[4]", &GameplayClickHandler::LighteningPressed, &ui.lighteningButton},
    };
    // The buttons run from right to left in table order: x is -40, -170, -300 and -430, and with a
    // width of 120 that leaves gaps of 10. At y = 420 they clear the drink button, whose top edge
    // is at 230 + 150 = 380. The count in the loop has to follow the number of rows.
    for (int i = 0; i < 4; ++i) {
        const PowerButton& p = powers[i];
        auto& button = MakeButton(engine, p.name, &gameUI, p.caption, kBottomRight, kBottomRight,
                                  {-40.0f - 130.0f * static_cast<float>(i), 420.0f}, {120.0f, 120.0f},
                                  kPowerButtonColor, 24.0f);
        OnClick(button, click, p.press);
        *p.field = Ref<engine::ui::Button>(button);
        button.gameObject().SetActive(false);  // shown while uses are owned
    }
    return helpButton;
}

// The headline and the box with the buttons are separate objects side by side under defaultUI, and
// both start hidden. Showing the full game-over screen means activating both, and each can also be
// shown without the other.
void InterfaceBuilder::BuildGameOverPanel(GameObject& defaultUI) {
    auto& gameOverText = Label(engine, "gameOverMessageText", &defaultUI, "Game Over", 80.0f, kCentre, kCentre,
                               {0.0f, 250.0f}, {1000.0f, 120.0f}, TextAnchor::MiddleCenter, {1.0f, 0.4f, 0.3f, 1.0f}, true);
    gameOverText.gameObject().SetActive(false);
    ui.gameOverMessageText = Ref<engine::ui::Text>(gameOverText);
    GameObject& gameOver = Node(engine, "gameOverItems", &defaultUI, kCentre, kCentre, {0.0f, -40.0f},
                                {900.0f, 480.0f});
    gameOver.AddComponent<engine::ui::Panel>().color = kBoxColor;
    Label(engine, "gameOverHint", &gameOver, "Your run is over.", 36.0f, kTop, kTop, {0.0f, -30.0f},
          {800.0f, 60.0f}, TextAnchor::MiddleCenter, kSoftWhite);
    auto& home = MakeButton(engine, "gameOverHomeButton", &gameOver, "Home [M]", kCentre, kCentre, {0.0f, 60.0f},
                            {300.0f, 90.0f});
    OnClick(home, click, &GameplayClickHandler::HomeClicked);
    auto& restart = MakeButton(engine, "restartButton", &gameOver, "Restart [Enter]", kCentre, kCentre,
                               {-220.0f, -170.0f}, {340.0f, 100.0f});
    OnClick(restart, click, &GameplayClickHandler::RestartClicked);
    auto& moreGames = MakeButton(engine, "moreGamesButton", &gameOver, "More Games [G]", kCentre, kCentre,
                                 {220.0f, -170.0f}, {340.0f, 100.0f});
    OnClick(moreGames, click, &GameplayClickHandler::ShowMoreGames);
    // The places of these two buttons are kept so that ConnectTo can pass them to the game
    // controller. They start mirrored about the centre, at x = -220 and 220; the home button's
    // place is not passed on.
    out.restartButtonRectTransform = Ref<engine::ui::RectTransform>(restart.rectTransform());
    out.moreGamesButtonRectTransform = Ref<engine::ui::RectTransform>(moreGames.rectTransform());
    gameOver.SetActive(false);
    ui.gameOverItems = Ref<GameObject>(gameOver);
}

// Builds the frame of the menu and one empty page per tab; the tab builders fill the pages
// afterwards. Unlike the game-over items and the help panel, menuUI is not switched off at the
// end, which is what leaves the menu open at the start.
MenuFrame InterfaceBuilder::BuildMenuPanel() {
    GameObject& menuCanvas = MakeCanvas(engine, "MenuCanvas", 10);
    GameObject& menuUI = FillNode(engine, "menuUI", &menuCanvas);
    out.menuUI = Ref<GameObject>(menuUI);
    GameObject& menuPanel = FillNode(engine, "menuPanel", &menuUI);
    menuPanel.AddComponent<engine::ui::Panel>().color = {0.04f, 0.06f, 0.1f, 0.93f};
    out.menuUITransform = Ref<engine::Transform>(menuUI.transform());  // shown and hidden with the menu
    auto& tabs = menuPanel.AddComponent<MenuTabs>();
    out.menuTabs = Ref<MenuTabs>(tabs);

    Label(engine, "menuTitle", &menuPanel, "Velmora", 56.0f, kTop, kTop, {0.0f, -16.0f}, {600.0f, 70.0f},
          TextAnchor::MiddleCenter, kGold, true);
    Label(engine, "adventurePointsCaption", &menuPanel, "Adventure Points", 22.0f, kTopRight, kTopRight,
          {-40.0f, -76.0f}, {360.0f, 30.0f}, TextAnchor::MiddleRight, kSoftWhite);
    ui.adventurePointsText.emplace_back(Label(engine, "adventurePointsText", &menuPanel, "0", 40.0f, kTopRight,
                                              kTopRight, {-40.0f, -24.0f}, {360.0f, 52.0f}, TextAnchor::MiddleRight,
                                              kGold, true));

    // The captions follow the order of kTabNames and of the MenuTab values, because one index
    // selects the caption, the name, the page and the MenuTabs entry. Moving a tab means moving it
    // in all of them, and the digit in the caption has to agree with its key binding.
    const char* tabCaptions[GameplayInterface::kTabCount] = {"Player [1]", "Bosses [2]", "Upgrades [3]",
                                                             "Settings [4]", "Get AP [5]"};
    std::vector<GameObject*> pages;
    for (int i = 0; i < GameplayInterface::kTabCount; ++i) {
        const std::string name = GameplayInterface::kTabNames[i];
        // The name is put together from kTabNames, and BindKeys looks for the result,
        // "playerTabButton" for example. The five buttons are 260 wide and 280 apart, from x =
        // -560 to 560, so the row spans 1380 units.
        auto& tabButton = MakeButton(engine, name + "TabButton", &menuPanel, tabCaptions[i], kTop, kTop,
                                     {-560.0f + 280.0f * static_cast<float>(i), -100.0f}, {260.0f, 70.0f},
                                     tabs.normalColor, 28.0f);
        // The closure takes a Ref to the tabs and a copy of the index. Capturing i by reference
        // would leave every button pointing at a loop counter that no longer exists when it is
        // clicked.
        const Ref<MenuTabs> tabsRef(tabs);
        tabButton.onClick.Subscribe([tabsRef, i] {
            if (tabsRef) tabsRef->ShowTab(i);
        });
        GameObject& page = engine.CreateObject(name + "Tab", &menuPanel);
        auto& rect = page.AddComponent<engine::ui::RectTransform>();
        // The page stretches with the menu: a negative sizeDelta is subtracted from the parent's
        // size, so on a canvas of 1920 by 1080 units a page measures 1760 by 740. It also sits 40
        // units lower, because the title and the tab row above need more height than the buttons
        // below.
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.sizeDelta = {-160.0f, -340.0f};
        rect.SetAnchoredPosition({0.0f, -40.0f});
        pages.push_back(&page);
        // Has to happen in index order, since ShowTab(i) is given the position in this list.
        tabs.tabs.push_back({Ref<engine::ui::Button>(tabButton), Ref<GameObject>(page)});
    }
    // Moving to another tab stores the volumes once, instead of at every step of a drag. Closing
    // the menu, going home and restarting do not switch tabs, so those paths call
    // PersistSoundValues themselves. The capture copies uiRef by name on purpose: capturing this
    // would keep a pointer to the builder, a local of Build that is gone by the time a tab is
    // left.
    tabs.onLeaveTab = [uiRef = uiRef](int leaving) {
        if (leaving == GameplayInterface::kSettingsTab && uiRef) uiRef->PersistSoundValues();
    };
    return {menuUI, menuPanel, tabs, std::move(pages)};
}

// Captions stand at x = 40 and their values at x = 250. The texts given here are starting values;
// the display gets a reference to each value it has to fill in later, while the captions need
// none.
void InterfaceBuilder::BuildPlayerTab(GameObject& playerTab) {
    Label(engine, "nameCaption", &playerTab, "Name [N]", 32.0f, kTopLeft, kTopLeft, {40.0f, -30.0f}, {200.0f, 50.0f});
    GameObject& nameObject = Node(engine, "nameField", &playerTab, kTopLeft, kTopLeft, {250.0f, -25.0f},
                                  {520.0f, 60.0f});
    auto& nameField = nameObject.AddComponent<engine::ui::InputField>();
    nameField.characterLimit = 20;
    nameField.placeholder = "Your name";
    // The name is passed on when editing ends, not at each typed character, so the display never
    // receives a half-typed name.
    nameField.onEndEdit.Subscribe([uiRef = uiRef](const std::string& name) {
        if (uiRef) uiRef->OnEndEditName(name);
    });
    ui.nameField = Ref<engine::ui::InputField>(nameField);
    Label(engine, "levelTextCaption", &playerTab, "Level", 32.0f, kTopLeft, kTopLeft, {40.0f, -110.0f},
          {200.0f, 50.0f});
    ui.levelText = Ref<engine::ui::Text>(Label(engine, "levelText", &playerTab, "1", 40.0f, kTopLeft, kTopLeft,
                                               {250.0f, -110.0f}, {300.0f, 50.0f}, TextAnchor::MiddleLeft, kGold, true));
    Label(engine, "familyCaption", &playerTab, "Family", 32.0f, kTopLeft, kTopLeft, {40.0f, -200.0f},
          {200.0f, 50.0f});
    // The members and the icon names are parallel lists, so entry i of one belongs to entry i of
    // the other and both must be extended together. Names count from 1: for i = 0 the tile is
    // myClanMember1 and the picture is icon/family1.
    for (int i = 0; i < 4; ++i) {
        ui.myClanMembers.push_back(MakeAvatar(engine, "myClanMember" + std::to_string(i + 1), &playerTab,
                                              {250.0f + 220.0f * static_cast<float>(i), -190.0f}));
        ui.myClanIcons.push_back(Icon("family" + std::to_string(i + 1)));
    }
    Label(engine, "booksCaption", &playerTab, "Books", 32.0f, kTopLeft, kTopLeft, {40.0f, -430.0f},
          {200.0f, 50.0f});
    ui.booksText = Ref<engine::ui::Text>(Label(engine, "booksText", &playerTab, "", 30.0f, kTopLeft, kTopLeft,
                                               {250.0f, -430.0f}, {1200.0f, 50.0f}));
}

// Lays out three rows of tiles at y = 0, -230 and -450. A tile is 190 high, so the rows end at
// -190, -420 and -640 with gaps of 40 and 30 between them. The tiles are hidden until the display
// has something to show, while the captions on the left are visible from the start.
void InterfaceBuilder::BuildBossesTab(GameObject& bossesTab) {
    Label(engine, "clansCaption", &bossesTab, "Clans", 30.0f, kTopLeft, kTopLeft, {20.0f, -70.0f}, {220.0f, 50.0f});
    // As on the Player tab, tile and icon name are added in the same pass so that both lists share
    // one index.
    for (int i = 0; i < 4; ++i) {
        ui.enemyClanMembers.push_back(MakeAvatar(engine, "enemyClanMember" + std::to_string(i + 1), &bossesTab,
                                                 {250.0f + 200.0f * static_cast<float>(i), 0.0f}));
        ui.enemyClanIcons.push_back(Icon("clan" + std::to_string(i + 1)));
    }
    // Each boss has two tiles, normal and super, but a single icon name that serves both. The
    // pointers lead into the display's fields, which lets one loop fill eighteen of them.
    struct BossSlot {
        const char* name;
        Ref<Avatar>* boss;
        Ref<Avatar>* superBoss;
        std::string* icon;
    };
    const BossSlot bosses[] = {
        {"darkLord", &ui.darkLordBoss, &ui.darkLordSuperBoss, &ui.darkLordIcon},
        {"flyingMonster", &ui.flyingMonsterBoss, &ui.flyingMonsterSuperBoss, &ui.flyingMonsterIcon},
        {"plantMonster", &ui.plantMonsterBoss, &ui.plantMonsterSuperBoss, &ui.plantMonsterIcon},
        {"horse", &ui.horseBoss, &ui.horseSuperBoss, &ui.horseIcon},
        {"elemental", &ui.elementalBoss, &ui.elementalSuperBoss, &ui.elementalIcon},
        {"cerebus", &ui.cerebusBoss, &ui.cerebusSuperBoss, &ui.cerebusIcon},
    };
    Label(engine, "bossesCaption", &bossesTab, "Bosses", 30.0f, kTopLeft, kTopLeft, {20.0f, -300.0f},
          {220.0f, 50.0f});
    Label(engine, "superBossesCaption", &bossesTab, "Super Bosses", 30.0f, kTopLeft, kTopLeft, {20.0f, -520.0f},
          {220.0f, 50.0f});
    // A column belongs to one boss, with its super form right below it at the same x. The columns
    // run from 250 to 1250, so the last tile ends at 1430. The row's name yields the tile names
    // and the icon: darkLord gives darkLordBoss, darkLordSuperBoss and icon/darkLord.
    for (int i = 0; i < 6; ++i) {
        const BossSlot& b = bosses[i];
        const float x = 250.0f + 200.0f * static_cast<float>(i);
        *b.boss = MakeAvatar(engine, std::string(b.name) + "Boss", &bossesTab, {x, -230.0f});
        *b.superBoss = MakeAvatar(engine, std::string(b.name) + "SuperBoss", &bossesTab, {x, -450.0f});
        *b.icon = Icon(b.name);
    }
}

// Fills the tab with three stat rows and, below them, four powers for sale. The figures written
// here, 100 for a stat and 2000 for a power, are label text and not the sums charged: a click
// carries no price and just calls the handler's method.
void InterfaceBuilder::BuildUpgradesTab(GameObject& upgradesTab) {
    struct UpgradeRow {
        const char* stat;
        const char* caption;
        const char* buyCaption;
        Ref<engine::ui::Slider>* slider;
        Ref<engine::ui::Text>* price;
        ClickAction buy;
    };
    const UpgradeRow upgrades[] = {
        {"strength", "Strength", "Upgrade [Z]", &ui.strengthSlider, &ui.strengthUpgradeText,
         &GameplayClickHandler::UpgradeStrength},
        {"attack", "Attack", "Upgrade [X]", &ui.attackSlider, &ui.attackUpgradeText,
         &GameplayClickHandler::UpgradeAttack},
        {"magic", "Magic", "Upgrade [C]", &ui.magicSlider, &ui.magicUpgradeText, &GameplayClickHandler::UpgradeMagic},
    };
    // The rows start at y = -20, -120 and -220. The bar is 40 high in a row of 70, so shifting it
    // down by 15 centres it beside its caption and its button.
    for (int i = 0; i < 3; ++i) {
        const UpgradeRow& row = upgrades[i];
        const float y = -20.0f - 100.0f * static_cast<float>(i);
        const std::string stat = row.stat;
        Label(engine, stat + "Caption", &upgradesTab, row.caption, 32.0f, kTopLeft, kTopLeft, {40.0f, y},
              {220.0f, 70.0f});
        auto& points = MakeBar(engine, stat + "Slider", &upgradesTab, "", kTopLeft, kTopLeft, {280.0f, y - 15.0f},
                               {500.0f, 40.0f}, {0.35f, 0.75f, 0.4f, 1.0f}, 0.0f, 10.0f, 1.0f);
        // Stat points are counted in whole steps on a scale from 0 to 10, and the bar starts at 1.
        points.SetWholeNumbers(true);
        *row.slider = Ref<engine::ui::Slider>(points);
        // The price tag is the upgrade button itself: at 10 points it goes, and with it the
        // way to pay for an upgrade that would add nothing.
        auto& buy = MakeButton(engine, stat + "UpgradeButton", &upgradesTab, "", kTopLeft, kTopLeft, {820.0f, y},
                               {320.0f, 70.0f});
        // The caption and the price are children of the button, so hiding the button hides both at
        // once. The price is kept as a reference in the display because its text changes; the
        // caption stays as written here.
        Label(engine, stat + "UpgradeCaption", &buy.gameObject(), row.buyCaption, 28.0f, {0.0f, 0.5f},
              {0.0f, 0.5f}, {16.0f, 0.0f}, {190.0f, 60.0f}, TextAnchor::MiddleLeft, kWhite, true);
        *row.price = Ref<engine::ui::Text>(Label(engine, stat + "UpgradeText", &buy.gameObject(), "100", 28.0f,
                                                 {1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {110.0f, 60.0f},
                                                 TextAnchor::MiddleRight, kGold, true));
        OnClick(buy, click, row.buy);
    }
    Label(engine, "powersCaption", &upgradesTab, "Powers", 32.0f, kTopLeft, kTopLeft, {40.0f, -330.0f},
          {220.0f, 50.0f});
    // The count string is a stem from which two object names are made: currentHealings becomes
    // currentHealingsTag for the box and currentHealingsText for the number in it.
    struct ShopItem {
        const char* button;
        const char* caption;
        const char* book;
        const char* count;
        Ref<EnableDisableButton>* shop;
        Ref<engine::ui::Text>* price;
        Ref<engine::ui::Text>* owned;
        ClickAction buy;
    };
    // The x1 and x3 in the captions are text for the player. Nothing here reads an amount from
    // them, so if the number of uses per purchase changes, the wording has to be changed by hand.
    const ShopItem shopItems[] = {
        {"menuInvincibilityButton", "Invincibility x1 [6]", "Needs the Light Book", "currentInvincibilities",
         &ui.menuInvincibilityButton, &ui.invincibilityButtonText, &ui.currentInvincibilitiesText,
         &GameplayClickHandler::InvincibilityMenuPressed},
        {"menuHealButton", "Healing x1 [7]", "Needs the Nature Book", "currentHealings", &ui.menuHealButton,
         &ui.healingButtonText, &ui.currentHealingsText, &GameplayClickHandler::HealingMenuPressed},
        {"menuFireballButton", "Fireball x3 [8]", "Needs the Earth Book", "currentFireballs", &ui.menuFireballButton,
         &ui.fireballButtonText, &ui.currentFireballsText, &GameplayClickHandler::FireballMenuPressed},
        {"menuLighteningButton", "Lightning x3 [9]", "Needs the Electricity Book", "currentLighteningBolts",
         &ui.menuLighteningButton, &ui.lighteningButtonText, &ui.currentLighteningBoltsText,
         &GameplayClickHandler::LighteningMenuPressed},
    };
    // The four cards are 330 wide and 360 apart, starting at x = 40, 400, 760 and 1120, so the
    // last one ends at 1450.
    for (int i = 0; i < 4; ++i) {
        const ShopItem& item = shopItems[i];
        auto& button = MakeButton(engine, item.button, &upgradesTab, "", kTopLeft, kTopLeft,
                                  {40.0f + 360.0f * static_cast<float>(i), -400.0f}, {330.0f, 180.0f},
                                  kPowerButtonColor);
        GameObject& object = button.gameObject();
        auto& caption = Label(engine, std::string(item.button) + "Caption", &object, item.caption, 28.0f, kTop, kTop,
                              {0.0f, -12.0f}, {310.0f, 44.0f}, TextAnchor::MiddleCenter, kWhite, true);
        *item.price = Ref<engine::ui::Text>(Label(engine, std::string(item.button) + "Text", &object, "2000", 34.0f,
                                                  kCentre, kCentre, {0.0f, -6.0f}, {310.0f, 44.0f},
                                                  TextAnchor::MiddleCenter, kGold, true));
        Label(engine, std::string(item.button) + "Book", &object, item.book, 20.0f, kBottom, kBottom, {0.0f, 8.0f},
              {320.0f, 30.0f}, TextAnchor::MiddleCenter, kSoftWhite);
        // The tag's centre, not its corner, is placed 6 units inside the card's top right corner.
        // At 64 by 48 units it therefore sticks out by 26 to the right and by 18 at the top, like
        // a badge.
        auto& tag = Box(engine, std::string(item.count) + "Tag", &object, kTopRight, {0.5f, 0.5f}, {-6.0f, -6.0f},
                        {64.0f, 48.0f}, {0.9f, 0.3f, 0.2f, 1.0f});
        // The tag lies over a corner of the button, and a press on it should still count as a
        // press on the card.
        tag.raycastTarget = false;
        *item.owned = Ref<engine::ui::Text>(FillLabel(engine, std::string(item.count) + "Text", &tag.gameObject(), "0",
                                                      28.0f, TextAnchor::MiddleCenter, kWhite, true));
        tag.gameObject().SetActive(false);
        // The greying component is given the card's own image, its caption and its button. The
        // price and book labels are not handed to it. The image is looked up on the button's
        // object, so this relies on MakeButton having put one there.
        auto& greyable = object.AddComponent<EnableDisableButton>();
        greyable.images.push_back(Ref<engine::ui::Image>(object.GetComponent<engine::ui::Image>()));
        greyable.text = Ref<engine::ui::Text>(caption);
        greyable.button = Ref<engine::ui::Button>(button);
        *item.shop = Ref<EnableDisableButton>(greyable);
        OnClick(button, click, item.buy);
    }
}

// Builds two volume rows and the choice of graphics quality. No volume is set here: the sliders
// keep their defaults and the texts say 0 % until the display fills them in through the stored
// references.
void InterfaceBuilder::BuildSettingsTab(GameObject& settingsTab) {
    struct VolumeRow {
        const char* name;
        const char* caption;
        Ref<engine::ui::Slider>* slider;
        Ref<engine::ui::Text>* text;
        ClickAction changed;
    };
    const VolumeRow volumes[] = {
        {"music", "Music [-/=]", &ui.musicSlider, &ui.musicText, &GameplayClickHandler::MusicValueChanged},
        {"sfx", "Effects [,/.]", &ui.sfxSlider, &ui.sfxText, &GameplayClickHandler::SFXValueChanged},
    };
    for (int i = 0; i < 2; ++i) {
        const VolumeRow& row = volumes[i];
        // The rows start at y = -40 and -150, and the graphics row below is fixed at -270. A third
        // volume row would land at -260, on top of it.
        const float y = -40.0f - 110.0f * static_cast<float>(i);
        const std::string name = row.name;
        Label(engine, name + "Caption", &settingsTab, row.caption, 30.0f, kTopLeft, kTopLeft, {40.0f, y},
              {230.0f, 60.0f});
        auto& slider = MakeControlSlider(engine, name + "Slider", &settingsTab, kTopLeft, kTopLeft,
                                         {280.0f, y - 5.0f}, {600.0f, 50.0f});
        *row.slider = Ref<engine::ui::Slider>(slider);
        *row.text = Ref<engine::ui::Text>(Label(engine, name + "Text", &settingsTab, "0 %", 32.0f, kTopLeft, kTopLeft,
                                                {940.0f, y}, {160.0f, 60.0f}, TextAnchor::MiddleLeft, kGold, true));
        // The new value is dropped because the handler's methods take no argument. As with the
        // tabs, the handler reference and the method are copied into the closure, so it does not
        // depend on the builder or on the local table.
        slider.onValueChanged.Subscribe([click = click, c = row.changed](float) {
            if (GameplayClickHandler* h = click.Get()) (h->*c)();
        });
    }
    Label(engine, "qualityCaption", &settingsTab, "Graphics", 32.0f, kTopLeft, kTopLeft, {40.0f, -270.0f},
          {220.0f, 60.0f});
    GameObject& qualityObject = Node(engine, "qualityButton", &settingsTab, kTopLeft, kTopLeft, {280.0f, -270.0f},
                                     {760.0f, 60.0f});
    // The component sits on the parent object and keeps references to its three toggles, which are
    // created as children below. Their fields are filled through the pointers in the table.
    auto& quality = qualityObject.AddComponent<QualityButton>();
    ui.qualityButton = Ref<QualityButton>(quality);
    struct QualityToggle {
        const char* name;
        const char* caption;
        Ref<engine::ui::Toggle>* field;
        void (QualityButton::*press)();
    };
    const QualityToggle toggles[] = {
        {"lowToggle", "Low [Z]", &quality.lowToggle, &QualityButton::LowPressed},
        {"mediumToggle", "Medium [X]", &quality.mediumToggle, &QualityButton::MediumPressed},
        {"highToggle", "High [C]", &quality.highToggle, &QualityButton::HighPressed},
    };
    const Ref<QualityButton> qualityRef(quality);
    // The toggles are 240 wide and 250 apart, so the last one ends at 740, inside the parent's
    // 760. Each label starts 60 units in to leave room for the toggle's mark and ends exactly at
    // the toggle's right edge.
    for (int i = 0; i < 3; ++i) {
        const QualityToggle& t = toggles[i];
        GameObject& object = Node(engine, t.name, &qualityObject, {0.0f, 0.5f}, {0.0f, 0.5f},
                                  {250.0f * static_cast<float>(i), 0.0f}, {240.0f, 60.0f});
        auto& toggle = object.AddComponent<engine::ui::Toggle>();
        Label(engine, std::string(t.name) + "Label", &object, t.caption, 30.0f, {0.0f, 0.5f}, {0.0f, 0.5f},
              {60.0f, 0.0f}, {180.0f, 56.0f});
        // Any press picks that quality; pressing the one already chosen keeps it on.
        toggle.onValueChanged.Subscribe([qualityRef, press = t.press](bool) {
            if (QualityButton* q = qualityRef.Get()) (q->*press)();
        });
        *t.field = Ref<engine::ui::Toggle>(toggle);
    }
}

// Two tiles stand side by side. The video tile is 620 wide around x = 300 and reaches from -10 to
// 610; the social tile is 520 wide around -300 and ends at -40, which leaves 30 units between
// them. Only the video tile is passed to the display, so it can be hidden without the other.
void InterfaceBuilder::BuildGetAPTab(GameObject& getAPTab) {
    GameObject& freeItems = Node(engine, "freeItems", &getAPTab, kCentre, kCentre, {300.0f, 0.0f}, {620.0f, 340.0f});
    freeItems.AddComponent<engine::ui::Image>().color = kTileColor;
    Label(engine, "freeVideoCaption", &freeItems, "Watch a video to earn", 32.0f, kTop, kTop, {0.0f, -24.0f},
          {580.0f, 50.0f}, TextAnchor::MiddleCenter, kSoftWhite);
    ui.freeVideoBonusPointsText = Ref<engine::ui::Text>(Label(engine, "freeVideoBonusPointsText", &freeItems, "200 AP",
                                                              60.0f, kCentre, kCentre, {0.0f, 20.0f}, {580.0f, 80.0f},
                                                              TextAnchor::MiddleCenter, kGold, true));
    auto& watch = MakeButton(engine, "watchVideoButton", &freeItems, "Watch [V]", kBottom, kBottom, {0.0f, 24.0f},
                             {260.0f, 80.0f});
    OnClick(watch, click, &GameplayClickHandler::ShowRewardedVideo);
    ui.freeItems = Ref<GameObject>(freeItems);

    // Rating the game and sharing it: the store page, and the share sheet of the phones.
    GameObject& social = Node(engine, "socialItems", &getAPTab, kCentre, kCentre, {-300.0f, 0.0f}, {520.0f, 340.0f});
    social.AddComponent<engine::ui::Image>().color = kTileColor;
    Label(engine, "socialCaption", &social, "Like the game?", 32.0f, kTop, kTop, {0.0f, -24.0f}, {480.0f, 50.0f},
          TextAnchor::MiddleCenter, kSoftWhite);
    auto& rate = MakeButton(engine, "rateButton", &social, "Rate Us [B]", kCentre, kCentre, {0.0f, 10.0f},
                            {260.0f, 80.0f});
    OnClick(rate, click, &GameplayClickHandler::GoToRate);
    auto& share = MakeButton(engine, "shareButton", &social, "Share [K]", kBottom, kBottom, {0.0f, 24.0f},
                             {260.0f, 80.0f});
    OnClick(share, click, &GameplayClickHandler::SharePressed);
}

// Makes the row of buttons at the foot of the menu, visible on every tab because they belong to
// the panel and not to a page. Home and restart are wired here; resume is not, since closing the
// menu needs the finished GameplayInterface.
engine::ui::Button& InterfaceBuilder::BuildMenuButtons(GameObject& menuPanel) {
    auto& resume = MakeButton(engine, "resumeButton", &menuPanel, "Play [Tab]", kBottom, kBottom, {0.0f, 30.0f},
                              {360.0f, 80.0f}, {0.2f, 0.5f, 0.3f, 0.95f}, 32.0f);
    auto& menuHome = MakeButton(engine, "homeButton", &menuPanel, "Home [M]", kBottom, kBottom, {-420.0f, 30.0f},
                                {280.0f, 80.0f});
    // The volumes are stored before the run is left, because this way out does not pass through
    // onLeaveTab: a player who moved a slider and went straight home would otherwise lose the
    // change. The game-over home button has no such step, as no slider is in reach there.
    menuHome.onClick.Subscribe([click = click] {
        if (!click) return;
        click->PersistSoundValues();
        click->HomeClicked();
    });
    auto& menuRestart = MakeButton(engine, "menuRestartButton", &menuPanel, "Restart [R]", kBottom, kBottom,
                                   {420.0f, 30.0f}, {280.0f, 80.0f});
    // The same order as for home: store the volumes first, then restart.
    menuRestart.onClick.Subscribe([click = click] {
        if (!click) return;
        click->PersistSoundValues();
        click->RestartClicked();
    });
    return resume;
}

// The two text columns share the panel's 1600 units: the left one runs from 40 to 820, the right
// one from 830 to 1570. Both end 850 units below the top, and the close button begins at 866, so a
// longer list of bindings has little room before it reaches the button.
KeyHelp InterfaceBuilder::BuildKeyHelp(GameObject& popupCanvas, engine::ui::Button& helpButton) {
    // Two columns: play, game over and popup on the left, the in-game menu on the right. The
    // panel fits the narrowest canvas it meets (about 1660 units wide on a 4:3 window).
    GameObject& helpPanel = Node(engine, "helpPanel", &popupCanvas, kCentre, kCentre, {0.0f, 0.0f}, {1600.0f, 960.0f});
    helpPanel.AddComponent<engine::ui::Panel>().color = kBoxColor;
    Label(engine, "helpTitle", &helpPanel, "Controls", 44.0f, kTop, kTop, {0.0f, -20.0f}, {600.0f, 60.0f},
          TextAnchor::MiddleCenter, kGold, true);
    auto& helpBody = Label(engine, "helpPanelText", &helpPanel, "", 24.0f, kTopLeft, kTopLeft, {40.0f, -90.0f},
                           {780.0f, 760.0f}, TextAnchor::UpperLeft, kSoftWhite);
    auto& helpMenuBody = Label(engine, "helpPanelMenuText", &helpPanel, "", 24.0f, kTopLeft, kTopLeft,
                               {830.0f, -90.0f}, {740.0f, 760.0f}, TextAnchor::UpperLeft, kSoftWhite);
    auto& helpClose = MakeButton(engine, "helpCloseButton", &helpPanel, "Close [F1]", kBottom, kBottom,
                                 {0.0f, 24.0f}, {260.0f, 70.0f});
    helpPanel.SetActive(false);
    out.helpPanel = Ref<GameObject>(helpPanel);
    const Ref<GameObject> helpRef(helpPanel);
    // Reads the panel's own flag, which is the one SetActive changes, so two calls in a row always
    // bring back the state before them. One function serves the button in the display, the close
    // button and the key, so they cannot disagree about whether the help is open.
    const auto toggleHelp = [helpRef] {
        if (GameObject* panel = helpRef.Get()) panel->SetActive(!panel->activeSelf());
    };
    helpButton.onClick.Subscribe(toggleHelp);
    helpClose.onClick.Subscribe(toggleHelp);
    return {helpBody, helpMenuBody, toggleHelp};
}

// Comes after the key help on the same canvas, and later objects draw over earlier ones, so a
// popup stays visible while the help is open.
void InterfaceBuilder::BuildPopup(GameObject& popupCanvas) {
    ui.popup = Ref<Popup>(Popup::Build(engine, popupCanvas));
}

// Ties keys and gamepad buttons to controls. An entry with a name operates the object so called;
// an entry without one runs its own function, which reports whether it took the press. The slider
// references are copied when the list is made, so the Settings tab must have been built or the
// copies would be empty. One key may appear several times: C buys magic on the Upgrades tab, picks
// high graphics on the Settings tab and calls the family in play.
void InterfaceBuilder::BindKeys(InterfaceBindings& bindings, MenuTabs& tabs, GameObject& menuUI, const KeyHelp& help) {
    const std::function<void()>& toggleHelp = help.toggle;
    engine::ui::Text& helpBody = help.body;
    engine::ui::Text& helpMenuBody = help.menuBody;
    using Kind = InterfaceBindings::Kind;
    const Ref<MenuTabs> tabsRef(tabs);
    const Ref<GameObject> menuRef(menuUI);
    // Entries without a control have no object whose visibility could rule them out, so the tab
    // keys have to ask for themselves. The test looks at the whole chain of parents, so it is also
    // false when something above the menu is hidden.
    const auto menuOpen = [menuRef] { return menuRef && menuRef->activeInHierarchy(); };
    // A settings slider moved one step by a key, through the interface as a drag would be (a
    // hidden or covered slider does not move). Values land on whole steps.
    const auto nudge = [](Ref<engine::ui::Slider> sliderRef, float direction) {
        // The result tells the bindings whether the press was used. When the slider is out of
        // reach, false lets the press go on down the list: left on the gamepad's pad turns the
        // music down on the Settings tab and throws lightning in play.
        return [sliderRef, direction]() -> bool {
            engine::ui::Slider* slider = sliderRef.Get();
            if (!slider) return false;
            const float range = slider->maxValue() - slider->minValue();
            // An empty range has no position to step from, so the press is declined.
            if (range <= 0.0f) return false;
            // Rounds to the nearest twentieth before stepping, so a slider left between steps by
            // the mouse gets back on the grid. At 0.52 the quotient is 10.4, rounded to 10; one
            // step up gives 11, which is 0.55. At 0.98 it is 20 and then 21, or 1.05, which the
            // clamp brings back to 1; a step down from 0 stays at 0.
            const float steps = std::round(slider->normalizedValue() / kVolumeKeyStep) + direction;
            const float normalized = std::clamp(steps * kVolumeKeyStep, 0.0f, 1.0f);
            // The interface is asked to perform the drag instead of the value being set directly,
            // and its answer is passed back as the result of the key press.
            return engine::ui::Interface::Of(slider->engine()).DragSlider(*slider, normalized);
        };
    };
    // Order matters: each key press operates the first binding that takes it. The menu covers
    // the heads-up display and shows one tab at a time, so a key can serve one control in play,
    // on the game-over panel and on each tab.
    bindings.bindings = {
        {"okButton", Kind::Tap, {Key::Enter, Key::Space}, {pad::South}, "Popup: OK", {}},
        {"", Kind::Tap, {Key::F1, Key::H}, {pad::Back}, "Show or hide this help", [toggleHelp] {
             // Takes the press in every state, so its keys never get to an entry further down. The
             // closure owns a copy of the function, because the KeyHelp it came from is a local of
             // Build.
             toggleHelp();
             return true;
         }},
        {"restartButton", Kind::Tap, {Key::Enter, Key::R}, {pad::South}, "Game over: restart", {}},
        {"gameOverHomeButton", Kind::Tap, {Key::M}, {pad::East}, "Game over: home", {}},
        {"moreGamesButton", Kind::Tap, {Key::G}, {pad::North}, "Game over: more games", {}},
        {"resumeButton", Kind::Tap, {Key::Tab}, {pad::Start, pad::East}, "Menu: close and play", {}},
        {"homeButton", Kind::Tap, {Key::M}, {pad::LeftStick}, "Menu: home", {}},
        {"menuRestartButton", Kind::Tap, {Key::R}, {pad::RightStick}, "Menu: restart the run", {}},
        {"playerTabButton", Kind::Tap, {Key::Alpha1}, {}, "Menu: Player tab", {}},
        {"bossesTabButton", Kind::Tap, {Key::Alpha2}, {}, "Menu: Bosses tab", {}},
        {"upgradesTabButton", Kind::Tap, {Key::Alpha3}, {}, "Menu: Upgrades tab", {}},
        {"settingsTabButton", Kind::Tap, {Key::Alpha4}, {}, "Menu: Settings tab", {}},
        {"getAPTabButton", Kind::Tap, {Key::Alpha5}, {}, "Menu: Get AP tab", {}},
        {"", Kind::Tap, {Key::Q}, {pad::LeftShoulder}, "Menu: previous tab", [tabsRef, menuOpen] {
             if (!tabsRef || !menuOpen()) return false;
             tabsRef->PreviousTab();
             return true;
         }},
        {"", Kind::Tap, {Key::E}, {pad::RightShoulder}, "Menu: next tab", [tabsRef, menuOpen] {
             // With the menu closed, false lets E go on to the drink button and the right shoulder
             // to the run button. Returning true here regardless would make both dead during play.
             // With the menu open, true stops the press at the tab change.
             if (!tabsRef || !menuOpen()) return false;
             tabsRef->NextTab();
             return true;
         }},
        {"nameField", Kind::Tap, {Key::N}, {}, "Player: type a name (Enter ends)", {}},
        {"strengthUpgradeButton", Kind::Tap, {Key::Z}, {pad::West}, "Upgrades: strength", {}},
        {"attackUpgradeButton", Kind::Tap, {Key::X}, {pad::North}, "Upgrades: attack", {}},
        {"magicUpgradeButton", Kind::Tap, {Key::C}, {pad::South}, "Upgrades: magic", {}},
        {"menuInvincibilityButton", Kind::Tap, {Key::Alpha6}, {pad::DpadUp}, "Upgrades: buy invincibility", {}},
        {"menuHealButton", Kind::Tap, {Key::Alpha7}, {pad::DpadRight}, "Upgrades: buy healing", {}},
        {"menuFireballButton", Kind::Tap, {Key::Alpha8}, {pad::DpadDown}, "Upgrades: buy fireballs", {}},
        {"menuLighteningButton", Kind::Tap, {Key::Alpha9}, {pad::DpadLeft}, "Upgrades: buy lightning", {}},
        {"", Kind::Tap, {Key::Minus}, {pad::DpadLeft}, "Settings: music down", nudge(ui.musicSlider, -1.0f)},
        {"", Kind::Tap, {Key::Equals}, {pad::DpadRight}, "Settings: music up", nudge(ui.musicSlider, 1.0f)},
        {"", Kind::Tap, {Key::Comma}, {pad::DpadDown}, "Settings: effects down", nudge(ui.sfxSlider, -1.0f)},
        {"", Kind::Tap, {Key::Period}, {pad::DpadUp}, "Settings: effects up", nudge(ui.sfxSlider, 1.0f)},
        {"lowToggle", Kind::Tap, {Key::Z}, {pad::West}, "Settings: low graphics", {}},
        {"mediumToggle", Kind::Tap, {Key::X}, {pad::North}, "Settings: medium graphics", {}},
        {"highToggle", Kind::Tap, {Key::C}, {pad::South}, "Settings: high graphics", {}},
        {"watchVideoButton", Kind::Tap, {Key::V}, {pad::South}, "Get AP: watch a video", {}},
        {"rateButton", Kind::Tap, {Key::B}, {pad::West}, "Get AP: rate the game", {}},
        {"shareButton", Kind::Tap, {Key::K}, {pad::North}, "Get AP: share the game", {}},
        {"menuButton", Kind::Tap, {Key::Tab}, {pad::Start}, "Open the menu (pauses)", {}},
        {"flyButton", Kind::Hold, {Key::Space}, {pad::South}, "Fly up (hold)", {}},
        {"doubleRunButton", Kind::Hold, {Key::LeftShift, Key::RightShift}, {pad::RightShoulder}, "Run twice as fast (hold)", {}},
        {"drinkButton", Kind::Hold, {Key::E}, {pad::West}, "Drink in water (hold)", {}},
        {"callButton", Kind::Tap, {Key::C}, {pad::North}, "Call the family", {}},
        {"attackButton", Kind::Tap, {Key::F}, {pad::East}, "Attack", {}},
        {"invincibilityButton", Kind::Tap, {Key::Alpha1}, {pad::DpadUp}, "Invincibility", {}},
        {"healButton", Kind::Tap, {Key::Alpha2}, {pad::DpadRight}, "Heal", {}},
        {"fireballButton", Kind::Tap, {Key::Alpha3}, {pad::DpadDown}, "Fireball", {}},
        {"lighteningButton", Kind::Tap, {Key::Alpha4}, {pad::DpadLeft}, "Lightning", {}},
    };
    // Sorts the entries by how their help text begins, so that wording has a function: a menu
    // entry without one of these prefixes would turn up in the left column. "Open the menu
    // (pauses)" lacks them and is listed with the play keys. Searching backwards from position 0
    // tests the beginning alone, so "Menu:" in the middle of a text does not count.
    const auto inMenu = [](const InterfaceBindings::Binding& b) {
        for (const char* prefix : {"Menu:", "Player:", "Upgrades:", "Settings:", "Get AP:"})
            if (b.help.rfind(prefix, 0) == 0) return true;
        return false;
    };
    // The two columns use opposite tests on one list, so each entry belongs to exactly one of them
    // and a new binding needs no extra work here. Walking, the mouse and Esc are not in the list,
    // which is why their lines are written out by hand.
    helpBody.text = "W A S D / arrows  -  Walk; hold Ctrl as well to run\n"
                    "Left stick / drag the pad  -  Walk; push further to run\n"
                    "Mouse  -  click any button; drag the sliders\n" +
                    bindings.HelpText([&](const InterfaceBindings::Binding& b) { return !inMenu(b); }) +
                    "\nEsc  -  Quit the game";
    helpMenuBody.text = "In the menu\n" + bindings.HelpText(inMenu);
}

}  // namespace

// Builds everything in one pass and returns a bundle of references; the caller then hands them on
// with ConnectTo. The upgrade sound is optional: with a null clip no audio source is made and the
// display's upgradeSource stays empty. The canvases and panels are made in drawing order, and the
// menu is left open on the Player tab.
GameplayInterface GameplayInterface::Build(engine::Engine& engine, std::shared_ptr<const engine::AudioClip> upgradeClip) {
    GameplayInterface out;

    // The display's own object stays inactive until every reference is set: its creation step
    // runs when it is activated at the end.
    GameObject& controllerObject = engine.CreateObject("UIController");
    controllerObject.SetActive(false);
    auto& ui = controllerObject.AddComponent<UIController>();
    // The handler and the key bindings live on the display's object, so they are inactive for as
    // long as it is, and no key can act on a half-built interface.
    auto& handler = controllerObject.AddComponent<GameplayClickHandler>();
    auto& bindings = controllerObject.AddComponent<InterfaceBindings>();
    out.uiController = Ref<UIController>(ui);
    out.clickHandler = Ref<GameplayClickHandler>(handler);
    out.bindings = Ref<InterfaceBindings>(bindings);
    if (upgradeClip) {
        auto& source = controllerObject.AddComponent<engine::AudioSource>();
        source.SetClip(std::move(upgradeClip));
        ui.upgradeSource = Ref<engine::AudioSource>(source);
    }
    // The builder writes straight into out through a reference, so out is complete as soon as the
    // last panel is built. The builder itself ends with this function.
    InterfaceBuilder builder{engine, ui, Ref<GameplayClickHandler>(handler), Ref<UIController>(ui), out};

    // Heads-up display
    GameObject& defaultUI = builder.BuildHeadsUpDisplay();
    // Its action has to wait for BuildKeyHelp, because the panel it opens belongs to the topmost
    // canvas, which is made last.
    engine::ui::Button& helpButton = builder.BuildGameplayControls(defaultUI);
    builder.BuildGameOverPanel(defaultUI);

    // In-game menu, over the display; open when the scene starts
    MenuFrame menu = builder.BuildMenuPanel();
    // The pages are picked by their MenuTab value, which works because BuildMenuPanel added them
    // in that order.
    builder.BuildPlayerTab(*menu.pages[kPlayerTab]);
    builder.BuildBossesTab(*menu.pages[kBossesTab]);
    builder.BuildUpgradesTab(*menu.pages[kUpgradesTab]);
    builder.BuildSettingsTab(*menu.pages[kSettingsTab]);
    builder.BuildGetAPTab(*menu.pages[kGetAPTab]);
    engine::ui::Button& resume = builder.BuildMenuButtons(menu.menuPanel);
    // The pages are built without being hidden one by one; this call settles which of them is seen
    // first.
    menu.tabs.ShowTab(kPlayerTab);

    // Key help and the popup, over everything
    GameObject& popupCanvas = MakeCanvas(engine, "PopupCanvas", 20);
    const KeyHelp help = builder.BuildKeyHelp(popupCanvas, helpButton);
    builder.BuildPopup(popupCanvas);

    // Closing the menu, and the keys
    const GameplayInterface closer = out;
    // The closure owns a copy of the references, as out is a local that is returned. The copy must
    // be taken after the builders have run: an earlier one would hold an empty menuUI and gameUI,
    // and closing would leave the menu on the screen.
    resume.onClick.Subscribe([closer] { closer.CloseMenu(); });
    builder.BindKeys(bindings, menu.tabs, menu.menuUI, help);

    // Every reference is set: the display runs its creation step now.
    controllerObject.SetActive(true);
    return out;
}

// Copies the references the game controller works with, so it has to be called on the result of
// Build; on a default-made object it would overwrite the controller's fields with whatever the
// empty bundle holds. The handler, the tabs and the help panel are not passed on.
void GameplayInterface::ConnectTo(GameController& gc) const {
    gc.uiController = uiController;
    gc.joystick = joystick;
    gc.defaultUI = defaultUI;
    gc.gameUI = gameUI;
    gc.menuUI = menuUI;
    gc.menuUITransform = menuUITransform;
    gc.restartButtonRectTransform = restartButtonRectTransform;
    gc.moreGamesButtonRectTransform = moreGamesButtonRectTransform;
}

// Notices need just the display, for its texts, and the map arrow.
void GameplayInterface::ConnectTo(GameNotices& notices) const {
    notices.uiController = uiController;
    notices.arrow = arrow;
}

// The one path for leaving the menu back to the game, used by the resume button and through it by
// its keys. Without a handler nothing is changed at all, so the menu is never hidden while the
// game is left uninformed.
void GameplayInterface::CloseMenu() const {
    GameplayClickHandler* handler = clickHandler.Get();
    if (!handler) return;
    // Stored first, because closing hides the menu without leaving the Settings tab, so onLeaveTab
    // does not run.
    handler->PersistSoundValues();
    if (GameObject* menu = menuUI.Get()) menu->SetActive(false);
    // The controls come back here because gameUI is an object separate from the menu; hiding the
    // one does not show the other.
    if (GameObject* controls = gameUI.Get()) controls->SetActive(true);
    handler->MenuClosePressed();
    // Comes last, when the menu is gone and the controls are back, so play does not resume behind
    // a covered screen. It is declared to act only while the game is paused or ended, so the menu
    // that is open before the start is closed through MenuClosePressed alone.
    handler->ResumeClicked();
}

}  // namespace velmora
