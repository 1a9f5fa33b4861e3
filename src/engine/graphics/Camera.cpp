/*
 * Keeps a camera listed in the VisibilitySystem from Awake to OnDestroy, guards its settings, and
 * converts points between world, viewport and screen space. The setters refuse bad values, and the
 * getters fall back from the camera's own size to the platform's and then to a fixed one, so the
 * aspect division gets positive operands. World points go through the view and projection
 * matrices; the way back is worked out directly from the field of view and aspect, so both
 * directions must use the same settings. Screen conversions and rays are built on the viewport
 * ones.
 */
#include "engine/graphics/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/graphics/VisibilitySystem.h"

namespace engine {

void Camera::Awake() { VisibilitySystem::Of(engine()).Register(*this); }

void Camera::OnDestroy() {
    // GetSystem can give null, in which case there is no list left to leave.
    if (auto* system = engine().GetSystem<VisibilitySystem>()) system->Unregister(*this);
}

Camera* Camera::Main(Engine& engine) {
    auto* system = engine.GetSystem<VisibilitySystem>();
    if (!system) return nullptr;
    // The list's order decides between several tagged cameras: the first match wins.
    for (Camera* c : system->cameras())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

bool Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        spdlog::warn("Camera: field of view {} is outside 0..180 degrees; kept {}", degrees, fieldOfView_);
        return false;
    }
    fieldOfView_ = degrees;
    return true;
}

bool Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // An infinite far plane would pass the order test, but glm::perspective divides by far - near
    // and would put NaN in the matrix.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        spdlog::warn("Camera: clip planes {}..{} need 0 < near < far; kept {}..{}", nearPlane, farPlane, near_, far_);
        return false;
    }
    near_ = nearPlane;
    far_ = farPlane;
    return true;
}

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

bool Camera::SetAspect(float aspect) {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        spdlog::warn("Camera: aspect {} must be a positive number; kept {}", aspect, this->aspect());
        return false;
    }
    aspect_ = aspect;
    return true;
}

void Camera::ResetAspect() { aspect_ = 0.0f; }

int Camera::pixelWidth() const {
    if (pixelWidth_ > 0) return pixelWidth_;
    const int w = Platform::Get().screenWidth;
    // Before the screen has a size this stands in, so aspect() and ScreenToViewportPoint do not
    // divide by zero.
    return w > 0 ? w : 1280;
}

int Camera::pixelHeight() const {
    if (pixelHeight_ > 0) return pixelHeight_;
    const int h = Platform::Get().screenHeight;
    return h > 0 ? h : 720;
}

bool Camera::SetPixelSize(int width, int height) {
    if (width < 1 || height < 1) {
        spdlog::warn("Camera: pixel size {}x{} must be at least 1x1; kept {}x{}", width, height, pixelWidth(),
                     pixelHeight());
        return false;
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
    return true;
}

void Camera::ResetPixelSize() { pixelWidth_ = pixelHeight_ = 0; }

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    const glm::vec3 p = t.position();
    // Rows: right, up, -forward; then move the camera to the origin.
    glm::mat4 view(1.0f);
    // The columns of r are the camera's axes in world space; as rows of the view matrix they undo
    // the rotation. GLM indexes by column first, hence view[column][row].
    const glm::vec3 axes[3] = {r[0], r[1], -r[2]};
    for (int row = 0; row < 3; ++row) {
        view[0][row] = axes[row].x;
        view[1][row] = axes[row].y;
        view[2][row] = axes[row].z;
        view[3][row] = -glm::dot(axes[row], p);
    }
    return view;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    const float depth = -eye.z;
    // In a perspective projection clip.w equals the depth, so a point in the camera's own plane
    // has no projection; it is reported at the centre with its depth of 0.
    if (clip.w == 0.0f) return {0.5f, 0.5f, depth};
    // Behind the camera w is negative, which mirrors x and y about the centre; check z > 0 before
    // using them.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // At distance d the view spans d·tan(fov/2) up and down, aspect times that sideways.
    const float halfHeight = v.z * std::tan(glm::radians(fieldOfView_) * 0.5f);
    const float halfWidth = halfHeight * aspect();
    const Transform& t = transform();
    const glm::quat q = t.rotation();
    // For example, with a 60 degree field of view and aspect 2, viewport (1, 0.5, 10) gives half
    // sizes of about 5.77 and 11.55, so local is (11.55, 0, 10).
    const glm::vec3 local((v.x * 2.0f - 1.0f) * halfWidth, (v.y * 2.0f - 1.0f) * halfHeight, v.z);
    return t.position() + q * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Camera::Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint(glm::vec3(viewport, near_));
    const glm::vec3 d = ray.origin - transform().position();
    const float len = glm::length(d);
    // If the near distance is too small to shift the origin at the camera's world coordinates, d
    // is zero and cannot be normalised, so forward is used.
    ray.direction = len > 0.0f ? d / len : transform().forward();
    return ray;
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

}  // namespace engine
