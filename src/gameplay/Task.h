#pragma once
// A task the horse completes by touching it: a chest, a place to reach, or one marker of a
// set whose last touched marker completes the whole task. A whole task pays `rewardValue`,
// shows `taskText` on the help label, plays `taskClip` and is recorded, so it stays done in
// later runs; a marker of a set records only itself until the set is full. Every run rebuilds
// what is shown from the records when the task starts. A task kept hidden by the scene is
// shown by the boss or clan leader carrying it when it falls (Activate), unless already done.
//
// The component reacts to trigger entries when `mainObject`'s collider is a trigger, else to
// collisions; the collider and this component sit on the same object, which receives them.

#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace velmora {

class Task : public engine::Cloneable<Task> {
public:
    static constexpr int kWholeTask = -1;  // `miniTaskNumber` of a task that is not a set's marker

    // --- lifecycle ---
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- operations ---
    // Shows the task's object unless the whole task is done (a boss or clan leader fell).
    void Activate();
    // Something tagged `tag` touched the task; only "Player" counts.
    void CheckCompletionTask(const std::string& tag);
    // Records, announces and pays the whole task.
    void CompleteTask();
    // Removes the object's mini-map icon at once, if it has one.
    void HideMapIcon();

    // --- settings, set by the scene ---
    engine::Ref<engine::GameObject> particleEffect;  // glow or beam, off once touched or done; may be unset
    engine::Ref<engine::GameObject> mainObject;      // carries the collider; this object when unset
    int taskNumber = 0;                              // in the task records
    int miniTaskNumber = kWholeTask;                 // this marker's number in its set, 1 to maxMiniTasks
    int maxMiniTasks = 4;                            // markers that make up the set
    int rewardValue = 1000;                          // AP paid when the whole task completes
    std::string taskText;                            // help-label notice on completion
    SoundManager::Clip taskClip;                     // played on completion; the manager's own when unset
    bool canPlaySound = true;                        // whether `taskClip` plays
    bool hideObjectOnCompletion = false;             // hidden (or its box collider off) once done
    bool isTriggered = false;                        // trigger entries (true) or collisions (false); read at Start

private:
    bool IsWholeTask() const { return miniTaskNumber == kWholeTask; }
    void HideParticleEffect();
    void DisableBoxCollider();
};

}  // namespace velmora
