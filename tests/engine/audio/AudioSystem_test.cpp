/*
 * Plays short tones through audio sources and checks what they report and what the loopback device
 * renders. A manual clock drives everything: Step advances it and runs an engine frame, so
 * positions can be worked out exactly in sixtieths of a second. SetUp fixes the mode of the
 * fixture's engine before a test makes its first source, since the mode cannot change afterwards.
 * The timeline tests run once per mode and read source state; the others use loopback and also
 * look at rendered samples, uploaded clips and the independence of several engines.
 */
#include "AudioTestKit.h"

using engine::AudioMode;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using namespace audiotest;

namespace {

// The same timeline must come out with a device (loopback) and without one (silent).
class AudioTimelineTest : public AudioFixture, public ::testing::WithParamInterface<AudioMode> {
protected:
    // Replaces the fixture's SetUp instead of extending it: the base version would choose loopback
    // first, and a later request for silent would be refused.
    void SetUp() override { UseMode(GetParam()); }
};

TEST_P(AudioTimelineTest, IsPlayingAndTimeFollowTheClip) {
    struct Case {
        const char* name;
        double clipSeconds;
        float pitch;
        bool loop;
        int pauseAfter;  // frames before a pause of 60 frames; 0: no pause
        int lastPlayingFrame;  // frames after Play that still report playing
        double timeAtLast;     // seconds into the clip then
    };
    // The last playing frame follows from clip length over pitch. A 0.25 s clip at half speed
    // lasts 0.5 s, or 30 frames, so frame 29 still plays and stands at 29 * 0.5 = 14.5 sixtieths.
    // The looping case wraps: 200 / 60 = 3.333 s, which leaves 0.083 s into a 0.25 s clip.
    const std::vector<Case> cases = {
        {"half a second", 0.5, 1.0f, false, 0, 29, 29 / 60.0},
        {"double speed", 0.5, 2.0f, false, 0, 14, 28 / 60.0},
        {"half speed", 0.25, 0.5f, false, 0, 29, 14.5 / 60.0},
        {"looping", 0.25, 1.0f, true, 0, 200, std::fmod(200 / 60.0, 0.25)},
        {"paused a second midway", 0.5, 1.0f, false, 10, 89, 29 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.CreateObject("speaker");
        AudioSource& source = SourceOn(o, Tone(440, c.clipSeconds));
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        int frame = 0;
        if (c.pauseAfter > 0) {
            Step(c.pauseAfter);
            source.Pause();
            Step(60);
            EXPECT_FALSE(source.isPlaying());
            EXPECT_TRUE(source.isPaused());
            EXPECT_NEAR(source.time(), c.pauseAfter / 60.0, 1e-3);
            source.UnPause();
            frame = c.pauseAfter + 60;
        }
        // Counts from Play, pause included. In the paused case 10 + 60 frames are gone, so 89 - 70
        // = 19 remain, and 10 + 19 gives the 29 frames actually played.
        Step(c.lastPlayingFrame - frame);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_NEAR(source.time(), c.timeAtLast, 1e-3);
        // One more frame brings a clip that does not loop exactly to its end, where it must stop
        // and return to time zero.
        Step(1);
        EXPECT_EQ(source.isPlaying(), c.loop);
        if (!c.loop) {
            EXPECT_EQ(source.time(), 0.0f);
        }
        engine.DestroyImmediate(o);
    }
    // Checked after all the cases have played, so the timeline above was kept without a device, an
    // upload or a rendered sample.
    if (GetParam() == AudioMode::Silent) {
        EXPECT_FALSE(audio->hasDevice());
        EXPECT_EQ(audio->uploadedClipCount(), 0u);
        EXPECT_TRUE(audio->rendered().empty());
    }
}

TEST_P(AudioTimelineTest, TemporarySourcesGoWhenTheirClipEnds) {
    GameObject& o = engine.CreateObject("manager");
    AudioSource& shot = AudioSource::PlayTemporary(o, Tone(440, 0.25), 1.0f);
    EXPECT_TRUE(shot.isPlaying());
    Step(14);
    EXPECT_TRUE(shot.isPlaying());
    // The clip lasts 15 frames. Going on to frame 16 leaves one frame for the component to be
    // removed after the sound has ended.
    Step(2);
    EXPECT_EQ(o.GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(audio->sourcesInUse(), 0u);
}

// The mode's name becomes the test's suffix, so it must be unique and made of characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Modes, AudioTimelineTest, ::testing::Values(AudioMode::Silent, AudioMode::Loopback),
                         [](const auto& info) { return std::string(AudioSystem::ModeName(info.param)); });

// Keeps the fixture's loopback SetUp, so these tests are skipped where OpenAL offers no loopback
// device.
class AudioSystemTest : public AudioFixture {};

TEST_F(AudioSystemTest, LoopbackRendersTheFramesRealTime) {
    const std::vector<double> frames = {1 / 60.0, 1 / 30.0, 0.0, 0.1, 1 / 60.0};
    std::size_t expected = 0;
    double t = 0.0;
    for (double dt : frames) {
        clock.Advance(dt);
        engine.Frame();
        t += dt;
        // Rounds the running total, not each frame's share, so rounding errors cannot add up. At
        // 800 sound frames per 1/60 s the marks are 800, 2400, 2400 again for the empty frame,
        // 7200 and 8000.
        expected = static_cast<std::size_t>(std::lround(t * kRate));
        EXPECT_EQ(Mark(), expected);
    }
    engine.time().timeScale = 0.0f;  // a paused world still sounds
    Step(6);
    EXPECT_EQ(Mark(), expected + 6 * kFramesPerStep);
    // The buffer is interleaved stereo, hence two samples per sound frame. Taking it also empties
    // it, so Mark would start again from zero after this.
    EXPECT_EQ(audio->TakeRendered().size(), (expected + 6 * kFramesPerStep) * 2);
    EXPECT_TRUE(audio->rendered().empty());
}

TEST_F(AudioSystemTest, ClipsUploadOnFirstPlayAndAreFreedWithTheirLastHolder) {
    auto clip = Tone(440, 0.5);
    GameObject& a = engine.CreateObject("a");
    GameObject& b = engine.CreateObject("b");
    SourceOn(a, clip);
    SourceOn(b, clip);
    // Giving a clip to a source does not upload it; the first Play does, and the second source
    // shares that upload.
    EXPECT_FALSE(audio->IsUploaded(*clip));
    a.GetComponent<AudioSource>()->Play();
    b.GetComponent<AudioSource>()->Play();
    EXPECT_TRUE(audio->IsUploaded(*clip));
    EXPECT_EQ(audio->uploadedClipCount(), 1u);

    engine.Destroy(a);
    Step(2);
    EXPECT_EQ(audio->uploadedClipCount(), 1u);  // b still holds it
    engine.Destroy(b);
    // The test's own pointer counts as a holder too, so it has to go before the upload can be
    // freed.
    clip.reset();
    Step(2);  // b's component lets go of the clip at the end of the first frame
    EXPECT_EQ(audio->uploadedClipCount(), 0u);
    EXPECT_EQ(audio->TakeError(), 0);
}

TEST_F(AudioSystemTest, SilentModeUploadsNothing) {
    // Declared before the engine that is built on it, so it is destroyed after that engine.
    engine::ManualClock otherClock;
    engine::Engine headless(otherClock);
    AudioSystem& silent = AudioSystem::Configure(headless, AudioMode::Silent);
    GameObject& o = headless.CreateObject("speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(Tone(440, 0.5));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // A silent source counts as playing although it has no voice, so isPlaying says nothing about
    // a device being used.
    EXPECT_FALSE(source.hasVoice());
    EXPECT_EQ(silent.mode(), AudioMode::Silent);
    EXPECT_EQ(silent.uploadedClipCount(), 0u);
    EXPECT_EQ(silent.TakeError(), 0);
    // The loopback engine next door is untouched by the silent one.
    EXPECT_EQ(audio->mode(), AudioMode::Loopback);
}

TEST_F(AudioSystemTest, TwoEnginesKeepTheirOwnDevices) {
    engine::ManualClock otherClock;
    engine::Engine other(otherClock);
    AudioSystem& second = AudioSystem::Configure(other, AudioMode::Loopback);
    ASSERT_NE(&second, audio);
    GameObject& here = engine.CreateObject("here");
    SourceOn(here, Tone(440, 1.0)).Play();
    GameObject& there = other.CreateObject("there");
    there.AddComponent<AudioSource>().SetClip(Tone(1000, 1.0));
    there.GetComponent<AudioSource>()->Play();
    // The engines take turns frame by frame, so sound sent to the wrong device would show up in
    // the other's buffer. Twenty frames are a third of a second, well within both one-second
    // clips.
    for (int i = 0; i < 20; ++i) {
        Step();
        otherClock.Advance(1 / 60.0);
        other.Frame();
    }
    const auto& mine = audio->rendered();
    const auto& theirs = second.rendered();
    // Each buffer must hold its own tone and at most a trace of the other's; the two limits lie a
    // factor of ten apart.
    EXPECT_GT(ToneAmplitude(mine, 0, 0, Mark(), 440), 0.1);
    EXPECT_LT(ToneAmplitude(mine, 0, 0, Mark(), 1000), 0.01);
    EXPECT_GT(ToneAmplitude(theirs, 0, 0, theirs.size() / 2, 1000), 0.1);
    EXPECT_LT(ToneAmplitude(theirs, 0, 0, theirs.size() / 2, 440), 0.01);
    EXPECT_EQ(audio->TakeError(), 0);
    EXPECT_EQ(second.TakeError(), 0);
}

TEST_F(AudioSystemTest, TheModeIsChosenOnceBeforeFirstUse) {
    // Capturing starts after SetUp has configured the engine, so the counts below cover just this
    // test's calls.
    LogCapture log;
    EXPECT_EQ(&AudioSystem::Of(engine), audio);
    // A different mode asked for too late is logged, and the existing system comes back unchanged.
    // Asking again for the mode already chosen logs nothing, so the count stays at 1.
    EXPECT_EQ(&AudioSystem::Configure(engine, AudioMode::Silent), audio);
    EXPECT_EQ(audio->mode(), AudioMode::Loopback);
    EXPECT_EQ(log.Count("must be chosen before the first sound"), 1);
    EXPECT_EQ(&AudioSystem::Configure(engine, AudioMode::Loopback), audio);
    EXPECT_EQ(log.Count("must be chosen before the first sound"), 1);

    // The default outlives this test, so it is put back at the end. The check in between is an
    // EXPECT, which does not return early and skip that.
    const AudioMode saved = AudioSystem::DefaultMode();
    AudioSystem::SetDefaultMode(AudioMode::Silent);
    engine::ManualClock otherClock;
    engine::Engine other(otherClock);
    EXPECT_EQ(AudioSystem::Of(other).requestedMode(), AudioMode::Silent);
    AudioSystem::SetDefaultMode(saved);
}

}  // namespace
