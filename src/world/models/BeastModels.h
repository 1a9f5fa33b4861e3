#pragma once
// Four-legged creatures other than the horses: the stag (and its fawn), the rabbit, the
// three-headed cerebus (and its boss builds) and the lion some creatures bring along. Each is
// a body with a neck and head (jaw), a tail and four legs in two pieces, and runs on one of
// two gaits: a bounding gallop or the rabbit's hop.

#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class BeastModels {
public:
    // --- Operations --------------------------------------------------------------------
    static void Stag(ModelAssets& assets, ModelRecipe& recipe, bool fawn);
    static void Rabbit(ModelAssets& assets, ModelRecipe& recipe);
    // `level` 0: the wild cerebus, 1: the boss, 2: the super boss.
    static void Cerebus(ModelAssets& assets, ModelRecipe& recipe, int level);
    static void Lion(ModelAssets& assets, ModelRecipe& recipe);
};

}  // namespace velmora
