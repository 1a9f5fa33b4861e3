#pragma once
// The winged horses: the player's horse, its family (two mates and two foals), the young that
// hatch from the eggs, the eggs, the rival horse, the clan horses and the horse bosses. They
// share one body plan (body, neck, head with jaw, mane, tail, four legs in two pieces, two
// wings in two pieces), in an adult and a foal build; the coat and the wings (with mane and
// tail) are drawn with the two skin materials, so any colour scheme dresses any of them.

#include <string>

#include <glm/glm.hpp>

#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class HorseModels {
public:
    // What sets one horse apart from another.
    struct Look {
        bool foal = false;             // the foal build: shorter body, longer legs, bigger head
        float scale = 1.0f;            // root scale
        glm::vec4 body{1.0f};          // the kind's own coat colour (when not dressed in a skin)
        glm::vec4 wings{1.0f};         // its own wings, mane and tail colour
        bool horn = false;             // a spiral horn (the rival horse, the horse bosses)
        bool spikes = false;           // a row of spikes along the neck and back (bosses)
        bool crown = false;            // a crown between the ears (super bosses, clan leaders)
        bool plume = false;            // a war plume and breast plate (clan horses)
        bool glowEyes = false;         // eyes that give off `glow`
        glm::vec4 glow{1.0f, 0.3f, 0.1f, 1.0f};
    };

    // --- Operations --------------------------------------------------------------------
    // The body plan, meshes and markers of one horse (no clips).
    static void Body(ModelAssets& assets, ModelRecipe& recipe, const Look& look);
    // The player's horse: the eleven clips in its slot order.
    static void Player(ModelAssets& assets, ModelRecipe& recipe);
    // Family member 1 to 4: mates 1 and 2, foals 3 and 4.
    static void Family(ModelAssets& assets, ModelRecipe& recipe, int familyNumber);
    // The young hatched from egg 1 to 4.
    static void Young(ModelAssets& assets, ModelRecipe& recipe, int eggNumber);
    static void Egg(ModelAssets& assets, ModelRecipe& recipe, int eggNumber);
    static void Rival(ModelAssets& assets, ModelRecipe& recipe);
    // Clan 1 to 4: `leader` for the clan's leader.
    static void Clan(ModelAssets& assets, ModelRecipe& recipe, int clanNumber, bool leader);
    // The horse boss; `super` for the super boss.
    static void Boss(ModelAssets& assets, ModelRecipe& recipe, bool super);
};

}  // namespace velmora
