#include "family/Log.h"

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameController.h"

namespace velmora {

void Log::Touch() {
    // The contact that touched it may be followed by another in the same step.
    if (!gameObject().activeSelf()) return;
    Controller::TouchLog(owner, logNumber, mateNumber);
    GameController* game = GameController::SharedController();
    if (game)
        if (SoundManager* sound = game->soundManager.Get()) sound->PlayLogTouchSound();
    Controller::UpdateCurrency(kReward);
    if (game) game->UpdateData(kReward, Constants::EnemyType::kEnemyNone, Constants::ExtraType::kExtraNone);
    LogTouched.Raise(*this);
    gameObject().SetActive(false);
}

}  // namespace velmora
