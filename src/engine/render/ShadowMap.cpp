/*
 * Keeps a depth texture with its framebuffer, and works out the light's matrix for drawing into
 * it. Resize makes the GL objects, Fit computes the matrix and the matching frustum, BeginPass
 * directs drawing into the map and BindForSampling offers the result to a shader. Resize has to
 * come before Fit, because the snapping to texels depends on the map's size.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (hardSampler_) glDeleteSamplers(1, &hardSampler_);
    if (softSampler_) glDeleteSamplers(1, &softSampler_);
    // Zeroed handles make a second Release harmless and let Resize see that nothing exists.
    framebuffer_ = depth_ = hardSampler_ = softSampler_ = 0;
    size_ = 0;
}

bool ShadowMap::Resize(int size) {
    if (framebuffer_ && size == size_) return true;
    Release();
    if (size < 1) return false;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Only level 0 exists, so the default mipmapping filter would leave the texture incomplete.
    // The samplers below override these settings while bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLuint samplers[2];
    glGenSamplers(2, samplers);
    hardSampler_ = samplers[0];
    softSampler_ = samplers[1];
    for (GLuint s : samplers) {
        const GLint filter = s == softSampler_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups return the outcome of comparing a reference depth with the stored one, 1 where
        // the reference is less or equal, instead of the depth itself.
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off for this
    // framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is left bound, whatever was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::Fit(const glm::mat4& cameraViewProjection, float nearPlane, float farPlane, glm::vec3 lightDirection,
                    float distance, float casterReach) {
    // The corners of the camera's view from the near plane out to `distance`.
    const glm::mat4 inverse = glm::inverse(cameraViewProjection);
    // Depth grows linearly along each edge of the view, so one fraction cuts all four: near 1, far
    // 101 and distance 60 give t = 0.59.
    const float t = farPlane > nearPlane ? std::clamp((distance - nearPlane) / (farPlane - nearPlane), 0.0f, 1.0f) : 1.0f;
    glm::vec3 corners[8];
    int n = 0;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            glm::vec4 a = inverse * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 b = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 nearCorner = glm::vec3(a) / a.w;
            const glm::vec3 farCorner = glm::vec3(b) / b.w;
            corners[n++] = nearCorner;
            corners[n++] = nearCorner + (farCorner - nearCorner) * t;
        }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    // A sphere keeps its size when the camera turns, unlike a box fitted to the corners.
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Whole metres keep the map's scale steady while the camera turns.
    radius = std::max(1.0f, std::ceil(radius));

    const glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // uses z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With radius 50 and reach 80 the eye sits 130 from the centre, and the depth range of 180
    // ends at the sphere's far side.
    const glm::vec3 eye = centre - dir * (radius + casterReach);
    const glm::mat4 view = glm::lookAt(eye, centre, up);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterReach);

    // Snap the world origin to a texel so the map slides in whole texels.
    if (size_ > 0) {
        // An orthographic projection keeps w at 1, so no divide is needed. In a 2048 map, an
        // origin at texel 10.3 moves by -0.3 / 1024 in clip space to land on 10.
        const glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1);
        const float half = static_cast<float>(size_) * 0.5f;
        const glm::vec2 texel = glm::vec2(origin) * half;
        const glm::vec2 offset = (glm::round(texel) - texel) / half;
        projection[3][0] += offset.x;
        projection[3][1] += offset.y;
    }
    viewProjection_ = projection * view;
    // Taken after the snap, so culling matches the matrix used for drawing.
    frustum_ = Frustum(viewProjection_);
}

void ShadowMap::BeginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so depth writes must be on here.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindForSampling(GLuint unit, bool soft) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // The sampler stays on the unit and overrides the settings of any texture bound there later.
    glBindSampler(unit, soft ? softSampler_ : hardSampler_);
}

}  // namespace engine
