// What the horse sounds and looks like: the movement loop, the greeting and the random calls,
// the effects-volume subscription, and the chosen skin.

#include <set>

#include "HorseWorld.h"
#include "audio/SoundManager.h"
#include "engine/graphics/Renderer.h"
#include "world/sound/SoundKit.h"

using namespace velmora;

using PS = Constants::PlayerState;

namespace {
constexpr glm::vec2 kFull{0.0f, PlayerBuilder::kJoystickSpeed.y};

std::shared_ptr<const engine::AudioClip> Kit(const std::string& name) { return SoundKit::Build(name, 5); }
}  // namespace

// The horse with the content kit's sounds (built one by one, so the test stays quick). Without
// a game controller unless asked: the controller greets by itself once the run has loaded.
class HorseSounds : public HorseWorld {
protected:
    // Must run before the first step, because the movement loop takes its clip when the horse
    // starts. The lists are emptied first so that each holds exactly three clips; the greeting
    // test depends on that count for its wrap-around. The tests compare clips by pointer, not by
    // content.
    void BuildSoundingHorse(bool withController = false) {
        BuildScene({0.0f, 0.0f, 0.0f}, 0.0f, withController);
        player->startingClip.clear();
        player->randomClips.clear();
        player->attackingClip.clear();
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            player->startingClip.push_back(Kit("OrvPlayer.startingClip[" + n + "]"));
            player->randomClips.push_back(Kit("OrvPlayer.randomClips[" + n + "]"));
            player->attackingClip.push_back(Kit("OrvPlayer.attackingClip[" + n + "]"));
        }
        player->runningClip = Kit("OrvPlayer.runningClip");
        player->flyingClip = Kit("OrvPlayer.flyingClip");
    }
    // Call it after BuildSoundingHorse(true), since the manager is handed over through game, and
    // before the horse subscribes, about a quarter of a second after the start.
    void AddSoundManager() {
        sounds = &engine.CreateObject("SoundManager").AddComponent<SoundManager>();
        game->soundManager = sounds;
    }
    // The engine's object holds the component; this is a plain pointer to it, null until
    // AddSoundManager has run.
    SoundManager* sounds = nullptr;
};

// --- the movement loop -----------------------------------------------------------------------------

struct LoopCase {
    float effectsVolume;  // stored
    float atStart;        // the loop's volume once the horse has started
    float flying;         // after switching to the flying clip
    float running;        // after switching back
};

class HorseMovementLoop : public HorseSounds, public ::testing::WithParamInterface<LoopCase> {};

// The loop is a single audio source whose clip is exchanged, so the pointer taken after the first
// step stays valid for every check. Each switch sets the volume anew: the flying clip plays louder
// than the running one, unless effects are muted.
TEST_P(HorseMovementLoop, FollowsTheStoredEffectsVolumeOnEverySwitch) {
    Controller::SetSFXValue(GetParam().effectsVolume);
    BuildSoundingHorse();
    Steps(1);
    engine::AudioSource* loop = player->runningSource.Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop());
    EXPECT_EQ(loop->clip(), player->runningClip);
    // The source exists and has its clip from the start but stays silent until the horse moves.
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume(), GetParam().atStart);

    player->PlayRunningSound(true);
    EXPECT_EQ(loop->clip(), player->flyingClip);
    EXPECT_FLOAT_EQ(loop->volume(), GetParam().flying);
    EXPECT_TRUE(loop->isPlaying());
    player->PlayRunningSound(true);  // already the flying clip: nothing changes
    EXPECT_EQ(loop->clip(), player->flyingClip);

    player->PlayRunningSound(false);
    EXPECT_EQ(loop->clip(), player->runningClip);
    EXPECT_FLOAT_EQ(loop->volume(), GetParam().running);
    EXPECT_TRUE(loop->isPlaying());
    player->StopRunningSound();
    EXPECT_FALSE(loop->isPlaying());
}

