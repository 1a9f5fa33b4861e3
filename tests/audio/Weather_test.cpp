// The weather and the run's time of day: showers and lightning on their timers, the powers'
// short effects, the volume of their sounds, and the day-and-night clock's start settings,
// music and alternating day and night lengths.

#include <cmath>
#include <memory>
#include <vector>

#include "audio/DayNightClock.h"
#include "audio/EffectsHandler.h"
#include "engine/graphics/ParticleEmitter.h"
#include "gameplay/GameplaySceneFixture.h"
#include "packages/skyclock/LightningStrike.h"
#include "packages/skyclock/SkyClock.h"

using namespace velmora;

namespace {

// One second of silence: 22050 samples on one channel at 22050 Hz. The length matters to the
// thunder test, which still expects the clip to be playing 0.2 s after it was due.
std::shared_ptr<const engine::AudioClip> Tone() {
    return engine::AudioClip::FromFloat("tone", std::vector<float>(22050, 0.0f), 1, 22050);
}

// An effects handler on a bare engine with short timers: a first shower 30 s in, one every
// 60 s, each 15 s long (the fixture's store supplies the stored effects volume).
class EffectsHandlerTest : public GameplaySceneFixture {
protected:
    // Builds the handler on an inactive object, so that every effect reference and timer is set
    // before the component starts. The three times are in minutes: 0.5, 1.0 and 0.25 give 30 s, 60
    // s and 15 s. Call it once per test, before RunTo or any of the pointers below are used.
    void Build(float firstRainMinutes = 0.5f, float otherRainMinutes = 1.0f, float durationMinutes = 0.25f) {
        Controller::Init();
        engine::GameObject& object = engine.CreateObject("EffectsHandler");
        object.SetActive(false);
        handler = &object.AddComponent<EffectsHandler>();
        for (const char* name : {"Rain", "HeavyRain"}) {
            engine::GameObject& rain = Effect(name, &object);
            // Hidden from the outset, because RainsShowing counts active effects and must read 0
            // before the first shower.
            rain.SetActive(false);
            handler->rainEffects.emplace_back(rain);
        }
        // Unlike the rains, the floor effect is not hidden here, so the first test can tell that
        // the handler itself hides it on start.
        floor = &Effect("Floor", &object);
        handler->floorEffect = engine::Ref<engine::GameObject>(*floor);
        handler->thunderboltEffect = engine::Ref<engine::GameObject>(Effect("Thunderbolt", &object));
        handler->heartEffect = engine::Ref<engine::GameObject>(Effect("Heart", &object));
        engine::GameObject& sky = engine.CreateObject("Lightning", &object);
        lightning = &sky.AddComponent<packages::LightningStrike>();
        // The source sits on the same object as the LightningStrike. The handler is handed only
        // the strike, yet the volume test expects this source to follow the effects volume too.
        thunder = &sky.AddComponent<engine::AudioSource>();
        thunder->SetClip(Tone());
        handler->thunderAndLightening = engine::Ref<packages::LightningStrike>(*lightning);
        handler->firstRainTime = firstRainMinutes;
        handler->otherRainTime = otherRainMinutes;
        handler->rainDuration = durationMinutes;
        object.SetActive(true);
        Frame();  // starts
        // Taken after the start frame, so test times count from the handler's start and not from
        // the engine's.
        built = engine.time().time;
    }
    engine::GameObject& Effect(const char* name, engine::GameObject* parent) {
        engine::GameObject& e = engine.CreateObject(name, parent);
        e.AddComponent<engine::AudioSource>().SetClip(Tone());
        return e;
    }
    // Steps whole frames until the given time since Build has been reached. The argument is a
    // point in time and not a duration, so calls must go upwards; an earlier time runs no frame.
    // The 1e-9 keeps a rounding error in the summed time from costing one extra frame.
    void RunTo(double seconds) {
        while (engine.time().time - built + 1e-9 < seconds) Frame();
    }
    int RainsShowing() {
        int n = 0;
        for (const auto& r : handler->rainEffects) n += r->activeSelf() ? 1 : 0;
        return n;
    }

    // These pointers are set by Build and are null before it; the objects belong to the fixture's
    // engine.
    EffectsHandler* handler = nullptr;
    engine::GameObject* floor = nullptr;
    packages::LightningStrike* lightning = nullptr;
    engine::AudioSource* thunder = nullptr;
    double built = 0.0;
};

}  // namespace

