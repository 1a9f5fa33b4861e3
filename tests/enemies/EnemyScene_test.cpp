// The creatures the gameplay scene starts with, and how the state line reports creatures.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StateReport.h"
#include "enemies/CreatureFixture.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/EnemyRenderer.h"
#include "world/story/StoryLayout.h"
#include "engine/graphics/Renderer.h"
#include "packages/energybars/EnergyBar.h"
#include "player/RagdollSwitcher.h"
#include "world/story/StoryLayout.h"

namespace {

using Type = Constants::EnemyType;
using State = Constants::EnemyState;

using EnemySceneTest = CreatureFixture;

// The tests rely on the order as well as the count: the starting creatures have to come first, in
// the order of their placements.
std::vector<Enemy*> Creatures(engine::Engine& engine) { return engine.FindObjectsOfType<Enemy>(); }

// The hand-placed groups' creatures, which stand in the world after the starting ones, the
// story's casters, and its bosses with their guards (with nothing beaten yet, the clans and
// super bosses wait hidden).
std::size_t GroupCreatures() {
    // A group of four small creatures with a big one adds 5, and without one (kEnemyNone) 4. A
    // boss with two guards adds 3. The casters add one each.
    std::size_t n = 0;
    for (const CreatureGroup& g : EnemyBuilder::CreatureGroups())
        n += static_cast<std::size_t>(g.smallCount) + (g.bigType != Type::kEnemyNone ? 1u : 0u);
    for (const BossSite& boss : GameplayScene::Story()->bosses) n += 1u + static_cast<std::size_t>(boss.guards);
    return n + GameplayScene::Story()->casters.size();
}

TEST_F(EnemySceneTest, ThePlayerMeetsCreaturesNearTheStartThatWaitToBeApproached) {
    const std::vector<Enemy*> creatures = Creatures(engine);
    const auto placements = EnemyBuilder::StartingPlacements();
    // An exact count, checked before the loop, since creatures[i] is read for every placement and
    // the two lists are matched by index.
    ASSERT_EQ(creatures.size(), placements.size() + GroupCreatures());
    int seen = 0;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Enemy& c = *creatures[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.Type(), placements[i].type);
        EXPECT_TRUE(c.isColliderTriggerEnemy);
        EXPECT_EQ(c.State(), State::kEnemyIdle) << "nothing runs at the horse before it moves";
        // Any nearer and the horse's zone would reach the creature before the player had moved.
        // The 60 below is the other limit, close enough to be met soon.
        EXPECT_GT(DistanceToHorse(c), EnemyBuilder::kZoneRadius);
        EXPECT_LT(DistanceToHorse(c), 60.0f);
        const glm::vec3 p = c.transform().position();
        EXPECT_NEAR(p.y, GameplayScene::Layout()->SurfaceHeight(p.x, p.z), 1.0f) << "stands on the ground";
        seen += c.IsVisible() ? 1 : 0;
    }
    EXPECT_GE(seen, 2) << "the camera behind the horse shows them";
}

TEST_F(EnemySceneTest, TheStateLineListsEveryCreatureUntilItIsRemoved) {
    // Has to come before the counts, because spawned creatures would be listed too and their
    // number isn't known here.
    game().enemyGenerator.Reset();  // no spawned creatures in this count
    Enemy& stag = Pooled(Type::kEnemyStag, {0.0f, -150.0f});  // out of sight
    ASSERT_TRUE(stag.ApplyDamage(1000));
    // Builds and parses a new report on every call. The list below is a snapshot and won't show
    // the later removal.
    const auto creatures = [&] { return nlohmann::json::parse(StateReport(engine))["creatures"]; };
    nlohmann::json list = creatures();
    ASSERT_TRUE(list.is_array());
    // The extra one is the stag just killed: a dead creature stays in the report until it is
    // removed.
    ASSERT_EQ(list.size(), EnemyBuilder::StartingPlacements().size() + GroupCreatures() + 1);
    const nlohmann::json& first = list[0];
    EXPECT_EQ(first["kind"], "kEnemyStag");
    EXPECT_EQ(first["state"], "kEnemyIdle");
    EXPECT_EQ(first["health"], 80);
    EXPECT_EQ(first["position"].size(), 3u);
    // The report and the object search must agree on the order, or this would compare two
    // different creatures.
    EXPECT_NEAR(first["distance"].get<double>(), DistanceToHorse(*Creatures(engine)[0]), 1e-2);
    EXPECT_EQ(list.back()["state"], "kEnemyDead");
    // The hit goes far beyond the stag's health, so what is left may be below zero.
    EXPECT_LE(list.back()["health"].get<int>(), 0);
    // One check interval and the removal delay, with half a second to spare. After that only the
    // extra creature may be missing from the list.
    Run(Enemy::kOtherCheckInterval + Enemy::kUnseenRemovalDelay + 0.5);
    EXPECT_EQ(creatures().size(), EnemyBuilder::StartingPlacements().size() + GroupCreatures());
}

TEST_F(EnemySceneTest, ACopyOfACreatureTemplateIsACreatureOfItsOwn) {
    // The spawner fills its pool with copies of one template per kind.
    Enemy& templ = EnemyBuilder::BuildCreature(engine, GameplayScene::Models(), &GameplayScene::Sounds(),
                                               Type::kEnemyCompsagnathus, {});
    engine::GameObject& copyObject = engine.Instantiate(templ.gameObject());
    Enemy& copy = *copyObject.GetComponent<Enemy>();
    // A reference still pointing into the template would fail here, as would a null one. Sharing
    // such a part would let one creature's death or damage show on another.
    const auto inCopy = [&](const engine::GameObject* o) { return o && o->transform().IsChildOf(copyObject.transform()); };
    EXPECT_TRUE(inCopy(copy.model.Get()));
    EXPECT_TRUE(inCopy(&copy.energyBar->gameObject()));
    EXPECT_TRUE(inCopy(&copy.deathSource->gameObject()));
    EXPECT_TRUE(inCopy(&copy.attackSource->gameObject()));
    EXPECT_TRUE(inCopy(&copy.enemyRenderer->gameObject()));
    EXPECT_TRUE(inCopy(&copy.ragdollSwitcher->gameObject()));
    // The link back from the renderer must be moved to the copy as well, or the copy's visibility
    // would be reported to the template.
    EXPECT_EQ(copy.enemyRenderer->GetComponent<EnemyRenderer>()->parent.Get(), &copy);
    EXPECT_EQ(copy.type, Type::kEnemyCompsagnathus);
    EXPECT_EQ(copy.damageValue, templ.damageValue);

    // The same steps the spawner takes: Reset, place high above the spot, activate, Init. Only the
    // copy goes through them, so the template should still be free at the end.
    copy.Reset();
    const glm::vec3 spot = Beside({0.0f, 14.0f});
    copy.transform().SetPosition(glm::vec3(spot.x, 200.0f, spot.z));
    copyObject.SetActive(true);
    copy.Init();
    ASSERT_EQ(copy.State(), State::kEnemyIdle);
    Run(1.0);
    EXPECT_TRUE(copy.IsVisible());
    EXPECT_TRUE(copy.ApplyDamage(1000));
    EXPECT_EQ(templ.State(), State::kEnemyFree) << "the template is untouched";
}

}  // namespace
