/*
 * Keeps references to its member toggles and turns the others off when one comes on. References
 * that no longer resolve are skipped on reading and dropped at the next Register or Unregister.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* live = t.Get()) out.push_back(live);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto all = toggles();
    return std::any_of(all.begin(), all.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Walks a copy of the list, so a handler that joins or leaves the group does not disturb the
    // loop.
    for (Toggle* t : toggles())
        if (t != &toggle && t->isOn()) t->SetIsOnFromGroup(false);
}

void ToggleGroup::Register(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // Registering again is harmless to the list: the toggle keeps its single entry and its place
    // in the order.
    for (const Ref<Toggle>& t : toggles_)
        if (t.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

}  // namespace engine::ui
