#pragma once
// The real gameplay scene with the story's bosses, clans and super bosses built into it from a
// layout the test fills in (`story`, before LoadGameplay). Places are given relative to the
// horse's start: x east, y north. Tasks the groups start are recorded in `activatedTasks`.

#include <gtest/gtest.h>

#include <vector>

#include "data/Controller.h"
#include "enemies/BossBuilder.h"
#include "enemies/DependentUnlocker.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyClanBoss.h"
#include "gameplay/GameplaySceneFixture.h"
#include "packages/minimap/MapItem.h"
#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

class BossFixture : public GameplaySceneFixture {
public:
    using BossType = Constants::EnemyBossType;

    void SetUp() override {
        GameplaySceneFixture::SetUp();
        engine.scenes().Register("GamePlayScene", [this](engine::Engine& e) {
            GameplayScene::Build(e);
            groups = BossBuilder::Build(e, GameplayScene::Models(), &GameplayScene::Sounds(), story,
                                        *GameplayScene::Layout(), e.FindObjectOfType<GameController>(),
                                        [this](int task) { activatedTasks.push_back(task); });
        });
    }

    // A run with the menu closed, left running until the starting states are in place.
    void StartRun() {
        LoadGameplay(false);
        Run(1.0);
    }
    // The next run: the scene loads again, as a restart does.
    void NextRun() {
        engine.scenes().LoadScene("GamePlayScene");
        Frame();
        if (auto* menu = game().menuUITransform.Get()) menu->gameObject().SetActive(false);
        Frame();
        startTime = engine.time().time;
        Run(1.0);
    }

    static StoryPlace Near(glm::vec2 offset) {
        const Spot& start = GameplayScene::Layout()->startPoint();
        return StoryPlace{glm::vec2(start.position.x, start.position.z) + offset, 0.0f};
    }
    static BossSite Boss(BossType type, glm::vec2 offset, int opensClan, int task = 0, int guards = 2) {
        BossSite site;
        site.type = type;
        site.place = Near(offset);
        site.guards = guards;
        site.task = task;
        site.opensClan = opensClan;
        return site;
    }
    static ClanSite Clan(int number, glm::vec2 offset, std::vector<BossType> opens, int task = 0) {
        ClanSite site;
        site.clanNumber = number;
        site.place = Near(offset);
        site.members = 2;
        site.matIndex = number;
        site.task = task;
        site.opensSuperBosses = std::move(opens);
        return site;
    }

    static bool Shown(engine::GameObject* group) { return group && group->activeSelf(); }
    static engine::GameObject* GroupOf(EnemyBoss* boss) { return boss ? boss->myCompleteGroup.Get() : nullptr; }
    static engine::GameObject* GroupOf(EnemyClanBoss* clan) { return clan ? clan->myCompleteGroup.Get() : nullptr; }
    // The icon is on the map: shown, enabled, its creature active and not removed.
    template <class B>
    static bool OnMap(B* boss) {
        packages::MapItem* item = boss ? boss->gameObject().template GetComponent<packages::MapItem>() : nullptr;
        return item && item->isDrawn();
    }
    static Enemy& CreatureOf(engine::Component* boss) { return *boss->gameObject().GetComponent<Enemy>(); }
    // Killed in a fight, as the horse's hits kill it.
    static void Beat(engine::Component* boss) { ASSERT_TRUE(CreatureOf(boss).ApplyDamage(1000000)); }

    StoryLayout story;
    BossGroups groups;
    std::vector<int> activatedTasks;
};
