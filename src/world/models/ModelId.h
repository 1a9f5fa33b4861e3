#pragma once
// Every model the game builds at start-up. The catalogue (ModelCatalog) gives each its object
// name, display name and kind.

#include <cstdint>

namespace velmora {

enum class ModelId : std::uint8_t {
    // The player's horse and its family.
    Horse,
    Mate1, Mate2, Foal3, Foal4,          // family members 1 to 4
    Egg1, Egg2, Egg3, Egg4,              // eggs 1, 2 (mate 1) and 3, 4 (mate 2)
    Young1, Young2, Young3, Young4,      // the young hatched from the egg of the same number
    // Wild creatures.
    Stag, Compsagnathus, Rabbit, Fish, DarkLord, FlyingMonster, RivalHorse, Elemental,
    PlantMonster, Cerebus, BirdDino, Mantis,
    SpecialLion, BabyPteranodon, BabyStag,  // companions some creatures bring along
    // The four rival clans.
    ClanHorse1, ClanHorse2, ClanHorse3, ClanHorse4,
    ClanLeader1, ClanLeader2, ClanLeader3, ClanLeader4,
    // Bosses and super bosses, one of each per boss type.
    BossHorse, BossElemental, BossPlantMonster, BossFlyingMonster, BossCerebus, BossDarkLord,
    SuperBossHorse, SuperBossElemental, SuperBossPlantMonster, SuperBossFlyingMonster, SuperBossCerebus,
    SuperBossDarkLord,
    // World objects.
    Log, FencePiece, Bonfire, Mushroom, WiseCat, TaskMarker, FallenTrunk, FragmentStone, FragmentWood,
    BookLightning, BookLight, BookNature, BookEarth,
    // Thrown balls and the effects casters send.
    FireBall, GreenBall, BlueBall,
    ShadowBolt, FlameBolt, SporeBolt, VenomBolt,
    // Scenery.
    TreePine, TreeOak, TreePalm, RockSmall, RockLarge, GrassTuft,
    Count  // not a model: the number of models
};

inline constexpr int kModelCount = static_cast<int>(ModelId::Count);

}  // namespace velmora
