/*
 * Runs the chase as a coroutine begun in Start: it sets the clip's rate, waits, plays the run,
 * waits again and then calls the enemy.
 */
#include "menu/MenuPlayer.h"

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "menu/MenuEnemy.h"

namespace velmora {

void MenuPlayer::OnCloned(const engine::CloneMap& map) { enemy = map.Map(enemy); }

void MenuPlayer::Start() { StartSequence(Chase()); }

engine::Sequence MenuPlayer::Chase() {
    auto* animation = gameObject().GetComponent<engine::Animation>();
    if (animation) (*animation)[runAnimName].speed = runSpeed;
    co_await engine::WaitForSeconds(chaseStartDelay);
    if (animation) animation->Play(runAnimName);
    // Counted from the run, so by default the enemy is called 3.5 s after Start.
    co_await engine::WaitForSeconds(callEnemyDelay);
    if (MenuEnemy* e = enemy.Get()) e->Run();
}

}  // namespace velmora
