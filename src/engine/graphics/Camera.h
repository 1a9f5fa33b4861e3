#pragma once
// A viewpoint into the world: perspective projection and the view from its transform.
//
// Our world has +X right, +Y up and +Z forward; the view matrix maps the camera's forward to
// OpenGL eye space's -Z (x right, y up), so it mirrors z: a triangle that winds
// counter-clockwise about its outward normal in the world (as Mesh::Box builds them) appears
// clockwise on screen. Screen points are pixels from the bottom-left corner; viewport points
// run 0..1 over the same area. In both, z is the distance in world units in front of the
// camera along its forward axis (negative behind it).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Frustum.h"
#include "engine/core/Layers.h"

namespace engine {

class Engine;
class VisibilitySystem;

class Camera : public Cloneable<Camera> {
public:
    struct Ray {
        glm::vec3 origin{0.0f};     // on the near plane
        glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    Camera() = default;
    // A copy takes the settings; it registers itself when its object wakes.
    Camera(const Camera&) = default;

    void Awake() override;
    void OnDestroy() override;

    // The first enabled camera on an active object tagged "MainCamera", in the order the
    // cameras woke; nullptr when there is none.
    static Camera* Main(Engine& engine);

    // --- settings (a bad value is refused with a message; the old one stays) ---
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees, 0 < fov < 180
    bool SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }      // world units, > 0
    float farClipPlane() const { return far_; }        // world units, > near
    bool SetClipPlanes(float nearPlane, float farPlane);
    // Width over height; follows the pixel size unless set.
    float aspect() const;
    bool SetAspect(float aspect);
    void ResetAspect();
    // Pixel size of the image; follows the screen (Platform) unless set.
    int pixelWidth() const;
    int pixelHeight() const;
    bool SetPixelSize(int width, int height);
    void ResetPixelSize();
    LayerMask cullingMask = kAllLayers;  // layers this camera sees

    // --- matrices ---
    glm::mat4 projectionMatrix() const;     // OpenGL, right-handed eye space, depth -1..1
    glm::mat4 worldToCameraMatrix() const;  // the view matrix; ignores the transform's scale
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum(viewProjectionMatrix()); }

    // --- conversions ---
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // From the near plane through a screen (or viewport) point, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

private:
    friend class VisibilitySystem;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = 0.0f;   // 0: width / height of the pixel size
    int pixelWidth_ = 0;    // 0: the screen's
    int pixelHeight_ = 0;
    RunState<bool> registered_{false};
};

}  // namespace engine
