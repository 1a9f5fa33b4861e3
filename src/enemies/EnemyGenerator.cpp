/*
 * Runs a recycling pool of creatures. Init clones the templates, places a first group and starts a
 * timer; each tick sizes a new group and hands its slots one by one to AddEnemy, which takes a
 * free creature, positions it and sets it going. ReduceEnemies closes the loop by resetting a
 * returned creature for reuse. These paths share enemyList and totalEnemies, so the count has to
 * move in step with creatures going out and coming back. Init must run before any placement,
 * because it fills the list.
 */
#include "enemies/EnemyGenerator.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "family/FamilyMember.h"
#include "gameplay/GameController.h"
#include "player/OrvPlayer.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kPlaceRegularEnemiesCall{"PlaceRegularEnemies"};

}  // namespace

namespace {

// Range leaves out its upper bound, hence the + 1: (3, 5) can give 3, 4 or 5.
int RandomInclusive(int lo, int hi) { return engine::Random::Shared().Range(lo, hi + 1); }

}  // namespace

// The assigned player wins over the game controller's horse. With neither, the result is null and
// AddEnemy places nothing.
engine::Transform* EnemyGenerator::Horse() const {
    if (engine::Transform* t = player.Get()) return t;
    GameController* game = GameController::SharedController();
    OrvPlayer* horse = game ? game->player.Get() : nullptr;
    return horse ? &horse->transform() : nullptr;
}

void EnemyGenerator::Init(Constants::ExtraType /*extra*/, int /*extraCount*/, EnemyType /*parentType*/) {
    if (engine::Transform* pool = enemyPool.Get()) pool->SetParent(nullptr, true);
    maxEnemies = maxStag + maxCompsagnathus;
    totalEnemies = 0;
    enemyList.clear();
    GenerateEnemies(0, maxStag);
    GenerateEnemies(1, maxCompsagnathus);
    PlaceEnemies(true, -1);
    SetEnemyPlacementInterval(kLandInterval);
}

void EnemyGenerator::GenerateEnemies(int index, int maxCount) {
    const Enemy* original = enemies[static_cast<std::size_t>(index)].Get();
    if (!original) return;
    engine::Transform* pool = enemyPool.Get();
    for (int i = 0; i < maxCount; ++i) {
        engine::GameObject& copy = engine().Instantiate(original->gameObject(), pool ? &pool->gameObject() : nullptr);
        Enemy* enemy = copy.GetComponent<Enemy>();
        if (!enemy) continue;
        // Cleared so that a pooled copy does not set itself up on starting, as a hand-placed
        // creature does; AddEnemy calls Init on it instead.
        enemy->isColliderTriggerEnemy = false;
        enemy->placementLayers = enemyPlacementLayer;
        enemy->Reset();
        enemy->EnableComponents(false, false);
        copy.SetActive(false);
        enemyList.emplace_back(*enemy);
    }
}

void EnemyGenerator::SetEnemyPlacementInterval(float seconds) {
    // Cancelling first makes a switch between land and water replace the running timer instead of
    // adding a second one. The next placement then comes one full new interval later.
    CancelInvoke(kPlaceRegularEnemiesCall);
    InvokeRepeating(kPlaceRegularEnemiesCall, seconds, seconds, [this] { PlaceRegularEnemies(); });
}

// Groups fill from the top, so one creature goes behind and three take behind, left and right. The
// last two reuse the side directions, and their random offsets keep them apart from the earlier
// pair.
std::array<EnemyGenerator::Slot, EnemyGenerator::kGroupMax> EnemyGenerator::Slots() {
    const glm::vec2 right = GetXAndZRandomAddValues();
    const glm::vec2 left = GetXAndZRandomAddValues();
    return {{
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}},           // behind
        {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}},           // left
        {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}},            // right
        {{1.0f, 0.0f, 0.0f}, {right.x, -right.y}},     // right, pushed aside and back
        {{-1.0f, 0.0f, 0.0f}, {-left.x, -left.y}},     // left, pushed aside and back
    }};
}

void EnemyGenerator::PlaceEnemies(bool areInitialOnes, int maxEnemiesToPlace) {
    maxEnemies = maxStag + maxCompsagnathus;
    const int free = maxEnemies - totalEnemies;
    if (free <= 0) return;
    int count = 1;
    // With 20 pooled and none out, 20 places are free and the group is 3 to 5. With 16 out, 4 are
    // free and one creature is placed, whatever number was asked for.
    if (maxEnemiesToPlace == -1 && free > kOneAtATime) count = RandomInclusive(kGroupMin, kGroupMax);
    else if (free > kOneAtATime) count = maxEnemiesToPlace;
    // Keeps the loop within the slot array when a caller asks for more than five.
    count = std::clamp(count, 0, kGroupMax);
    const std::array<Slot, kGroupMax> slots = Slots();
    for (int i = 0; i < count; ++i) AddEnemy(slots[static_cast<std::size_t>(i)].direction, areInitialOnes, slots[static_cast<std::size_t>(i)].offset);
}

