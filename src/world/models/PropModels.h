#pragma once
// World objects the horse meets: logs and fence pieces of the home base, the bonfire with its
// fire, mushrooms, the wise cat, task markers with their glow, fallen trunks, fragments, the
// four books, the thrown balls and the effects casters send.

#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class PropModels {
public:
    enum class Ball { Fire, Green, Blue };
    enum class Bolt { Shadow, Flame, Spore, Venom };

    // --- Operations --------------------------------------------------------------------
    static void Log(ModelAssets& assets, ModelRecipe& recipe);
    static void FencePiece(ModelAssets& assets, ModelRecipe& recipe);
    static void Bonfire(ModelAssets& assets, ModelRecipe& recipe);
    static void Mushroom(ModelAssets& assets, ModelRecipe& recipe);
    static void WiseCat(ModelAssets& assets, ModelRecipe& recipe);
    static void TaskMarker(ModelAssets& assets, ModelRecipe& recipe);
    static void FallenTrunk(ModelAssets& assets, ModelRecipe& recipe);
    static void Fragment(ModelAssets& assets, ModelRecipe& recipe, bool wood);
    // `type` as Constants.BookType: 0 lightning, 1 light, 2 nature, 3 earth.
    static void Book(ModelAssets& assets, ModelRecipe& recipe, int type);
    static void Thrown(ModelAssets& assets, ModelRecipe& recipe, Ball ball);
    static void Effect(ModelAssets& assets, ModelRecipe& recipe, Bolt bolt);
};

}  // namespace velmora
