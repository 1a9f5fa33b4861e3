/*
 * Draws the sky as one triangle behind what is already in the depth buffer. Initialise builds the
 * program and remembers its uniform locations, and Draw sends the camera, sun and flash values
 * through them before drawing. Initialise must have succeeded before Draw is called, and the
 * scene's opaque meshes should already be drawn.
 */
#include "engine/render/SkyRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/RenderSettings.h"
#include "engine/render/ShaderSources.h"

namespace engine {

SkyRenderer::~SkyRenderer() { Release(); }

void SkyRenderer::Release() {
    shader_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
}

std::string SkyRenderer::Initialise() {
    std::string error;
    if (!shader_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, &error)) return error;
    // Made only once, so calling Initialise again does not leak an array.
    if (!vao_) glGenVertexArrays(1, &vao_);
    // Locations belong to one linked program, so they are fetched again after each Build.
    uInverseViewProjection_ = shader_.Location("uInverseViewProjection");
    uCamera_ = shader_.Location("uCamera");
    uViewport_ = shader_.Location("uViewport");
    uZenith_ = shader_.Location("uZenith");
    uHorizon_ = shader_.Location("uHorizon");
    uSunDir_ = shader_.Location("uSunDir");
    uSunBrightness_ = shader_.Location("uSunBrightness");
    uSunColor_ = shader_.Location("uSunColor");
    uFlash_ = shader_.Location("uFlash");
    return {};
}

void SkyRenderer::Draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition, glm::ivec2 viewport,
                       const SunState& sun, float flash) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    shader_.Use();
    glUniformMatrix4fv(uInverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(uCamera_, 1, glm::value_ptr(cameraPosition));
    glUniform2f(uViewport_, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform3fv(uZenith_, 1, glm::value_ptr(sun.skyZenith));
    glUniform3fv(uHorizon_, 1, glm::value_ptr(sun.skyHorizon));
    glUniform3fv(uSunDir_, 1, glm::value_ptr(sun.sunDiscDirection));
    glUniform1f(uSunBrightness_, sun.sunDiscBrightness);
    glUniform3f(uSunColor_, 1.0f, 0.95f, 0.8f);
    glUniform1f(uFlash_, flash);
    // Only where nothing was drawn: the depth buffer still holds the clear value there.
    glDepthFunc(GL_LEQUAL);
    // The sky leaves depth untouched, so things drawn later are still tested against the scene
    // alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    // No vertex buffer is set up for this array, so the vertex shader has to produce the three
    // positions itself; a core context still demands a bound array.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // Depth writes and the LESS test are put back, but face culling stays off for whatever draws
    // next.
    glDepthFunc(GL_LESS);
}

}  // namespace engine
