#pragma once
// The in-game menu's tabs: one button per tab along the top, and exactly one tab page shown.
// The selected tab's button is tinted.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace velmora {

class MenuTabs : public engine::Cloneable<MenuTabs> {
public:
    struct Tab {
        engine::Ref<engine::ui::Button> button;  // switches to the tab
        engine::Ref<engine::GameObject> page;    // shown only while the tab is selected
    };

    MenuTabs() = default;

    // --- lifecycle ---
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Shows tab `index` and hides the others; an index out of range is logged and ignored.
    void ShowTab(int index);
    void NextTab();
    void PreviousTab();
    int selectedIndex() const { return selected; }
    int tabCount() const { return static_cast<int>(tabs.size()); }

    // --- set by the scene ---
    std::vector<Tab> tabs;
    glm::vec4 selectedColor{0.95f, 0.75f, 0.25f, 1.0f};  // the selected tab's button image
    glm::vec4 normalColor{0.3f, 0.3f, 0.35f, 1.0f};
    // Runs before the page changes, with the index being left (the settings store on leaving).
    engine::RunState<std::function<void(int)>> onLeaveTab;

    // --- state ---
    int selected = -1;  // no tab shown yet
};

}  // namespace velmora
