#pragma once
// An on/off switch: a click flips it while interactable. In a ToggleGroup, turning it on
// turns the group's others off. onValueChanged is raised only on a real change.
//
// Looks: with `graphic` set (a checkmark image), that graphic is enabled exactly while the
// toggle is on; without it the toggle draws a box at its left edge with a check inside.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    Toggle() = default;
    // A copy takes the settings and the state, not the subscribers; it joins its group in
    // OnCloned.
    Toggle(const Toggle&) = default;

    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;
    void OnLayout(const PaintContext& context) override;
    void Paint(Painter& painter, const PaintContext& context) const override;
    void OnPointerClick(const PointerEvent& event) override;

    // --- operations ---
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.Get(); }
    // Leaves the old group and joins `group` (nullptr: none). Joining while on turns the
    // group's others off.
    void SetGroup(ToggleGroup* group);

    // --- notifications ---
    Event<bool> onValueChanged;  // the new state

    // --- settings ---
    Ref<Graphic> graphic;  // the checkmark; empty: drawn by the toggle
    glm::vec4 boxColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 checkColor{0.2f, 0.2f, 0.2f, 1.0f};

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void SetIsOnFromGroup(bool on);  // the group turns it off: no last-one rule
    void ShowGraphic() const;
    bool GroupRules() const;         // the group is live and so is this toggle

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
