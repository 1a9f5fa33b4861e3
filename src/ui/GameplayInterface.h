#pragma once
// Builds the gameplay scene's whole interface: the heads-up display (laid out for a 16:9
// window, still usable at 4:3), the joystick pad, the gameplay buttons, the message and help
// labels, the game-over panel, the in-game menu with its five tabs, the key help panel and the
// popup, with the UIController, the button handlers and the keyboard and gamepad bindings.
// On-screen objects are named after the fields that hold them ("healthSlider", "drinkButton",
// "resumeButton"...), so scripts and tests find and click them by name.

#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Engine;
class GameObject;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace velmora {

class BackAndForth;
class GameController;
class GameNotices;
class GameplayClickHandler;
class InterfaceBindings;
class MenuTabs;
class UIController;

struct GameplayInterface {
    // The menu's tabs, in tab order: the index MenuTabs shows and reports.
    enum MenuTab : int { kPlayerTab, kBossesTab, kUpgradesTab, kSettingsTab, kGetAPTab, kTabCount };
    // Their names, by tab (the pages are "<name>Tab", the buttons "<name>TabButton").
    static constexpr const char* kTabNames[kTabCount] = {"player", "bosses", "upgrades", "settings", "getAP"};

    engine::Ref<UIController> uiController;
    engine::Ref<GameplayClickHandler> clickHandler;
    engine::Ref<InterfaceBindings> bindings;
    engine::Ref<MenuTabs> menuTabs;
    engine::Ref<engine::GameObject> joystick;  // carries the VirtualJoystick and its pad; hidden at first
    engine::Ref<engine::GameObject> defaultUI;
    engine::Ref<engine::GameObject> gameUI;
    engine::Ref<engine::GameObject> menuUI;
    engine::Ref<engine::Transform> menuUITransform;  // the menu panel; open when the scene starts
    engine::Ref<BackAndForth> arrow;                 // points at the mini-map; hidden and disabled
    engine::Ref<engine::ui::RectTransform> restartButtonRectTransform;
    engine::Ref<engine::ui::RectTransform> moreGamesButtonRectTransform;
    engine::Ref<engine::GameObject> helpPanel;

    // Makes the interface in the engine's current scene. `upgradeClip` is what buying plays
    // (may be null: nothing plays). The UIController runs its creation step at the end.
    static GameplayInterface Build(engine::Engine& engine, std::shared_ptr<const engine::AudioClip> upgradeClip);
    // Sets the game controller's interface references.
    void ConnectTo(GameController& gameController) const;
    // Gives the notices their labels and the map arrow.
    void ConnectTo(GameNotices& notices) const;
    // Closes the in-game menu: stores the sound settings, shows the gameplay controls again,
    // refreshes the power buttons and resumes a paused game.
    void CloseMenu() const;
};

}  // namespace velmora
