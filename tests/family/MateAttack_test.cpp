// Creatures sent after a family member on the real gameplay scene: when the spawner sends one,
// the notice, the save timer that loses the member unless the attacker dies in time, and the
// controller's repeating chance of an attack once spawning runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/Controller.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "family/FamilyFixture.h"

namespace {

using MemberState = Constants::FamilyMemberState;

class MateAttackTest : public FamilyFixture {
public:
    // A spawner of its own with only the kind asked for, started now.
    EnemyGenerator& Spawner(bool attackers) {
        EnemyGenerator& made = EnemyBuilder::BuildGenerator(engine, GameplayScene::Models(), nullptr, horse());
        made.maxStag = attackers ? 0 : 20;
        made.maxCompsagnathus = attackers ? 20 : 0;
        made.Init();
        return made;
    }
    static std::vector<Enemy*> Out(const EnemyGenerator& g) {
        std::vector<Enemy*> out;
        for (const auto& ref : g.enemyList)
            if (Enemy* e = ref.Get(); e && !e->IsFree()) out.push_back(e);
        return out;
    }
    // The creatures one placement of one creature put out, with mate attacks `allowed`. The kind
    // chooser may find nothing and a drop may find no ground: placed again until one stands.
    std::vector<Enemy*> PlaceOne(EnemyGenerator& g, bool allowed) {
        std::vector<Enemy*> added;
        for (int attempt = 0; attempt < 8 && added.empty(); ++attempt) {
            game().CanAttackMate(allowed);
            const std::vector<Enemy*> before = Out(g);
            g.PlaceEnemies(false, 1);
            for (Enemy* e : Out(g))
                if (std::find(before.begin(), before.end(), e) == before.end()) added.push_back(e);
        }
        return added;
    }
};

TEST_F(MateAttackTest, OnlyAnAttackerWhileAllowedGoesForAFarFoundMember) {
    struct Case {
        const char* name;
        bool allowed, attackers, found;
        float homeAhead;  // metres ahead of the horse
        bool sent;
    };
    const Case cases[] = {
        {"allowed, attacker, found member far off", true, true, true, -120.0f, true},
        {"not allowed", false, true, true, -120.0f, false},
        {"a fleeing kind", true, false, true, -120.0f, false},
        {"member not found", true, true, false, -120.0f, false},
        {"member within 75 of the horse", true, true, true, -60.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Member m;
        m.found = c.found;
        m.at = m.home = {0.0f, c.homeAhead};
        FamilyMember& member = Build(m);
        EnemyGenerator& g = Spawner(c.attackers);
        const std::vector<Enemy*> added = PlaceOne(g, c.allowed);
        ASSERT_EQ(added.size(), 1u);
        Enemy& creature = *added[0];
        EXPECT_EQ(creature.playerMate.Get() == &member, c.sent);
        EXPECT_EQ(game().CanAttackMate(), c.allowed && !c.sent) << "a mate attack uses up the chance";
        if (c.sent) {
            EXPECT_EQ(MessageText(), "Your Mate Is Under Attack\nreturn home");
            EXPECT_EQ(creature.State(), Constants::EnemyState::kEnemyRunning) << "it runs at the member at once";
            EXPECT_LT(glm::distance(creature.transform().position(), member.transform().position()),
                      glm::distance(creature.transform().position(), horse().transform().position()));
        }
        g.StopGeneration();
        engine.Destroy(g.gameObject());
        engine.Destroy(member.gameObject());
        store->DeleteAll();
        game().CanAttackMate(false);
        Frame();
    }
}

TEST_F(MateAttackTest, TheMemberIsLostUnlessTheAttackerDiesInTime) {
    struct Case {
        const char* name;
        bool killed;  // the horse kills the attacker before the time is up
    };
    for (const Case& c : {Case{"too late", false}, Case{"killed in time", true}}) {
        SCOPED_TRACE(c.name);
        Member m;
        m.found = true;
        m.at = m.home = {0.0f, -150.0f};
        FamilyMember& member = Build(m);
        game().mateAttackTimeInSeconds = 3.0f;
        EnemyGenerator& g = Spawner(true);
        const std::vector<Enemy*> added = PlaceOne(g, true);
        ASSERT_EQ(added.size(), 1u);
        ASSERT_EQ(added[0]->playerMate.Get(), &member);
        RunFor(2.0, [] { return false; });
        EXPECT_FALSE(member.IsDead());
        EXPECT_TRUE(game().IsMateUnderAttack());
        if (c.killed) {
            added[0]->ApplyDamage(100000);
            EXPECT_EQ(MessageText(), "Mate Saved!");
            EXPECT_FALSE(game().IsMateUnderAttack()) << "the save timer stops";
        }
        RunFor(1.5, [] { return false; });
        EXPECT_EQ(member.IsDead(), !c.killed);
        EXPECT_EQ(Controller::IsFamilyMemberKilled(1), !c.killed);
        g.StopGeneration();
        engine.Destroy(g.gameObject());
        engine.Destroy(member.gameObject());
        store->DeleteAll();
        Frame();
    }
}

class MateAttackChanceTest : public GameplaySceneFixture {};

TEST_F(MateAttackChanceTest, ComesRepeatedlyOnceSpawningRuns) {
    LoadGameplay(false);
    game().mateAttackIntervalInSeconds = 2.0f;
    EnemyGenerator& spawner = *game().enemyGenerator;
    RunUntil(0.5);
    EXPECT_FALSE(game().CanAttackMate());
    while (spawner.enemyList.empty() && Elapsed() < 20.0) Frame();
    ASSERT_FALSE(spawner.enemyList.empty()) << "spawning never started";
    Run(1.5);
    EXPECT_FALSE(game().CanAttackMate());
    Run(1.0);
    EXPECT_TRUE(game().CanAttackMate());
    game().CanAttackMate(false);
    Run(2.0);
    EXPECT_TRUE(game().CanAttackMate()) << "and again";
}

}  // namespace
