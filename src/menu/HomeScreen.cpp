/*
 * Builds the home screen in one pass: a canvas filled by a panel, three labels, two buttons, and a
 * separate object that ties keys and gamepad buttons to those two. Nothing is kept afterwards; the
 * click handlers carry what they need, and the screen is left by loading the gameplay scene or by
 * quitting.
 */
#include "menu/HomeScreen.h"

#include <string>

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/InterfaceBindings.h"
#include "ui/widgets/InterfaceKit.h"

namespace velmora {

using engine::GameObject;
using engine::Key;
using engine::ui::TextAnchor;
using pad = engine::GamepadButton;
using namespace interface_kit;

void HomeScreen::Build(engine::Engine& engine) {
    engine.time().timeScale = 1.0f;  // a paused menu may have sent us here

    GameObject& canvas = engine.CreateObject("HomeCanvas");
    canvas.AddComponent<engine::ui::RectTransform>();  // lays the tree out in canvas units
    canvas.AddComponent<engine::ui::Canvas>();
    GameObject& screen = FillNode(engine, "homeScreen", &canvas);
    screen.AddComponent<engine::ui::Panel>().color = kBoxColor;

    Label(engine, "homeTitle", &screen, "Velmora", 120.0f, kTop, kTop, {0.0f, -160.0f}, {1200.0f, 160.0f},
          TextAnchor::MiddleCenter, kGold, true);
    // Level and points are read once, while building, so a later change to them does not show
    // until the screen is built again.
    Label(engine, "homeLevelText", &screen, "Level " + std::to_string(Controller::GetLevel()), 44.0f, kTop, kTop,
          {0.0f, -360.0f}, {1000.0f, 60.0f}, TextAnchor::MiddleCenter, kSoftWhite);
    Label(engine, "homeAdventurePointsText", &screen,
          std::to_string(Controller::GetCurrency()) + " Adventure Points", 44.0f, kTop, kTop, {0.0f, -430.0f},
          {1000.0f, 60.0f}, TextAnchor::MiddleCenter, kSoftWhite);

    auto& play = MakeButton(engine, "homePlayButton", &screen, "Play [Enter]", kCentre, kCentre, {0.0f, -120.0f},
                            {420.0f, 110.0f}, kHoldButtonColor, 40.0f);
    engine::Engine* world = &engine;  // outlives every scene
    // The handlers hold a copy of the pointer and run after Build has returned, so they must not
    // capture its locals by reference.
    play.onClick.Subscribe([world] {
        world->UnloadUnusedAssets();
        world->scenes().LoadScene(kGameplayScene);
    });
    auto& quit = MakeButton(engine, "homeQuitButton", &screen, "Quit [Esc]", kCentre, kCentre, {0.0f, -270.0f},
                            {420.0f, 90.0f}, kButtonColor, 34.0f);
    quit.onClick.Subscribe([world] { world->RequestQuit(); });

    GameObject& keys = engine.CreateObject("HomeKeys");
    auto& bindings = keys.AddComponent<InterfaceBindings>();
    using Kind = InterfaceBindings::Kind;
    // The first entry of a row repeats the name given to a button above; renaming one without the
    // other would leave the keys without their button.
    bindings.bindings = {
        {"homePlayButton", Kind::Tap, {Key::Enter, Key::Space}, {pad::South, pad::Start}, "Play", {}},
        {"homeQuitButton", Kind::Tap, {Key::Escape}, {pad::Back}, "Quit the game", {}},
    };
}

}  // namespace velmora