// Stored volumes of 1.0 and 0.3 give the same 0.04 and 0.1, so the setting does not scale the
// loop; it only decides between the fixed level and silence. With 0.0 the mute must survive both
// switches.
INSTANTIATE_TEST_SUITE_P(Volumes, HorseMovementLoop,
                         ::testing::Values(LoopCase{1.0f, 0.04f, 0.1f, 0.04f}, LoopCase{0.3f, 0.04f, 0.1f, 0.04f},
                                           LoopCase{0.0f, 0.0f, 0.0f, 0.0f}));

// Checks the path from Move to the loop, where the parameterized test calls the sound methods
// directly. The clip changes inside the Move call, so no step is needed between the gaits.
TEST_F(HorseSounds, GaitsPickTheLoopAndStandingStillStopsIt) {
    BuildSoundingHorse();
    Steps(1);
    Release();
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_EQ(player->runningSource->clip(), player->flyingClip);  // running is low flight
    player->Move(0.4f * kFull, PS::kPlayerWalking);
    EXPECT_EQ(player->runningSource->clip(), player->runningClip);
    EXPECT_TRUE(player->runningSource->isPlaying());
    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);
    EXPECT_FALSE(player->runningSource->isPlaying());
}

// --- greeting and random calls ----------------------------------------------------------------------

TEST_F(HorseSounds, ConsecutiveRunsGreetWithTheThreeClipsInTurn) {
    BuildSoundingHorse();
    Steps(1);
    // A fourth run is needed to see the wrap: runs 0, 1 and 2 use clips 0, 1 and 2, and run 3
    // returns to clip 0.
    for (int run = 0; run < 4; ++run) {
        player->SetupStartingSound();
        Seconds(0.48f);
        // From the second run on, the source is still there with the previous greeting, so its
        // existence proves nothing. The test asks instead whether it already holds this run's
        // clip. The two waits, 0.48 and then 0.04, enclose the half-second delay.
        EXPECT_FALSE(player->startingSource && player->startingSource->clip() == player->startingClip[run % 3])
            << "run " << run << ": greeted before half a second";
        Seconds(0.04f);
        ASSERT_TRUE(player->startingSource) << "run " << run;
        EXPECT_EQ(player->startingSource->clip(), player->startingClip[static_cast<std::size_t>(run % 3)])
            << "run " << run;
        EXPECT_TRUE(player->startingSource->isPlaying());
        EXPECT_FALSE(player->startingSource->loop());
    }
}

// The volume is read when the greeting plays, not when it is scheduled, so a player who changes
// the setting during the wait hears the new level.
TEST_F(HorseSounds, TheGreetingTakesTheEffectsVolumeOfItsMoment) {
    BuildSoundingHorse();
    Steps(1);
    player->SetupStartingSound();
    Controller::SetSFXValue(0.3f);  // changed during the half-second wait
    Seconds(0.6f);
    ASSERT_TRUE(player->startingSource);
    EXPECT_FLOAT_EQ(player->startingSource->volume(), 0.3f);
}

TEST_F(HorseSounds, ARandomCallEveryTwentyFiveSecondsAfterTheGreeting) {
    BuildSoundingHorse();
    Steps(1);
    player->SetupStartingSound();
    // The greeting falls at 0.5 seconds, so the first call is due at 25.5. This stops at 25.4,
    // when the greeting clip must still be in place.
    Seconds(0.5f + 24.9f);
    ASSERT_TRUE(player->startingSource);
    EXPECT_EQ(player->startingSource->clip(), player->startingClip[0]);
    const std::set<std::shared_ptr<const engine::AudioClip>> calls(player->randomClips.begin(),
                                                                   player->randomClips.end());
    for (int call = 0; call < 2; ++call) {
        Seconds(0.2f);
        EXPECT_TRUE(calls.count(player->startingSource->clip())) << "call " << call;
        EXPECT_TRUE(player->startingSource->isPlaying()) << "call " << call;
        // Two calls in a row may draw the same clip, so comparing with the previous one could miss
        // a call. Putting back a greeting clip, which is not among the random ones, makes the next
        // call visible.
        player->startingSource->SetClip(player->startingClip[0]);  // mark it, to see the next call
        // Each pass adds 0.2 and 24.8 seconds, 25 in all, so the checks stay at the same distance
        // from the calls: due at 25.5 and 50.5, they are seen at 25.6 and 50.6.
        Seconds(24.8f);
        EXPECT_EQ(player->startingSource->clip(), player->startingClip[0]) << "too early, call " << call;
    }
}

