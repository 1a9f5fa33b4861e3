/*
 * Holds one fixed table that ties a model id to its names, its kind, the model it derives from and
 * the function that fills in its recipe. Nothing is built here: a table row only stores a function
 * pointer, and ModelKit calls it later with its own assets and an empty recipe. The two lookups
 * read the same table, one by position and one by key text, and hand out pointers into it. Row
 * order is therefore part of the contract: a row has to sit at the position given by its id's
 * numeric value, or lookup by id fails for it.
 */
#include "world/models/ModelCatalog.h"

#include "world/models/BeastModels.h"
#include "world/models/FiendModels.h"
#include "world/models/HorseModels.h"
#include "world/models/PropModels.h"
#include "world/models/ReptileModels.h"
#include "world/models/SceneryModels.h"

namespace velmora {

namespace {

using A = ModelAssets;
using R = ModelRecipe;
using C = ModelCategory;
using M = ModelId;

}  // namespace

// The table is a function-local static, so it is built on the first call, exactly once even if
// several threads arrive together, and then stays unchanged until the program ends. That is why
// callers may keep references and entry pointers without owning anything. It also avoids depending
// on the order in which global objects of different source files are initialised, so the catalogue
// can be used from another global's constructor.
const std::vector<ModelCatalog::Entry>& ModelCatalog::All() {
    // Rows follow the ModelId enum one for one: Horse is 0, Stag is 13, GrassTuft is 73, which
    // makes 74 rows, equal to ModelId::Count. A new model needs its enum value and its row at the
    // same place. The fifth column is a single step back, not the end of the chain:
    // SuperBossCerebus names BossCerebus, which names Cerebus, which names itself. A row's base is
    // itself or an earlier id, so following the chain ends. The lambdas must stay free of
    // captures, because only then do they convert to the plain function pointer in Entry.
    static const std::vector<Entry> entries{
        {M::Horse, "Horse", "Flying horse", C::Horse, M::Horse, [](A& a, R& r) { HorseModels::Player(a, r); }},
        {M::Mate1, "Mate1", "Mate (family member 1)", C::Family, M::Mate1, [](A& a, R& r) { HorseModels::Family(a, r, 1); }},
        {M::Mate2, "Mate2", "Mate (family member 2)", C::Family, M::Mate2, [](A& a, R& r) { HorseModels::Family(a, r, 2); }},
        {M::Foal3, "Foal3", "Foal (family member 3)", C::Family, M::Foal3, [](A& a, R& r) { HorseModels::Family(a, r, 3); }},
        {M::Foal4, "Foal4", "Foal (family member 4)", C::Family, M::Foal4, [](A& a, R& r) { HorseModels::Family(a, r, 4); }},
        {M::Egg1, "Egg1", "Egg 1 (mate 1)", C::Egg, M::Egg1, [](A& a, R& r) { HorseModels::Egg(a, r, 1); }},
        {M::Egg2, "Egg2", "Egg 2 (mate 1)", C::Egg, M::Egg1, [](A& a, R& r) { HorseModels::Egg(a, r, 2); }},
        {M::Egg3, "Egg3", "Egg 3 (mate 2)", C::Egg, M::Egg3, [](A& a, R& r) { HorseModels::Egg(a, r, 3); }},
        {M::Egg4, "Egg4", "Egg 4 (mate 2)", C::Egg, M::Egg3, [](A& a, R& r) { HorseModels::Egg(a, r, 4); }},
        {M::Young1, "Young1", "Young from egg 1", C::Young, M::Young1, [](A& a, R& r) { HorseModels::Young(a, r, 1); }},
        {M::Young2, "Young2", "Young from egg 2", C::Young, M::Young1, [](A& a, R& r) { HorseModels::Young(a, r, 2); }},
        {M::Young3, "Young3", "Young from egg 3", C::Young, M::Young3, [](A& a, R& r) { HorseModels::Young(a, r, 3); }},
        {M::Young4, "Young4", "Young from egg 4", C::Young, M::Young3, [](A& a, R& r) { HorseModels::Young(a, r, 4); }},

        {M::Stag, "Stag", "Stag", C::Creature, M::Stag, [](A& a, R& r) { BeastModels::Stag(a, r, false); }},
        {M::Compsagnathus, "Compsagnathus", "Compsagnathus", C::Creature, M::Compsagnathus,
         [](A& a, R& r) { ReptileModels::Compsagnathus(a, r); }},
        {M::Rabbit, "Rabbit", "Rabbit", C::Creature, M::Rabbit, [](A& a, R& r) { BeastModels::Rabbit(a, r); }},
        {M::Fish, "Fish", "Fish", C::Creature, M::Fish, [](A& a, R& r) { ReptileModels::Fish(a, r); }},
        {M::DarkLord, "DarkLord", "Dark lord", C::Creature, M::DarkLord, [](A& a, R& r) { FiendModels::DarkLord(a, r, 0); }},
        {M::FlyingMonster, "FlyingMonster", "Flying monster", C::Creature, M::FlyingMonster,
         [](A& a, R& r) { ReptileModels::FlyingMonster(a, r, 0, false); }},
        {M::RivalHorse, "RivalHorse", "Rival horse", C::Creature, M::RivalHorse, [](A& a, R& r) { HorseModels::Rival(a, r); }},
        {M::Elemental, "Elemental", "Elemental", C::Creature, M::Elemental, [](A& a, R& r) { FiendModels::Elemental(a, r, 0); }},
        {M::PlantMonster, "PlantMonster", "Plant monster", C::Creature, M::PlantMonster,
         [](A& a, R& r) { FiendModels::PlantMonster(a, r, 0); }},
        {M::Cerebus, "Cerebus", "Cerebus", C::Creature, M::Cerebus, [](A& a, R& r) { BeastModels::Cerebus(a, r, 0); }},
        {M::BirdDino, "BirdDino", "Bird-dino", C::Creature, M::BirdDino, [](A& a, R& r) { ReptileModels::BirdDino(a, r); }},
        {M::Mantis, "Mantis", "Mantis", C::Creature, M::Mantis, [](A& a, R& r) { FiendModels::Mantis(a, r); }},
        {M::SpecialLion, "SpecialLion", "Lion (companion)", C::Creature, M::SpecialLion,
         [](A& a, R& r) { BeastModels::Lion(a, r); }},
        {M::BabyPteranodon, "BabyPteranodon", "Baby pteranodon (companion)", C::Creature, M::FlyingMonster,
         [](A& a, R& r) { ReptileModels::FlyingMonster(a, r, 0, true); }},
        {M::BabyStag, "BabyStag", "Fawn (companion)", C::Creature, M::Stag, [](A& a, R& r) { BeastModels::Stag(a, r, true); }},

        {M::ClanHorse1, "ClanHorse1", "Clan 1 horse", C::Clan, M::RivalHorse, [](A& a, R& r) { HorseModels::Clan(a, r, 1, false); }},
        {M::ClanHorse2, "ClanHorse2", "Clan 2 horse", C::Clan, M::RivalHorse, [](A& a, R& r) { HorseModels::Clan(a, r, 2, false); }},
        {M::ClanHorse3, "ClanHorse3", "Clan 3 horse", C::Clan, M::RivalHorse, [](A& a, R& r) { HorseModels::Clan(a, r, 3, false); }},
        {M::ClanHorse4, "ClanHorse4", "Clan 4 horse", C::Clan, M::RivalHorse, [](A& a, R& r) { HorseModels::Clan(a, r, 4, false); }},
        {M::ClanLeader1, "ClanLeader1", "Clan 1 leader", C::Clan, M::ClanHorse1, [](A& a, R& r) { HorseModels::Clan(a, r, 1, true); }},
        {M::ClanLeader2, "ClanLeader2", "Clan 2 leader", C::Clan, M::ClanHorse2, [](A& a, R& r) { HorseModels::Clan(a, r, 2, true); }},
        {M::ClanLeader3, "ClanLeader3", "Clan 3 leader", C::Clan, M::ClanHorse3, [](A& a, R& r) { HorseModels::Clan(a, r, 3, true); }},
        {M::ClanLeader4, "ClanLeader4", "Clan 4 leader", C::Clan, M::ClanHorse4, [](A& a, R& r) { HorseModels::Clan(a, r, 4, true); }},

        {M::BossHorse, "BossHorse", "Boss: horse", C::Boss, M::RivalHorse, [](A& a, R& r) { HorseModels::Boss(a, r, false); }},
        {M::BossElemental, "BossElemental", "Boss: elemental", C::Boss, M::Elemental,
         [](A& a, R& r) { FiendModels::Elemental(a, r, 1); }},
        {M::BossPlantMonster, "BossPlantMonster", "Boss: plant monster", C::Boss, M::PlantMonster,
         [](A& a, R& r) { FiendModels::PlantMonster(a, r, 1); }},
        {M::BossFlyingMonster, "BossFlyingMonster", "Boss: flying monster", C::Boss, M::FlyingMonster,
         [](A& a, R& r) { ReptileModels::FlyingMonster(a, r, 1, false); }},
        {M::BossCerebus, "BossCerebus", "Boss: cerebus", C::Boss, M::Cerebus, [](A& a, R& r) { BeastModels::Cerebus(a, r, 1); }},
        {M::BossDarkLord, "BossDarkLord", "Boss: dark lord", C::Boss, M::DarkLord, [](A& a, R& r) { FiendModels::DarkLord(a, r, 1); }},
        {M::SuperBossHorse, "SuperBossHorse", "Super boss: horse", C::SuperBoss, M::BossHorse,
         [](A& a, R& r) { HorseModels::Boss(a, r, true); }},
        {M::SuperBossElemental, "SuperBossElemental", "Super boss: elemental", C::SuperBoss, M::BossElemental,
         [](A& a, R& r) { FiendModels::Elemental(a, r, 2); }},
        {M::SuperBossPlantMonster, "SuperBossPlantMonster", "Super boss: plant monster", C::SuperBoss, M::BossPlantMonster,
         [](A& a, R& r) { FiendModels::PlantMonster(a, r, 2); }},
        {M::SuperBossFlyingMonster, "SuperBossFlyingMonster", "Super boss: flying monster", C::SuperBoss, M::BossFlyingMonster,
         [](A& a, R& r) { ReptileModels::FlyingMonster(a, r, 2, false); }},
        {M::SuperBossCerebus, "SuperBossCerebus", "Super boss: cerebus", C::SuperBoss, M::BossCerebus,
         [](A& a, R& r) { BeastModels::Cerebus(a, r, 2); }},
        {M::SuperBossDarkLord, "SuperBossDarkLord", "Super boss: dark lord", C::SuperBoss, M::BossDarkLord,
         [](A& a, R& r) { FiendModels::DarkLord(a, r, 2); }},

        {M::Log, "Log", "Log", C::WorldObject, M::Log, [](A& a, R& r) { PropModels::Log(a, r); }},
        {M::FencePiece, "FencePiece", "Fence piece", C::WorldObject, M::FencePiece, [](A& a, R& r) { PropModels::FencePiece(a, r); }},
        {M::Bonfire, "Bonfire", "Bonfire", C::WorldObject, M::Bonfire, [](A& a, R& r) { PropModels::Bonfire(a, r); }},
        {M::Mushroom, "Mushroom", "Mushroom", C::WorldObject, M::Mushroom, [](A& a, R& r) { PropModels::Mushroom(a, r); }},
        {M::WiseCat, "WiseCat", "Wise cat", C::WorldObject, M::WiseCat, [](A& a, R& r) { PropModels::WiseCat(a, r); }},
        {M::TaskMarker, "TaskMarker", "Task marker", C::WorldObject, M::TaskMarker, [](A& a, R& r) { PropModels::TaskMarker(a, r); }},
        {M::FallenTrunk, "FallenTrunk", "Fallen trunk", C::WorldObject, M::FallenTrunk,
         [](A& a, R& r) { PropModels::FallenTrunk(a, r); }},
        {M::FragmentStone, "FragmentStone", "Stone fragment", C::WorldObject, M::FragmentStone,
         [](A& a, R& r) { PropModels::Fragment(a, r, false); }},
        {M::FragmentWood, "FragmentWood", "Wood fragment", C::WorldObject, M::FragmentWood,
         [](A& a, R& r) { PropModels::Fragment(a, r, true); }},
        {M::BookLightning, "BookLightning", "Book of lightning", C::Book, M::BookLightning, [](A& a, R& r) { PropModels::Book(a, r, 0); }},
        {M::BookLight, "BookLight", "Book of light", C::Book, M::BookLight, [](A& a, R& r) { PropModels::Book(a, r, 1); }},
        {M::BookNature, "BookNature", "Book of nature", C::Book, M::BookNature, [](A& a, R& r) { PropModels::Book(a, r, 2); }},
        {M::BookEarth, "BookEarth", "Book of earth", C::Book, M::BookEarth, [](A& a, R& r) { PropModels::Book(a, r, 3); }},

        {M::FireBall, "FireBall", "Fireball", C::Projectile, M::FireBall, [](A& a, R& r) { PropModels::Thrown(a, r, PropModels::Ball::Fire); }},
        {M::GreenBall, "GreenBall", "Green ball (healing)", C::Projectile, M::GreenBall,
         [](A& a, R& r) { PropModels::Thrown(a, r, PropModels::Ball::Green); }},
        {M::BlueBall, "BlueBall", "Blue ball", C::Projectile, M::BlueBall, [](A& a, R& r) { PropModels::Thrown(a, r, PropModels::Ball::Blue); }},
        {M::ShadowBolt, "ShadowBolt", "Shadow bolt (dark lord)", C::Projectile, M::ShadowBolt,
         [](A& a, R& r) { PropModels::Effect(a, r, PropModels::Bolt::Shadow); }},
        {M::FlameBolt, "FlameBolt", "Flame bolt (elemental)", C::Projectile, M::FlameBolt,
         [](A& a, R& r) { PropModels::Effect(a, r, PropModels::Bolt::Flame); }},
        {M::SporeBolt, "SporeBolt", "Spore bolt (plant monster)", C::Projectile, M::SporeBolt,
         [](A& a, R& r) { PropModels::Effect(a, r, PropModels::Bolt::Spore); }},
        {M::VenomBolt, "VenomBolt", "Venom bolt (flying monster)", C::Projectile, M::VenomBolt,
         [](A& a, R& r) { PropModels::Effect(a, r, PropModels::Bolt::Venom); }},

        {M::TreePine, "TreePine", "Pine tree", C::Scenery, M::TreePine, [](A& a, R& r) { SceneryModels::Pine(a, r); }},
        {M::TreeOak, "TreeOak", "Oak tree", C::Scenery, M::TreeOak, [](A& a, R& r) { SceneryModels::Oak(a, r); }},
        {M::TreePalm, "TreePalm", "Palm tree", C::Scenery, M::TreePalm, [](A& a, R& r) { SceneryModels::Palm(a, r); }},
        {M::RockSmall, "RockSmall", "Small rock", C::Scenery, M::RockSmall, [](A& a, R& r) { SceneryModels::Rock(a, r, false); }},
        {M::RockLarge, "RockLarge", "Boulder", C::Scenery, M::RockLarge, [](A& a, R& r) { SceneryModels::Rock(a, r, true); }},
        {M::GrassTuft, "GrassTuft", "Grass tuft", C::Scenery, M::GrassTuft, [](A& a, R& r) { SceneryModels::GrassTuft(a, r); }},
    };
    // Returned by reference, so loops over the catalogue copy no rows and pointers to its elements
    // stay good after the call.
    return entries;
}

// Uses the id as an index instead of searching, so the cost does not grow with the table. The
// result points into the static table: it must not be deleted, and it stays valid for the rest of
// the run. ModelKit relies on the null result to tell a bad id from a good one before it touches a
// recipe.
const ModelCatalog::Entry* ModelCatalog::Find(ModelId id) {
    // The enum's underlying type is an unsigned byte, so the index cannot be negative and a single
    // upper bound check is enough, even for an id cast from a stray number.
    const auto index = static_cast<std::size_t>(id);
    const auto& all = All();
    // The size test comes first so that the element is read only when it exists: ModelId::Count
    // gives 74, which is not below 74, and the answer is nullptr. The second test guards the row
    // order. If two rows were swapped, looking up either id would give nullptr rather than the
    // other model's entry.
    return index < all.size() && all[index].id == id ? &all[index] : nullptr;
}

// Walks the table from the start and returns the first row whose key has the same characters,
// upper and lower case included. Only the key column counts, not the display name: "RockLarge"
// finds the boulder, while "Boulder" finds nothing. The cost grows with the number of rows, so
// code that already has an id is better served by the other overload.
const ModelCatalog::Entry* ModelCatalog::Find(std::string_view key) {
    for (const Entry& e : All())
        if (key == e.key) return &e;
    // Reached for a text that is no row's key, an empty one included, since no row has an empty
    // key. Callers must test for null before using the result.
    return nullptr;
}

}  // namespace velmora
