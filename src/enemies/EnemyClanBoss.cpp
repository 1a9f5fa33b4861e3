/*
 * Both entry points rest on the per-clan record in Controller. CheckIfKilled only reads it to show
 * or hide the camp, while Killed works through the task, icon, alert and unlocker before writing
 * it.
 */
#include "enemies/EnemyClanBoss.h"

#include "audio/SoundManager.h"
#include "enemies/BeatenGroup.h"
#include "data/Controller.h"
#include "enemies/DependentUnlocker.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameController.h"
#include "gameplay/Task.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

bool EnemyClanBoss::IsBeaten() const { return Controller::IsEnemyClanKilled(enemyClanNumber); }

packages::MapItem* EnemyClanBoss::MapItem() const { return gameObject().GetComponent<packages::MapItem>(); }

void EnemyClanBoss::CheckIfKilled() { BeatenGroup::Show(IsBeaten(), MapItem(), myCompleteGroup.Get()); }

void EnemyClanBoss::Killed() {
    if (Task* t = task.Get()) t->Activate();
    if (packages::MapItem* item = MapItem()) item->DestroyItem(true);
    GameController* game = GameController::SharedController();
    if (game) game->ShowEnemyClanAlert();
    if (game)
        if (DependentUnlocker* unlocker = game->dependentUnlocker.Get()) unlocker->UnlockEnemyClanItem(enemyClanNumber);
    // KillEnemyClan comes first in the test, so the defeat is recorded even without a game
    // controller. The sound and tip need both a true result and a controller.
    if (!Controller::KillEnemyClan(enemyClanNumber) || !game) return;
    if (SoundManager* sound = game->soundManager.Get()) sound->PlayAllClanBossesDefeatSound();
    game->ShowTipText("All Enemy Clans have been Defeated!", kAllClansTipSeconds);
}

}  // namespace velmora
