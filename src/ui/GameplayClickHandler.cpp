#include "ui/GameplayClickHandler.h"

#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "gameplay/GameController.h"
#include "player/OrvPlayer.h"
#include "services/AdsManager.h"
#include "ui/UIController.h"

namespace velmora {

using GameState = Constants::GameState;

namespace {

GameController* GC() { return GameController::SharedController(); }

UIController* UI() {
    GameController* gc = GC();
    return gc ? gc->uiController.Get() : nullptr;
}

OrvPlayer* Player() {
    GameController* gc = GC();
    return gc ? gc->player.Get() : nullptr;
}

// The game is running: the buttons that act on the world work only then.
bool Playing() {
    GameController* gc = GC();
    return gc && gc->CanInteract() && gc->HasGameStarted();
}

}  // namespace

void GameplayClickHandler::PauseClicked() {
    if (!Playing()) return;
    GC()->state = GameState::kGameStatePaused;
    engine().time().timeScale = 0.0f;
}

void GameplayClickHandler::ResumeClicked() {
    GameController* gc = GC();
    if (!gc || gc->CanInteract() || !gc->HasGameStarted()) return;
    gc->PauseGame(false);
}

void GameplayClickHandler::MenuPressed() {
    if (GameController* gc = GC()) gc->MenuPressed();
}

void GameplayClickHandler::MenuClosePressed() {
    if (UIController* ui = UI()) ui->UpdateGameUI();
}

void GameplayClickHandler::HomeClicked() {
    if (GameController* gc = GC()) gc->HomePressed();
}

void GameplayClickHandler::RestartClicked() {
    GameController* gc = GC();
    if (!gc) return;
    gc->RestartPressed();
    Controller::UpdateRestartCount();
}

void GameplayClickHandler::AdventuresPlayClicked() {
    if (GameController* gc = GC()) gc->AdventuresPlayClicked();
}

void GameplayClickHandler::UpgradesClicked() {
    if (GameController* gc = GC()) gc->UpgradesPressed();
}

void GameplayClickHandler::CallClicked() {
    if (GameController* gc = GC()) gc->AskForHelp();
}

void GameplayClickHandler::EditPressed() {
    if (GameController* gc = GC()) gc->ShowEditScreen();
}

void GameplayClickHandler::EditBackPressed() {
    if (GameController* gc = GC()) gc->HideEditScreen();
}

void GameplayClickHandler::FlyPressed() {
    if (GameController* gc = GC()) gc->StartFly();
}

void GameplayClickHandler::FlyReleased() {
    if (GameController* gc = GC()) gc->EndFly();
}

void GameplayClickHandler::DoubleRunPressed() {
    if (OrvPlayer* player = Player()) player->StartDoubleRun();
}

void GameplayClickHandler::DoubleRunReleased() {
    if (OrvPlayer* player = Player()) player->EndDoubleRun();
}

void GameplayClickHandler::DrinkButtonPressed() {
    if (UIController* ui = UI()) ui->DrinkButtonPressed();
}

void GameplayClickHandler::DrinkButtonReleased() {
    if (UIController* ui = UI()) ui->DrinkButtonReleased();
}

void GameplayClickHandler::InvincibilityPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->InvincibilityPressed();
}

void GameplayClickHandler::HealingPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->GreenFireBallPressed();
}

void GameplayClickHandler::FireballPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->ShootFirePressed();
}

void GameplayClickHandler::LighteningPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->LighteningPressed();
}

void GameplayClickHandler::UpgradeStrength() {
    if (UIController* ui = UI()) ui->UpgradeStength();
}

void GameplayClickHandler::UpgradeAttack() {
    if (UIController* ui = UI()) ui->UpgradeAttack();
}

void GameplayClickHandler::UpgradeMagic() {
    if (UIController* ui = UI()) ui->UpgradeMagic();
}

void GameplayClickHandler::InvincibilityMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseInvicibility();
}

void GameplayClickHandler::HealingMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseHealing();
}

void GameplayClickHandler::FireballMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseFireball();
}

void GameplayClickHandler::LighteningMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseLightening();
}

void GameplayClickHandler::ShowRewardedVideo() {
    if (UIController* ui = UI()) ui->ShowRewardedVideo();
}

void GameplayClickHandler::MusicValueChanged() {
    if (UIController* ui = UI()) ui->MusicValueChanged();
}

void GameplayClickHandler::SFXValueChanged() {
    if (UIController* ui = UI()) ui->SFXValueChanged();
}

void GameplayClickHandler::PersistSoundValues() {
    if (UIController* ui = UI()) ui->PersistSoundValues();
}

void GameplayClickHandler::ShowMoreGames() { Orv::AdsManager::ShowInterstitial(true); }

}  // namespace velmora
