#include "world/scene/GameLayers.h"

#include "engine/core/Layers.h"

namespace velmora {

void GameLayers::Name() {
    struct Slot {
        int layer;
        const char* name;
    };
    static constexpr Slot kSlots[] = {
        {4, "Water"},   {5, "UI"},      {8, "Enemy"},    {9, "EnemyDead"},
        {10, "Player"}, {11, "Family"}, {kTerrainLayer, "Terrain"}, {13, "Effects"},
    };
    for (const Slot& s : kSlots) engine::Layers::SetName(s.layer, s.name);
    // The trigger zones on Ignore Raycast (the horse's provoking zone, the camps', the casters'
    // reach, the fires) wait for creatures and the horse, never for the ground; a zone meeting
    // the terrain's height field would test every triangle under it each physics step.
    engine::Layers::SetCollision(engine::Layers::kIgnoreRaycast, kTerrainLayer, false);
}

}  // namespace velmora
