// The sound manager on the real gameplay scene: its sources, the music, and the volume event
// reaching the components that follow it.

#include "gameplay/GameplaySceneFixture.h"
#include "player/OrvPlayer.h"

using namespace velmora;

namespace {

// A component with one effect source of its own that follows the volume contract.
class VolumeListener : public engine::Cloneable<VolumeListener> {
public:
    // The source takes the stored effects volume at once, but the subscription follows 0.25 s
    // later. A volume event inside that gap does not reach this component.
    void Start() override {
        auto& s = gameObject().AddComponent<engine::AudioSource>();
        s.SetVolume(Controller::GetSFXValue());
        source = engine::Ref<engine::AudioSource>(s);
        Invoke(engine::InvokeName("RegisterForVolumeEvents"), 0.25f, [this] { RegisterForVolumeEvents(); });
    }
    // The subscribed lambda holds a raw this, so it has to be removed before the component is
    // freed.
    void OnDestroy() override { UnRegisterForVolumeEvents(); }
    // Without a controller or sound manager this returns unsubscribed and does not try again. It
    // does not check for an earlier subscription either: two calls make two entries, and one event
    // then raises calls by 2.
    void RegisterForVolumeEvents() {
        GameController* game = GameController::SharedController();
        if (!game || !game->soundManager) return;
        manager = game->soundManager;
        // The second argument is the owner key by which the entry is found again when
        // unsubscribing; a lambda cannot be compared for that.
        manager->AdjustVolume.Subscribe([this](float v) { HandleAdjustVolume(v); }, this);
    }
    // manager is still empty if the component is destroyed before its delayed registration ran,
    // hence the check. Removal goes by owner, so a single call is expected to drop a double
    // registration as well.
    void UnRegisterForVolumeEvents() {
        if (auto* m = manager.Get()) m->AdjustVolume.Unsubscribe(static_cast<const void*>(this));
    }
    void HandleAdjustVolume(float volume) {
        ++calls;
        heard = volume;
        if (auto* s = source.Get()) s->SetVolume(volume);
    }

    engine::Ref<engine::AudioSource> source;
    engine::Ref<SoundManager> manager;
    int calls = 0;
    // -1 is no volume used here, so a heard value of 0 proves that an event arrived with silence.
    float heard = -1.0f;
};

class SoundManagerScene : public GameplaySceneFixture {
protected:
    // These are the sources that follow the effects volume; the music and ambience sources are
    // left out on purpose. Call it after the scene is loaded, since the copies are taken from the
    // manager's fields at that moment. An effect source missing from this list escapes the volume
    // and "nothing else plays" checks below.
    std::vector<SoundManager::Source> EffectSources() {
        SoundManager& s = sounds();
        return {s.eatSource,        s.lowEnergySource,      s.taskSource,     s.fireSource,
                s.logTouchSource,   s.drinkSource,          s.bossAttackSource, s.mushroomSource,
                s.invincibilitySource, s.healthRechargeSource, s.callSource, s.clanFoundSource,
                s.wiseSource};
    }
};

}  // namespace

