/*
 * Keeps one page active by running every change through ShowTab, which walks all tabs and sets
 * both page and tint from the chosen index. NextTab and PreviousTab only work out a wrapped index
 * for it.
 */
#include "ui/widgets/MenuTabs.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace velmora {

void MenuTabs::OnCloned(const engine::CloneMap& map) {
    for (Tab& tab : tabs) {
        tab.button = map.Map(tab.button);
        tab.page = map.Map(tab.page);
    }
}

void MenuTabs::ShowTab(int index) {
    if (index < 0 || index >= tabCount()) {
        spdlog::warn("MenuTabs on '{}': no tab {} (has {})", gameObject().name(), index, tabCount());
        return;
    }
    // Skipped on the first show (-1) and when the same tab is chosen again.
    if (selected >= 0 && selected != index && onLeaveTab) onLeaveTab(selected);
    selected = index;
    for (int i = 0; i < tabCount(); ++i) {
        const Tab& tab = tabs[static_cast<std::size_t>(i)];
        if (engine::GameObject* page = tab.page.Get()) page->SetActive(i == index);
        if (engine::ui::Button* button = tab.button.Get())
            if (auto* image = button->GetComponent<engine::ui::Image>())
                image->color = i == index ? selectedColor : normalColor;
    }
}

void MenuTabs::NextTab() {
    // With 5 tabs, -1 gives 0 and 4 wraps to 0.
    if (tabCount() > 0) ShowTab((selected + 1 + tabCount()) % tabCount());
}

void MenuTabs::PreviousTab() {
    if (tabCount() > 0) ShowTab(selected <= 0 ? tabCount() - 1 : selected - 1);
}

}  // namespace velmora
