/*
 * Holds an on/off state, keeps the checkmark graphic in step with it and works with the group on
 * who stays on. Clicks and the public setters go through Set, which applies the last-one rule and
 * tells the group. The group answers through SetIsOnFromGroup, which does neither, so the calls do
 * not loop.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.Map(graphic);
    group_ = map.Map(group_);
    // The copied reference alone does not make the clone a member; the group's own list needs it
    // too.
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
}

bool Toggle::GroupRules() const {
    const ToggleGroup* g = group_.Get();
    return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_.Reset(group);
    if (!group) return;
    group->Register(*this);
    if (isOn_ && GroupRules()) group->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && GroupRules() && !group_->allowSwitchOff) {
        const auto active = group_->ActiveToggles();
        // Refuses only when this toggle is the sole one on; if two are on, either may go off.
        if (active.size() == 1 && active.front() == this) return;  // the last one on stays on
    }
    isOn_ = on;
    ShowGraphic();
    // The state is already stored here, so handlers of the toggles being turned off see this one
    // on. Its own event comes last, after the others are off.
    if (on && GroupRules()) group_->NotifyToggleOn(*this);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetIsOnFromGroup(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic.Get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

// Catches a graphic that was assigned or switched outside Set.
void Toggle::OnLayout(const PaintContext&) { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Paint(Painter& painter, const PaintContext& context) const {
    if (graphic) return;
    const Rect& r = context.rect;
    const float side = std::min(r.size.x, r.size.y);
    const Rect box{{r.min.x, r.center().y - side * 0.5f}, {side, side}};
    const glm::vec4 tint = stateColor();
    painter.FillRect(box, boxColor * tint, side * 0.15f);
    if (isOn_) {
        // A side of 100 gives an inset of 22 and a check 56 wide.
        const float inset = side * 0.22f;
        painter.FillRect({box.min + inset, box.size - 2.0f * inset}, checkColor * tint, side * 0.08f);
    }
}

}  // namespace engine::ui
