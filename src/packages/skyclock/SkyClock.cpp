/*
 * Keeps one hour value and derives the sun, light and sky colours from it on request, so nothing
 * derived is stored. Update goes through Advance to AddHours, which shares the last step with
 * SetHour: wrap the hour, then call Moved to report a change between day and night. Code that
 * changes the hour or the day limits has to end in Moved, or wasDay_ falls behind. The time curve
 * only affects how far AddHours moves the hour.
 */
#include "packages/skyclock/SkyClock.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace packages {

using namespace engine;

void SkyClock::OnEnable() { RenderSettings::Of(engine()).Register(*this); }

void SkyClock::OnDisable() {
    if (auto* settings = engine().GetSystem<RenderSettings>()) settings->Unregister(*this);
}

SkyLook SkyClock::Look() const {
    const SkyColors sky = SkyColor();
    return {LightDirection(), SunLightIntensity() + MoonLightIntensity(), AmbientColor(), sky.zenith, sky.horizon,
            SunDirection(), SunBrightness()};
}

namespace {

constexpr float kDayHours = 24.0f;

// Brings any finite hour into 0 <= h < 24: 25 becomes 1 and -1 becomes 23. fmod keeps the sign of
// its input, hence the added day.
float Wrap24(float h) {
    float r = std::fmod(h, kDayHours);
    if (r < 0.0f) r += kDayHours;
    if (r >= kDayHours) r = 0.0f;  // -tiny + 24 rounds up to 24
    return r;
}

// Maps x through keys rising in both coordinates; `from`/`to` pick which column is which.
float Piecewise(const std::vector<glm::vec2>& keys, float x, int from, int to) {
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 a = keys[i - 1], b = keys[i];
        // The last segment also takes any x beyond it, and the clamp then holds the result at the
        // end key. With the default curve, curve time 12 lies halfway between 4 and 20 and gives
        // hour 12.
        if (x <= b[from] || i + 1 == keys.size()) {
            const float t = (x - a[from]) / (b[from] - a[from]);
            return a[to] + (b[to] - a[to]) * std::clamp(t, 0.0f, 1.0f);
        }
    }
    return x;
}

