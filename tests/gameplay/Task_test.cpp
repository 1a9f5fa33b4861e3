// Tasks on the real gameplay scene, placed by the game's builder from a small story beside the
// horse's start: the touch, a set of markers completing on its last marker whatever the order,
// a task paying once, what the next run shows, and hidden tasks shown by their carrier.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameplaySceneFixture.h"
#include "gameplay/Task.h"
#include "packages/minimap/MapItem.h"
#include "player/OrvPlayer.h"
#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

namespace {

using Kind = TaskSite::Kind;

constexpr int kChest = 1;       // a whole task ahead of the horse
constexpr int kHidden = 2;      // a chest kept hidden until its carrier falls
constexpr int kHiddenSet = 3;   // a hidden set of markers
// Set i is task kFirstSet + i, so the three orders use tasks 11, 12 and 13.
constexpr int kFirstSet = 11;   // sets of four markers, one per touch order

// (right, ahead) of the horse's start, on the island's ground.
StoryPlace NearStart(float right, float ahead) {
    const Spot& start = GameplayScene::Layout()->startPoint();
    const float yaw = glm::radians(start.yaw);
    // Ground vectors as (x, z). At yaw 0 forward is (0, 1) and rightward (1, 0), so NearStart(0,
    // 25) lies 25 along +z. At yaw 90 they turn to (1, 0) and (0, -1).
    const glm::vec2 forward(std::sin(yaw), std::cos(yaw));
    const glm::vec2 rightward(forward.y, -forward.x);
    StoryPlace place;
    place.xz = glm::vec2(start.position.x, start.position.z) + rightward * right + forward * ahead;
    return place;
}

// Reward and text follow from the number, so the tests can work out what to expect: task 11 pays
// 1100 and says "Task 11 done!". Giving each task its own amount also shows which one paid.
TaskSite Site(int number, Kind kind, std::vector<StoryPlace> markers, bool hidden = false) {
    TaskSite site;
    site.taskNumber = number;
    site.kind = kind;
    site.markers = std::move(markers);
    site.reward = 100 * number;
    site.text = "Task " + std::to_string(number) + " done!";
    site.hiddenUntilActivated = hidden;
    return site;
}

// Completion is recorded per task, so each touch order gets a fresh set of its own.
std::shared_ptr<StoryLayout> SmallStory(int orders) {
    auto story = std::make_shared<StoryLayout>();
    story->tasks.push_back(Site(kChest, Kind::kChest, {NearStart(0, 25)}));
    story->tasks.push_back(Site(kHidden, Kind::kChest, {NearStart(-25, 0)}, true));
    story->tasks.push_back(
        Site(kHiddenSet, Kind::kMarkers, {NearStart(-30, 30), NearStart(-34, 30), NearStart(-38, 30)}, true));
    for (int i = 0; i < orders; ++i) {
        // One column per set, at 30, 40 and 50 to the right and behind the start, clear of the
        // chests and the hidden set.
        const float right = 30.0f + 10.0f * static_cast<float>(i);
        story->tasks.push_back(Site(kFirstSet + i, Kind::kMarkers,
                                    {NearStart(right, -20), NearStart(right, -24), NearStart(right, -28), NearStart(right, -32)}));
    }
    return story;
}

class TaskScene : public GameplaySceneFixture {
protected:
    // Must equal the number of touch orders listed in the any-order test, which asserts it before
    // indexing by it.
    static constexpr int kOrders = 3;

    void SetUp() override {
        GameplaySceneFixture::SetUp();
        // The story has to be in place before Load builds the scene from it. TearDown takes it
        // away again so that it does not reach later tests.
        GameplayScene::UseStory(SmallStory(kOrders));
    }
    void TearDown() override {
        GameplayScene::UseStory(nullptr);
        GameplaySceneFixture::TearDown();
    }

    // Kept out of SetUp so that a test can write records first, as an earlier run would have left
    // them, or load the scene more than once.
    void Load() {
        LoadGameplay(false);
        RunUntil(6.0);  // the run is on: the horse may move
    }

