#pragma once
// The gameplay scene's weather and short power effects: rain showers on a timer with
// lightning strikes while it rains, and the thunderbolt, glowing floor and heart effects the
// horse's powers show for a few seconds. It keeps the sounds of all of them at the stored
// effects volume, following the sound manager's volume event. Each strike's thunder plays
// the audio source on the lightning's object.
//
// Timers (game time, so they stop while the game is paused):
//   first shower  firstRainTime minutes after start, then one every otherRainTime minutes;
//   a shower lasts rainDuration minutes, with one intense lightning strike every 5 s.
// A shower longer than the interval overlaps the next one; the first end stops both.
// Short effects show for 4 s; showing one again restarts it, but the hide planned by the
// first show still comes 4 s after that first show.

#include <vector>

#include "audio/VolumeFollower.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/skyclock/LightningStrike.h"

namespace velmora {

class SoundManager;

class EffectsHandler : public engine::Cloneable<EffectsHandler> {
public:
    static constexpr float kLighteningInterval = 5.0f;  // seconds between strikes while it rains
    static constexpr float kShortEffectTime = 4.0f;     // seconds a short effect shows

    // --- lifecycle ---
    void Start() override;
    void OnDestroy() override;

    // --- weather (scheduled) ---
    void AddRain();
    void RemoveRain();
    void AddLightening();

    // --- short effects (the powers) ---
    void ShowThunderEffect();
    void ShowFloorEffect();
    void ShowHeartEffect();
    void HideThunderBoltEffect();
    void HideFloorEffect();
    void HideHeartEffect();

    // --- the volume contract of the sound manager ---
    void RegisterForVolumeEvents();
    void UnRegisterForVolumeEvents();
    void HandleAdjustVolume(float volume);

    // --- queries ---
    bool IsRaining() const;  // some rain effect is showing

    // --- settings (set in the scene) ---
    std::vector<engine::Ref<engine::GameObject>> rainEffects;  // inactive; one shows per shower
    engine::Ref<engine::GameObject> thunderboltEffect;
    engine::Ref<engine::GameObject> heartEffect;
    engine::Ref<engine::GameObject> floorEffect;
    engine::Ref<packages::LightningStrike> thunderAndLightening;
    float firstRainTime = 3.0f;  // minutes from start to the first shower
    float otherRainTime = 6.0f;  // minutes between the starts of later showers
    float rainDuration = 1.5f;   // minutes a shower lasts

private:
    static void ShowShort(engine::GameObject* effect);
    static void SetSourceVolume(engine::GameObject* object, float volume);

    void PlayThunder();

    VolumeFollower volume_;  // our HandleAdjustVolume on the sound manager's AdjustVolume
    engine::SubscriptionId thunderSubscription_ = 0;  // to the lightning's onThunder; 0: none
};

}  // namespace velmora
