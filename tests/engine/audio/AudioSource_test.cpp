/*
 * Drives audio sources through the engine and judges them mostly by the sound that was rendered,
 * besides what their getters report. A test puts a source on an object, starts it, and lets time
 * pass with Step or Listen; both run frames of 1/60 s, and Listen also measures the level over its
 * frames. Clip lengths and frame counts are therefore tied together: 30 frames are 0.5 s of sound.
 * Several tests end by checking that the device sources were given back and that OpenAL reports no
 * error.
 */
#include "AudioTestKit.h"

#include <functional>

using engine::AudioSource;
using engine::GameObject;
using namespace audiotest;

namespace {

class AudioSourceTest : public AudioFixture {};

// Counts its frames, to show the object it lives on keeps working.
class FrameCounter : public engine::Cloneable<FrameCounter> {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

// A silent source is not necessarily a stopped one: at volume 0 or muted it still reports playing,
// while Stop and Pause end that.
TEST_F(AudioSourceTest, WhatIsHeardFollowsVolumeMuteStopAndPause) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> act;
        double level;  // of the full-volume level
        bool playing;
    };
    // The full-volume row has to stay first, because the level it measures is the reference for
    // the rows after it.
    const std::vector<Case> cases = {
        {"full volume", [](AudioSource&) {}, 1.0, true},
        {"half volume", [](AudioSource& s) { s.SetVolume(0.5f); }, 0.5, true},
        {"volume 0", [](AudioSource& s) { s.SetVolume(0.0f); }, 0.0, true},
        {"muted", [](AudioSource& s) { s.SetMute(true); }, 0.0, true},
        {"stopped", [](AudioSource& s) { s.Stop(); }, 0.0, false},
        {"paused", [](AudioSource& s) { s.Pause(); }, 0.0, false},
    };
    // Each case uses 3 + 2 + 10 = 15 frames, or 0.25 s, so the 2 s clip cannot run out and be
    // mistaken for silence.
    const auto clip = Tone(440, 2.0);
    double full = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.CreateObject("speaker");
        AudioSource& source = SourceOn(o, clip);
        source.Play();
        Step(3);
        c.act(source);
        Step(2);  // OpenAL eases gain changes in over a few milliseconds
        const double heard = Listen(10).total();
        EXPECT_EQ(source.isPlaying(), c.playing);
        if (c.level == 1.0) full = heard;
        ASSERT_GT(full, 0.1) << "the reference case must be heard";
        EXPECT_NEAR(heard, c.level * full, 0.01 * full);
        // Removes the source at once, so that the next case hears just its own.
        engine.DestroyImmediate(o);
    }
}

// Muting silences a source but does not hold its position. The frames add up to the clip's 1 s: 30
// muted, 10 listened to and 20 more.
TEST_F(AudioSourceTest, UnmutingResumesWhereTheSoundHasGotTo) {
    GameObject& o = engine.CreateObject("speaker");
    AudioSource& source = SourceOn(o, Tone(440, 1.0));
    source.SetMute(true);
    source.Play();
    Step(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-3);
    source.SetMute(false);
    EXPECT_GT(Listen(10).total(), 0.1);
    Step(20);  // the muted half counted: the clip ends on time
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Listen(2).total(), 1e-4);
}

// Two temporary sources live on one object at the same time, and starting the second must not cut
// off the first. Their different pitches let the two be told apart in the mix.
TEST_F(AudioSourceTest, TwoOneShotsStartedTogetherBothPlayToTheirEnd) {
    GameObject& o = engine.CreateObject("manager");
    AudioSource::PlayTemporary(o, Tone(440, 0.5), 1.0f);
    AudioSource::PlayTemporary(o, Tone(1000, 1.0), 1.0f);
    EXPECT_EQ(o.GetComponents<AudioSource>().size(), 2u);
    // Renders 1.1 s in one go; the windows below are then cut out of that recording.
    Step(66);

    const double present = 0.25;  // of a tone with peak 0.5, both sides together
    struct Window {
        double from, to;
        bool low, high;  // 440 Hz and 1000 Hz heard
    };
    // The windows keep at least 0.01 s away from the ends of the tones at 0.5 s and 1 s, so none
    // of them straddles a change.
    const std::vector<Window> windows = {
        {0.02, 0.40, true, true},
        {0.42, 0.49, true, true},  // the short one right up to its end
        {0.52, 0.90, false, true},
        {0.92, 0.99, false, true},
        {1.02, 1.10, false, false},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.from << " s to " << w.to << " s");
        const double low = ToneAt(440, w.from, w.to), high = ToneAt(1000, w.from, w.to);
        if (w.low) {
            EXPECT_GT(low, present);
        } else {
            EXPECT_LT(low, 0.01);
        }
        if (w.high) {
            EXPECT_GT(high, present);
        } else {
            EXPECT_LT(high, 0.01);
        }
    }
    // Both sources removed themselves from the object and returned their device sources, with no
    // call from the test.
    EXPECT_TRUE(o.GetComponents<AudioSource>().empty());
    EXPECT_EQ(audio->sourcesInUse(), 0u);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingPastTheClipsLength) {
    // The second pass is the control: with the same clip and timing but no loop, the sound must be
    // over by then.
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        GameObject& o = engine.CreateObject("speaker");
        AudioSource& source = SourceOn(o, Tone(440, 0.25));
        source.SetLoop(loop);
        source.Play();
        Step(45);
        const double late = Listen(15).total();  // 0.75 s to 1 s: three lengths in
        EXPECT_EQ(source.isPlaying(), loop);
        if (loop) {
            EXPECT_GT(late, 0.1);
        } else {
            EXPECT_LT(late, 1e-4);
        }
        engine.DestroyImmediate(o);
    }
}

