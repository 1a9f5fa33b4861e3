// The wild-creature spawner in the real gameplay scene: the first group round the horse, the
// regular placement on its timer, the kind chooser, and the count of creatures out in the world
// staying true through deaths, removals and long runs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StateReport.h"
#include "enemies/CreatureFixture.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/EnemyCreatorPlace.h"
#include "enemies/EnemyTrigger.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Type = Constants::EnemyType;
using State = Constants::EnemyState;

class EnemySpawnerTest : public CreatureFixture {
public:
    // Until the camera's opening move has ended and started the scene's spawner.
    void SetUp() override {
        CreatureFixture::SetUp();
        ASSERT_TRUE(RunFor(20.0, [&] { return !spawner().enemyList.empty(); })) << "spawning never started";
    }

    EnemyGenerator& spawner() { return *game().enemyGenerator; }

    // A second spawner with its own pool sizes, started now; the scene's own keeps running.
    EnemyGenerator& Spawner(int maxStag, int maxCompsagnathus) {
        EnemyGenerator& made = EnemyBuilder::BuildGenerator(engine, GameplayScene::Models(), nullptr, horse());
        made.maxStag = maxStag;
        made.maxCompsagnathus = maxCompsagnathus;
        made.Init();
        return made;
    }

    static std::vector<Enemy*> Out(const EnemyGenerator& g) {
        std::vector<Enemy*> out;
        for (const auto& ref : g.enemyList)
            if (Enemy* e = ref.Get(); e && !e->IsFree()) out.push_back(e);
        return out;
    }
    static int CountOut(const EnemyGenerator& g) { return static_cast<int>(Out(g).size()); }

    // Every creature out dies and is handed back to `g` at once.
    static void HandBackAll(EnemyGenerator& g) {
        for (Enemy* e : Out(g)) {
            e->Die(false);
            g.ReduceEnemies(*e);
        }
    }

    // Creatures `call` placed, as the change in the count of creatures out.
    template <class Call>
    static int Placed(EnemyGenerator& g, Call call) {
        const int before = CountOut(g);
        call();
        return CountOut(g) - before;
    }
};

TEST_F(EnemySpawnerTest, TheOpeningMoveStartsTheFirstGroupBehindAndBesideTheHorseOutOfView) {
    EnemyGenerator& g = spawner();
    ASSERT_EQ(g.enemyList.size(), 20u) << "the camera's opening move started spawning";
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        if (seed > 1) {  // the run's own first group, then fresh ones from other seeds
            HandBackAll(g);
            engine::Random::SetShared(seed);
            const int placed = Placed(g, [&] { g.PlaceEnemies(true, -1); });
            EXPECT_GE(placed, 0);
        }
        const std::vector<Enemy*> out = Out(g);
        EXPECT_GE(out.size(), 3u);
        EXPECT_LE(out.size(), 5u);
        EXPECT_EQ(g.totalEnemies, CountOut(g)) << "the count is what is out";
        Frame();
        for (Enemy* e : out) {
            if (e->State() == State::kEnemyFree) continue;  // found no ground and came straight back
            const glm::vec3 local = horse().transform().InverseTransformPoint(e->transform().position());
            EXPECT_LT(local.z, 1.0f) << "never ahead of the horse";
            EXPECT_GT(glm::length(glm::vec2(local.x, local.z)), EnemyBuilder::kZoneRadius) << "not on top of it";
            EXPECT_LT(DistanceToHorse(*e), 220.0f);
            EXPECT_FALSE(e->IsVisible()) << "placed out of view";
            EXPECT_EQ(e->State(), State::kEnemyIdle);
        }
    }
}

TEST_F(EnemySpawnerTest, WithFiveOrFewerFreeOnlyOneIsPlacedPerCall) {
    EnemyGenerator& g = spawner();
    int calls = 0;
    while (g.maxEnemies - g.totalEnemies > EnemyGenerator::kOneAtATime && calls++ < 20) {
        const int placed = Placed(g, [&] { g.PlaceEnemies(false, -1); });
        EXPECT_LE(placed, EnemyGenerator::kGroupMax);
    }
    ASSERT_LE(g.maxEnemies - g.totalEnemies, EnemyGenerator::kOneAtATime);
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        const int placed = Placed(g, [&] { g.PlaceEnemies(false, -1); });
        EXPECT_LE(placed, 1) << "call " << i;
        total += placed;
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(g.totalEnemies, CountOut(g));
}

