#pragma once
// The registry of every model: its object name, the name the gallery shows, its kind, the
// model it is a bigger or recoloured version of, and the recipe that builds it.

#include <string_view>
#include <vector>

#include "world/models/ModelAssets.h"
#include "world/models/ModelId.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

enum class ModelCategory : std::uint8_t {
    Horse,       // the player's horse
    Family,      // mates and foals
    Egg,
    Young,
    Creature,    // wild creatures and their companions
    Clan,        // clan horses and leaders
    Boss,
    SuperBoss,
    WorldObject, // logs, fences, bonfires, tasks, trunks, fragments, wise cats, mushrooms
    Book,
    Projectile,  // thrown balls and casters' effects
    Scenery,     // trees, rocks, grass
};

class ModelCatalog {
public:
    struct Entry {
        ModelId id;
        const char* key;          // the root object's name and the prefix of its assets
        const char* displayName;  // for the gallery
        ModelCategory category;
        ModelId base;             // a boss's or variant's ordinary kind; the model itself otherwise
        void (*build)(ModelAssets& assets, ModelRecipe& recipe);
    };

    // --- Operations --------------------------------------------------------------------
    // Every model, in ModelId order.
    static const std::vector<Entry>& All();
    // nullptr for an id outside the catalogue.
    static const Entry* Find(ModelId id);
    static const Entry* Find(std::string_view key);
};

}  // namespace velmora