TEST_F(SoundManagerScene, EverySourceSitsOnTheListenerWithItsClipAndTheStoredVolumes) {
    Controller::Init();
    // Both values are stored before the scene loads, because the sources pick up their volume when
    // they are made. They differ so that a mix-up of music and effects shows: 0.6 must appear on
    // the music, 0.8 on the effects.
    Controller::SetMusicValue(0.6f);
    Controller::SetSFXValue(0.8f);
    LoadGameplay();
    engine::Camera* camera = engine::Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    SoundManager& s = sounds();
    const std::pair<SoundManager::Source, SoundManager::Clip> pairs[] = {
        {s.eatSource, s.eatClip},           {s.lowEnergySource, s.lowEnergyClip},
        {s.taskSource, s.taskClip},         {s.fireSource, s.fireClip},
        {s.logTouchSource, s.logTouchClip}, {s.drinkSource, s.drinkClip},
        {s.bossAttackSource, s.bossAttackClip}, {s.mushroomSource, s.mushroomClip},
        {s.invincibilitySource, s.invincibilityClip}, {s.healthRechargeSource, s.healthRechargeClip},
        {s.callSource, s.callClip},         {s.clanFoundSource, s.clanFoundClip},
        {s.wiseSource, s.wiseClip},
    };
    for (const auto& [source, clip] : pairs) {
        ASSERT_NE(source.Get(), nullptr);
        ASSERT_NE(clip, nullptr) << "every clip comes from the sound kit";
        EXPECT_EQ(source->clip(), clip);
        // Sharing the camera's object puts the sounds at the listener.
        EXPECT_EQ(&source->gameObject(), &camera->gameObject());
        EXPECT_FLOAT_EQ(source->volume(), 0.8f);
        EXPECT_FALSE(source->isPlaying());
        // The drink source is the one effect that loops; the comparison yields true for it and
        // false for the others.
        EXPECT_EQ(source->loop(), source == s.drinkSource) << clip->name();
    }
    ASSERT_NE(s.backgroundSource.Get(), nullptr);
    EXPECT_FLOAT_EQ(s.backgroundSource->volume(), 0.6f);
    EXPECT_TRUE(s.backgroundSource->loop());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(s.extraBackgroundSources.empty());
    for (const auto& extra : s.extraBackgroundSources) EXPECT_FLOAT_EQ(extra->volume(), 0.6f);
    // These clips have no effect source of their own: they go through the background source or are
    // played as one-shots. Here it is enough that they were loaded.
    for (const SoundManager::Clip& clip : {s.dayBackgroundClip, s.nightBackgroundClip, s.caveClip, s.gameOverClip,
                                           s.familyClip, s.bossClip, s.levelUpClip, s.clanBossDefeatClip,
                                           s.allBossesDefeatClip, s.allSuperBossesDefeatClip, s.homeCompleteClip,
                                           s.gameWonClip})
        EXPECT_NE(clip, nullptr);
}

// The manager on its own, with no interface to set the music again afterwards: it must make
// the music and the ambience at the stored music volume itself.
TEST_F(SoundManagerScene, StartingAloneItMakesTheMusicAndTheAmbienceAtTheMusicVolume) {
    Controller::Init();
    Controller::SetMusicValue(0.3f);
    Controller::SetSFXValue(0.8f);
    engine::GameObject& object = engine.CreateObject("SoundManager");
    // The object is switched off before the component is added, so the manager cannot start until
    // its ambience list is filled. Started earlier, it would find no ambience to set.
    object.SetActive(false);
    auto& manager = object.AddComponent<SoundManager>();
    std::vector<engine::AudioSource*> ambience;
    for (int i = 0; i < 2; ++i) {
        auto& source = engine.CreateObject("Ambience", &object).AddComponent<engine::AudioSource>();
        // Starting at 1.0 makes the change to 0.3 visible; a source the manager missed would keep
        // 1.0.
        source.SetVolume(1.0f);
        ambience.push_back(&source);
        manager.extraBackgroundSources.push_back(engine::Ref<engine::AudioSource>(source));
    }
    // Activation allows the start, and the following frame carries it out; the checks below depend
    // on both.
    object.SetActive(true);
    Frame();
    ASSERT_NE(manager.backgroundSource.Get(), nullptr);
    EXPECT_FLOAT_EQ(manager.backgroundSource->volume(), 0.3f);
    for (engine::AudioSource* source : ambience) EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    ASSERT_NE(manager.eatSource.Get(), nullptr);
    EXPECT_FLOAT_EQ(manager.eatSource->volume(), 0.8f);
}

TEST_F(SoundManagerScene, MusicWaitsForTheClockAndCavesGiveBackTheLastChoice) {
    LoadGameplay(/*menuOpen=*/false);
    // 0.3 s stays short of the clock's 0.4 s, so silence here shows that loading alone does not
    // start the music.
    RunUntil(0.3);  // the day-and-night clock asks 0.4 s after start
    SoundManager& s = sounds();
    EXPECT_FALSE(s.backgroundSource->isPlaying()) << "no music until the day-and-night clock asks";

    // false asks for night. The call goes through the game controller, and the manager's
    // background source must show the result.
    game().PlayBackgroundSound(false);
    EXPECT_TRUE(s.backgroundSource->isPlaying());
    EXPECT_EQ(s.backgroundSource->clip(), s.nightBackgroundClip);
    // The cave clip takes over the same source but leaves the day-or-night choice alone, which is
    // how the normal music can come back afterwards.
    s.PlayCaveSound();
    EXPECT_EQ(s.backgroundSource->clip(), s.caveClip);
    EXPECT_TRUE(s.backgroundSource->isPlaying());
    s.PlayNormalBackgroundSound();
    EXPECT_EQ(s.backgroundSource->clip(), s.nightBackgroundClip);

    // The round is repeated with day, so a return that always picked the night clip would fail.
    s.PlayBackgroundSound(true);
    s.PlayCaveSound();
    s.PlayNormalBackgroundSound();
    EXPECT_EQ(s.backgroundSource->clip(), s.dayBackgroundClip);
    EXPECT_TRUE(s.backgroundSource->isPlaying());
}

