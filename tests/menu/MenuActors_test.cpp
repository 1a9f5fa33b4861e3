// The menu's small components on their own objects: the clan panels, the skin editor, the
// background chase and the scenery's clip cycle.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "menu/ClanMenu.h"
#include "menu/EditPanel.h"
#include "menu/MenuAvatar.h"
#include "menu/MenuEnemy.h"
#include "menu/MenuPlayer.h"
#include "ui/UiSceneFixture.h"

using namespace velmora;

namespace {

// Builds one menu component at a time on bare objects, steps the engine with Frame and Run, and
// checks what the component did to active flags, materials and animation states. Each test fills
// the component's public fields before the first Frame, because the component starts there and
// works from what it finds. Animated supplies objects whose clips stay still until something plays
// them, so a playing clip is the component's doing. TearDown clears the engine's objects after
// each test.
class MenuActorsTest : public StoreOnly, public EngineFixture {
protected:
    void TearDown() override { engine.Clear(); }

    // An object with an Animation holding clips of these names and lengths (seconds, looping).
    engine::GameObject& Animated(const std::string& name, const std::vector<std::pair<std::string, float>>& clips) {
        engine::GameObject& o = engine.CreateObject(name);
        auto& animation = o.AddComponent<engine::Animation>();
        animation.playAutomatically = false;
        for (const auto& [clip, seconds] : clips)
            animation.AddClip(std::make_shared<engine::AnimationClip>(clip, seconds, engine::WrapMode::Loop));
        return o;
    }
    static engine::Animation& Anim(engine::GameObject& o) { return *o.GetComponent<engine::Animation>(); }
};

TEST_F(MenuActorsTest, ThePlayersClanShowsExactlyTheMembersFound) {
    struct Case {
        const char* name;
        std::vector<int> found;
        std::vector<bool> shown;
    };
    // In order: the store only ever adds members.
    const Case cases[] = {
        {"none", {}, {false, false, false}},
        {"1 and 3 of three", {1, 3}, {true, false, true}},
        {"all", {1, 2, 3}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Members are numbered from 1 but the panel's list from 0, so finding 1 and 3 shows
        // clanMembers[0] and clanMembers[2]. The last case unlocks 1 and 3 a second time, which
        // must change nothing.
        for (int m : c.found) Controller::UnlockFamilyMember(m);
        auto& clan = engine.CreateObject("clan").AddComponent<ClanMenu>();
        for (int i = 0; i < 3; ++i)
            clan.clanMembers.push_back(engine::Ref<engine::GameObject>(engine.CreateObject("member" + std::to_string(i))));
        Frame();
        clan.UpdateMembersState();
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(clan.clanMembers[i]->activeSelf(), c.shown[i]) << "member " << i;
        // Empties the engine so the next case builds its own panel; the members unlocked so far
        // stay in the store.
        engine.Clear();
    }
}

TEST_F(MenuActorsTest, TheEnemyClansIdleAQuarterSecondAfterOpening) {
    auto& clan = engine.CreateObject("clans").AddComponent<ClanMenu>();
    clan.isEnemyClan = true;
    clan.idleAnimName = "Idle";
    for (int i = 0; i < 2; ++i)
        clan.clanMembers.push_back(
            engine::Ref<engine::GameObject>(Animated("clanHorse" + std::to_string(i), {{"Idle", 2.0f}, {"Run", 1.0f}})));
    Frame();
    // This test unlocks no member, so on the player's own panel this call would hide them all;
    // isEnemyClan keeps them shown.
    clan.UpdateMembersState();
    // The two runs end at about 0.2 s and 0.3 s, either side of the 0.25 s delay.
    Run(0.2);
    for (const auto& m : clan.clanMembers) EXPECT_FALSE(Anim(*m).IsPlaying("Idle")) << "not yet";
    Run(0.1);
    for (const auto& m : clan.clanMembers) {
        EXPECT_TRUE(Anim(*m).IsPlaying("Idle"));
        EXPECT_TRUE(m->activeSelf()) << "enemy clans are always all there";
    }
}

TEST_F(MenuActorsTest, TheSkinEditorDressesThePreviewAsTheHorseIsDressedAndStoresTheChoice) {
    auto& edit = engine.CreateObject("edit").AddComponent<EditPanel>();
    for (int i = 0; i < 3; ++i)
        edit.mats.push_back({std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
    auto& body = engine.CreateObject("body").AddComponent<engine::Renderer>();
    auto& wings = engine.CreateObject("wings").AddComponent<engine::Renderer>();
    for (engine::Renderer* r : {&body, &wings})  // the model's own two slots
        r->SetMaterials({std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
    edit.avatarRenderer = {engine::Ref<engine::Renderer>(body), engine::Ref<engine::Renderer>(wings)};
    Controller::SetAvatarMatIndex(1);
    Frame();  // starts in the stored scheme
    EXPECT_EQ(body.material(0), edit.mats[1].bodyMat);
    EXPECT_EQ(body.material(1), edit.mats[1].wingsMat);
    // The wings renderer takes the pair in the opposite order to the body: wingsMat in slot 0 and
    // bodyMat in slot 1.
    EXPECT_EQ(wings.material(0), edit.mats[1].wingsMat);
    EXPECT_EQ(wings.material(1), edit.mats[1].bodyMat);

    edit.MatButtonPressed(2);
    EXPECT_EQ(Controller::GetAvatarMatIndex(), 2);
    EXPECT_EQ(body.material(0), edit.mats[2].bodyMat);
    EXPECT_EQ(wings.material(0), edit.mats[2].wingsMat);
    // Three schemes make 0 to 2 valid, so 3 and -1 are the nearest indexes outside the list.
    for (const int bad : {3, -1}) {
        SCOPED_TRACE(bad);
        edit.MatButtonPressed(bad);
        EXPECT_EQ(Controller::GetAvatarMatIndex(), 2) << "a scheme that is not there stores nothing";
        EXPECT_EQ(body.material(0), edit.mats[2].bodyMat);
    }
}

TEST_F(MenuActorsTest, TheHorseRunsAfterHalfASecondAndTheCreatureFollowsThreeSecondsLater) {
    engine::GameObject& creature = Animated("creature", {{"Gallop", 1.0f}});
    auto& enemy = creature.AddComponent<MenuEnemy>();
    enemy.runAnimName = "Gallop";
    enemy.runAnimSpeed = 1.5f;
    engine::GameObject& horseObject = Animated("horse", {{"Run", 0.6f}});
    auto& horse = horseObject.AddComponent<MenuPlayer>();
    horse.enemy = engine::Ref<MenuEnemy>(enemy);
    horse.runAnimName = "Run";
    horse.runSpeed = 2.0f;
    Frame();
    EXPECT_FLOAT_EQ(Anim(horseObject)["Run"].speed, 2.0f);
    EXPECT_FLOAT_EQ(Anim(creature)["Gallop"].speed, 1.5f);
    // The run times add up: 0.4 s and 0.6 s lie around the horse's start at 0.5 s, then 3.4 s and
    // 3.6 s around the creature's at 0.5 + 3 = 3.5 s.
    Run(0.4);
    EXPECT_FALSE(Anim(horseObject).IsPlaying("Run"));
    Run(0.2);
    EXPECT_TRUE(Anim(horseObject).IsPlaying("Run"));
    Run(2.8);
    EXPECT_FALSE(Anim(creature).IsPlaying("Gallop")) << "3.4 s: still waiting";
    Run(0.2);
    EXPECT_TRUE(Anim(creature).IsPlaying("Gallop"));
}

TEST_F(MenuActorsTest, TheSceneryHoldsEachClipForItsLengthTimesItsCount) {
    engine::GameObject& rabbit = Animated("rabbit", {{"Nibble", 1.5f}, {"Hop", 1.0f}});
    auto& avatar = rabbit.AddComponent<MenuAvatar>();
    avatar.myAnimation = engine::Ref<engine::Animation>(Anim(rabbit));
    avatar.anims = {"Nibble", "Hop"};
    // Counts pair with anims by position: Nibble holds for 2 x 1.5 = 3 s, Hop for 1 x 1.0 = 1 s.
    avatar.animTimes = {2, 1};
    Frame();
    // A clip without a state counts as not fading in, so the null is never dereferenced.
    const auto fadingIn = [&](const char* clip) {
        const engine::AnimationState* s = Anim(rabbit).State(clip);
        return s && s->enabled;
    };
    EXPECT_TRUE(fadingIn("Nibble"));
    Run(2.9);
    EXPECT_FALSE(fadingIn("Hop")) << "twice 1.5 s is 3 s";
    Run(0.2);
    EXPECT_TRUE(fadingIn("Hop"));
    Run(1.0);
    // index names the clip to play next. It becomes 1 when Nibble starts, wraps to 0 when Hop
    // starts at 3 s, and is 1 again once Nibble restarts at 4 s; the clock is now at about 4.1 s.
    EXPECT_EQ(avatar.index, 1) << "back to the first clip after the last: Nibble played again, Hop next";
}

}  // namespace
