#include "engine/render/ParticleRenderer.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Random.h"
#include "engine/graphics/ParticleEmitter.h"

namespace engine {

namespace {

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aAxisKind;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
flat out int vAdditive;
out float vFog;
void main() {
    // A triangle strip: corners (-1,-1), (1,-1), (-1,1), (1,1).
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;
    vec3 centre = aPositionSize.xyz;
    float size = aPositionSize.w;
    int kind = int(aAxisKind.w + 0.5);
    vShape = kind & 3;
    vAdditive = kind >> 2;
    vec3 world;
    if (vShape == 1) {
        // A streak: along its axis, as wide as its size, turned to face the camera.
        vec3 axis = aAxisKind.xyz;
        vec3 toCamera = normalize(uCamera - centre);
        vec3 side = cross(axis, toCamera);
        float len = length(side);
        side = len > 1e-5 ? side / len : uRight;
        world = centre + side * (size * 0.5 * corner.x) + axis * (0.5 * corner.y);
    } else {
        world = centre + (uRight * corner.x + uUp * corner.y) * (size * 0.5);
    }
    vUv = corner;
    vColor = aColor;
    vFog = exp(-uFogDensity * length(world - uCamera));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
flat in int vAdditive;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a;
    if (vShape == 0) {
        a = smoothstep(1.0, 0.2, r);              // soft disc
    } else if (vShape == 1) {
        a = (1.0 - abs(vUv.x)) * smoothstep(1.0, 0.6, abs(vUv.y));  // streak
    } else if (vShape == 2) {
        vec2 p = vec2(vUv.x * 1.15, vUv.y * 1.15 + 0.2);          // heart
        float h = pow(dot(p, p) - 1.0, 3.0) - p.x * p.x * p.y * p.y * p.y;
        a = 1.0 - smoothstep(-0.02, 0.02, h);
    } else {
        a = pow(max(1.0 - r, 0.0), 2.0);         // spark: bright core
    }
    a *= vColor.a;
    if (a < 0.004) discard;
    if (vAdditive == 1) fragColor = vec4(vColor.rgb * a * vFog, 0.0);
    else fragColor = vec4(mix(uFogColor, vColor.rgb, vFog) * a, a);
}
)";

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

ParticleRenderer::~ParticleRenderer() { Release(); }

void ParticleRenderer::Release() {
    shader_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    vao_ = instanceBuffer_ = 0;
    bufferCapacity_ = 0;
}

std::string ParticleRenderer::Initialise() {
    std::string error;
    if (!shader_.Build("particles", kParticleVertex, kParticleFragment, &error)) return error;
    uViewProjection_ = shader_.Location("uViewProjection");
    uCamera_ = shader_.Location("uCamera");
    uRight_ = shader_.Location("uRight");
    uUp_ = shader_.Location("uUp");
    uFogColor_ = shader_.Location("uFogColor");
    uFogDensity_ = shader_.Location("uFogDensity");
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &instanceBuffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Quad), Offset(sizeof(glm::vec4) * i));
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);
    }
    return {};
}

void ParticleRenderer::Begin() { quads_.clear(); }

void ParticleRenderer::Add(const ParticleEmitter& emitter) {
    const ParticleSettings& s = emitter.settings;
    const float kind = static_cast<float>(static_cast<int>(s.shape) + (s.blend == ParticleBlend::Additive ? 4 : 0));
    for (const Particle& p : emitter.particles()) {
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
    const float jag = length * 0.03f;
    const float width = std::max(0.3f, length * 0.006f);
    const float kind = static_cast<float>(static_cast<int>(ParticleShape::Streak) + 4);
    const glm::vec4 color(0.8f, 0.85f, 1.0f, std::min(1.0f, brightness));
    glm::vec3 previous = from;
    for (int i = 1; i <= kSegments; ++i) {
        const float t = static_cast<float>(i) / kSegments;
        glm::vec3 next = glm::mix(from, to, t);
        if (i < kSegments) next += random.InsideUnitSphere() * jag;
        Quad q;
        q.positionSize = glm::vec4((previous + next) * 0.5f, width);
        q.color = color;
        q.axisKind = glm::vec4(next - previous, kind);
        quads_.push_back(q);
        previous = next;
    }
}

void ParticleRenderer::Draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition,
                            const glm::vec3& fogColor, float fogDensity) {
    if (quads_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = quads_.size() * sizeof(Quad);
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
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