TEST_F(SoundManagerScene, EachEffectPlaysItsOwnSourceFromTheBeginning) {
    // Each row pairs a play method with the source it must start, both as member pointers, so one
    // loop can test them all. The task sound is absent because its clip can change; it has its own
    // test.
    const struct {
        const char* name;
        void (SoundManager::*play)();
        SoundManager::Source SoundManager::*source;
    } cases[] = {
        {"eat", &SoundManager::PlayEatSound, &SoundManager::eatSource},
        {"low energy", &SoundManager::PlayLowEnergySound, &SoundManager::lowEnergySource},
        {"fire", &SoundManager::PlayFireSound, &SoundManager::fireSource},
        {"log touch", &SoundManager::PlayLogTouchSound, &SoundManager::logTouchSource},
        {"drink", &SoundManager::PlayDrinkSound, &SoundManager::drinkSource},
        {"boss attack", &SoundManager::PlayBossAttackSound, &SoundManager::bossAttackSource},
        {"mushroom", &SoundManager::PlayMushroomSound, &SoundManager::mushroomSource},
        {"invincibility", &SoundManager::PlayInvincibilitySound, &SoundManager::invincibilitySource},
        {"health recharge", &SoundManager::PlayHealthRechargeSound, &SoundManager::healthRechargeSource},
        {"call", &SoundManager::PlayCallSound, &SoundManager::callSource},
        {"clan found", &SoundManager::PlayClanFoundSound, &SoundManager::clanFoundSource},
        {"wise", &SoundManager::PlayWiseSound, &SoundManager::wiseSource},
    };
    LoadGameplay();
    SoundManager& s = sounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is stopped first, so whatever plays after the call was started by it.
        // Otherwise the looping drink source would still be playing in the rows after its own.
        for (const auto& effect : EffectSources()) effect->Stop();
        (s.*c.play)();
        // Checking all sources, not just the expected one, also catches a method that starts a
        // second sound.
        for (const auto& effect : EffectSources())
            EXPECT_EQ(effect->isPlaying(), effect == s.*c.source) << effect->clip()->name();
        // After 0.1 s the position must be past 0.05 s, and the second call must bring it back
        // below that. Without the first check, a source that never advanced would pass as
        // restarted.
        Run(0.1);
        ASSERT_GT((s.*c.source)->time(), 0.05f);
        (s.*c.play)();
        EXPECT_LT((s.*c.source)->time(), 0.05f) << "played again from the start";
        EXPECT_TRUE((s.*c.source)->isPlaying());
    }
}

