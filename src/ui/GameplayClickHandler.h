#pragma once
// What the gameplay scene's buttons, the in-game menu's buttons and the settings sliders do:
// each handler forwards the press to the game controller, the heads-up display or the horse.
// No state of its own.

#include <string>

#include "engine/core/Component.h"

namespace velmora {

class GameplayClickHandler : public engine::Cloneable<GameplayClickHandler> {
public:
    GameplayClickHandler() = default;

    // --- game controller ---
    void PauseClicked();   // only while playing
    void ResumeClicked();  // only while paused or ended (not before the start, not while playing)
    void MenuPressed();
    void MenuClosePressed();
    void HomeClicked();
    void RestartClicked();
    void AdventuresPlayClicked();
    void UpgradesClicked();
    void CallClicked();
    void EditPressed();
    void EditBackPressed();
    void FlyPressed();
    void FlyReleased();

    // --- the horse ---
    void AttackClicked();  // only while playing
    void DoubleRunPressed();
    void DoubleRunReleased();

    // --- heads-up display ---
    void DrinkButtonPressed();
    void DrinkButtonReleased();
    // Fire one use of a power; only while playing.
    void InvincibilityPressed();
    void HealingPressed();
    void FireballPressed();
    void LighteningPressed();
    void UpgradeStrength();
    void UpgradeAttack();
    void UpgradeMagic();
    void InvincibilityMenuPressed();
    void HealingMenuPressed();
    void FireballMenuPressed();
    void LighteningMenuPressed();
    void ShowRewardedVideo();
    void MusicValueChanged();
    void SFXValueChanged();
    void PersistSoundValues();

    // --- camera ---
    // Back view ↔ top view; ignored while the camera starts or is already turning.
    void CameraClicked();

    // --- ads, store and social links ---
    void ShowMoreGames();  // a forced interstitial; the result is ignored
    void GoToRate();       // opens GetRateURL()
    void LikeUsPressed();  // opens the game's social page
    // Shares the message followed by GetShareURL() through the phone's share bridge
    // (ShareBunch on Android, ShareController on iOS); nothing on the desktop.
    void SharePressed();
    // The store page on which the player rates the game, for the platform the game runs on;
    // empty on the desktop.
    static std::string GetRateURL();
    // The store web page a shared message links to; empty on the desktop.
    static std::string GetShareURL();
    // The text SharePressed shares.
    static std::string ShareText();
};

}  // namespace velmora
