/*
 * Activates the scenery group whose index Controller has stored, then tells Controller to update
 * that index.
 */
#include "ui/widgets/LiveSceneHandler.h"

#include <spdlog/spdlog.h>

#include "data/Controller.h"
#include "engine/core/Engine.h"

namespace velmora {

void LiveSceneHandler::OnCloned(const engine::CloneMap& map) {
    for (auto& group : liveCombinations) group = map.Map(group);
}

void LiveSceneHandler::Start() {
    const std::int32_t index = Controller::GetCombinationValue();
    // With three groups only 0 to 2 pass; an empty Ref inside the range also ends in the warning.
    if (index >= 0 && static_cast<std::size_t>(index) < liveCombinations.size() && liveCombinations[index])
        liveCombinations[index]->SetActive(true);
    else
        spdlog::warn("LiveSceneHandler on '{}': no scenery group {} (has {}); add one per stored combination",
                     gameObject().name(), index, liveCombinations.size());
    Controller::UpdateCombinationValue();
}

}  // namespace velmora
