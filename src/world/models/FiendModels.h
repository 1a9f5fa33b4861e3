#pragma once
// The magic creatures: the dark lord (a robed, horned caster with a staff), the elemental (a
// floating golem of rock and fire), the plant monster (a snapping flytrap on a stalk) and the
// mantis. The first three cast effects at the horse and come as bosses and super bosses too.

#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class FiendModels {
public:
    // --- Operations --------------------------------------------------------------------
    // `level` 0: the wild creature, 1: the boss, 2: the super boss.
    static void DarkLord(ModelAssets& assets, ModelRecipe& recipe, int level);
    static void Elemental(ModelAssets& assets, ModelRecipe& recipe, int level);
    static void PlantMonster(ModelAssets& assets, ModelRecipe& recipe, int level);
    static void Mantis(ModelAssets& assets, ModelRecipe& recipe);
};

}  // namespace velmora