TEST_F(SoundManagerScene, OneShotsUseTheirClipAtTheStoredEffectsVolume) {
    // Here the rows name a clip instead of a source, since a one-shot has no lasting source. "all
    // clans" and "all bosses" expect the same clip, so that repetition is part of what is tested.
    const struct {
        const char* name;
        void (SoundManager::*play)();
        SoundManager::Clip SoundManager::*clip;
    } cases[] = {
        {"game over", &SoundManager::PlayGameOverSound, &SoundManager::gameOverClip},
        {"family", &SoundManager::PlayFamilySound, &SoundManager::familyClip},
        {"boss", &SoundManager::PlayBossSound, &SoundManager::bossClip},
        {"level up", &SoundManager::PlayLevelUpSound, &SoundManager::levelUpClip},
        {"clan boss", &SoundManager::PlayClanBossDefeatSound, &SoundManager::clanBossDefeatClip},
        {"all clans", &SoundManager::PlayAllClanBossesDefeatSound, &SoundManager::allBossesDefeatClip},
        {"all bosses", &SoundManager::PlayAllBossesDefeatSound, &SoundManager::allBossesDefeatClip},
        {"all super bosses", &SoundManager::PlayAllSuperBossesDefeatSound, &SoundManager::allSuperBossesDefeatClip},
        {"home complete", &SoundManager::PlayHomeCompleteSound, &SoundManager::homeCompleteClip},
        {"game won", &SoundManager::PlayGameWonSound, &SoundManager::gameWonClip},
    };
    LoadGameplay(/*menuOpen=*/false);
    SoundManager& s = sounds();
    engine::GameObject& listener = engine::Camera::Main(engine)->gameObject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Controller::SetSFXValue(0.3f);  // stored, never applied: one-shots read it anyway
        // A one-shot appears as a new AudioSource on the listener's object, so the count before
        // the call tells whether exactly one was added. Earlier rows may still be playing and are
        // included in it.
        const std::size_t before = listener.GetComponents<engine::AudioSource>().size();
        (s.*c.play)();
        const auto after = listener.GetComponents<engine::AudioSource>();
        // This has to hold before back() is read: without a new source, the last element would be
        // an older sound. The check relies on the newest component being listed last.
        ASSERT_EQ(after.size(), before + 1);
        engine::AudioSource* shot = after.back();
        EXPECT_EQ(shot->clip(), s.*c.clip);
        EXPECT_FLOAT_EQ(shot->volume(), 0.3f);
        EXPECT_TRUE(shot->isPlaying());
        EXPECT_FALSE(shot->loop());
    }
}

TEST_F(SoundManagerScene, TaskSoundReplaysTheLastClipLoaded) {
    LoadGameplay();
    SoundManager& s = sounds();
    s.PlayTaskSound();
    EXPECT_EQ(s.taskSource->clip(), s.taskClip);
    EXPECT_TRUE(s.taskSource->isPlaying());
    // Passing a clip replaces the one loaded in the task source, and it stays there for later
    // calls without an argument.
    s.PlayTaskSound(s.wiseClip);  // a book's own clip
    EXPECT_EQ(s.taskSource->clip(), s.wiseClip);
    // Stopping first makes sure that the playing state checked below comes from the third call and
    // not from the second.
    s.taskSource->Stop();
    s.PlayTaskSound();
    EXPECT_EQ(s.taskSource->clip(), s.wiseClip);
    EXPECT_TRUE(s.taskSource->isPlaying());
}

TEST_F(SoundManagerScene, OverlappingOneShotsBothPlayToTheEnd) {
    LoadGameplay(/*menuOpen=*/false);
    SoundManager& s = sounds();
    s.PlayLevelUpSound();
    s.PlayLevelUpSound();
    // The second call must not cut off or replace the first, so two sources with this clip exist
    // at once.
    EXPECT_EQ(OneShotsOf(s.levelUpClip), 2);
    const double length = s.levelUpClip->length();
    // Both start together: at length - 0.1 s neither has finished, and after another 0.3 s, at
    // length + 0.2 s, both must be gone.
    Run(length - 0.1);
    EXPECT_EQ(OneShotsOf(s.levelUpClip), 2);
    Run(0.3);
    EXPECT_EQ(OneShotsOf(s.levelUpClip), 0) << "each one-shot goes after its clip";
}

TEST_F(SoundManagerScene, DrinkLoopsUntilStopped) {
    LoadGameplay();
    SoundManager& s = sounds();
    s.PlayDrinkSound();
    // 2.5 clip lengths end in the middle of the third pass; a source that did not loop would have
    // stopped after the first.
    Run(s.drinkClip->length() * 2.5);
    EXPECT_TRUE(s.drinkSource->isPlaying());
    s.StopDrinkSound();
    EXPECT_FALSE(s.drinkSource->isPlaying());
}

TEST_F(SoundManagerScene, MusicSliderActsAtOnceAndTheEffectsWaitForTheStoredSettings) {
    LoadGameplay();
    SoundManager& s = sounds();
    s.AdjustBackgroundVolume(0.35f);
    EXPECT_FLOAT_EQ(s.backgroundSource->volume(), 0.35f);
    for (const auto& extra : s.extraBackgroundSources) EXPECT_FLOAT_EQ(extra->volume(), 0.35f);
    // The music change must leave the effects at 1.0, the volume they loaded with, as this test
    // has stored no other.
    for (const auto& effect : EffectSources()) EXPECT_FLOAT_EQ(effect->volume(), 1.0f);

    // Storing and applying are separate steps: SetSFXValue changes just the setting, and
    // ApplyVolume then carries the 0.4 to the effect sources.
    Controller::SetSFXValue(0.4f);  // stored, not yet applied
    for (const auto& effect : EffectSources()) EXPECT_FLOAT_EQ(effect->volume(), 1.0f);
    s.ApplyVolume();
    for (const auto& effect : EffectSources()) EXPECT_FLOAT_EQ(effect->volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.backgroundSource->volume(), 0.35f) << "the music is not the effects' business";
}

