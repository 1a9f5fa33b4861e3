#pragma once
// Trees, rocks and grass. Each is drawn from the kit's seed, so another seed grows other
// trees; every copy of one model shares its mesh.

#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class SceneryModels {
public:
    // --- Operations --------------------------------------------------------------------
    static void Pine(ModelAssets& assets, ModelRecipe& recipe);
    static void Oak(ModelAssets& assets, ModelRecipe& recipe);
    static void Palm(ModelAssets& assets, ModelRecipe& recipe);
    static void Rock(ModelAssets& assets, ModelRecipe& recipe, bool large);
    static void GrassTuft(ModelAssets& assets, ModelRecipe& recipe);
};

}  // namespace velmora
