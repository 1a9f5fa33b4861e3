/*
 * Runs rain showers from repeating timers, shows three brief effects on request and keeps their
 * loudness in step with one volume. Start plans the showers; each AddRain plans its own RemoveRain
 * and a repeating strike, which RemoveRain cancels. Thunder goes by way of the lightning's
 * onThunder event, which PlayThunder answers. HandleAdjustVolume sets the loudness, called first
 * by Start with the stored value and later through the volume follower.
 */
#include "audio/EffectsHandler.h"

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "gameplay/GameController.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kAddRainCall{"AddRain"};
const engine::InvokeName kRegisterForVolumeEventsCall{"RegisterForVolumeEvents"};
const engine::InvokeName kRemoveRainCall{"RemoveRain"};
const engine::InvokeName kAddLighteningCall{"AddLightening"};
const engine::InvokeName kHideThunderBoltEffectCall{"HideThunderBoltEffect"};
const engine::InvokeName kHideFloorEffectCall{"HideFloorEffect"};
const engine::InvokeName kHideHeartEffectCall{"HideHeartEffect"};

}  // namespace

void EffectsHandler::Start() {
    // The settings are minutes and the timer takes seconds: with the defaults the first shower
    // starts at 180 s, the next ones at 540 s and 900 s.
    InvokeRepeating(kAddRainCall, firstRainTime * 60.0f, otherRainTime * 60.0f, [this] { AddRain(); });
    HideThunderBoltEffect();
    HideHeartEffect();
    HideFloorEffect();
    // Applies the stored volume now, because the follower is attached only 0.25 s later.
    HandleAdjustVolume(Controller::GetSFXValue());
    if (packages::LightningStrike* lightning = thunderAndLightening.Get())
        thunderSubscription_ = lightning->onThunder.Subscribe([this] { PlayThunder(); }, this);
    Invoke(kRegisterForVolumeEventsCall, 0.25f, [this] { RegisterForVolumeEvents(); });
}

void EffectsHandler::OnDestroy() {
    UnRegisterForVolumeEvents();
    // The lightning may be gone before this component, so it is looked up again; an id of 0 means
    // Start found none to subscribe to.
    if (packages::LightningStrike* lightning = thunderAndLightening.Get(); lightning && thunderSubscription_ != 0)
        lightning->onThunder.Unsubscribe(thunderSubscription_);
    thunderSubscription_ = 0;
    CancelInvoke();
}

void EffectsHandler::AddRain() {
    // Both timers are set before the check for rain effects, so with an empty list lightning still
    // strikes for the shower's length while IsRaining stays false.
    Invoke(kRemoveRainCall, rainDuration * 60.0f, [this] { RemoveRain(); });
    InvokeRepeating(kAddLighteningCall, kLighteningInterval, kLighteningInterval, [this] { AddLightening(); });
    if (rainEffects.empty()) return;
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(rainEffects.size()));
    if (engine::GameObject* rain = rainEffects[static_cast<std::size_t>(pick)].Get()) rain->SetActive(true);
}

void EffectsHandler::RemoveRain() {
    CancelInvoke(kAddLighteningCall);
    // Hides the whole list, since AddRain does not remember which effect it picked.
    for (const auto& rain : rainEffects)
        if (engine::GameObject* object = rain.Get()) object->SetActive(false);
}

void EffectsHandler::AddLightening() {
    if (packages::LightningStrike* lightning = thunderAndLightening.Get()) lightning->IntenseStrike();
}

void EffectsHandler::PlayThunder() {
    packages::LightningStrike* lightning = thunderAndLightening.Get();
    if (!lightning) return;
    if (auto* source = lightning->gameObject().GetComponent<engine::AudioSource>()) source->Play();
}

bool EffectsHandler::IsRaining() const {
    for (const auto& rain : rainEffects)
        if (const engine::GameObject* object = rain.Get(); object && object->activeSelf()) return true;
    return false;
}

void EffectsHandler::ShowShort(engine::GameObject* effect) {
    if (!effect) return;
    if (effect->activeSelf()) effect->SetActive(false);  // starts over
    effect->SetActive(true);
}

void EffectsHandler::ShowThunderEffect() {
    ShowShort(thunderboltEffect.Get());
    Invoke(kHideThunderBoltEffectCall, kShortEffectTime, [this] { HideThunderBoltEffect(); });
}

void EffectsHandler::ShowFloorEffect() {
    ShowShort(floorEffect.Get());
    Invoke(kHideFloorEffectCall, kShortEffectTime, [this] { HideFloorEffect(); });
}

void EffectsHandler::ShowHeartEffect() {
    ShowShort(heartEffect.Get());
    Invoke(kHideHeartEffectCall, kShortEffectTime, [this] { HideHeartEffect(); });
}

void EffectsHandler::HideThunderBoltEffect() {
    if (engine::GameObject* effect = thunderboltEffect.Get()) effect->SetActive(false);
}

void EffectsHandler::HideFloorEffect() {
    if (engine::GameObject* effect = floorEffect.Get()) effect->SetActive(false);
}

void EffectsHandler::HideHeartEffect() {
    if (engine::GameObject* effect = heartEffect.Get()) effect->SetActive(false);
}

void EffectsHandler::RegisterForVolumeEvents() {
    // The controller is looked up when the timer fires, not in Start; without one, Follow is
    // handed a null manager.
    GameController* game = GameController::SharedController();
    SoundManager* sounds = game ? game->soundManager.Get() : nullptr;
    volume_.Follow(sounds, this, [this](float volume) { HandleAdjustVolume(volume); });
}

void EffectsHandler::UnRegisterForVolumeEvents() {
    volume_.Stop();
}

// Skips an unset object and one without an audio source, so callers can pass optional effects
// unchecked.
void EffectsHandler::SetSourceVolume(engine::GameObject* object, float volume) {
    if (!object) return;
    if (auto* source = object->GetComponent<engine::AudioSource>()) source->SetVolume(volume);
}

void EffectsHandler::HandleAdjustVolume(float volume) {
    for (const auto& rain : rainEffects) SetSourceVolume(rain.Get(), volume);
    SetSourceVolume(thunderboltEffect.Get(), volume);
    SetSourceVolume(floorEffect.Get(), volume);
    SetSourceVolume(heartEffect.Get(), volume);
    if (packages::LightningStrike* lightning = thunderAndLightening.Get()) {
        // Thunder has two volumes, the lightning's own field and the source on its object that
        // PlayThunder plays, so both are set together.
        lightning->thunderVolume = volume;
        SetSourceVolume(&lightning->gameObject(), volume);
    }
}

}  // namespace velmora