TEST_F(EffectsHandlerTest, ShowersComeOnTheirTimersWithLightningEveryFiveSecondsWhileItRains) {
    Build();
    EXPECT_FALSE(floor->activeSelf()) << "the short effects start hidden";
    struct Step { double at; int rains; int strikes; const char* what; };
    // Times lie 0.1 s to either side of each event, which leaves room for the frame step. Strike
    // counts are running totals: the first shower gives strikes at 35 and 40 s, and the one due at
    // 45 s is lost because the shower ends at that same moment.
    const Step steps[] = {
        {29.9, 0, 0, "before the first shower"},
        {30.1, 1, 0, "the first shower begins 30 s in"},
        {35.1, 1, 1, "a strike 5 s into the shower"},
        {44.9, 1, 2, "and every 5 s"},
        {45.1, 0, 2, "the shower ends after 15 s, before the strike due then"},
        {89.9, 0, 2, "no lightning between showers"},
        {90.1, 1, 2, "the next shower 60 s after the first"},
        {95.1, 1, 3, "its lightning"},
    };
    // All steps share one timeline, so the table has to stay in rising order of time.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        RunTo(s.at);
        EXPECT_EQ(RainsShowing(), s.rains);
        EXPECT_EQ(lightning->strikeCount(), s.strikes);
        EXPECT_EQ(handler->IsRaining(), s.rains > 0);
    }
}

TEST_F(EffectsHandlerTest, AShowerLongerThanTheIntervalOverlapsTheNextAndTheFirstEndStopsBoth) {
    Build(0.5f, 0.25f, 0.5f);  // a shower every 15 s, each 30 s long
    RunTo(46.0);  // showers began at 30 and 45
    // Accepts one or both effects showing, since two showers overlap at this point.
    EXPECT_GE(RainsShowing(), 1);
    RunTo(60.5);  // the first one's end at 60 s
    EXPECT_EQ(RainsShowing(), 0) << "the first end hides every rain effect";
    const int strikes = lightning->strikeCount();
    RunTo(60.6 + 0.0);
    EXPECT_EQ(lightning->strikeCount(), strikes);
}

TEST_F(EffectsHandlerTest, AShortEffectShownTwiceWithinFourSecondsHidesFourSecondsAfterTheFirstShow) {
    // Rain timers of 100 minutes keep showers out of the few seconds tested here.
    Build(100.0f, 100.0f, 1.0f);
    RunTo(1.0);
    handler->ShowFloorEffect();
    EXPECT_TRUE(floor->activeSelf());
    RunTo(3.0);
    // Shown at 1 s and again at 3 s. The hide from the first show still fires at 1 + 4 = 5 s, so
    // the second show does not postpone it; the second hide, at 7 s, finds the effect already
    // hidden.
    handler->ShowFloorEffect();  // restarts it
    EXPECT_TRUE(floor->activeSelf());
    RunTo(4.9);
    EXPECT_TRUE(floor->activeSelf());
    RunTo(5.1);
    EXPECT_FALSE(floor->activeSelf()) << "the first show's hide comes 4 s after it";
    RunTo(7.1);
    EXPECT_FALSE(floor->activeSelf());
}

TEST_F(EffectsHandlerTest, TheSoundsTakeTheStoredEffectsVolumeAndEveryLaterChange) {
    Controller::Init();
    // Stored before Build so that the handler picks up 0.4 when it starts. Build calls Init again,
    // and the stored value has to survive that.
    Controller::SetSFXValue(0.4f);
    Build(0.0f, 1.0f, 1.0f);
    RunTo(0.1);
    // Reads the source afresh on every call, so the same lambda serves before and after the
    // change.
    const auto rainSource = [&] { return handler->rainEffects[0]->GetComponent<engine::AudioSource>()->volume(); };
    EXPECT_FLOAT_EQ(rainSource(), 0.4f);
    EXPECT_FLOAT_EQ(thunder->volume(), 0.4f);
    handler->HandleAdjustVolume(0.9f);
    EXPECT_FLOAT_EQ(rainSource(), 0.9f);
    EXPECT_FLOAT_EQ(floor->GetComponent<engine::AudioSource>()->volume(), 0.9f);
    EXPECT_FLOAT_EQ(thunder->volume(), 0.9f);
}

TEST_F(EffectsHandlerTest, EachStrikeIsFollowedByItsThunder) {
    Build(100.0f, 100.0f, 1.0f);
    // Set before the strike is added, so the thunder is due 0.5 s after it; the checks at 0.3 s
    // and 0.7 s stand on either side.
    lightning->thunderDelay = 0.5f;
    handler->AddLightening();
    RunTo(0.3);
    EXPECT_FALSE(thunder->isPlaying());
    RunTo(0.7);
    EXPECT_TRUE(thunder->isPlaying());
}

