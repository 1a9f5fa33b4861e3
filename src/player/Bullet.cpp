/*
 * Measures life in real time and movement in game time. At normal time scale a bullet covers about
 * 1.6 m before it goes.
 */
#include "player/Bullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace velmora {

void Bullet::Start() { startTime = engine().time().realtimeSinceStartup; }

void Bullet::Update() {
    const engine::Time& time = engine().time();
    if (time.realtimeSinceStartup - startTime >= kLifeSeconds) {
        engine().Destroy(gameObject());
        // The expired bullet does not move again.
        return;
    }
    transform().Translate(glm::vec3(0.0f, 0.0f, kSpeed * time.deltaTime), engine::Space::Self);
}

}  // namespace velmora