TEST_F(HorseSounds, RandomCallsDrawEveryClipIncludingTheLast) {
    BuildSoundingHorse();
    Steps(1);
    player->SetupStartingSound();
    Seconds(0.6f);
    std::set<std::shared_ptr<const engine::AudioClip>> heard;
    // With even draws, the chance that 60 tries miss a given clip is (2/3)^60, about 3 in 100
    // billion, so the test is stable in practice. The separate check on the last clip guards
    // against an upper bound that leaves it out.
    for (int i = 0; i < 60; ++i) {
        player->PlayRandomSource();
        heard.insert(player->startingSource->clip());
    }
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard.count(player->randomClips.back()));
}

// Covers two reasons to skip a call: no source to play on, and no clip to choose. With empty lists
// the greeting still creates its source, so the second PlayRandomSource gets past the first
// condition and has to handle the empty list itself.
TEST_F(HorseSounds, RandomCallsBeforeTheGreetingOrWithoutClipsAreSkipped) {
    BuildScene({0.0f, 0.0f, 0.0f}, 0.0f, false);
    player->startingClip.clear();
    player->randomClips.clear();
    Steps(1);
    player->PlayRandomSource();  // no greeting source yet
    EXPECT_FALSE(player->startingSource);
    player->SetupStartingSound();  // no clips at all: a silent source
    Seconds(0.6f);
    player->PlayRandomSource();
    ASSERT_TRUE(player->startingSource);
    EXPECT_FALSE(player->startingSource->isPlaying());
}

// --- the effects volume --------------------------------------------------------------------------

