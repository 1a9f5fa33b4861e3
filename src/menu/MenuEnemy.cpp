/*
 * Sets the run clip's playback rate at the start and cross-fades to that clip on request; without
 * an Animation on the object both do nothing.
 */
#include "menu/MenuEnemy.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace velmora {

void MenuEnemy::Start() {
    if (auto* animation = gameObject().GetComponent<engine::Animation>()) (*animation)[runAnimName].speed = runAnimSpeed;
}

void MenuEnemy::Run() {
    if (auto* animation = gameObject().GetComponent<engine::Animation>()) animation->CrossFade(runAnimName);
}

}  // namespace velmora
