/*
 * Completes a task, or one numbered part of it, when an object tagged "Player" touches it, and
 * restores the finished state from stored progress when the scene starts. Both kinds of contact
 * lead to CheckCompletionTask, which records a part and goes on to CompleteTask only once the
 * whole set is done. Progress lives in Controller, so parts on separate objects share it without
 * knowing each other.
 */
#include "gameplay/Task.h"

#include "data/Controller.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameController.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

void Task::Start() {
    if (!mainObject) mainObject = engine::Ref<engine::GameObject>(gameObject());
    engine::GameObject& main = *mainObject;
    // The first collider found, in the order box, sphere, mesh, decides which contact callback
    // counts; a mesh means solid contact.
    if (auto* box = main.GetComponent<engine::BoxCollider>()) isTriggered = box->isTrigger();
    else if (auto* sphere = main.GetComponent<engine::SphereCollider>()) isTriggered = sphere->isTrigger();
    else if (main.GetComponent<engine::MeshCollider>()) isTriggered = false;

    if (IsWholeTask()) {
        if (!Controller::IsTaskCompleted(taskNumber)) return;
        HideParticleEffect();
        HideMapIcon();
        if (hideObjectOnCompletion) gameObject().SetActive(false);
        SetEnabled(false);
    } else if (Controller::IsMiniTaskCompleted(taskNumber, miniTaskNumber)) {
        HideParticleEffect();
        main.SetActive(false);
    }
}

void Task::OnTriggerEnter(engine::Collider& other) {
    if (isTriggered) CheckCompletionTask(other.gameObject().tag());
}

void Task::OnCollisionEnter(const engine::Collision& collision) {
    if (!isTriggered && collision.tag) CheckCompletionTask(*collision.tag);
}

void Task::Activate() {
    if (!Controller::IsTaskCompleted(taskNumber)) gameObject().SetActive(true);
}

void Task::CheckCompletionTask(const std::string& tag) {
    if (tag != "Player") return;
    HideParticleEffect();
    if (IsWholeTask()) {
        if (Controller::IsTaskCompleted(taskNumber)) return;
    } else {
        // A repeated touch ends here, so a part cannot complete the set or pay the reward twice.
        if (Controller::IsMiniTaskCompleted(taskNumber, miniTaskNumber)) return;
        Controller::CompleteMiniTask(taskNumber, miniTaskNumber);
        if (hideObjectOnCompletion) DisableBoxCollider();
        // With three parts of which 1 and 3 are done, the loop returns at 2; the touch that fills
        // the last gap falls through.
        for (int m = 1; m <= maxMiniTasks; ++m)
            if (!Controller::IsMiniTaskCompleted(taskNumber, m)) return;  // the set is not full yet
    }
    GameController* game = GameController::SharedController();
    if (canPlaySound && game && game->soundManager) game->soundManager->PlayTaskSound(taskClip);
    CompleteTask();
}

void Task::CompleteTask() {
    Controller::CompleteTask(taskNumber);
    GameController* game = GameController::SharedController();
    if (game) game->ShowTaskText(taskText);
    // The reward is stored even without a game controller; only the text and the UpdateData call
    // are skipped then.
    Controller::UpdateCurrency(rewardValue);
    if (game) game->UpdateData(rewardValue, Constants::EnemyType::kEnemyNone, Constants::ExtraType::kExtraNone);
    SetEnabled(false);
    HideMapIcon();
    if (hideObjectOnCompletion) DisableBoxCollider();
}

void Task::HideMapIcon() {
    if (auto* item = gameObject().GetComponent<packages::MapItem>()) item->DestroyItem(true);
}

void Task::HideParticleEffect() {
    if (engine::GameObject* effect = particleEffect.Get()) effect->SetActive(false);
}

void Task::DisableBoxCollider() {
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace velmora
