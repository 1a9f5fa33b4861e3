#pragma once
// The gameplay camera: flies from its scene pose into place behind the horse when a run
// begins (the opening move, whose end releases the horse), then keeps a fixed offset from
// `target`, lets the player swing it around the horse by dragging, eases it back once the
// player lets go, and switches between the view from behind and the view from above.
//
// Positions and angles are local: the camera and `target` share one parent frame (the rig
// puts both below the horse), and the offsets are differences of their local values.

#include <glm/glm.hpp>

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace velmora {

class OrvCamera : public engine::Cloneable<OrvCamera> {
public:
    using CameraState = Constants::CameraState;

    // --- lifecycle ---
    void Start() override;
    void LateUpdate() override;

    // --- operations ---
    void SwitchCamera();
    void SetUpDiffs();
    bool GetToRotate();  // one step of the opening move; always false
    void DisableStartingRotation();
    void CheckForLiveRotation();
    void RotateCamera(float val, bool touch);
    void RevertCamera();
    void ChangeCameraAngles();
    void CheckForPreDefinedRotation();
    void SetupForRagdoll(engine::Transform* trg);
    void CheckForRagdollMovement();
    void DeAttachCamera();
    void SetMinMaxPositions() {}
    void RotateEndCamera() {}

    // --- fields, set by the scene ---
    engine::Ref<engine::Transform> target;  // the point kept at an offset and orbited
    float speed = 1.0f;                     // rotation sensitivity
    bool changeZPos = false;                // orbit `targetTransform` instead of `target`
    glm::vec3 targetPos{0.0f};              // view from behind (local), also where the opening move ends
    glm::vec3 targetRotation{0.0f};         // its local Euler angles, degrees
    glm::vec3 topTargetPos{0.0f};           // view from above (local)
    glm::vec3 topTargetRotation{0.0f};
    engine::Ref<engine::Transform> targetTransform;  // alternative orbit centre

    // --- run-time ---
    glm::vec3 posDiff{0.0f};    // camera local position - target local position
    glm::vec3 angleDiff{0.0f};  // camera local Euler angles - target local Euler angles
    glm::vec3 rPosDiff{0.0f};   // camera world position - ragdoll world position
    bool shouldRevert = false;      // swung by the player and not yet back
    bool startingRotation = false;  // the opening move is in progress
    bool isIndependent = false;     // follows the ragdoll
    CameraState state = CameraState::kCameraStarting;
    CameraState targetState = CameraState::kCameraStarting;  // where a view change is heading
    engine::Ref<engine::Transform> ragdoll;
    engine::Ref<engine::Transform> myTransform;
};

}  // namespace velmora