// The chooser's roll below maxEnemies picks compsagnathus from 10 to 19: an even share with
// 10 + 10, a third with 10 + 5, and none at all with 10 or fewer in the pool.
TEST_F(EnemySpawnerTest, TheKindChooserFollowsThePoolSizesItWasTunedFor) {
    struct Case {
        int stags, compsagnathus;
        double minShare, maxShare;  // of compsagnathus among the choices
    };
    const Case cases[] = {{10, 10, 0.4, 0.6}, {10, 5, 0.23, 0.43}, {3, 3, 0.0, 0.0}, {6, 4, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stags << " + " << c.compsagnathus);
        EnemyGenerator& g = Spawner(c.stags, c.compsagnathus);
        HandBackAll(g);
        int chosen = 0, compsagnathus = 0;
        for (int i = 0; i < 400; ++i) {
            const Enemy* e = g.GetEnemyToAdd();
            if (!e) continue;
            ++chosen;
            compsagnathus += e->Type() == Type::kEnemyCompsagnathus ? 1 : 0;
        }
        ASSERT_GT(chosen, 0);
        const double share = static_cast<double>(compsagnathus) / chosen;
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
}

TEST_F(EnemySpawnerTest, WithOnlyStagsChosenNoneFreeMeansNothingPlacedAndNoCountForIt) {
    EnemyGenerator& g = Spawner(3, 3);
    for (int i = 0; i < 10; ++i) g.PlaceEnemies(false, -1);
    const std::vector<Enemy*> out = Out(g);
    EXPECT_EQ(out.size(), 3u) << "every stag out, no compsagnathus";
    for (const Enemy* e : out) EXPECT_EQ(e->Type(), Type::kEnemyStag);
    EXPECT_EQ(g.GetEnemyToAdd(), nullptr);
    EXPECT_EQ(g.totalEnemies, 3) << "slots the pool could not fill are not counted";
    HandBackAll(g);
    EXPECT_EQ(g.totalEnemies, 0);
    EXPECT_EQ(g.FreeCount(), 6);
    EXPECT_EQ(Placed(g, [&] { g.PlaceEnemies(false, -1); }), 3) << "placement goes on: every stag again";
}

TEST_F(EnemySpawnerTest, RegularPlacementComesEveryFifteenSecondsUntilStopped) {
    EnemyGenerator& g = Spawner(10, 10);
    const int first = CountOut(g);
    Run(EnemyGenerator::kLandInterval - 0.5);
    EXPECT_EQ(CountOut(g), first) << "nothing before 15 s";
    Run(1.0);
    const int second = CountOut(g);
    EXPECT_GT(second, first) << "a group at 15 s";
    Run(EnemyGenerator::kLandInterval - 1.0);
    EXPECT_EQ(CountOut(g), second);
    Run(1.0);
    EXPECT_GT(CountOut(g), second) << "and again 15 s later";

    g.SetEnemyPlacementForWater();
    HandBackAll(g);
    Run(EnemyGenerator::kWaterInterval - 0.5);
    EXPECT_EQ(CountOut(g), 0);
    Run(1.0);
    EXPECT_GT(CountOut(g), 0) << "over water every 8 s";

    g.StopGeneration();
    HandBackAll(g);
    Run(3 * EnemyGenerator::kLandInterval);
    EXPECT_EQ(CountOut(g), 0) << "no placement once stopped";
}

TEST_F(EnemySpawnerTest, TheEndOfTheRunStopsSpawning) {
    EnemyGenerator& g = spawner();
    game().SliderEmpty();
    HandBackAll(g);
    Run(2 * EnemyGenerator::kLandInterval + 1.0);
    EXPECT_EQ(CountOut(g), 0);
}

TEST_F(EnemySpawnerTest, CreaturesThatDieOutOfSightGoBackIntoThePool) {
    EnemyGenerator& g = spawner();
    const std::vector<Enemy*> out = Out(g);
    ASSERT_FALSE(out.empty());
    g.StopGeneration();  // only the creatures already out
    for (Enemy* e : out) {
        ASSERT_FALSE(e->IsVisible());
        e->ApplyDamage(10000);
    }
    const auto report = [&] { return nlohmann::json::parse(StateReport(engine))["spawner"]; };
    EXPECT_EQ(report()["placed"], static_cast<int>(out.size()));
    EXPECT_EQ(report()["free"], 20 - static_cast<int>(out.size()));
    Run(Enemy::kOtherCheckInterval + Enemy::kUnseenRemovalDelay + 1.0);
    for (Enemy* e : out) EXPECT_EQ(e->State(), State::kEnemyFree);
    EXPECT_EQ(g.FreeCount(), 20) << "the pool is full again";
    EXPECT_EQ(g.totalEnemies, 0);
    EXPECT_EQ(report()["placed"], 0);
    EXPECT_EQ(report()["free"], 20);
}

// The horse flies far off and back again and again: the creatures it leaves behind die,
// are taken away unseen and come back to the pool, and placement never stalls.
TEST_F(EnemySpawnerTest, ALongRunFarAndBackAgainKeepsPlacingCreatures) {
    EnemyGenerator& g = spawner();
    engine::Transform& t = horse().transform();
    const glm::vec3 home = t.position();
    const glm::vec3 away = home + glm::vec3(0.0f, 0.0f, Enemy::kFarDistance + 150.0f);
    for (int trip = 0; trip < 8; ++trip) {
        SCOPED_TRACE(trip);
        for (const glm::vec3& at : {away, home}) {
            t.SetPosition(glm::vec3(at.x, GameplayScene::Layout()->SurfaceHeight(at.x, at.z) + 1.0f, at.z));
            Run(EnemyGenerator::kLandInterval + 0.5);
            EXPECT_EQ(g.totalEnemies, CountOut(g)) << "the count never runs ahead of what is out";
            EXPECT_LE(g.totalEnemies, g.maxEnemies);
        }
    }
    HandBackAll(g);
    EXPECT_EQ(g.FreeCount(), 20);
    EXPECT_GT(Placed(g, [&] { g.PlaceEnemies(false, -1); }), 0) << "placement still goes on";
}

// Each hand-placed group waits until the horse walks into its trigger, which provokes the
// group's small creatures or its big one, once.
TEST_F(EnemySpawnerTest, HandPlacedGroupsWaitForTheHorseAndTheirTriggerFiresOnce) {
    const std::vector<EnemyTrigger*> triggers = engine.FindObjectsOfType<EnemyTrigger>();
    const auto groups = EnemyBuilder::CreatureGroups();
    ASSERT_EQ(triggers.size(), groups.size());
    ASSERT_GE(groups.size(), 2u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(groups[i].name);
        EnemyTrigger& trigger = *triggers[i];
        EnemyCreatorPlace& place = *trigger.creatorPlace;
        ASSERT_EQ(place.smallEnemies.size(), static_cast<std::size_t>(groups[i].smallCount));
        for (const auto& small : place.smallEnemies) EXPECT_EQ(small->State(), State::kEnemyIdle) << "woken";
        ASSERT_TRUE(place.bigEnemy);
        EXPECT_EQ(place.bigEnemy->State(), State::kEnemyIdle);

        const glm::vec3 at = trigger.transform().position();
        horse().transform().SetPosition(glm::vec3(at.x, GameplayScene::Layout()->SurfaceHeight(at.x, at.z) + 1.0f, at.z));
        const bool big = groups[i].trigger == Constants::EnemyTriggerType::kEnemyTriggerBig;
        ASSERT_TRUE(RunFor(2.0, [&] { return !trigger.GetComponent<engine::SphereCollider>()->enabled(); }))
            << "the trigger switched itself off";
        EXPECT_EQ(place.bigEnemy->State() != State::kEnemyIdle, big);
        for (const auto& small : place.smallEnemies) EXPECT_EQ(small->State() != State::kEnemyIdle, !big);
    }
}

}  // namespace
