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
        {10, "Player"}, {11, "Family"}, {12, "Terrain"}, {13, "Effects"},
    };
    for (const Slot& s : kSlots) engine::Layers::SetName(s.layer, s.name);
}

}  // namespace velmora
