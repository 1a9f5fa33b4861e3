#pragma once
// Radio-button behaviour for the toggles that name it as their group: turning one on turns
// the others off. Without `allowSwitchOff` the last one on stays on when clicked (or set off).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    ToggleGroup() = default;
    // A copy starts without members; the copied toggles join it (Toggle::OnCloned).
    ToggleGroup(const ToggleGroup&) = default;

    // --- operations ---
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // those on, in joining order
    std::vector<Toggle*> toggles() const;        // live members, in joining order
    // Turns every other member off (with their notifications).
    void NotifyToggleOn(Toggle& toggle);
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

    // --- settings ---
    bool allowSwitchOff = false;  // the last toggle on may be turned off

private:
    RunState<std::vector<Ref<Toggle>>> toggles_;
};

}  // namespace engine::ui
