#pragma once
// The area search behind every hit of both horses and their balls, and behind their provoking
// search: the colliders on `layers` that reach into a sphere, each creature handled once (a
// creature with several colliders is met once, at its first collider), in the order the
// physics world returns them.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"

namespace velmora {

class Enemy;

class EnemySearch {
public:
    // Every creature (an Enemy on the collider's object) within `radius` metres of `centre`.
    static std::vector<Enemy*> Around(engine::Engine& engine, const glm::vec3& centre, float radius,
                                      engine::LayerMask layers);
    // The same, without the dead ones.
    static std::vector<Enemy*> LivingAround(engine::Engine& engine, const glm::vec3& centre, float radius,
                                            engine::LayerMask layers);
    // Hits every living creature in the sphere with `damage`; the number hit.
    static int DamageAround(engine::Engine& engine, const glm::vec3& centre, float radius, engine::LayerMask layers,
                            int damage);
    // Wakes every creature in the sphere but mates: provokes those that can be provoked and
    // marks them all as no longer left alone (the horse's search around itself).
    static void ProvokeAround(engine::Engine& engine, const glm::vec3& centre, float radius, engine::LayerMask layers);
};

}  // namespace velmora
