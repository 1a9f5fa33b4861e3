/*
 * Builds a flat audio source per lasting sound when the scene starts, then plays, swaps and
 * re-levels them on request. Effects with a source of their own go through Restart, so a repeated
 * call begins the same source again, while one-shot sounds go through PlayTempSource. All
 * background music shares one source whose clip SwitchBackground replaces. The slot table ties
 * each effect source to its clip and is walked both to create the sources and to change their
 * volume.
 */
#include "audio/SoundManager.h"

#include "data/Controller.h"
#include "engine/graphics/Camera.h"
#include "engine/core/Engine.h"

namespace velmora {

namespace {

// The thirteen effect sources with the clip each is made with, in their stored order.
struct EffectSlot {
    SoundManager::Source SoundManager::*source;
    SoundManager::Clip SoundManager::*clip;
};
// An effect source left out of this table would stay empty after Start and be passed over by
// ApplyVolume. The background source is absent because it follows the music volume instead.
constexpr EffectSlot kEffectSlots[] = {
    {&SoundManager::eatSource, &SoundManager::eatClip},
    {&SoundManager::lowEnergySource, &SoundManager::lowEnergyClip},
    {&SoundManager::taskSource, &SoundManager::taskClip},
    {&SoundManager::fireSource, &SoundManager::fireClip},
    {&SoundManager::logTouchSource, &SoundManager::logTouchClip},
    {&SoundManager::drinkSource, &SoundManager::drinkClip},
    {&SoundManager::bossAttackSource, &SoundManager::bossAttackClip},
    {&SoundManager::mushroomSource, &SoundManager::mushroomClip},
    {&SoundManager::invincibilitySource, &SoundManager::invincibilityClip},
    {&SoundManager::healthRechargeSource, &SoundManager::healthRechargeClip},
    {&SoundManager::callSource, &SoundManager::callClip},
    {&SoundManager::clanFoundSource, &SoundManager::clanFoundClip},
    {&SoundManager::wiseSource, &SoundManager::wiseClip},
};

}  // namespace

void SoundManager::Start() {
    const float music = Controller::GetMusicValue();
    const float sfx = Controller::GetSFXValue();

    for (const EffectSlot& slot : kEffectSlots) this->*slot.source = GetAudioSource(this->*slot.clip, sfx);
    // Has to follow the loop above, which creates the source with looping off.
    drinkSource->SetLoop(true);

    // Nothing plays until the day-and-night clock picks the music.
    backgroundSource = GetAudioSource(dayBackgroundClip, music);
    backgroundSource->Stop();
    backgroundSource->SetLoop(true);

    for (const Source& extra : extraBackgroundSources)
        if (auto* source = extra.Get()) source->SetVolume(music);
}

engine::GameObject& SoundManager::ListenerObject() const {
    // Looked up on every call, so a temporary sound goes to the camera that is main at that
    // moment, while the lasting sources stay on the object they were added to in Start.
    if (engine::Camera* camera = engine::Camera::Main(engine())) return camera->gameObject();
    return gameObject();
}

engine::AudioSource* SoundManager::GetAudioSource(const Clip& clip, float volume) {
    auto& source = ListenerObject().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.SetSpatialBlend(0.0f);  // heard at the listener
    source.SetLoop(false);
    source.SetVolume(volume);
    return &source;
}

// Does nothing while the reference is empty, so an effect asked for before Start is silently
// dropped.
void SoundManager::Restart(const Source& source) {
    if (auto* s = source.Get()) s->Play();
}

void SoundManager::PlayEatSound() { Restart(eatSource); }
void SoundManager::PlayLowEnergySound() { Restart(lowEnergySource); }
void SoundManager::PlayFireSound() { Restart(fireSource); }
void SoundManager::PlayLogTouchSound() { Restart(logTouchSource); }
void SoundManager::PlayDrinkSound() { Restart(drinkSource); }
void SoundManager::PlayBossAttackSound() { Restart(bossAttackSource); }
void SoundManager::PlayMushroomSound() { Restart(mushroomSource); }
void SoundManager::PlayInvincibilitySound() { Restart(invincibilitySource); }
void SoundManager::PlayHealthRechargeSound() { Restart(healthRechargeSource); }
void SoundManager::PlayCallSound() { Restart(callSource); }
void SoundManager::PlayClanFoundSound() { Restart(clanFoundSource); }
void SoundManager::PlayWiseSound() { Restart(wiseSource); }

void SoundManager::PlayTaskSound(Clip clip) {
    auto* source = taskSource.Get();
    if (!source) return;
    // The new clip stays in the source, so a later call without one repeats it and not the first
    // task clip.
    if (clip) source->SetClip(std::move(clip));
    source->Play();
}

void SoundManager::StopDrinkSound() {
    if (auto* source = drinkSource.Get()) source->Stop();
}

// Reads the stored effects volume at each call, so these sounds need no volume update through the
// slot table.
void SoundManager::PlayTempSource(const Clip& clip) {
    if (!clip) return;
    engine::AudioSource::PlayTemporary(ListenerObject(), clip, Controller::GetSFXValue());
}

void SoundManager::PlayGameOverSound() { PlayTempSource(gameOverClip); }
void SoundManager::PlayFamilySound() { PlayTempSource(familyClip); }
void SoundManager::PlayBossSound() { PlayTempSource(bossClip); }
void SoundManager::PlayLevelUpSound() { PlayTempSource(levelUpClip); }
void SoundManager::PlayClanBossDefeatSound() { PlayTempSource(clanBossDefeatClip); }
void SoundManager::PlayAllClanBossesDefeatSound() { PlayTempSource(allBossesDefeatClip); }
void SoundManager::PlayAllBossesDefeatSound() { PlayTempSource(allBossesDefeatClip); }
void SoundManager::PlayAllSuperBossesDefeatSound() { PlayTempSource(allSuperBossesDefeatClip); }
void SoundManager::PlayHomeCompleteSound() { PlayTempSource(homeCompleteClip); }
void SoundManager::PlayGameWonSound() { PlayTempSource(gameWonClip); }

// Starts the given clip from its beginning even when it is the one already playing. Looping, mute
// and volume are settings of the source and are not touched here.
void SoundManager::SwitchBackground(const Clip& clip) {
    auto* source = backgroundSource.Get();
    if (!source) return;
    if (source->isPlaying()) source->Stop();
    source->SetClip(clip);
    source->Play();
}

void SoundManager::PlayBackgroundSound(bool day) {
    // Remembered so that PlayNormalBackgroundSound can bring back the same music after the cave.
    isDay = day;
    SwitchBackground(day ? dayBackgroundClip : nightBackgroundClip);
}

// Leaves isDay alone: after night music and then the cave, PlayNormalBackgroundSound still returns
// to the night clip.
void SoundManager::PlayCaveSound() { SwitchBackground(caveClip); }

void SoundManager::PlayNormalBackgroundSound() { PlayBackgroundSound(isDay); }

void SoundManager::MuteBackgroundSource(bool mute) {
    if (auto* source = backgroundSource.Get()) source->SetMute(mute);
}

// Uses the volume it is given and neither reads nor writes the stored setting, so saving the value
// is up to the caller.
void SoundManager::AdjustBackgroundVolume(float volume) {
    if (auto* source = backgroundSource.Get()) source->SetVolume(volume);
    for (const Source& extra : extraBackgroundSources)
        if (auto* source = extra.Get()) source->SetVolume(volume);
}

void SoundManager::ApplyVolume() {
    // Read once, so subscribers and the manager's own sources get the same value; a setting stored
    // after this call has no effect until the next one.
    const float sfx = Controller::GetSFXValue();
    if (AdjustVolume.HasSubscribers()) AdjustVolume.Raise(sfx);
    for (const EffectSlot& slot : kEffectSlots)
        if (auto* source = (this->*slot.source).Get()) source->SetVolume(sfx);
}

}  // namespace velmora