TEST_F(AudioSourceTest, TemporarySourceGoesAfterTheClipAndTheObjectKeepsWorking) {
    GameObject& o = engine.CreateObject("creature");
    auto& counter = o.AddComponent<FrameCounter>();
    const auto clip = Tone(440, 0.5);
    AudioSource& temporary = AudioSource::PlayTemporary(o, clip, 0.8f);
    EXPECT_TRUE(temporary.isPlaying());
    EXPECT_FLOAT_EQ(temporary.volume(), 0.8f);
    EXPECT_FALSE(temporary.loop());
    // The clip lasts 30 frames. After 29 the component must still be there, and the two steps
    // below carry it past the end. From then on the reference temporary is dangling.
    EXPECT_GT(Listen(29).total(), 0.1);
    EXPECT_NE(o.GetComponent<AudioSource>(), nullptr);
    Step(2);
    EXPECT_EQ(o.GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(audio->sourcesInUse(), 0u);

    ASSERT_EQ(engine.Find("creature"), &o);
    // Taken right before the second sound, so that the ten frames run by Listen account for the
    // whole difference.
    const int before = counter.frames;
    AudioSource& again = AudioSource::PlayTemporary(o, clip, 1.0f);
    EXPECT_TRUE(again.hasVoice());
    EXPECT_GT(Listen(10).total(), 0.1);
    EXPECT_EQ(counter.frames, before + 10);
    EXPECT_EQ(audio->TakeError(), 0);
}

// The call creates an object of its own at the given point, fully spatial, and that object
// vanishes with its sound while the rest of the scene stays.
TEST_F(AudioSourceTest, ClipAtPointIsPlacedInSpaceAndGoesAfterTheClip) {
    GameObject& listener = engine.CreateObject("camera");
    listener.AddComponent<engine::AudioListener>();
    GameObject& shot = AudioSource::PlayClipAtPoint(engine, Tone(440, 0.5), {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(shot.name(), "One shot audio");
    EXPECT_EQ(shot.transform().position(), glm::vec3(3.0f, 0.0f, 0.0f));
    ASSERT_NE(shot.GetComponent<AudioSource>(), nullptr);
    EXPECT_FLOAT_EQ(shot.GetComponent<AudioSource>()->spatialBlend(), 1.0f);
    Step(2);
    const Levels heard = Listen(10);
    EXPECT_GT(heard.right, 0.1);
    EXPECT_LT(heard.left, 0.1 * heard.right);  // to the listener's right
    // With the 2 and 10 frames before, this makes 32, past the clip's 30. The reference shot must
    // not be used after it.
    Step(20);
    EXPECT_EQ(engine.Find("One shot audio"), nullptr);
    EXPECT_NE(engine.Find("camera"), nullptr);
}

// Whichever way a sounding source is ended, it must fall silent, give back its device source and
// leave no error behind.
TEST_F(AudioSourceTest, EndingAPlayingSourceLeavesNoOpenAlErrors) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&, GameObject&, AudioSource&)> end;
    };
    const std::vector<Case> cases = {
        {"destroy the component", [](engine::Engine& e, GameObject&, AudioSource& s) { e.Destroy(s); }},
        {"destroy the object", [](engine::Engine& e, GameObject& o, AudioSource&) { e.Destroy(o); }},
        {"destroy the object now", [](engine::Engine& e, GameObject& o, AudioSource&) { e.DestroyImmediate(o); }},
        {"deactivate the object", [](engine::Engine&, GameObject& o, AudioSource&) { o.SetActive(false); }},
        {"disable the component", [](engine::Engine&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
        {"change the clip", [](engine::Engine&, GameObject&, AudioSource& s) { s.SetClip(Tone(660, 1.0)); }},
        {"clear the scene", [](engine::Engine& e, GameObject&, AudioSource&) { e.Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.CreateObject("speaker");
        AudioSource& source = SourceOn(o, Tone(440, 1.0));
        // A looping source does not end by itself, so the silence measured later has to come from
        // the action under test.
        source.SetLoop(true);
        source.SetSpatialBlend(1.0f);
        source.Play();
        ASSERT_TRUE(source.hasVoice());
        Step(5);
        c.end(engine, o, source);
        // Destroy takes effect at the end of a frame, so frames must run before the result is
        // checked. In several cases o and source are gone by then, and what follows asks the audio
        // system instead.
        Step(2);
        EXPECT_LT(Listen(3).total(), 1e-4);
        EXPECT_EQ(audio->sourcesInUse(), 0u);
        EXPECT_EQ(audio->TakeError(), 0);
        // Some cases leave the object in place, merely inactive or stopped. Clearing keeps it out
        // of the next case, and after the clear-the-scene case it runs on an empty scene.
        engine.Clear();
    }
}

// Sources beyond the device's limit still count as playing and end on time, just without a voice.
// The shortage is logged once, although 41 plays run into it: 40 in the loop and one after it.
TEST_F(AudioSourceTest, RunningOutOfDeviceSourcesPlaysSilentlyAndLogsOnce) {
    LogCapture log;
    ASSERT_GT(audio->maxSources(), 0);
    const int limit = audio->maxSources();
    const auto clip = Tone(440, 0.5, 0.001f);
    std::vector<engine::Ref<AudioSource>> sources;
    for (int i = 0; i < limit + 40; ++i) {
        // No frame runs inside this loop, so all the sources start at the same moment and can be
        // expected to end on the same frame.
        GameObject& o = engine.CreateObject("crowd");
        sources.emplace_back(SourceOn(o, clip));
        sources.back()->Play();
    }
    int voiced = 0;
    for (const auto& s : sources) {
        EXPECT_TRUE(s->isPlaying());
        voiced += s->hasVoice() ? 1 : 0;
    }
    EXPECT_EQ(voiced, limit);
    EXPECT_EQ(audio->sourcesInUse(), static_cast<std::size_t>(limit));
    sources.back()->Play();  // another refused play
    EXPECT_EQ(log.Count("sources of the device are in use"), 1);

    // 29 frames are just short of the 0.5 s clip and the next one completes it. The check covers
    // the voiceless sources too, so their position has to advance without the device.
    Step(29);
    for (const auto& s : sources) EXPECT_TRUE(s->isPlaying());
    Step(1);
    for (const auto& s : sources) EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->sourcesInUse(), 0u);

    // Finished sources gave their voices back.
    sources.back()->Play();
    // This source was refused a voice twice above and gets one now that the others have finished.
    EXPECT_TRUE(sources.back()->hasVoice());
    EXPECT_EQ(audio->TakeError(), 0);
}

// A copy takes over the settings but not the playback. The original is playing in both passes, yet
// the copy plays only if play on awake is set.
TEST_F(AudioSourceTest, CopiesTakeTheSettingsAndStartStopped) {
    for (bool playOnAwake : {false, true}) {
        SCOPED_TRACE(playOnAwake ? "play on awake" : "no play on awake");
        GameObject& original = engine.CreateObject("template");
        AudioSource& source = SourceOn(original, Tone(440, 1.0));
        source.SetVolume(0.25f);
        source.SetPitch(1.5f);
        source.SetLoop(true);
        source.SetMute(true);
        source.SetSpatialBlend(0.75f);
        source.SetMinDistance(2.0f);
        source.SetMaxDistance(40.0f);
        source.SetPlayOnAwake(playOnAwake);
        source.Play();
        // Puts the original at least 0.05 s into its clip, far more than the 1e-3 s tolerance
        // below, so a copied position would be noticed.
        Step(3);

        GameObject& copy = engine.Instantiate(original);
        const AudioSource* c = copy.GetComponent<AudioSource>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->clip(), source.clip());
        EXPECT_FLOAT_EQ(c->volume(), 0.25f);
        EXPECT_FLOAT_EQ(c->pitch(), 1.5f);
        EXPECT_TRUE(c->loop());
        EXPECT_TRUE(c->mute());
        EXPECT_FLOAT_EQ(c->spatialBlend(), 0.75f);
        EXPECT_FLOAT_EQ(c->minDistance(), 2.0f);
        EXPECT_FLOAT_EQ(c->maxDistance(), 40.0f);
        EXPECT_EQ(c->isPlaying(), playOnAwake);
        if (playOnAwake) {
            EXPECT_NEAR(c->time(), 0.0, 1e-3);  // from the start, not where the original is
        }
        // The original holds a device source although it is muted, so the count is 1 without the
        // copy playing and 2 with it.
        EXPECT_EQ(audio->sourcesInUse(), playOnAwake ? 2u : 1u);
        engine.Clear();
    }
}

// Play on awake is set while the object is inactive and must wait. Activation then starts the
// source at once, without a frame in between.
TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    GameObject& o = engine.CreateObject("ambience");
    o.SetActive(false);
    AudioSource& source = SourceOn(o, Tone(440, 1.0));
    source.SetPlayOnAwake(true);
    EXPECT_FALSE(source.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayIsRefusedOnAnInactiveSourceOrWithoutAClip) {
    LogCapture log;
    GameObject& o = engine.CreateObject("speaker");
    AudioSource& source = SourceOn(o, nullptr);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.SetClip(Tone(440, 1.0));
    o.SetActive(false);
    source.Play();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // Three plays were refused, one for lack of a clip and two on the inactive object, and
    // together they give a single such message.
    EXPECT_EQ(log.Count("cannot play"), 1);
    EXPECT_EQ(audio->sourcesInUse(), 0u);
}

// Finite values out of range are moved to the nearest allowed one, while NaN and infinity leave
// the previous value in place. Min and max distance also constrain each other.
TEST_F(AudioSourceTest, BadSettingsAreClampedOrIgnored) {
    GameObject& o = engine.CreateObject("speaker");
    AudioSource& s = SourceOn(o, Tone(440, 1.0));
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    };
    // All rows act on the same source, so a setting carries over to later rows. Rows that depend
    // on an earlier value set it themselves: 0.3 before the NaN volume, or max 10 before min 20. A
    // time past the end becomes the start of the last sample, 1 / kRate before the clip's 1 s.
    const std::vector<Case> cases = {
        {"volume above 1", [&] { s.SetVolume(2.0f); }, [&] { return s.volume(); }, 1.0f},
        {"negative volume", [&] { s.SetVolume(-1.0f); }, [&] { return s.volume(); }, 0.0f},
        {"volume not a number", [&] { s.SetVolume(0.3f); s.SetVolume(nan); }, [&] { return s.volume(); }, 0.3f},
        {"pitch above 3", [&] { s.SetPitch(8.0f); }, [&] { return s.pitch(); }, 3.0f},
        {"pitch infinite", [&] { s.SetPitch(1.0f); s.SetPitch(INFINITY); }, [&] { return s.pitch(); }, 1.0f},
        {"blend above 1", [&] { s.SetSpatialBlend(4.0f); }, [&] { return s.spatialBlend(); }, 1.0f},
        {"negative min distance", [&] { s.SetMinDistance(-3.0f); }, [&] { return s.minDistance(); }, 0.0f},
        {"max below min", [&] { s.SetMinDistance(5.0f); s.SetMaxDistance(2.0f); }, [&] { return s.maxDistance(); }, 5.0f},
        {"min above max raises max", [&] { s.SetMaxDistance(10.0f); s.SetMinDistance(20.0f); }, [&] { return s.maxDistance(); }, 20.0f},
        {"time past the end", [&] { s.SetTime(9.0f); }, [&] { return s.time(); }, 1.0f - 1.0f / kRate},
        {"negative time", [&] { s.SetTime(-2.0f); }, [&] { return s.time(); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_NEAR(c.get(), c.expected, 1e-6);
    }
}

TEST_F(AudioSourceTest, SetTimeWhileStoppedStartsThereAndPlayRestarts) {
    GameObject& o = engine.CreateObject("speaker");
    AudioSource& source = SourceOn(o, Tone(440, 1.0));
    source.SetTime(0.75f);
    source.Play();
    EXPECT_NEAR(source.time(), 0.75, 1e-3);
    // Starting at 0.75 s leaves 0.25 s, which is exactly these 15 frames.
    Step(15);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    Step(15);
    source.Play();  // restarts from the beginning
    EXPECT_NEAR(source.time(), 0.0, 1e-3);
    // After the restart 59 frames reach 0.983 s, just inside the clip. Had Play gone on from 0.25
    // s, the sound would have ended after 45.
    Step(59);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