TEST_F(HorseSounds, FollowsTheEffectsVolumeOnceSubscribedAndLeavesWhenDestroyed) {
    BuildSoundingHorse(true);
    AddSoundManager();
    Steps(1);
    // The horse is not listening yet, so its attack source keeps the volume of 1.0.
    sounds->AdjustVolume.Raise(0.5f);  // before the subscription, 0.25 s after start
    EXPECT_FLOAT_EQ(player->attackSource->volume(), 1.0f);

    Seconds(0.3f);
    // The greeting is started by hand to make sure all three sources exist before the next volume
    // change.
    player->SetupStartingSound();
    Seconds(0.6f);
    player->PlayRunningSound(true);  // the flying clip, normally at 0.1
    sounds->AdjustVolume.Raise(0.5f);
    EXPECT_FLOAT_EQ(player->attackSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(player->startingSource->volume(), 0.5f);
    // The attack and greeting sources take the raised value as it is, but the loop goes to a fixed
    // 0.04 for any of the non-zero values used here, even while the flying clip is playing. It
    // returns to 0.1 at the next switch to that clip.
    EXPECT_FLOAT_EQ(player->runningSource->volume(), 0.04f);

    sounds->AdjustVolume.Raise(0.0f);
    EXPECT_FLOAT_EQ(player->attackSource->volume(), 0.0f);
    EXPECT_FLOAT_EQ(player->startingSource->volume(), 0.0f);
    EXPECT_FLOAT_EQ(player->runningSource->volume(), 0.0f);

    // The step lets the destruction take effect before the subscriber list is read. A handler left
    // behind would be called on a horse that no longer exists.
    engine.Destroy(player->gameObject());
    Steps(1);
    EXPECT_FALSE(sounds->AdjustVolume.HasSubscribers());
    sounds->AdjustVolume.Raise(1.0f);  // reaches nobody (and nothing freed)
}

// SetupStartingSound is never called, so the volume handler meets an empty startingSource. It has
// to pass over it and still update the other two.
TEST_F(HorseSounds, WithoutAGreetingSourceOnlyTheOthersFollow) {
    BuildSoundingHorse(true);
    AddSoundManager();
    Seconds(0.3f);
    sounds->AdjustVolume.Raise(0.7f);
    EXPECT_FALSE(player->startingSource);
    EXPECT_FLOAT_EQ(player->attackSource->volume(), 0.7f);
    EXPECT_FLOAT_EQ(player->runningSource->volume(), 0.04f);
}

// --- skins ---------------------------------------------------------------------------------------

class HorseSkins : public HorseWorld {
protected:
    // Returns the list by value, so a result taken before a skin change keeps the old materials
    // for comparison. The entries are shared pointers, and equality means the same material
    // object.
    std::vector<std::shared_ptr<engine::Material>> Materials(const engine::Ref<engine::Renderer>& r) const {
        return r->materials();
    }
};

// The skin index is stored before the scene is built, and index 2 needs at least three skins. The
// first lists are taken before any step runs, so they show what the renderers had before dressing.
TEST_F(HorseSkins, TheChosenSkinDressesBodyAndWingsShortlyAfterStart) {
    ASSERT_GE(models.skins().size(), 3u);
    Controller::SetAvatarMatIndex(2);
    BuildScene();
    ASSERT_TRUE(player->myRenderer.mainRenderer);
    ASSERT_TRUE(player->myRenderer.wingsRenderer);
    const auto body = Materials(player->myRenderer.mainRenderer);
    const auto wings = Materials(player->myRenderer.wingsRenderer);
    const MaterialCollection& skin = models.skins()[2];
    Seconds(0.16f);
    // Dressing is delayed: at 0.16 seconds the old material is still there, and at 0.24 the skin
    // must be on.
    EXPECT_NE(Materials(player->myRenderer.mainRenderer)[0], skin.bodyMat);  // not yet

    Seconds(0.08f);
    const auto body2 = Materials(player->myRenderer.mainRenderer);
    const auto wings2 = Materials(player->myRenderer.wingsRenderer);
    // Checked with ASSERT because the lines below index slots 0 and 1, and reading past the end of
    // a vector is undefined.
    ASSERT_GE(body2.size(), 2u);
    ASSERT_GE(wings2.size(), 2u);
    EXPECT_EQ(body2[0], skin.bodyMat);
    EXPECT_EQ(body2[1], skin.wingsMat);
    // The wings use the same two materials as the body in reverse order, so each renderer has its
    // own main material in slot 0.
    EXPECT_EQ(wings2[0], skin.wingsMat);
    EXPECT_EQ(wings2[1], skin.bodyMat);
    // Slots past the first two keep what they had.
    ASSERT_EQ(body2.size(), body.size());
    ASSERT_EQ(wings2.size(), wings.size());
    for (std::size_t i = 2; i < body.size(); ++i) EXPECT_EQ(body2[i], body[i]);
    for (std::size_t i = 2; i < wings.size(); ++i) EXPECT_EQ(wings2[i], wings[i]);
}

TEST_F(HorseSkins, ANewChoiceIsAppliedWhenAskedAndAnUnknownOneKeepsTheColours) {
    BuildScene();
    // Waits until the delayed dressing is over, so that it cannot be mistaken for the effect of
    // UpdateMaterial below.
    Seconds(0.3f);
    Controller::SetAvatarMatIndex(1);
    player->UpdateMaterial();
    EXPECT_EQ(Materials(player->myRenderer.mainRenderer)[0], models.skins()[1].bodyMat);
    EXPECT_EQ(Materials(player->myRenderer.wingsRenderer)[0], models.skins()[1].wingsMat);

    // The size is the first index past the end and -1 lies below the start. Both must be ignored,
    // leaving the materials of skin 1 in place.
    for (int bad : {static_cast<int>(models.skins().size()), -1}) {
        Controller::SetAvatarMatIndex(bad);
        player->UpdateMaterial();
        EXPECT_EQ(Materials(player->myRenderer.mainRenderer)[0], models.skins()[1].bodyMat) << bad;
    }
}
