#pragma once
// The sky: a gradient from the horizon colour to the zenith colour by the height of each view
// direction, a sun disc with a glow, brightened by a lightning flash. Drawn as one full-screen
// triangle at the far plane after the opaque scene, so only uncovered pixels are shaded.

#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/Shader.h"

namespace engine {

struct SunState;

class SkyRenderer {
public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    // --- lifecycle ---
    std::string Initialise();  // "" or what failed; needs the GL context
    void Release();

    // --- operations ---
    // `viewProjection` of the camera (its inverse gives each pixel's direction), `viewport`
    // the pixel size drawn to, `flash` the lightning flash (0 none).
    void Draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition, glm::ivec2 viewport,
              const SunState& sun, float flash);

private:
    Shader shader_;
    GLuint vao_ = 0;  // empty: the triangle comes from gl_VertexID
    GLint uInverseViewProjection_ = -1, uCamera_ = -1, uViewport_ = -1, uZenith_ = -1, uHorizon_ = -1, uSunDir_ = -1,
          uSunBrightness_ = -1, uSunColor_ = -1, uFlash_ = -1;
};

}  // namespace engine
