#pragma once
// The scaly ones: the small running compsagnathus, the tall feathered bird-dino, the winged
// flying monster (with its boss builds and the baby pteranodon) and the fish.

#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class ReptileModels {
public:
    // --- Operations --------------------------------------------------------------------
    static void Compsagnathus(ModelAssets& assets, ModelRecipe& recipe);
    static void BirdDino(ModelAssets& assets, ModelRecipe& recipe);
    // `level` 0: the wild flying monster, 1: the boss, 2: the super boss; `baby` for the
    // baby pteranodon (level ignored).
    static void FlyingMonster(ModelAssets& assets, ModelRecipe& recipe, int level, bool baby);
    static void Fish(ModelAssets& assets, ModelRecipe& recipe);
};

}  // namespace velmora
