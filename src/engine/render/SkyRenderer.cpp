#include "engine/render/SkyRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/RenderSettings.h"

namespace engine {

namespace {

const char* kSkyVertex = R"(#version 330 core
void main() {
    // One triangle covering the screen, at the far plane.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec2 uViewport;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform float uSunBrightness;
uniform vec3 uSunColor;
uniform float uFlash;
out vec4 fragColor;
void main() {
    vec2 ndc = gl_FragCoord.xy / uViewport * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamera);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(up));
    // Below the horizon the haze darkens a little towards the ground.
    sky = mix(sky, uHorizon * 0.8, clamp(-dir.y * 3.0, 0.0, 1.0));
    float toSun = max(dot(dir, uSunDir), 0.0);
    sky += uSunColor * uSunBrightness * (smoothstep(0.9985, 0.9992, toSun) + 0.25 * pow(toSun, 64.0));
    sky += uFlash * vec3(0.55, 0.6, 0.75);
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace

SkyRenderer::~SkyRenderer() { Release(); }

void SkyRenderer::Release() {
    shader_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
}

std::string SkyRenderer::Initialise() {
    std::string error;
    if (!shader_.Build("sky", kSkyVertex, kSkyFragment, &error)) return error;
    if (!vao_) glGenVertexArrays(1, &vao_);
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
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
