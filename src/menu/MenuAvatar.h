#pragma once
// A model of the menu's scenery that plays its clips in turn for ever, each a set number of
// times before the next.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

namespace velmora {

class MenuAvatar : public engine::Cloneable<MenuAvatar> {
public:
    MenuAvatar() = default;

    // --- lifecycle ---
    void Start() override;  // plays the first clip
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Cross-fades to anims[index], holds it for its length × animTimes[index] seconds, then
    // moves on to the next clip (back to the first after the last).
    void PlayNext();

    // --- set by the scene ---
    engine::Ref<engine::Animation> myAnimation;
    std::vector<std::string> anims;  // clip names, in the order played
    std::vector<int> animTimes;      // times each clip plays before the next; a missing entry counts 1
    int index = 0;                   // the clip played next
};

}  // namespace velmora