TEST_F(SoundManagerScene, VolumeEventReachesRegisteredSubscribersOnly) {
    LoadGameplay(/*menuOpen=*/false);
    engine::GameObject& object = engine.CreateObject("Listener");
    auto& early = object.AddComponent<VolumeListener>();
    Frame();  // starts; registers 0.25 s later
    Controller::SetSFXValue(0.5f);
    // The event goes out one frame after the listener started, well inside its 0.25 s delay, so
    // calls must stay 0.
    sounds().ApplyVolume();
    EXPECT_EQ(early.calls, 0) << "not registered yet";

    // 0.3 s takes the listener past its 0.25 s delay. The next event is the first it can hear, so
    // calls becomes 1.
    Run(0.3);
    Controller::SetSFXValue(0.0f);
    sounds().ApplyVolume();
    EXPECT_EQ(early.calls, 1);
    EXPECT_FLOAT_EQ(early.heard, 0.0f);
    EXPECT_FLOAT_EQ(early.source->volume(), 0.0f);
    for (const auto& effect : EffectSources()) EXPECT_FLOAT_EQ(effect->volume(), 0.0f) << "silence everywhere";

    // The horse follows the same contract with its own sources.
    OrvPlayer& horse = *game().player;
    ASSERT_NE(horse.attackSource.Get(), nullptr);
    EXPECT_FLOAT_EQ(horse.attackSource->volume(), 0.0f);

    engine.Destroy(object);
    // The frame lets the engine carry out the destruction, and with it OnDestroy, before the next
    // event is sent.
    Frame();
    Controller::SetSFXValue(0.7f);
    sounds().ApplyVolume();  // must not reach the destroyed listener
    // The horse's new volume proves that the event really went out, and that removing one
    // subscriber left the others in place.
    EXPECT_FLOAT_EQ(horse.attackSource->volume(), 0.7f);
}

TEST_F(SoundManagerScene, AListenerRegisteredTwiceIsForgottenWhenDestroyed) {
    LoadGameplay(/*menuOpen=*/false);
    engine::GameObject& object = engine.CreateObject("Pooled");
    auto& pooled = object.AddComponent<VolumeListener>();
    Run(0.3);  // registered by its start
    pooled.RegisterForVolumeEvents();  // handed out again by a pool and re-initialised
    Controller::SetSFXValue(0.5f);
    sounds().ApplyVolume();
    // One event gives two calls because both registrations are live; this confirms the double
    // entry that the destruction below has to clear.
    EXPECT_EQ(pooled.calls, 2);

    engine.Destroy(object);  // unregisters by owner when destroyed
    Frame();
    Controller::SetSFXValue(0.6f);
    sounds().ApplyVolume();  // reaches nothing of the freed listener
    // Reaching the horse shows that the event was sent after the listener had gone, so the test
    // does not pass merely because nothing happened.
    EXPECT_FLOAT_EQ(game().player->attackSource->volume(), 0.6f);
}

TEST_F(SoundManagerScene, MissingSourcesAreSkipped) {
    engine::GameObject& object = engine.CreateObject("Bare");
    // No frame runs in this test after the component is added, so its start never makes the
    // sources. The calls below must all return without using an empty source.
    auto& bare = object.AddComponent<SoundManager>();  // never started: no sources yet
    bare.PlayEatSound();
    bare.PlayTaskSound();
    bare.StopDrinkSound();
    bare.PlayBackgroundSound(true);
    bare.AdjustBackgroundVolume(0.2f);
    bare.ApplyVolume();
    bare.PlayGameOverSound();  // no clip: nothing to play
    // Nothing could play, yet the manager must still report day after the request for day music.
    EXPECT_TRUE(bare.isDay);
}
