/*
 * Places a chase camera behind its target. Heading and height ease toward the target, while the
 * horizontal distance is met at once.
 */
#include "player/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace velmora {

namespace {

// Shortest way from angle `a` toward angle `b` (degrees) by fraction `t`.
float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference is -340; adding 360 gives 20, the short way round.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * t;
}

}  // namespace

void SmoothFollow::LateUpdate() {
    engine::Transform* t = target.Get();
    if (!t) return;
    const float dt = engine().time().deltaTime;
    engine::Transform& me = transform();

    const float wantedYaw = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    // Capping the fraction at 1 keeps a long frame from overshooting.
    const float yaw = LerpAngle(me.eulerAngles().y, wantedYaw, std::min(rotationDamping * dt, 1.0f));
    const float y = glm::mix(me.position().y, wantedHeight, std::min(heightDamping * dt, 1.0f));

    const glm::quat heading = engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f));
    glm::vec3 p = t->position() - heading * glm::vec3(0.0f, 0.0f, distance);
    p.y = y;
    me.SetPosition(p);
    me.LookAt(t->position());
}

}  // namespace velmora
