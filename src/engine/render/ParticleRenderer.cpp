/*
 * Collects quads on the CPU over a frame and draws them all with one instanced call. Begin empties
 * quads_, the Add methods append to it in one shared layout, and Draw copies the whole queue into
 * instanceBuffer_ before drawing. Initialise must have succeeded first, since it builds the shader
 * and ties the vertex array to that buffer. Draw later replaces the buffer's storage but keeps its
 * name, so the vertex array stays valid.
 */
#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Random.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

ParticleRenderer::~ParticleRenderer() { Release(); }

// Zeroing the names lets a second call, such as the destructor's after an explicit Release, skip
// the deletes. Resetting the capacity makes the next Draw size its store anew. The GL context must
// be current while any object is held.
void ParticleRenderer::Release() {
    shader_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    vao_ = instanceBuffer_ = 0;
    bufferCapacity_ = 0;
}

std::string ParticleRenderer::Initialise() {
    std::string error;
    if (!shader_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, &error)) return error;
    uViewProjection_ = shader_.Location("uViewProjection");
    uCamera_ = shader_.Location("uCamera");
    uRight_ = shader_.Location("uRight");
    uUp_ = shader_.Location("uUp");
    uFogColor_ = shader_.Location("uFogColor");
    uFogDensity_ = shader_.Location("uFogDensity");
    // On a repeated Initialise the shader is built again, while the existing vertex array and
    // buffer are kept.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &instanceBuffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(i);
            // Attribute i reads the i-th vec4 of a Quad, at byte 0, 16 or 32, so the order of
            // Quad's fields must match the shader's attributes. The call also records the buffer
            // bound at this moment in the vertex array.
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Quad), Offset(sizeof(glm::vec4) * i));
            // A divisor of 1 steps the attribute once per quad, so its four corners all see the
            // same values.
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);
    }
    return {};
}

void ParticleRenderer::Begin() { quads_.clear(); }

void ParticleRenderer::Add(const ParticleEmitter& emitter, std::size_t budget) {
    const ParticleSettings& s = emitter.settings;
    // Packs shape and blend into one number: shape value 1 sends 1 when blended and 5 when
    // additive. Shape values must stay below 4 for the two to be told apart.
    const float kind = static_cast<float>(static_cast<int>(s.shape) + (s.blend == ParticleBlend::Additive ? 4 : 0));
    for (const Particle& p : emitter.particles()) {
        // The budget is compared with the whole queue, so quads from emitters added earlier count
        // against it.
        if (quads_.size() >= budget) return;
        // A particle without a positive lifetime is drawn in its end state. Otherwise age 1 of
        // lifetime 4 gives 0.25, and a size going from 2 to 6 becomes 3 before p.size scales it.
        const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        Quad q;
        q.positionSize = glm::vec4(p.position, (s.sizeStart + (s.sizeEnd - s.sizeStart) * t) * p.size);
        q.color = glm::mix(s.colorStart, s.colorEnd, t);
        q.axisKind = glm::vec4(s.shape == ParticleShape::Streak ? (p.velocity + s.wind) * s.stretch : glm::vec3(0.0f), kind);
        quads_.push_back(q);
    }
}

void ParticleRenderer::AddBolt(const glm::vec3& from, const glm::vec3& to, std::uint64_t seed, float brightness) {
    constexpr int kSegments = 24;
    Random random(seed);
    const float length = glm::length(to - from);
    // A bolt 100 long strays by up to 3 and is 0.6 wide; the width stops shrinking at 0.3, reached
    // at length 50.
    const float jag = length * 0.03f;
    const float width = std::max(0.3f, length * 0.006f);
    const float kind = static_cast<float>(static_cast<int>(ParticleShape::Streak) + 4);
    const glm::vec4 color(0.8f, 0.85f, 1.0f, std::min(1.0f, brightness));
    glm::vec3 previous = from;
    for (int i = 1; i <= kSegments; ++i) {
        const float t = static_cast<float>(i) / kSegments;
        glm::vec3 next = glm::mix(from, to, t);
        // The last point is left unshifted so the bolt ends exactly at `to`. Since `previous`
        // takes the shifted point, each segment starts where the one before it ended.
        if (i < kSegments) next += random.InsideUnitSphere() * jag;
        Quad q;
        q.positionSize = glm::vec4((previous + next) * 0.5f, width);
        q.color = color;
        q.axisKind = glm::vec4(next - previous, kind);
        quads_.push_back(q);
        previous = next;
    }
}

void ParticleRenderer::AddGlow(const glm::vec3& position, float size, const glm::vec3& color, float brightness) {
    Quad q;
    q.positionSize = glm::vec4(position, size);
    q.color = glm::vec4(color, std::clamp(brightness, 0.0f, 1.0f));
    q.axisKind = glm::vec4(0.0f, 0.0f, 0.0f, static_cast<float>(static_cast<int>(ParticleShape::Spark) + 4));
    quads_.push_back(q);
}

void ParticleRenderer::Draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition,
                            const glm::vec3& fogColor, float fogDensity) {
    if (quads_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = quads_.size() * sizeof(Quad);
    // Growing to twice the need spares frequent resizing: 300 quads against a capacity of 200 make
    // it 600. It never shrinks before Release.
    if (quads_.size() > bufferCapacity_) bufferCapacity_ = quads_.size() * 2;
    // A fresh store each frame (orphaning), so the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_ * sizeof(Quad)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.data());

    // Rows of the view matrix are the camera's right and up axes in the world.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    const glm::mat4 viewProjection = projection * view;
    shader_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uCamera_, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(uRight_, 1, glm::value_ptr(right));
    glUniform3fv(uUp_, 1, glm::value_ptr(up));
    glUniform3fv(uFogColor_, 1, glm::value_ptr(fogColor));
    glUniform1f(uFogDensity_, std::max(0.0f, fogDensity));

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping quads do not cut holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads_.size()));
    // Writes go back on because glClear obeys this mask too, and a later depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