// False means no free creature or no horse. True means one was taken from the pool, even if Init
// handed it straight back for lack of ground.
bool EnemyGenerator::AddEnemy(const glm::vec3& dir, bool areInitialOnes, glm::vec2 addVector) {
    Enemy* enemy = GetEnemyToAdd();
    engine::Transform* horse = Horse();
    if (!enemy || !horse) return false;
    GameController* game = GameController::SharedController();
    FamilyMember* mate = nullptr;
    if (game && game->CanAttackMate() && enemy->canAttack) {
        FamilyMember* m = GetMateToAttack();
        if (m && glm::distance(m->transform().position(), horse->position()) > kMateAttackDistance) {
            mate = m;
            // Claimed before the drop, so later slots of the same group cannot pick a family
            // member too; it is given back below if the landing fails.
            game->CanAttackMate(false);  // one mate attack at a time
        }
    }
    const float distance = GetAddValue(areInitialOnes);
    engine::Transform* anchor = mate ? &mate->transform() : horse;
    // The direction follows the anchor's own axes, whereas addVector is added afterwards along
    // world x and z. The point's height is dropped in favour of kDropHeight.
    const glm::vec3 p = anchor->TransformPoint(dir * distance);
    if (mate) {
        game->ShowMateAttackText();
        game->StartSaveTimer();
    }
    enemy->transform().SetPosition(glm::vec3(p.x + addVector.x, kDropHeight, p.z + addVector.y));
    enemy->gameObject().SetActive(true);
    // Counted before it lands: a creature that finds no ground is handed back inside Init.
    ++totalEnemies;
    enemy->Init(mate);
    if (mate && enemy->IsFree()) {
        // It found no ground and went back to the pool: no attack, and the next creature may try.
        game->StopSaveTimer();
        game->CanAttackMate(true);
    } else if (mate) {
        enemy->Provoked(false);  // it runs at the family member at once
        mate->RegisterDelegate();
    }
    return true;
}

FamilyMember* EnemyGenerator::GetMateToAttack() const {
    GameController* game = GameController::SharedController();
    OrvPlayer* horse = game ? game->player.Get() : nullptr;
    if (!horse) return nullptr;
    for (const engine::Ref<FamilyMember>& ref : horse->familyMembers)
        if (FamilyMember* m = ref.Get(); m && m->CanBeAttacked()) return m;
    return nullptr;
}

// With placementDifference 30, a first-group creature lands (30 + u - v) × 2.5 metres away, from
// 40 (u 5, v 19) to 110 (u 19, v 5). Regular ones have v = 0, giving 87.5 to 122.5, so they never
// start closer than that.
float EnemyGenerator::GetAddValue(bool areInitialOnes) {
    const int u = RandomInclusive(kSpreadMin, kSpreadMax);
    const int v = areInitialOnes ? RandomInclusive(kSpreadMin, kSpreadMax) : 0;
    return (placementDifference + static_cast<float>(u - v)) * kDistanceScale;
}

glm::vec2 EnemyGenerator::GetXAndZRandomAddValues() {
    const int a = RandomInclusive(kOffsetMin, kOffsetMax);
    const int b = RandomInclusive(kOffsetMin, kOffsetMax);
    return {static_cast<float>(a), static_cast<float>(b)};
}

Constants::EnemyType EnemyGenerator::RollKind() {
    // With maxEnemies 20 the roll is 0 to 19, so both kinds are equally likely; with 30,
    // compsagnathus would come up one time in three.
    const int r = engine::Random::Shared().Range(0, maxEnemies);
    return r >= kCompsagnathusFrom && r <= kCompsagnathusTo ? EnemyType::kEnemyCompsagnathus : EnemyType::kEnemyStag;
}

Enemy* EnemyGenerator::FindFree(EnemyType kind) const {
    for (const engine::Ref<Enemy>& ref : enemyList)
        if (Enemy* e = ref.Get(); e && e->IsFree() && e->type == kind) return e;
    return nullptr;
}

Enemy* EnemyGenerator::GetEnemyToAdd() {
    EnemyType kind = RollKind();
    for (int search = 1; search <= kChooserRerolls; ++search) {
        if (Enemy* found = FindFree(kind)) return found;
        if (search == kChooserRerolls) break;  // a fourth search would not count
        EnemyType other = kind;
        // Rolls until the kind changes, at most three times. At even odds all three repeat the old
        // kind one time in eight, and the slot then stays empty.
        for (int roll = 0; roll < kChooserRerolls && other == kind; ++roll) other = RollKind();
        if (other == kind) return nullptr;
        kind = other;
    }
    return nullptr;
}

void EnemyGenerator::ReduceEnemies(Enemy& enemy) {
    const auto it = std::find_if(enemyList.begin(), enemyList.end(),
                                 [&](const engine::Ref<Enemy>& ref) { return ref.Get() == &enemy; });
    // Only a creature that is out of this pool is uncounted, so the count stays what is out.
    if (it == enemyList.end() || enemy.IsFree()) return;
    totalEnemies = std::max(totalEnemies - 1, 0);
    if (enemy.extra != Constants::ExtraType::kExtraNone) {
        // A creature with an extra is removed from the list before its object is destroyed, so
        // later searches do not meet it. Others keep their entry and are only reset.
        enemyList.erase(it);
        engine().Destroy(enemy.gameObject());
        return;
    }
    enemy.Reset();
}

int EnemyGenerator::FreeCount() const {
    return static_cast<int>(std::count_if(enemyList.begin(), enemyList.end(), [](const engine::Ref<Enemy>& ref) {
        const Enemy* e = ref.Get();
        return e && e->IsFree();
    }));
}

}  // namespace velmora
