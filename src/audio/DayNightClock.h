#pragma once
// The run's day and night, on top of the sky package's clock on the same object. Each run
// starts at the next of four times of day (the stored day-time slot 0..3, advanced once per
// run), sets the drawn sun's brightness and the horse's light for it, and picks the day or
// night music (0.4 s after start, through the game controller). The clock then runs on
// physics steps: 12 clock hours take `dayTime` real minutes, the next 12 `nightTime`, in turn,
// starting with `dayTime` whatever the clock shows. The music is chosen once per run.
//
// The world's haze follows the daylight: `haze` takes `dayHazeColor` by full day and
// `nightHazeColor` by full night, blended by the clock's daylight.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/Light.h"
#include "packages/skyclock/SkyClock.h"

namespace velmora {

class DayNightClock : public engine::Cloneable<DayNightClock> {
public:
    // What one stored slot starts the run with.
    struct StartSetting {
        float brightness;  // the sun disc's and the horse's light
        bool isDay;        // day or night music
        float hours;       // added to the clock (through the time curve)
    };
    static StartSetting SettingFor(int dayTimeValue);  // 0..3; any other value as 3
    static constexpr float kSoundDelay = 0.4f;  // seconds from start to the music
    static constexpr float kFinalHours = 18.0f;  // added after the slot's own hours

    // --- lifecycle ---
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // --- operations ---
    engine::Sequence PlaySound(bool isDay);
    void ShortenDay();  // the night half begins: day length <- nightTime
    void LongenDay();   // the day half begins: day length <- dayTime

    // --- queries ---
    bool startedWithDayMusic() const { return startedWithDayMusic_; }

    // --- settings (set in the scene) ---
    float dayTime = 12.0f;    // real minutes for the day half of the cycle
    float nightTime = 6.0f;   // real minutes for the night half
    engine::Ref<engine::Light> playerLight;  // the light near the horse
    engine::Ref<engine::Fog> haze;           // the world's haze; none: left alone
    glm::vec3 dayHazeColor{0.72f, 0.80f, 0.88f};
    glm::vec3 nightHazeColor{0.05f, 0.06f, 0.10f};

private:
    packages::SkyClock* Sky();  // the sky clock on our object, found once

    engine::Ref<packages::SkyClock> sky_;
    engine::RunState<float> hazeDaylight_{-1.0f};  // daylight the haze was last tinted for; < 0: never
    bool startedWithDayMusic_ = true;
};

}  // namespace velmora
