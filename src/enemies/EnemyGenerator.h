#pragma once
// Keeps a pool of wild creatures (stags and compsagnathus) and places them round the horse, out
// of its view: behind it and to its sides, dropped from a height onto the ground below. A first
// group of three to five at the start, then a few more on a repeating timer while creatures are
// free; a dead creature that has left the screen comes back here and goes back into the pool.
//
// `totalEnemies` counts the creatures that are out in the world: one is counted when it is
// dropped and uncounted when it is handed back. A slot the pool could not fill counts nothing,
// so the count never exceeds what is really out, and placement pauses only while every pooled
// creature is out.
//
// Scheduled calls by name on game time: "PlaceRegularEnemies" (repeating).

#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace velmora {

class Enemy;
class FamilyMember;

class EnemyGenerator : public engine::Cloneable<EnemyGenerator> {
public:
    using EnemyType = Constants::EnemyType;

    static constexpr float kLandInterval = 15.0f;    // seconds between regular placements on land
    static constexpr float kWaterInterval = 8.0f;    // seconds between them over water
    static constexpr float kDropHeight = 200.0f;     // metres: a placed creature falls from here to the ground
    static constexpr float kDistanceScale = 2.5f;    // placement distance = (placementDifference + u - v) × this
    static constexpr int kSpreadMin = 5;             // u and v: whole numbers from 5 ...
    static constexpr int kSpreadMax = 19;            // ... to 19
    static constexpr int kOffsetMin = 35;            // sideways offsets of the last two slots: 35 ...
    static constexpr int kOffsetMax = 69;            // ... to 69 metres
    static constexpr int kGroupMin = 3;              // a group with room for it: 3 ...
    static constexpr int kGroupMax = 5;              // ... to 5 creatures
    static constexpr int kOneAtATime = 5;            // this many free places or fewer: one creature per call
    static constexpr int kChooserRerolls = 3;        // re-rolls for the other kind
    static constexpr int kCompsagnathusFrom = 10;    // the chooser's roll picks compsagnathus from 10 ...
    static constexpr int kCompsagnathusTo = 19;      // ... to 19 (tuned for 10 + 10 creatures)
    static constexpr float kMateAttackDistance = 75.0f;  // metres: only a family member farther from the horse is attacked

    // One placement slot: a direction in the horse's axes and a sideways offset in world x, z.
    struct Slot {
        glm::vec3 direction;
        glm::vec2 offset;
    };

    void OnDestroy() override { CancelInvoke(); }

    // --- operations ---
    // Builds the pool, places the first group and starts the regular placement. The arguments
    // are accepted and not used.
    void Init(Constants::ExtraType extra = Constants::ExtraType::kExtraNone, int extraCount = 0,
              EnemyType parentType = EnemyType::kEnemyNone);
    // A removed creature: uncounted, and back into the pool (a one-off companion is destroyed).
    // A creature that is not out of this pool changes nothing.
    void ReduceEnemies(Enemy& enemy);
    void StopGeneration() { CancelInvoke(); }  // no more placements
    void SetEnemyPlacementForWater() { SetEnemyPlacementInterval(kWaterInterval); }
    void SetEnemyPlacementForLand() { SetEnemyPlacementInterval(kLandInterval); }
    void SetEnemyPlacementInterval(float seconds);
    void PlaceRegularEnemies() { PlaceEnemies(false, -1); }
    // `maxEnemiesToPlace` -1: as many as the free places allow (a group of 3 to 5).
    void PlaceEnemies(bool areInitialOnes, int maxEnemiesToPlace);
    // A free creature of the kind the roll picks, or another kind after up to three re-rolls;
    // nullptr when none is found.
    Enemy* GetEnemyToAdd();
    // The first family member of the horse's that a creature may go for; nullptr when none.
    FamilyMember* GetMateToAttack() const;

    // --- queries ---
    int FreeCount() const;  // pooled creatures in kEnemyFree
    // The slots of one placement, in the order they are filled.
    std::array<Slot, kGroupMax> Slots();

    // --- settings, set by the scene ---
    engine::Ref<engine::Transform> enemyPool;  // pooled creatures are kept under it
    std::array<engine::Ref<Enemy>, 2> enemies;  // [0] the kEnemyStag template, [1] the kEnemyCompsagnathus one
    float placementDifference = 0.0f;           // base placement distance term
    int maxStag = 0;                            // pooled copies of enemies[0]
    int maxCompsagnathus = 0;                   // pooled copies of enemies[1]
    engine::LayerMask enemyPlacementLayer = engine::Layers::GetMask({"Terrain", "Water"});  // ground for placing
    engine::Ref<engine::Transform> player;      // the horse; the game controller's horse when unset

    // --- run-time ---
    int maxEnemies = 0;    // maxStag + maxCompsagnathus
    int totalEnemies = 0;  // creatures out in the world (placed and not yet handed back)
    std::vector<engine::Ref<Enemy>> enemyList;  // the pool, in creation order

private:
    void GenerateEnemies(int index, int maxCount);
    Enemy* FindFree(EnemyType kind) const;
    EnemyType RollKind();
    // Places one creature from the pool; false when the pool had none to give.
    bool AddEnemy(const glm::vec3& dir, bool areInitialOnes, glm::vec2 addVector);
    float GetAddValue(bool areInitialOnes);
    glm::vec2 GetXAndZRandomAddValues();
    engine::Transform* Horse() const;
};

}  // namespace velmora
