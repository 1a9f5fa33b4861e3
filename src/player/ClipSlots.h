#pragma once
// The horse components' animation slots: slot i is the i-th clip the model's Animation lists,
// so a component names its clips by slot number and the model decides what each slot plays.

#include <string>
#include <string_view>
#include <vector>

namespace engine { class GameObject; }

namespace velmora {

class ClipSlots {
public:
    // The clip names of `model`'s Animation in list order; empty without a model or Animation.
    static std::vector<std::string> Gather(const engine::GameObject* model);
    // Cross-fades to slot `index`; the clip's length in seconds. 0 (and a warning naming `who`)
    // when the model has no Animation or no such slot.
    static float Play(engine::GameObject* model, const std::vector<std::string>& slots, int index,
                      std::string_view who);
    // Sets the playback speed of slot `index`; nothing when the slot is missing.
    static void SetSpeed(engine::GameObject* model, const std::vector<std::string>& slots, int index, float speed);
};

}  // namespace velmora
