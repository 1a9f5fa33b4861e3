#pragma once
// Builds the player's flying horse and the gameplay camera rig from the content kits:
//
//   Player (tag "Player")          Rigidbody, CapsuleCollider, OrvPlayer
//     model "Horse"                Animation (11 clips in slot order), BoxCollider (trigger),
//                                  the body and wings renderers
//     HomeMarker                   the horse's home; stays put once the run starts
//     CameraTarget                 the point the camera keeps its offset to
//     Main Camera (tag "MainCamera")  Camera, AudioListener, CameraLookAt, OrvCamera (off until
//                                  the game controller switches it on)
//
// The camera and its target are both children of the horse, so they share one parent frame
// and the camera rides along with the horse's heading. All heights and poses below are in
// the horse's local units (the horse's own scale grows from 0.2 to 0.375 with the level).

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace velmora {

class ModelKit;
class SoundKit;
class OrvPlayer;
class OrvCamera;

struct HorseSettings {
    glm::vec3 position{0.0f};      // world position of the horse's feet
    float yaw = 0.0f;              // heading, degrees about +Y
    glm::vec2 limitsMin{-1200.0f}; // world x, z rectangle of CheckLimits
    glm::vec2 limitsMax{1200.0f};
    float mass = 50.0f;            // kilograms; above 300 N / g, so the descent brake only brakes
    float drag = 0.5f;             // per second
    float flyingModelYPos = 2.0f;  // model height while running (low flight)
    float swimmingYPos = -1.5f;    // model height on water: the body sits in the water
    float sphereRadius = 60.0f;    // enemy and family-call searches, metres
};

struct CameraRigSettings {
    glm::vec3 startPos{30.0f, 45.0f, 60.0f};       // where the opening move begins (in front, high)
    glm::vec3 targetPos{0.0f, 9.0f, -24.0f};       // the view from behind
    glm::vec3 targetRotation{12.0f, 0.0f, 0.0f};
    glm::vec3 topTargetPos{0.0f, 45.0f, -8.0f};    // the view from above
    glm::vec3 topTargetRotation{75.0f, 0.0f, 0.0f};
    glm::vec3 targetPoint{0.0f, 4.0f, 0.0f};       // CameraTarget's local position (the body's middle)
    float speed = 0.25f;                           // degrees per mouse-axis unit, × 20
    float farClip = 2000.0f;                       // metres
};

class PlayerBuilder {
public:
    // Joystick speed that gives the horse its pace: with the starting speed stat (10) at level
    // 1, full deflection runs at about 8 m/s and turns at about 90 degrees per second.
    static constexpr glm::vec2 kJoystickSpeed{265.0f, 27.0f};
    // How far forward the movement keys alone push the joystick: a walk, under the 0.5 from
    // which the game controller makes the horse run; with Ctrl they push all the way.
    static constexpr float kKeyWalkDeflection = 0.4f;

    // The horse, its model and its sounds (`sounds` may be null: a silent horse).
    static OrvPlayer& BuildHorse(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                 const HorseSettings& settings = {});
    // The camera rig below `horse`.
    static OrvCamera& BuildCameraRig(engine::Engine& engine, OrvPlayer& horse, const CameraRigSettings& settings = {});
};

}  // namespace velmora
