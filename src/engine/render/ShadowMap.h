#pragma once
// The sun's shadow map: a square depth texture drawn from the light, and the fitting of the
// light's orthographic view around the part of the camera's view that receives shadows.
// Sampled with depth comparison: with linear filtering for soft shadows (four bilinear taps
// in the shader), nearest for hard ones.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/math/Frustum.h"

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // --- lifecycle ---
    // Makes the map `size` × `size` texels (kept when it already is); false when GL refuses.
    bool Resize(int size);
    void Release();

    // --- operations ---
    // Fits the light's view: `lightDirection` is the way the light travels (unit); the map
    // covers a sphere around the camera's view out to `distance` world units, extended
    // `casterReach` units towards the light so tall casters outside still throw shadows.
    // The centre snaps to whole texels so shadows do not crawl as the camera moves.
    void Fit(const glm::mat4& cameraViewProjection, float nearPlane, float farPlane, glm::vec3 lightDirection,
             float distance, float casterReach);
    // Binds the map's framebuffer and clears it; the caller draws depth only.
    void BeginPass() const;
    // Binds the depth texture to `unit` with hard (nearest) or soft (linear) comparison.
    void BindForSampling(GLuint unit, bool soft) const;

    const glm::mat4& viewProjection() const { return viewProjection_; }  // world → light clip space
    const Frustum& frustum() const { return frustum_; }  // what can cast into the map
    int size() const { return size_; }
    float texelSize() const { return size_ > 0 ? 1.0f / static_cast<float>(size_) : 0.0f; }  // in map uv
    bool isValid() const { return framebuffer_ != 0; }

private:
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;       // depth texture
    GLuint hardSampler_ = 0; // sampler objects: nearest and linear comparison
    GLuint softSampler_ = 0;
    int size_ = 0;           // texels per side
    glm::mat4 viewProjection_{1.0f};
    Frustum frustum_;
};

}  // namespace engine
