/*
 * Checks the clock's arithmetic and what is derived from the hour: day or night, daylight, the
 * directions of sun and light, and colours. Most tests hold the clock still, set an hour and read
 * the results at once, without running a frame. The hour stays from 0 up to but not including 24,
 * and refused input leaves the earlier state as it was. One test lets frames pass, to tie the
 * speed of the clock to game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "packages/skyclock/SkyClock.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace packages;

namespace {

class SkyClockTest : public EngineFixture {
protected:
    SkyClock* sky = nullptr;
    void SetUp() override {
        sky = &engine.CreateObject("sky").AddComponent<SkyClock>();
        // The clock stands still by default here, so an hour set by a test stays exact. The test
        // of running time turns progress on again.
        sky->progressTime = false;
    }
};

}  // namespace

TEST_F(SkyClockTest, AddHoursWrapsAroundTheDay) {
    struct Case {
        float start, add, expected;
    };
    const std::vector<Case> cases = {
        {23.0f, 2.0f, 1.0f},   {0.0f, -1.0f, 23.0f}, {12.0f, 24.0f, 12.0f}, {6.0f, 0.5f, 6.5f},
        {1.0f, -49.0f, 0.0f},  {18.0f, 6.0f, 0.0f},  {23.5f, 0.5f, 0.0f},   {3.0f, 240.25f, 3.25f},
    };
    // The second argument of false adds plain clock hours without the time curve. For example 1 -
    // 49 = -48 wraps to 0, and 23.5 + 0.5 = 24 is reported as 0.
    for (const auto& c : cases) {
        sky->SetHour(c.start);
        sky->AddHours(c.add, false);
        EXPECT_NEAR(sky->hour(), c.expected, 1e-4f) << c.start << " + " << c.add;
        EXPECT_GE(sky->hour(), 0.0f);
        EXPECT_LT(sky->hour(), 24.0f);
    }
    sky->SetHour(30.0f);
    EXPECT_FLOAT_EQ(sky->hour(), 6.0f);
    sky->AddHours(std::numeric_limits<float>::quiet_NaN(), false);  // refused
    sky->SetHour(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(sky->hour(), 6.0f);
}

TEST_F(SkyClockTest, IsDayFlipsAtSunriseAndSunset) {
    struct Case {
        float hour;
        bool day;
    };
    // Sunrise belongs to the day and sunset to the night: 6.0 is day, 18.0 is already night.
    const std::vector<Case> cases = {
        {0.0f, false}, {5.99f, false}, {6.0f, true}, {12.0f, true}, {17.99f, true}, {18.0f, false}, {23.99f, false},
    };
    for (const auto& c : cases) {
        sky->SetHour(c.hour);
        EXPECT_EQ(sky->IsDay(), c.day) << c.hour;
        EXPECT_EQ(sky->IsNight(), !c.day) << c.hour;
    }
    ASSERT_TRUE(sky->SetDayHours(5.0f, 20.0f));
    sky->SetHour(19.5f);
    EXPECT_TRUE(sky->IsDay());
    sky->SetHour(5.0f);
    EXPECT_TRUE(sky->IsDay());
    // Neither a sunset before the sunrise nor a negative hour is taken, and both earlier hours
    // stay in force.
    EXPECT_FALSE(sky->SetDayHours(20.0f, 5.0f));
    EXPECT_FALSE(sky->SetDayHours(-1.0f, 5.0f));
    EXPECT_FLOAT_EQ(sky->sunriseHour(), 5.0f);
    EXPECT_FLOAT_EQ(sky->sunsetHour(), 20.0f);
}

TEST_F(SkyClockTest, TheTimeCurveMakesNightHoursPassFaster) {
    struct Case {
        float start, add, expected;
    };
    // Default curve: a curve hour is 1.5 clock hours at night and 0.75 by day.
    const std::vector<Case> cases = {
        {0.0f, 1.0f, 1.5f},     // night
        {12.0f, 1.0f, 12.75f},  // day
        {5.5f, 1.0f, 6.5f},     // 1/3 curve hour of night, then 2/3 of day
        {22.0f, 2.0f, 1.0f},    // across midnight
        {12.0f, 24.0f, 12.0f},  // a whole day is a whole day
        {3.0f, -2.0f, 0.0f},    // backwards through the night
    };
    // Each night half of 6 hours takes 4 curve hours and the 12 day hours take 16, which again
    // makes 24. From 22, two curve hours of night give 3 clock hours: 25, or 1 after the wrap.
    for (const auto& c : cases) {
        sky->SetHour(c.start);
        sky->AddHours(c.add, true);
        EXPECT_NEAR(sky->hour(), c.expected, 1e-4f) << c.start << " + " << c.add;
    }
    // The two conversions must undo each other over the whole day, on both slopes of the curve.
    for (float t = 0.0f; t < 24.0f; t += 0.7f) EXPECT_NEAR(sky->HourToCurveTime(sky->CurveTimeToHour(t)), t, 1e-4f);

    // The identity curve turns the adjustment off.
    ASSERT_TRUE(sky->SetTimeCurve({{0, 0}, {24, 24}}));
    sky->SetHour(0.0f);
    sky->AddHours(1.0f, true);
    EXPECT_NEAR(sky->hour(), 1.0f, 1e-5f);
}

TEST_F(SkyClockTest, MalformedTimeCurvesAreRefused) {
    const std::vector<std::vector<glm::vec2>> bad = {
        {},
        {{0, 0}},
        {{0, 0}, {12, 6}},                 // does not reach 24
        {{1, 0}, {24, 24}},                // does not start at 0
        {{0, 0}, {12, 12}, {10, 14}, {24, 24}},  // goes back
        {{0, 0}, {12, 12}, {12, 14}, {24, 24}},  // stands still
    };
    // This is a copy, so the comparison below shows that a refused curve changed none of the keys
    // in use.
    const auto before = sky->timeCurve();
    for (const auto& keys : bad) EXPECT_FALSE(sky->SetTimeCurve(keys)) << keys.size();
    EXPECT_EQ(sky->timeCurve(), before);
}

TEST_F(SkyClockTest, RunsTwelveHoursPerDayLengthOnGameTime) {
    sky->progressTime = true;
    sky->dayLengthInMinutes = 2.0f;
    sky->SetHour(6.0f);
    Frame();  // Start
    // Read after the first frame, because that frame may already have moved the clock on.
    const float start = sky->hour();
    // Two minutes for 12 hours is 0.1 hours a second, so 60 s add 6 hours.
    Run(60.0, 1.0 / 50.0);
    EXPECT_NEAR(sky->hour(), start + 6.0f, 0.01f);  // 60 s of a 120 s half cycle

    engine.time().timeScale = 0.0f;  // paused
    Run(10.0);
    EXPECT_NEAR(sky->hour(), start + 6.0f, 0.01f);

    engine.time().timeScale = 1.0f;
    sky->dayLengthInMinutes = 0.0f;  // stands still
    Run(1.0);
    EXPECT_NEAR(sky->hour(), start + 6.0f, 0.01f);
    // A day length of zero gives a speed of zero, not a division by zero.
    EXPECT_FLOAT_EQ(sky->HoursPerSecond(), 0.0f);
}

TEST_F(SkyClockTest, ReportsDayAndNightChanges) {
    std::vector<bool> changes;
    sky->onDayNightChange.Subscribe([&](bool day) { changes.push_back(day); });
    sky->SetHour(17.0f);
    sky->AddHours(2.0f, false);   // dusk
    sky->AddHours(1.0f, false);   // still night
    sky->AddHours(12.0f, false);  // 8 in the morning
    // Only crossings are reported: 17 to 19 gives false, 19 to 20 gives nothing, and 20 + 12 = 32,
    // wrapped to 8, gives true.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(SkyClockTest, SunAndLightFollowTheHour) {
    struct Case {
        float hour;
        float daylight;
        bool sunUp;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, false}, {5.0f, 0.0f, false}, {6.0f, 0.5f, false}, {7.0f, 1.0f, true},
        {12.0f, 1.0f, true}, {18.0f, 0.5f, false}, {19.0f, 0.0f, false},
    };
    // Daylight climbs from 0 at 5 to 1 at 7, so sunrise at 6 is halfway. The sun is then on the
    // horizon, and the small threshold keeps rounding from counting it as up.
    for (const auto& c : cases) {
        sky->SetHour(c.hour);
        EXPECT_NEAR(sky->Daylight(), c.daylight, 1e-5f) << c.hour;
        EXPECT_EQ(sky->SunDirection().y > 1e-4f, c.sunUp) << c.hour;
        EXPECT_NEAR(glm::length(sky->SunDirection()), 1.0f, 1e-5f);
    }
    // Dawn brightens without a jump.
    float last = 0.0f;  // dark at 5
    for (float h = 5.0f; h <= 7.0f; h += 0.05f) {
        sky->SetHour(h);
        EXPECT_GE(sky->Daylight(), last);
        // A step of 0.05 hours is 1/40 of the two-hour dawn, about 0.025 on average. The limit of
        // 0.1 leaves room for an eased curve but not for a jump.
        EXPECT_LE(sky->Daylight() - last, 0.1f);
        last = sky->Daylight();
    }
    sky->SetHour(12.0f);
    // Even at noon the tilt keeps the sun from standing straight overhead, so its height is the
    // cosine of the tilt.
    EXPECT_NEAR(sky->SunDirection().y, std::cos(glm::radians(sky->sunTilt)), 1e-5f);
    EXPECT_GT(sky->LightDirection().y, -1.0f - 1e-5f);
    EXPECT_LT(sky->LightDirection().y, 0.0f);  // shines downwards
    sky->sunMeshBrightness = 0.3f;
    EXPECT_FLOAT_EQ(sky->SunBrightness(), 0.3f);
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; };
    EXPECT_TRUE(near(sky->AmbientColor(), sky->dayAmbient));
    sky->SetHour(0.0f);
    EXPECT_FLOAT_EQ(sky->SunBrightness(), 0.0f);
    EXPECT_TRUE(near(sky->AmbientColor(), sky->nightAmbient));
    EXPECT_LT(sky->LightDirection().y, 0.0f);  // the moon shines down at night
    EXPECT_FLOAT_EQ(sky->MoonLightIntensity(), sky->moonIntensity);
    sky->SetHour(6.0f);
    EXPECT_TRUE(near(sky->SkyColor().horizon, sky->duskHorizon));  // the glow peaks halfway through dawn
    EXPECT_FALSE(near(sky->SkyColor().zenith, sky->dayZenith));
}
