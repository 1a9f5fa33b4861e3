/*
 * Keeps follower renderers in step with two sources: Sync compares each source's first two slots
 * with the pair from the last copy and calls CopySlots only on a difference, while OnCloned remaps
 * the references.
 */
#include "world/models/MaterialMirror.h"

#include "engine/core/Engine.h"

namespace velmora {

void MaterialMirror::OnCloned(const engine::CloneMap& map) {
    sources.mainRenderer = map.Map(sources.mainRenderer);
    sources.wingsRenderer = map.Map(sources.wingsRenderer);
    for (auto& r : bodyFollowers) r = map.Map(r);
    for (auto& r : wingsFollowers) r = map.Map(r);
    // The next Sync must copy even if the sources still match body_ and wings_.
    copied_ = false;
}

void MaterialMirror::CopySlots(const engine::Renderer& from, std::vector<engine::Ref<engine::Renderer>>& to) {
    for (const auto& ref : to) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        std::vector<std::shared_ptr<engine::Material>> slots = r->materials();
        // A follower with one slot gets slot 0 alone, and slots past the second keep their own
        // material.
        for (std::size_t i = 0; i < 2 && i < slots.size(); ++i) slots[i] = from.material(i);
        r->SetMaterials(std::move(slots));
    }
}

void MaterialMirror::Sync() {
    if (engine::Renderer* main = sources.mainRenderer.Get()) {
        if (!copied_ || main->material(0) != body_[0] || main->material(1) != body_[1]) {
            body_[0] = main->material(0);
            body_[1] = main->material(1);
            CopySlots(*main, bodyFollowers);
        }
    }
    if (engine::Renderer* wings = sources.wingsRenderer.Get()) {
        if (!copied_ || wings->material(0) != wings_[0] || wings->material(1) != wings_[1]) {
            wings_[0] = wings->material(0);
            wings_[1] = wings->material(1);
            CopySlots(*wings, wingsFollowers);
        }
    }
    copied_ = true;
}

}  // namespace velmora
