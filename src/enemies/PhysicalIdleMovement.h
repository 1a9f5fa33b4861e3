#pragma once
// A creature's idle patrol: back and forth between two points `moveDistance` ahead of and
// behind where it stood, turning round when it comes within `minCheckDistance` of the end it
// heads for. The body keeps falling at least 2 m/s so a patrol on a slope stays on the ground.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace velmora {

class PhysicalIdleMovement : public engine::Cloneable<PhysicalIdleMovement> {
public:
    static constexpr float minCheckDistance = 10.0f;  // metres from an end point: turn round
    static constexpr float kMinFallSpeed = -2.0f;     // metres per second, vertical

    void Update() override;
    void FixedUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // New end points around the current place; the patrol starts.
    void InitMovement();
    // Stands still (frozen); `resume` keeps the end points for ResumeMovement.
    void StopMovement(bool resume);
    void ResumeMovement();

    // --- settings ---
    float moveDistance = 15.0f;  // metres from the start to each end point

    // --- run-time ---
    int speed = 0;  // the creature's Enemy::speed
    bool canMove = false;
    bool canResume = true;
    glm::vec3 targetPos1{0.0f}, targetPos2{0.0f}, targetPos{0.0f};
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Transform> myTransform;
};

}  // namespace velmora
