/*
 * Dresses the preview horse and plays its clip. The stored index enters at Start and a pressed
 * button's index leaves through MatButtonPressed, both by way of SetMaterial, whose range check
 * keeps a bad index out of the preview and out of the store.
 */
#include "menu/EditPanel.h"

#include <spdlog/spdlog.h>

#include "data/Controller.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Renderer.h"
#include "player/AnimationExtensions.h"

namespace velmora {

void EditPanel::OnCloned(const engine::CloneMap& map) {
    avatarRenderer.mainRenderer = map.Map(avatarRenderer.mainRenderer);
    avatarRenderer.wingsRenderer = map.Map(avatarRenderer.wingsRenderer);
    avatarAnimation = map.Map(avatarAnimation);
}

void EditPanel::Start() { SetMaterial(Controller::GetAvatarMatIndex()); }

bool EditPanel::SetMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(mats.size())) {
        spdlog::warn("EditPanel: skin {} is not among the {} colour schemes; the preview keeps its colours", index,
                     mats.size());
        return false;
    }
    const MaterialCollection& m = mats[static_cast<std::size_t>(index)];
    avatarRenderer.Wear(m);
    shownIndex = index;
    return true;
}

void EditPanel::MatButtonPressed(int index) {
    if (SetMaterial(index)) Controller::SetAvatarMatIndex(index);
}

void EditPanel::StartAnimation() {
    // Ends a clip still running; otherwise its sequence would run on beside the new one, and
    // playing_ would hold just the newer handle.
    StopAnimation();
    playing_ = StartSequence(
        AnimationExtensions::Play(avatarAnimation.Get(), avatarAnimName, false, [] { spdlog::info("onComplete"); }));
}

void EditPanel::StopAnimation() {
    if (playing_ != 0) StopSequence(playing_);
    // Zeroed so that a second stop finds no sequence to end.
    playing_ = 0;
    if (engine::Animation* animation = avatarAnimation.Get()) animation->Stop();
}

}  // namespace velmora
