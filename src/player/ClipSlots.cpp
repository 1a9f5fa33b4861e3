/*
 * Turns the clip list of a model's Animation into numbered slots, and plays a clip or changes its
 * speed by slot number. Gather copies the names; the caller keeps that list and passes it back to
 * Play and SetSpeed, so a slot number means something only together with the model its list was
 * gathered from. Both look the Animation up again on each call, so a missing model is caught
 * there.
 */
#include "player/ClipSlots.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace velmora {

namespace {
engine::Animation* AnimationOf(engine::GameObject* model) {
    return model ? model->GetComponent<engine::Animation>() : nullptr;
}
// Tested before each cast to size_t, where -1 would become a huge index.
bool Has(const std::vector<std::string>& slots, int index) {
    return index >= 0 && index < static_cast<int>(slots.size());
}
}  // namespace

std::vector<std::string> ClipSlots::Gather(const engine::GameObject* model) {
    std::vector<std::string> names;
    const auto* anim = model ? model->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return names;
    for (int i = 0; i < anim->GetClipCount(); ++i) names.push_back(anim->ClipNameAt(i));
    return names;
}

float ClipSlots::Play(engine::GameObject* model, const std::vector<std::string>& slots, int index,
                      std::string_view who) {
    engine::Animation* anim = AnimationOf(model);
    if (!anim || !Has(slots, index)) {
        spdlog::warn("{}: the model has no animation slot {} ({} clips listed)", who, index, slots.size());
        return 0.0f;
    }
    const std::string& name = slots[static_cast<std::size_t>(index)];
    anim->CrossFade(name);
    const engine::AnimationState* s = anim->State(name);
    // A listed name for which the Animation has no state also gives 0, but without the warning.
    return s ? s->length() : 0.0f;
}

void ClipSlots::SetSpeed(engine::GameObject* model, const std::vector<std::string>& slots, int index, float speed) {
    engine::Animation* anim = AnimationOf(model);
    if (!anim || !Has(slots, index)) return;
    if (engine::AnimationState* s = anim->State(slots[static_cast<std::size_t>(index)])) s->speed = speed;
}

}  // namespace velmora
