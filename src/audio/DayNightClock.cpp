/*
 * Drives a sky clock at two alternating speeds and colours the fog by its daylight. Start reads
 * the stored slot, shifts the clock and plans the first speed change; from then on FixedUpdate
 * moves the clock, while ShortenDay and LongenDay each schedule the other, so the alternation
 * keeps itself going. The day length held by the sky component links them: the timers write it and
 * FixedUpdate reads it.
 */
#include "audio/DayNightClock.h"

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "gameplay/GameController.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kShortenDayCall{"ShortenDay"};
const engine::InvokeName kLongenDayCall{"LongenDay"};

}  // namespace

DayNightClock::StartSetting DayNightClock::SettingFor(int dayTimeValue) {
    switch (dayTimeValue) {
        case 0: return {0.2f, false, -2.0f};
        case 1: return {0.7f, false, 0.0f};
        case 2: return {0.3f, true, 4.5f};
        default: return {0.3f, true, 12.0f};
    }
}

packages::SkyClock* DayNightClock::Sky() {
    if (!sky_) sky_.Reset(gameObject().GetComponent<packages::SkyClock>());
    return sky_.Get();
}

void DayNightClock::Start() {
    const StartSetting setting = SettingFor(Controller::GetDayTimeValue());
    packages::SkyClock* sky = Sky();
    if (sky) {
        sky->progressTime = false;  // driven here, on physics steps
        sky->sunMeshBrightness = setting.brightness;
    }
    if (engine::Light* light = playerLight.Get()) light->intensity = setting.brightness;
    startedWithDayMusic_ = setting.isDay;
    StartSequence(PlaySound(setting.isDay));
    if (sky) sky->AddHours(setting.hours, true);
    // Comes after the slot was read above; advancing it sooner would start this run with the
    // following slot's setting.
    Controller::SetDayTimeValue();
    if (sky) sky->dayLengthInMinutes = dayTime;
    Invoke(kShortenDayCall, dayTime * 60.0f, [this] { ShortenDay(); });
    // Comes on top of the slot's hours: slot 0 asks for -2 + 18 = 16 hours in all, slot 3 for 12 +
    // 18 = 30.
    if (sky) sky->AddHours(kFinalHours, true);
    Update();
}

engine::Sequence DayNightClock::PlaySound(bool isDay) {
    co_await engine::WaitForSeconds(kSoundDelay);
    if (GameController* game = GameController::SharedController()) game->PlayBackgroundSound(isDay);
}

void DayNightClock::FixedUpdate() {
    packages::SkyClock* sky = Sky();
    if (!sky || sky->dayLengthInMinutes <= 0.0f) return;
    const float step = engine().time().fixedDeltaTime;
    // 720 clock minutes spread over the day length give the clock's speed: at 12 minutes it runs
    // 60 times real time, so a 0.02 s step adds 1.2 clock seconds, and 720 real seconds add 12
    // hours.
    sky->AddHours((step * 720.0f / sky->dayLengthInMinutes) / 3600.0f, false);
}

void DayNightClock::Update() {
    engine::Fog* fog = haze.Get();
    const packages::SkyClock* sky = Sky();
    if (!fog || !sky) return;
    const float daylight = sky->Daylight();
    if (daylight == hazeDaylight_) return;  // the clock stands while paused
    hazeDaylight_ = daylight;
    fog->color = glm::mix(nightHazeColor, dayHazeColor, daylight);
}

void DayNightClock::ShortenDay() {
    if (packages::SkyClock* sky = Sky()) sky->dayLengthInMinutes = nightTime;
    Invoke(kLongenDayCall, nightTime * 60.0f, [this] { LongenDay(); });
}

void DayNightClock::LongenDay() {
    if (packages::SkyClock* sky = Sky()) sky->dayLengthInMinutes = dayTime;
    Invoke(kShortenDayCall, dayTime * 60.0f, [this] { ShortenDay(); });
}

}  // namespace velmora
