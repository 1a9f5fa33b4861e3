#pragma once
// Assembles the menu scene ("MenuScene"): the background with the horse (in the stored skin)
// chased by a creature, the main panel and the panels the Menu slides over it (upgrades,
// Adventure Points, settings, the player's family with the egg clocks, the enemy clans, the
// skin editor, loading), the popup, and the keyboard and gamepad bindings of every button.
// Widgets are named after the fields that hold them ("adventurePointsText", "strengthSlider")
// or "<what>Button", so scripts and tests click them by name. Each panel's 3D models stand on a
// "<panel>Stage" object below the panel, so they slide out of view with it.

namespace engine {
class Engine;
}

namespace velmora {

struct MenuScene {
    static void Build(engine::Engine& engine);
};

}  // namespace velmora
