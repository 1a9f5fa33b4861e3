#pragma once
// Shows one of several alternative scenery groups, a different one each time it starts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class LiveSceneHandler : public engine::Cloneable<LiveSceneHandler> {
public:
    LiveSceneHandler() = default;

    // --- lifecycle ---
    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

    // --- set by the scene ---
    std::vector<engine::Ref<engine::GameObject>> liveCombinations;  // all inactive at start
};

}  // namespace velmora
