#pragma once
// The real gameplay scene built from a story layout the test fills in (`story`, before the
// first run): its bosses, clans and super bosses, and the tasks they carry. Places are given
// relative to the horse's start: x east, y north. `groups` lists what the running scene holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Controller.h"
#include "enemies/BossBuilder.h"
#include "enemies/DependentUnlocker.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyClanBoss.h"
#include "gameplay/GameplaySceneFixture.h"
#include "gameplay/Task.h"
#include "packages/minimap/MapItem.h"
#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

class BossFixture : public GameplaySceneFixture {
public:
    using BossType = Constants::EnemyBossType;

    void TearDown() override {
        GameplayScene::UseStory(nullptr);
        GameplaySceneFixture::TearDown();
    }

    // A run with the menu closed, left running until the starting states are in place.
    void StartRun() {
        GameplayScene::UseStory(std::make_shared<const StoryLayout>(story));
        LoadGameplay(false);
        FindGroups();
        Run(1.0);
    }
    // The next run: the scene loads again, as a restart does.
    void NextRun() {
        engine.scenes().LoadScene("GamePlayScene");
        Frame();
        if (auto* menu = game().menuUITransform.Get()) menu->gameObject().SetActive(false);
        Frame();
        startTime = engine.time().time;
        FindGroups();
        Run(1.0);
    }

    // The scene's groups, shown or not, in creation order.
    void FindGroups() {
        groups = BossGroups();
        groups.unlocker = game().dependentUnlocker.Get();
        for (const auto& object : engine.objects()) {
            if (EnemyBoss* boss = object->GetComponent<EnemyBoss>())
                (boss->bossCategory == Constants::BossCategory::kBossSuper ? groups.superBosses : groups.bosses)
                    .push_back(boss);
            if (EnemyClanBoss* clan = object->GetComponent<EnemyClanBoss>()) groups.clans.push_back(clan);
        }
    }

    // A task the groups show when they fall, hidden until then.
    static TaskSite HiddenTask(int number, glm::vec2 offset) {
        TaskSite site;
        site.taskNumber = number;
        site.kind = TaskSite::Kind::kChest;
        site.markers = {Near(offset)};
        site.text = "Task " + std::to_string(number);
        site.hiddenUntilActivated = true;
        return site;
    }
    // Whether task `number`'s object stands in the world.
    bool TaskShown(int number) {
        for (const auto& object : engine.objects())
            if (const Task* task = object->GetComponent<Task>(); task && task->taskNumber == number)
                return object->activeSelf();
        ADD_FAILURE() << "no task " << number;
        return false;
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
};
