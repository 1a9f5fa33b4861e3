#pragma once
// Draws the particles of every emitter, and the bolt of a lightning strike, as camera-facing
// quads in one instanced draw. Colours are premultiplied, so additive particles (alpha 0 after
// premultiplying) and blended ones share one blend mode and need no sorting between them.
// Depth is tested against the scene but not written.

#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/Shader.h"

namespace engine {

class ParticleEmitter;

class ParticleRenderer {
public:
    // One quad as the instance buffer holds it.
    struct Quad {
        glm::vec4 positionSize;  // world centre, metres across
        glm::vec4 color;         // straight (not premultiplied) 0..1
        glm::vec4 axisKind;      // xyz: a streak's length and direction (world); w: shape + 4 × additive
    };

    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // --- lifecycle ---
    std::string Initialise();  // "" or what failed; needs the GL context
    void Release();

    // --- operations (once per frame: Begin, Add..., Draw) ---
    void Begin();
    // The emitter's particles, stopping once `budget` quads are queued this frame.
    void Add(const ParticleEmitter& emitter, std::size_t budget = static_cast<std::size_t>(-1));
    // A lightning bolt from `from` to `to`, zig-zagging by `seed`, at `brightness` (0..).
    void AddBolt(const glm::vec3& from, const glm::vec3& to, std::uint64_t seed, float brightness);
    // A glow (a bright additive spark) `size` metres across at `position`, for lens flares.
    void AddGlow(const glm::vec3& position, float size, const glm::vec3& color, float brightness);
    // `view` gives the billboards' axes; fog as in the scene (density 0: none).
    void Draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition,
              const glm::vec3& fogColor, float fogDensity);

    std::size_t quadCount() const { return quads_.size(); }

private:
    Shader shader_;
    GLuint vao_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t bufferCapacity_ = 0;  // quads the buffer holds
    std::vector<Quad> quads_;
    GLint uViewProjection_ = -1, uCamera_ = -1, uRight_ = -1, uUp_ = -1, uFogColor_ = -1, uFogDensity_ = -1;
};

}  // namespace engine
