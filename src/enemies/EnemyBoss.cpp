/*
 * Takes a boss's defeat from the fight into the records kept by Controller. CheckIfKilled reads
 * the record and passes it to BeatenGroup with the icon and the group; Killed writes it, after the
 * task, the icon and the alert have been dealt with. bossCategory decides at each step which of
 * Controller's two pairs of calls is used.
 */
#include "enemies/EnemyBoss.h"

#include "audio/SoundManager.h"
#include "enemies/BeatenGroup.h"
#include "data/Controller.h"
#include "enemies/DependentUnlocker.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameController.h"
#include "gameplay/Task.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

namespace {

bool IsSuper(Constants::BossCategory category) { return category == Constants::BossCategory::kBossSuper; }

}  // namespace

bool EnemyBoss::IsBeaten() const {
    return IsSuper(bossCategory) ? Controller::IsSuperBossKilled(bossType) : Controller::IsBossKilled(bossType);
}

packages::MapItem* EnemyBoss::MapItem() const { return gameObject().GetComponent<packages::MapItem>(); }

void EnemyBoss::CheckIfKilled() { BeatenGroup::Show(IsBeaten(), MapItem(), myCompleteGroup.Get()); }

void EnemyBoss::Killed() {
    if (Task* t = task.Get()) t->Activate();
    if (packages::MapItem* item = MapItem()) item->DestroyItem(true);
    GameController* game = GameController::SharedController();
    // The alert and the unlocking need a GameController, but the kill is recorded without one too.
    if (IsSuper(bossCategory)) {
        if (game) game->ShowSuperBossAlert();
        Controller::KillSuperBoss(bossType);
    } else {
        if (game) game->ShowBossAlert();
        Controller::KillBoss(bossType);
    }
    // A super boss guards nothing: the boss entry of the same type would open its (beaten) clan again.
    if (game && !IsSuper(bossCategory))
        if (DependentUnlocker* unlocker = game->dependentUnlocker.Get()) unlocker->UnlockBossItem(bossType);
}

void EnemyBoss::PlayBossSound() {
    if (!canPlayBossAttackSound || IsSuper(bossCategory)) return;
    // Cleared before the sound manager is looked up, so a call made while there is none still uses
    // up the one chance.
    canPlayBossAttackSound = false;
    GameController* game = GameController::SharedController();
    if (SoundManager* sound = game ? game->soundManager.Get() : nullptr) sound->PlayBossAttackSound();
}

}  // namespace velmora