// The gameplay scene's own weather and clock.
class WeatherScene : public GameplaySceneFixture {};

TEST_F(WeatherScene, FourRunsStartAtTheFourTimesOfDayAndTheFifthAtTheFirstAgain) {
    Controller::Init();
    struct Start { int slot; float brightness; bool dayMusic; };
    const Start runs[] = {{0, 0.2f, false}, {1, 0.7f, false}, {2, 0.3f, true}, {3, 0.3f, true}, {0, 0.2f, false}};
    for (const Start& r : runs) {
        SCOPED_TRACE(r.slot);
        // Checked before the load, because the slot has moved on by one by the next pass; the
        // fifth row expects it to wrap from 3 back to 0.
        ASSERT_EQ(Controller::GetDayTimeValue(), r.slot);
        engine.time().timeScale = 1.0f;  // the last run paused under its menu; a new run starts unpaused
        LoadGameplay();
        auto* sky = engine.FindObjectOfType<packages::SkyClock>();
        ASSERT_NE(sky, nullptr);
        EXPECT_FLOAT_EQ(sky->sunMeshBrightness, r.brightness);
        auto* clock = sky->gameObject().GetComponent<DayNightClock>();
        ASSERT_NE(clock, nullptr);
        EXPECT_FLOAT_EQ(clock->playerLight->intensity, r.brightness);
        // Checked straight after loading, before any further frame runs. The clip is chosen during
        // the half second that follows, and it must agree with isDay.
        EXPECT_FALSE(sounds().backgroundSource->isPlaying()) << "no music before the clock picks it";
        RunUntil(0.5);
        EXPECT_TRUE(sounds().backgroundSource->isPlaying());
        EXPECT_EQ(sounds().backgroundSource->clip(), r.dayMusic ? sounds().dayBackgroundClip : sounds().nightBackgroundClip);
        EXPECT_EQ(sounds().isDay, r.dayMusic);
    }
}

TEST_F(WeatherScene, TheDayAndNightHalvesRunAtTheirOwnLengthsInTurn) {
    Controller::Init();
    engine::GameObject& object = engine.CreateObject("Sky");
    // Inactive while the components are added and the lengths set, so the clock starts with these
    // values and not its defaults.
    object.SetActive(false);
    auto& sky = object.AddComponent<packages::SkyClock>();
    auto& clock = object.AddComponent<DayNightClock>();
    clock.dayTime = 0.1f;    // 6 s
    clock.nightTime = 0.05f; // 3 s
    object.SetActive(true);
    Frame();
    const double start = engine.time().time;
    const auto runTo = [&](double t) { while (engine.time().time - start + 1e-9 < t) Frame(); };
    EXPECT_FLOAT_EQ(sky.dayLengthInMinutes, 0.1f);
    // The later difference adds 24 and takes the remainder, so it also holds across midnight: from
    // 23 to 1 gives 1 - 23 + 24 = 2 hours.
    const float before = sky.hour();
    runTo(1.0);
    // 12 clock hours per 6 s: 2 hours per second.
    EXPECT_NEAR(std::fmod(sky.hour() - before + 24.0f, 24.0f), 2.0f, 0.05f);
    // The halves add up from the start: day until 6 s, night until 9 s, day until 15 s, then night
    // again. Each check comes 0.1 s after a switch.
    runTo(6.1);
    EXPECT_FLOAT_EQ(sky.dayLengthInMinutes, 0.05f) << "the night half after dayTime";
    runTo(9.1);
    EXPECT_FLOAT_EQ(sky.dayLengthInMinutes, 0.1f) << "the day half again after nightTime";
    runTo(15.1);
    EXPECT_FLOAT_EQ(sky.dayLengthInMinutes, 0.05f);
}

TEST_F(WeatherScene, TheHazeFollowsTheDaylight) {
    Controller::Init();
    LoadGameplay();
    auto* sky = engine.FindObjectOfType<packages::SkyClock>();
    auto* clock = sky->gameObject().GetComponent<DayNightClock>();
    ASSERT_TRUE(clock->haze);
    // Noon must give the full day colour and midnight the full night colour. A frame has to pass
    // after each SetHour before the clock applies the new hour to the haze, and the red channel
    // alone stands for the colour.
    sky->SetHour(12.0f);
    Frame();
    EXPECT_NEAR(clock->haze->color.r, clock->dayHazeColor.r, 1e-4f);
    sky->SetHour(0.0f);
    Frame();
    EXPECT_NEAR(clock->haze->color.r, clock->nightHazeColor.r, 1e-4f);
}
