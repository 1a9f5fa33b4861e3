#pragma once
// The sky's time-of-day clock: the hour of the day, how fast it runs, whether it is day, and
// what the sun, the ambient light and the sky look like at that hour (for the renderer).
//
// The clock runs at 12 clock hours per `dayLengthInMinutes` real minutes (one half cycle),
// advanced on game time in Update while `progressTime` is set. A clock that drives itself
// some other way (on physics steps, say) clears `progressTime` and calls AddHours or Advance.
//
// Time curve. AddHours(h, true) moves the clock by h hours of even "curve time", which a
// piecewise-linear curve maps to clock hours. The default curve spends 16 curve hours on the
// 12 day hours (6..18) and 8 on the 12 night hours, so with the curve a night hour passes
// twice as fast as a day hour. The curve is a list of (curve time, clock hour) keys rising in
// both from (0, 0) to (24, 24); the identity curve {(0,0), (24,24)} turns the adjustment off.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/graphics/SkySource.h"

namespace packages {

class SkyClock : public engine::Cloneable<SkyClock>, public engine::SkySource {
public:
    struct SkyColors {
        glm::vec3 zenith{0.0f};   // straight up
        glm::vec3 horizon{0.0f};  // at the horizon
    };

    SkyClock();
    // A copy takes the settings and the hour, not the subscribers.
    SkyClock(const SkyClock&) = default;

    void Update() override;
    void OnEnable() override;   // the renderer's sky while enabled (RenderSettings)
    void OnDisable() override;

    // --- the clock ---
    float hour() const { return hour_; }  // 0 <= hour < 24
    // Any finite hour, wrapped into 0..24; anything else is refused with a message.
    void SetHour(float hour);
    // Moves the clock by `hours` (may be negative), wrapping past midnight.
    void AddHours(float hours, bool applyTimeCurve = true);
    // Moves the clock by `seconds` of time at the day-length rate.
    void Advance(float seconds);
    float HoursPerSecond() const;  // 0 when the day length is 0 or less (the clock stands)

    // --- day and night ---
    bool IsDay() const;    // sunriseHour <= hour < sunsetHour
    bool IsNight() const { return !IsDay(); }
    float sunriseHour() const { return sunrise_; }
    float sunsetHour() const { return sunset_; }
    // Needs 0 <= sunrise < sunset <= 24; otherwise refused with a message.
    bool SetDayHours(float sunriseHour, float sunsetHour);

    // --- time curve ---
    const std::vector<glm::vec2>& timeCurve() const { return curve_; }
    bool SetTimeCurve(std::vector<glm::vec2> keys);  // refused with a message when malformed
    float CurveTimeToHour(float curveTime) const;
    float HourToCurveTime(float hour) const;

    // --- for the renderer ---
    // Unit vector from the world towards the sun: rises in +X at sunrise, highest at the
    // middle of the day (tilted by sunTilt towards -Z), sets in -X, below the horizon at night.
    glm::vec3 SunDirection() const;
    glm::vec3 MoonDirection() const { return -SunDirection(); }
    glm::vec3 LightDirection() const;  // the way the main light shines: from the sun by day, the moon by night
    // 0 at night, 1 by day, easing over `twilightHours` around sunrise and sunset.
    float Daylight() const;
    float SunBrightness() const { return Daylight() * sunMeshBrightness; }  // the drawn sun disc
    float SunLightIntensity() const { return Daylight() * sunIntensity; }
    float MoonLightIntensity() const { return (1.0f - Daylight()) * moonIntensity; }
    glm::vec3 AmbientColor() const;
    SkyColors SkyColor() const;
    // All of the above for the renderer; the light's strength is sun and moon together, which
    // fade into each other, so it changes smoothly at dusk and dawn.
    bool SkyOn() const override { return isActiveAndEnabled(); }
    engine::SkyLook Look() const override;

    // --- settings ---
    float dayLengthInMinutes = 30.0f;  // real minutes per 12 clock hours
    bool progressTime = true;          // Update advances the clock on game time
    bool progressWithTimeCurve = false;  // that advance goes through the time curve
    float twilightHours = 1.0f;        // width of the dawn and dusk ease, hours
    float sunTilt = 30.0f;             // degrees the midday sun stands off the zenith
    float sunMeshBrightness = 1.0f;    // brightness of the drawn sun disc by full day
    float sunIntensity = 1.0f;         // sunlight by full day
    float moonIntensity = 0.2f;        // moonlight by full night
    glm::vec3 dayAmbient{0.55f, 0.58f, 0.62f};
    glm::vec3 nightAmbient{0.06f, 0.07f, 0.12f};
    glm::vec3 dayZenith{0.25f, 0.45f, 0.85f};
    glm::vec3 dayHorizon{0.7f, 0.82f, 0.95f};
    glm::vec3 nightZenith{0.01f, 0.01f, 0.04f};
    glm::vec3 nightHorizon{0.04f, 0.05f, 0.1f};
    glm::vec3 duskHorizon{0.95f, 0.5f, 0.25f};  // the horizon's glow at sunrise and sunset

    // Raised with IsDay() whenever moving the clock (or the day hours) turns day to night or back.
    engine::Event<bool> onDayNightChange;

private:
    void Moved();

    float hour_ = 12.0f;
    float sunrise_ = 6.0f;
    float sunset_ = 18.0f;
    std::vector<glm::vec2> curve_;
    bool wasDay_ = true;
};

}  // namespace packages