    // The task component on the object named `name`, active or not.
    Task* Find(const std::string& name) {
        // Walks the object list by name because the tests also need tasks whose objects are
        // switched off.
        for (const auto& object : engine.objects())
            if (object->name() == name) return object->GetComponent<Task>();
        return nullptr;
    }
    // Relies on the names the builder gives: "Task11" for a whole task and "Task11Marker2" for one
    // of its markers, counted from 1.
    Task& Whole(int number) {
        Task* task = Find("Task" + std::to_string(number));
        EXPECT_NE(task, nullptr) << "no task " << number;
        return *task;
    }
    Task& Marker(int number, int mini) {
        Task* task = Find("Task" + std::to_string(number) + "Marker" + std::to_string(mini));
        EXPECT_NE(task, nullptr) << "no marker " << mini << " of task " << number;
        return *task;
    }
    // Asks for the whole hierarchy, so an effect under a hidden task counts as not shown even if
    // its own switch is on.
    bool EffectShown(Task& task) { return task.particleEffect && task.particleEffect->activeInHierarchy(); }
    bool TaskSoundPlaying() { return sounds().taskSource && sounds().taskSource->isPlaying(); }
};

TEST_F(TaskScene, TheHorseReachingAChestCompletesItOnce) {
    Load();
    Task& chest = Whole(kChest);
    ASSERT_TRUE(chest.isTriggered) << "the marker's sphere is a trigger";
    const int before = Controller::GetCurrency();

    // Carried onto the marker by its body, as a ride would bring it.
    OrvPlayer& horse = *game().player;
    const glm::vec3 at = chest.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    horse.transform().SetPosition(at);
    // The touch comes through physics, so it may take some frames. The loop ends as soon as the
    // task is recorded, and 30 frames without that fail the check below.
    for (int i = 0; i < 30 && !Controller::IsTaskCompleted(kChest); ++i) Frame();

    EXPECT_TRUE(Controller::IsTaskCompleted(kChest));
    EXPECT_EQ(Controller::GetCurrency(), before + 100 * kChest);
    EXPECT_EQ(HelpText(), "Task 1 done!");
    EXPECT_TRUE(TaskSoundPlaying());
    EXPECT_FALSE(EffectShown(chest));
    EXPECT_FALSE(chest.enabled());

    // Touched again (the horse leaves and comes back): nothing more is paid.
    chest.CheckCompletionTask("Player");
    EXPECT_EQ(Controller::GetCurrency(), before + 100 * kChest);
}

TEST_F(TaskScene, OnlyThePlayerCountsAndNotEvenTheEffectGoesOtherwise) {
    Load();
    Task& chest = Whole(kChest);
    // The lower-case "player" shows that the tag is compared with its case.
    for (const char* tag : {"Untagged", "Enemy", "Log", "player"}) {
        SCOPED_TRACE(tag);
        chest.CheckCompletionTask(tag);
        EXPECT_TRUE(EffectShown(chest));
        EXPECT_FALSE(Controller::IsTaskCompleted(kChest));
    }
}

TEST_F(TaskScene, ASetCompletesOnItsLastMissingMarkerInAnyOrder) {
    Load();
    // Each order ends on a different marker (4, 3 and 1), so completion cannot hang on one
    // particular marker being touched last.
    const std::vector<std::vector<int>> orders = {{1, 2, 3, 4}, {4, 1, 2, 3}, {2, 4, 3, 1}};
    ASSERT_EQ(static_cast<int>(orders.size()), kOrders);
    for (int o = 0; o < kOrders; ++o) {
        const int number = kFirstSet + o;
        SCOPED_TRACE("task " + std::to_string(number));
        for (std::size_t t = 0; t < orders[o].size(); ++t) {
            const int mini = orders[o][t];
            // Read anew for each touch, so the first three must each add 0 and the fourth the
            // whole reward: 1100 for task 11.
            const int before = Controller::GetCurrency();
            // Silenced before each touch, so a sound heard afterwards was started by this one and
            // is not left over from the set before.
            sounds().taskSource->Stop();
            Marker(number, mini).CheckCompletionTask("Player");
            EXPECT_TRUE(Controller::IsMiniTaskCompleted(number, mini));
            const bool last = t + 1 == orders[o].size();
            EXPECT_EQ(Controller::IsTaskCompleted(number), last) << "after marker " << mini;
            EXPECT_EQ(Controller::GetCurrency(), before + (last ? 100 * number : 0)) << "after marker " << mini;
            EXPECT_EQ(TaskSoundPlaying(), last) << "after marker " << mini;
        }
        EXPECT_EQ(HelpText(), "Task " + std::to_string(number) + " done!");
        // A marker touched again after the set is full pays nothing more.
        const int paid = Controller::GetCurrency();
        Marker(number, orders[o][0]).CheckCompletionTask("Player");
        EXPECT_EQ(Controller::GetCurrency(), paid);
    }
}

TEST_F(TaskScene, TheNextRunShowsWhatTheRecordsSay) {
    // Records are written before Load because the scene decides at its start what to show. Only
    // marker 2 of the first set is done, so that set stays open; the third set has no records and
    // serves as the contrast.
    Controller::CompleteTask(kChest);
    Controller::CompleteMiniTask(kFirstSet, 2);
    Controller::CompleteTask(kFirstSet + 1);  // a whole set done earlier
    for (int m = 1; m <= 4; ++m) Controller::CompleteMiniTask(kFirstSet + 1, m);
    Load();

    Task& chest = Whole(kChest);
    EXPECT_FALSE(chest.gameObject().activeSelf()) << "a done chest starts hidden";
    EXPECT_FALSE(chest.enabled());
    EXPECT_FALSE(Marker(kFirstSet, 2).gameObject().activeSelf()) << "a done marker starts hidden";
    EXPECT_TRUE(Marker(kFirstSet, 1).gameObject().activeInHierarchy());
    EXPECT_TRUE(EffectShown(Marker(kFirstSet, 1)));
    EXPECT_FALSE(Whole(kFirstSet + 1).gameObject().activeSelf()) << "a done set starts hidden, markers and all";
    EXPECT_TRUE(Whole(kFirstSet + 2).gameObject().activeInHierarchy());
}

TEST_F(TaskScene, AHiddenTaskIsShownByItsCarrierOnlyWhileNotDone) {
    struct Case {
        const char* what;
        bool doneEarlier;
    };
    // The order of the cases matters: records last from one pass to the next, so the pass without
    // them must come first.
    for (const Case c : {Case{"not done", false}, Case{"done in an earlier run", true}}) {
        SCOPED_TRACE(c.what);
        if (c.doneEarlier) {
            Controller::CompleteTask(kHidden);
            Controller::CompleteTask(kHiddenSet);
        }
        Load();
        // Fetched after each Load, since every pass has its own scene.
        Task& chest = Whole(kHidden);
        Task& set = Whole(kHiddenSet);
        EXPECT_FALSE(chest.gameObject().activeSelf()) << "kept hidden by the scene";
        EXPECT_FALSE(set.gameObject().activeSelf());

        chest.Activate();  // as the boss carrying it does when it falls
        set.Activate();
        // Checked before any frame has run and again after one, so a done task can neither flash
        // up briefly nor appear late.
        EXPECT_EQ(chest.gameObject().activeSelf(), !c.doneEarlier) << "not even for a frame";
        EXPECT_EQ(set.gameObject().activeSelf(), !c.doneEarlier) << "not even for a frame";
        Frame();
        EXPECT_EQ(chest.gameObject().activeSelf(), !c.doneEarlier);
        // Only the whole set was activated, so this shows that its markers come into view with it.
        EXPECT_EQ(Marker(kHiddenSet, 3).gameObject().activeInHierarchy(), !c.doneEarlier);
        if (!c.doneEarlier) {
            EXPECT_TRUE(EffectShown(chest));
            EXPECT_TRUE(chest.enabled());
        }
    }
}

TEST_F(TaskScene, MarkersShowTheirIconOnTheMapsWhileTheTaskIsOpen) {
    Load();
    // A missing icon also counts as not drawn, so the chest's icon is asserted to exist before the
    // results are relied on.
    const auto drawn = [](Task& task) {
        const auto* icon = task.gameObject().GetComponent<packages::MapItem>();
        return icon && icon->isDrawn() && !icon->isRemoved();
    };
    Task& chest = Whole(kChest);
    Task& hidden = Whole(kHidden);
    ASSERT_NE(chest.gameObject().GetComponent<packages::MapItem>(), nullptr);
    EXPECT_EQ(chest.gameObject().GetComponent<packages::MapItem>()->icon, "Task");
    EXPECT_TRUE(drawn(chest));
    EXPECT_TRUE(drawn(Marker(kFirstSet, 1)));
    EXPECT_FALSE(drawn(hidden)) << "no icon for a task kept hidden";
    EXPECT_FALSE(drawn(Marker(kHiddenSet, 1)));

    // No frame runs between this touch and the check, so the icon has to go within the call
    // itself.
    chest.CheckCompletionTask("Player");
    EXPECT_FALSE(drawn(chest)) << "a done task leaves the maps at once";
    hidden.Activate();
    Frame();
    EXPECT_TRUE(drawn(hidden)) << "shown with its task";
}

}  // namespace
