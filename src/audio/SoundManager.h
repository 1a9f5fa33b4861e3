#pragma once
// Plays the gameplay scene's background music and its game-wide effects, and owns the
// volume-change event that every component with effect sources of its own follows.
//
// Loudness comes from two stored settings: the music volume (background music and the
// scene's extra ambient sources) and the effects volume (everything else). Every source the
// manager makes sits on the main camera's object, flat (heard the same everywhere), so all of
// them are heard at the listener.
//
// The volume-change contract for components with their own effect sources:
//   1. create the sources at Controller::GetSFXValue() when starting;
//   2. a short time after starting (0.25 s; 0.2 s for creatures), RegisterForVolumeEvents()
//      subscribes HandleAdjustVolume(float) to `AdjustVolume` of the game controller's
//      `soundManager`, with the component itself as owner:
//          soundManager->AdjustVolume.Subscribe([this](float v) { HandleAdjustVolume(v); }, this);
//   3. UnRegisterForVolumeEvents() (when destroyed) removes it: AdjustVolume.Unsubscribe(this),
//      which removes every subscription the component made. Subscriptions owned by a component
//      also end by themselves when it is destroyed, so one that registered twice (a pooled
//      creature re-initialised) is never called once it is gone;
//   4. HandleAdjustVolume(volume) sets each existing source to `volume`.
// The event carries the effects volume only; music changes reach the manager's own sources.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace velmora {

class SoundManager : public engine::Cloneable<SoundManager> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Source = engine::Ref<engine::AudioSource>;

    // --- lifecycle ---
    void Start() override;

    // --- dedicated-source effects (each restarts its source from the beginning) ---
    void PlayEatSound();
    void PlayLowEnergySound();
    void PlayFireSound();
    void PlayLogTouchSound();
    void PlayDrinkSound();  // loops until StopDrinkSound
    void PlayBossAttackSound();
    void PlayMushroomSound();
    void PlayInvincibilitySound();
    void PlayHealthRechargeSound();
    void PlayCallSound();
    void PlayClanFoundSound();
    void PlayWiseSound();
    // Loads `clip` into the task source first when given; without one the source replays the
    // clip it holds (at first `taskClip`).
    void PlayTaskSound(Clip clip = nullptr);
    void StopDrinkSound();

    // --- one-shot effects (a new source each; overlapping calls overlap) ---
    void PlayGameOverSound();
    void PlayFamilySound();
    void PlayBossSound();
    void PlayLevelUpSound();
    void PlayClanBossDefeatSound();
    void PlayAllClanBossesDefeatSound();  // the clans share the bosses' finale
    void PlayAllBossesDefeatSound();
    void PlayAllSuperBossesDefeatSound();
    void PlayHomeCompleteSound();
    void PlayGameWonSound();
    // A source for `clip` at the stored effects volume, played and removed after the clip.
    void PlayTempSource(const Clip& clip);

    // --- background music ---
    void PlayBackgroundSound(bool isDay);
    void PlayCaveSound();
    void PlayNormalBackgroundSound();  // the day or night music chosen last
    void MuteBackgroundSource(bool mute);

    // --- volume ---
    // Live while the music slider moves: the background and the extra ambient sources.
    void AdjustBackgroundVolume(float volume);
    // After the settings are stored: raises AdjustVolume with the stored effects volume, then
    // sets the manager's thirteen effect sources to it. The background is not touched.
    void ApplyVolume();

    // A new source on the main camera's object (this object when the scene has no main
    // camera): `clip`, not playing, linear roll-off, not looping, at `volume`.
    engine::AudioSource* GetAudioSource(const Clip& clip, float volume);

    // --- fields ---
    engine::Event<float> AdjustVolume;  // the new effects volume, 0..1

    std::vector<Source> extraBackgroundSources;  // scene: ambient sources following the music volume

    Clip dayBackgroundClip, nightBackgroundClip, caveClip;
    Clip gameOverClip, familyClip, bossClip, levelUpClip, clanBossDefeatClip, allBossesDefeatClip,
        allSuperBossesDefeatClip, homeCompleteClip, gameWonClip;
    Clip eatClip, lowEnergyClip, taskClip, fireClip, logTouchClip, drinkClip, bossAttackClip, mushroomClip,
        invincibilityClip, healthRechargeClip, callClip, clanFoundClip, wiseClip;

    // Made when the component starts; empty before.
    Source eatSource, lowEnergySource, taskSource, fireSource, backgroundSource, logTouchSource, drinkSource,
        bossAttackSource, mushroomSource, invincibilitySource, healthRechargeSource, callSource, clanFoundSource,
        wiseSource;

    bool isDay = true;  // the last background music chosen was the day music

private:
    static void Restart(const Source& source);
    void SwitchBackground(const Clip& clip);
    engine::GameObject& ListenerObject() const;
};

}  // namespace velmora