// Eases from 0 to 1 with a flat slope at both edges; a quarter of the way gives about 0.16. Edges
// that meet turn it into a step, which also avoids dividing by zero.
float Smooth(float edge0, float edge1, float x) {
    if (edge1 <= edge0) return x >= edge0 ? 1.0f : 0.0f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkyClock::SkyClock() : curve_{{0.0f, 0.0f}, {4.0f, 6.0f}, {20.0f, 18.0f}, {24.0f, 24.0f}} { wasDay_ = IsDay(); }

void SkyClock::Update() {
    if (progressTime) Advance(engine().time().deltaTime);
}

void SkyClock::SetHour(float hour) {
    if (!std::isfinite(hour)) {
        spdlog::warn("SkyClock: hour {} is not a number; kept {}", hour, hour_);
        return;
    }
    hour_ = Wrap24(hour);
    Moved();
}

void SkyClock::AddHours(float hours, bool applyTimeCurve) {
    if (!std::isfinite(hours)) {
        spdlog::warn("SkyClock: cannot add {} hours; kept {}", hours, hour_);
        return;
    }
    // Goes to curve time, adds there and comes back. With the default curve, hour 22 is curve time
    // 22.67; adding 2 gives 24.67, wrapped to 0.67, which is hour 1. The inner wrap is needed
    // because the curve would hold anything past 24 at its end.
    if (applyTimeCurve) hour_ = Wrap24(CurveTimeToHour(Wrap24(HourToCurveTime(hour_) + hours)));
    else hour_ = Wrap24(hour_ + hours);
    Moved();
}

void SkyClock::Advance(float seconds) {
    const float rate = HoursPerSecond();
    // Negative seconds are let through and run the clock backwards.
    if (rate <= 0.0f || seconds == 0.0f) return;
    AddHours(seconds * rate, progressWithTimeCurve);
}

float SkyClock::HoursPerSecond() const {
    if (!(dayLengthInMinutes > 0.0f) || !std::isfinite(dayLengthInMinutes)) return 0.0f;
    // The default 30 minutes give 12 / 1800, or about 0.0067 clock hours per second, so a full day
    // takes an hour.
    return 12.0f / (dayLengthInMinutes * 60.0f);
}

bool SkyClock::IsDay() const { return hour_ >= sunrise_ && hour_ < sunset_; }

bool SkyClock::SetDayHours(float sunriseHour, float sunsetHour) {
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    if (!(sunriseHour >= 0.0f && sunriseHour < sunsetHour && sunsetHour <= kDayHours)) {
        spdlog::warn("SkyClock: day hours {}..{} need 0 <= sunrise < sunset <= 24; kept {}..{}", sunriseHour,
                     sunsetHour, sunrise_, sunset_);
        return false;
    }
    sunrise_ = sunriseHour;
    sunset_ = sunsetHour;
    // The hour stays put, but new limits can turn it from day to night, so subscribers may be
    // called from here.
    Moved();
    return true;
}

// Checks the keys before replacing the curve, so a refused list changes nothing. Strictly rising
// keys keep the divisor in Piecewise above zero in both directions and make the curve reversible.
bool SkyClock::SetTimeCurve(std::vector<glm::vec2> keys) {
    const char* problem = nullptr;
    if (keys.size() < 2) problem = "needs at least two keys";
    else if (keys.front() != glm::vec2(0.0f) || keys.back() != glm::vec2(kDayHours)) problem = "must run from (0, 0) to (24, 24)";
    else
        for (std::size_t i = 1; i < keys.size() && !problem; ++i)
            if (!(keys[i].x > keys[i - 1].x) || !(keys[i].y > keys[i - 1].y)) problem = "must rise in both coordinates";
    if (problem) {
        spdlog::warn("SkyClock: time curve {}; kept the old one", problem);
        return false;
    }
    curve_ = std::move(keys);
    return true;
}

float SkyClock::CurveTimeToHour(float curveTime) const { return Piecewise(curve_, curveTime, 0, 1); }
float SkyClock::HourToCurveTime(float hour) const { return Piecewise(curve_, hour, 1, 0); }

// Compares only the states before and after a move: a jump from hour 17 to hour 7 skips a whole
// night and raises nothing. wasDay_ is updated before the event, so a subscriber that moves the
// clock again is compared with the new state.
void SkyClock::Moved() {
    const bool day = IsDay();
    if (day == wasDay_) return;
    wasDay_ = day;
    onDayNightChange.Raise(day);
}

glm::vec3 SkyClock::SunDirection() const {
    // Phase 0..pi over the day (sunrise to sunset), pi..2pi over the night.
    const float dayLength = sunset_ - sunrise_;
    const float nightLength = kDayHours - dayLength;
    float phase;
    // Day and night each fill half a turn whatever their lengths. With the default limits, hour 9
    // gives a quarter of pi and midnight gives 1.5 pi, the lowest point.
    if (IsDay()) phase = (hour_ - sunrise_) / dayLength * glm::pi<float>();
    else phase = glm::pi<float>() * (1.0f + (nightLength > 0.0f ? Wrap24(hour_ - sunset_) / nightLength : 0.0f));
    const float tilt = glm::radians(sunTilt);
    const float s = std::sin(phase);
    // At midday with a tilt of 30 degrees this is about (0, 0.87, -0.5).
    return glm::normalize(glm::vec3(std::cos(phase), s * std::cos(tilt), -s * std::sin(tilt)));
}

glm::vec3 SkyClock::LightDirection() const { return IsDay() ? -SunDirection() : -MoonDirection(); }

float SkyClock::Daylight() const {
    // Half the twilight lies on each side of the limit. With the defaults, daylight is 0 at 5:30,
    // 0.5 at 6:00 and 1 at 6:30; a width of 0 or less switches at once.
    const float half = std::max(0.0f, twilightHours) * 0.5f;
    const float rise = Smooth(sunrise_ - half, sunrise_ + half, hour_);
    const float set = 1.0f - Smooth(sunset_ - half, sunset_ + half, hour_);
    return std::min(rise, set);
}

glm::vec3 SkyClock::AmbientColor() const { return glm::mix(nightAmbient, dayAmbient, Daylight()); }

SkyClock::SkyColors SkyClock::SkyColor() const {
    const float d = Daylight();
    const float glow = 1.0f - std::abs(2.0f * d - 1.0f);  // 1 halfway through dawn or dusk
    SkyColors c;
    c.zenith = glm::mix(nightZenith, dayZenith, d);
    // The glow is laid over the blended horizon, so it is pure duskHorizon at daylight 0.5 and
    // gone at 0 and 1.
    c.horizon = glm::mix(glm::mix(nightHorizon, dayHorizon, d), duskHorizon, glow);
    return c;
}

}  // namespace packages
