/*
 * Draws one frame of the scene: it culls renderers, groups them into instanced batches, then runs
 * the shadow, opaque, sky, transparent and particle passes in that order. Prepare turns the
 * renderers that survive culling into entries of instances_, and the batch builders copy these
 * into upload_ so that each batch is one contiguous run. UploadInstances sends upload_ to a single
 * buffer shared by the shadow, opaque and transparent passes, so it must come after PrepareFrame
 * and before them. The sun, point lights and statistics are members that earlier steps fill and
 * later passes read. Initialise must succeed before the first Render.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefetch.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VisibilitySystem.h"
#include "engine/graphics/Fog.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/ShaderSources.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LodChain.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem.h"

namespace engine {

namespace {

constexpr int kMaxPointLights = 8;  // the shader's array size
constexpr GLuint kTextureUnit = 0;
constexpr GLuint kShadowUnit = 1;

// The low bits of a GpuMesh's address, free by its alignment, carry a draw's flags in its sort key.
constexpr std::uintptr_t kMirroredBit = 1, kReceivesBit = 2, kFlagBits = kMirroredBit | kReceivesBit;
// An alignment above 3 means at least 4, which leaves the two lowest address bits zero and free
// for the flags.
static_assert(alignof(GpuMesh) > kFlagBits);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `source` with `#define <name>` after its first line (the #version line must come first).
std::string WithDefine(const char* source, const char* name) {
    std::string text = source;
    const std::size_t line = text.find('\n');
    text.insert(line == std::string::npos ? text.size() : line + 1, std::string("#define ") + name + "\n");
    return text;
}

// Asks for every cache line `object` lies on, from the first to the last (which an object
// that does not start on a line boundary spills into); nothing for null.
template <class T> void PrefetchAll(const T* object, std::size_t bytes = sizeof(T)) {
    if (object) Prefetch(*object, bytes);
}

}  // namespace

// Prepare falls back on this material when a renderer's first slot is missing or null, so a batch
// for the visible passes has a material to read.
SceneRenderer::SceneRenderer() : defaultMaterial_(std::make_unique<Material>()) { defaultMaterial_->name = "Default"; }

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Stops at the first part that fails and returns its message; an empty string means success.
std::string SceneRenderer::Initialise() {
    std::string error;
    // One mesh source makes both programs. TEXTURED is defined in both stages so that their
    // interfaces agree.
    const std::string texturedVertex = WithDefine(shaders::kMeshVertex, "TEXTURED");
    const std::string texturedFragment = WithDefine(shaders::kMeshFragment, "TEXTURED");
    if (!plain_.shader.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, &error)) return error;
    if (!textured_.shader.Build("textured mesh", texturedVertex.c_str(), texturedFragment.c_str(), &error)) return error;
    if (!depthShader_.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, &error)) return error;
    if (std::string e = sky_.Initialise(); !e.empty()) return e;
    if (std::string e = particles_.Initialise(); !e.empty()) return e;
    // GL assigns uniform locations per program, so the two variants are looked up separately even
    // though the names are the same.
    for (MeshProgram* program : {&plain_, &textured_}) {
        Shader& s = program->shader;
        MeshUniforms& u = program->u;
        u.viewProjection = s.Location("uViewProjection");
        u.lightViewProjection = s.Location("uLightViewProjection");
        u.normalOffset = s.Location("uNormalOffset");
        u.baseColor = s.Location("uBaseColor");
        u.emissive = s.Location("uEmissive");
        u.texture = s.Location("uTexture");
        u.shadowMap = s.Location("uShadowMap");
        u.shadowMode = s.Location("uShadowMode");
        u.shadowTexel = s.Location("uShadowTexel");
        u.receiveShadows = s.Location("uReceiveShadows");
        u.lightDir = s.Location("uLightDir");
        u.sunColor = s.Location("uSunColor");
        u.ambientSky = s.Location("uAmbientSky");
        u.ambientGround = s.Location("uAmbientGround");
        u.fogColor = s.Location("uFogColor");
        u.fogDensity = s.Location("uFogDensity");
        u.camera = s.Location("uCamera");
        u.pointCount = s.Location("uPointCount");
        u.pointPositionRange = s.Location("uPointPositionRange");
        u.pointColor = s.Location("uPointColor");
        u.flash = s.Location("uFlash");
        // The samplers' units never change: set once, they stay with the program.
        s.Use();
        glUniform1i(u.texture, static_cast<GLint>(kTextureUnit));
        glUniform1i(u.shadowMap, static_cast<GLint>(kShadowUnit));
    }
    depthViewProjection_ = depthShader_.Location("uLightViewProjection");
    glUseProgram(0);
    if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
    return {};
}

// The batch lists hold GpuMesh pointers obtained from meshes_, so this belongs between frames, not
// between Prepare and the last draw.
void SceneRenderer::ReleaseCaches() {
    meshes_.Clear();
    textures_.Clear();
}

void SceneRenderer::Render(Engine& engine, int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    // This number accompanies each cache lookup of the frame and is handed to Trim in EndFrame.
    ++frame_;
    sentSinceFlush_ = 0;
    width = std::max(1, width);
    height = std::max(1, height);
    GLint target = 0;
    // The frame goes to whatever framebuffer the caller has bound. It is remembered here because
    // DrawOpaquePass binds it again after the shadow pass.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);

    RenderSettings& settings = RenderSettings::Of(engine);
    sun_ = settings.ResolveSun(settings.sky());
    float flash = 0.0f;
    const std::vector<FlashSource*>& strikes = settings.flashes();
    // Simultaneous strikes do not add up; the strongest wins, so 0.4 and 0.9 give 0.9.
    for (const FlashSource* s : strikes)
        if (s->FlashOn()) flash = std::max(flash, s->flashIntensity());

    Camera* camera = Camera::Main(engine);
    // Without a camera the target still gets the horizon colour, and the statistics keep zeros for
    // everything but the preparation time.
    if (!camera) {
        glViewport(0, 0, width, height);
        glClearColor(sun_.skyHorizon.r, sun_.skyHorizon.g, sun_.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats_.prepareMs = MillisecondsSince(start);
        return;
    }
    const FrameView frame = PrepareFrame(engine, settings, *camera, {width, height}, flash);
    stats_.prepareMs = MillisecondsSince(start);
    const auto submitStart = std::chrono::steady_clock::now();

    UploadInstances();
    if (frame.shadows) DrawShadowPass();
    DrawOpaquePass(frame, static_cast<GLuint>(target));
    DrawSkyPass(frame);
    DrawTransparentPass();
    DrawParticlePass(engine, frame, strikes);
    EndFrame();
    // Measures the CPU time spent issuing GL calls, not the time the GPU takes to carry them out.
    stats_.submitMs = MillisecondsSince(submitStart);
}

// Gathers all the passes need before any of them draws. sun_ must be resolved already, and the
// shadow map must be fitted before Prepare asks it for its frustum.
SceneRenderer::FrameView SceneRenderer::PrepareFrame(Engine& engine, RenderSettings& settings, const Camera& camera,
                                                     glm::ivec2 size, float flash) {
    const DetailSettings& detail = settings.detail;
    FrameView frame;
    frame.view = camera.worldToCameraMatrix();
    frame.projection = camera.projectionMatrix();
    frame.viewProjection = frame.projection * frame.view;
    frame.eye = camera.transform().position();
    frame.tanHalfFov = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const Fog* fog = settings.fog();
    // Without a Fog the horizon colour is still set, because the draw distance alone can bring in
    // fog a few lines below.
    frame.fogColor = fog ? fog->color : sun_.skyHorizon;
    frame.fogDensity = fog ? std::max(0.0f, fog->density) : 0.0f;
    // A short draw distance brings the fog in before it, so what is left out is never seen go.
    frame.fogDensity = std::max(frame.fogDensity, detail.ClosingFogDensity());
    frame.flash = flash;
    frame.size = size;
    frame.cullingMask = camera.cullingMask;

    const float sunStrength = std::max({sun_.color.r, sun_.color.g, sun_.color.b});
    // Resize stands last in the chain, so the map is touched only when shadows are wanted. If it
    // fails, the frame goes on without shadows. Strength is the brightest channel, so a pure red
    // sun still casts.
    frame.shadows = sun_.shadows != LightShadows::None && sunStrength > 1e-3f && shadowMapSize > 0 &&
                    shadowMap_.Resize(shadowMapSize);
    if (frame.shadows)
        shadowMap_.Fit(frame.viewProjection, camera.nearClipPlane(), camera.farClipPlane(), sun_.direction,
                       shadowDistance, shadowCasterReach);

    // Culling stops at the draw distance when it is nearer than the far plane.
    glm::mat4 cullProjection = frame.projection;
    const float nearPlane = camera.nearClipPlane();
    const float farPlane = std::min(camera.farClipPlane(), detail.drawDistance);
    // A draw distance of 300 with a far plane of 1000 culls at 300. One at or before the near
    // plane would give no usable frustum, so the camera's own projection stays. Drawing itself
    // keeps frame.projection either way.
    if (farPlane < camera.farClipPlane() && farPlane > nearPlane)
        cullProjection = glm::perspective(glm::radians(camera.fieldOfView()), camera.aspect(), nearPlane, farPlane);
    const Frustum frustum(cullProjection * frame.view);
    Prepare(engine, frustum, frame, detail);
    // Point lights are tested against the camera's full frustum, not the one shortened by the draw
    // distance.
    GatherPointLights(engine, frame.eye, Frustum(frame.viewProjection));
    return frame;
}

void SceneRenderer::DrawOpaquePass(const FrameView& frame, GLuint target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, frame.size.x, frame.size.y);
    glClearColor(sun_.skyHorizon.r, sun_.skyHorizon.g, sun_.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);

    // Follows the shadow pass because it binds the finished shadow map for sampling and leaves a
    // mesh program in use.
    SetFrameUniforms(frame);
    if (cullBackFaces) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawBatches(opaqueBatches_, false);
}

void SceneRenderer::SetFrameUniforms(const FrameView& frame) {
    const bool shadows = frame.shadows;
    // About one and a half texels of the map, in metres.
    const float texelMetres = shadows ? 2.0f / (shadowMap_.viewProjection()[0][0] * static_cast<float>(shadowMap_.size())) : 0.0f;
    const glm::vec3 ground = sun_.ambient * 0.6f;
    const int points = static_cast<int>(pointColor_.size());
    // Uniform values belong to a program, and DrawBatches may switch between the two at any batch,
    // so both get the full set. The transparent pass relies on the same values.
    for (const MeshProgram* program : {&plain_, &textured_}) {
        const MeshUniforms& u = program->u;
        program->shader.Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
        glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadowMap_.viewProjection()));
        glUniform1f(u.normalOffset, std::abs(texelMetres) * 1.5f);
        // 0 means no shadows, 1 hard and 2 soft. When the map could not be made this sends 0
        // whatever the sun asks for.
        glUniform1i(u.shadowMode, shadows ? (sun_.shadows == LightShadows::Soft ? 2 : 1) : 0);
        glUniform1f(u.shadowTexel, shadowMap_.texelSize());
        glUniform3fv(u.lightDir, 1, glm::value_ptr(sun_.direction));
        glUniform3fv(u.sunColor, 1, glm::value_ptr(sun_.color));
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(sun_.ambient));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(ground));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(frame.fogColor));
        glUniform1f(u.fogDensity, frame.fogDensity);
        glUniform3fv(u.camera, 1, glm::value_ptr(frame.eye));
        glUniform1i(u.pointCount, points);
        // With no lights the vectors are empty, and taking element 0 would be undefined.
        if (points > 0) {
            glUniform4fv(u.pointPositionRange, points, glm::value_ptr(pointPositionRange_[0]));
            glUniform3fv(u.pointColor, points, glm::value_ptr(pointColor_[0]));
        }
        glUniform1f(u.flash, frame.flash);
    }
    if (shadows) shadowMap_.BindForSampling(kShadowUnit, sun_.shadows == LightShadows::Soft);
}

// The sky must be in place before the transparent pass, since water and glass blend with whatever
// colour is already there.
void SceneRenderer::DrawSkyPass(const FrameView& frame) {
    sky_.Draw(frame.viewProjection, frame.eye, {frame.size.x, frame.size.y}, sun_, frame.flash);
    ++stats_.drawCalls;
}

void SceneRenderer::DrawTransparentPass() {
    if (transparentBatches_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so one pane cannot
    // reject another, or the particles drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // water and glass show both sides
    DrawBatches(transparentBatches_, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::AddLensFlares(Engine& engine, const FrameView& frame) {
    const Camera* camera = Camera::Main(engine);
    if (!camera) return;
    const glm::vec3 forward = camera->transform().forward();
    for (const LensFlare* f : RenderSettings::Of(engine).flares()) {
        // Writing the tests as !(x > 0) also turns away NaN, which x <= 0 would let through.
        if (!f->isActiveAndEnabled() || !(f->brightness > 0.0f) || !(f->screenSize > 0.0f)) continue;
        if (!(frame.cullingMask & Layers::Bit(f->gameObject().layer()))) continue;
        const glm::vec3 position = f->transform().position();
        // Depth runs along the view axis, not straight to the flare: 10 ahead and 10 to the side
        // is 10, not 14.1. The glow's world size is worked out from this depth.
        const float depth = glm::dot(position - frame.eye, forward);  // metres in front of the camera
        if (!(depth > 0.0f)) continue;
        particles_.AddGlow(position, f->WorldSizeAt(depth, camera->fieldOfView()), f->color, f->brightness);
    }
}

void SceneRenderer::DrawParticlePass(Engine& engine, const FrameView& frame,
                                     const std::vector<FlashSource*>& strikes) {
    particles_.Begin();
    // Emitters share one particle budget in list order, so later ones get what is left. Bolts and
    // glows are queued afterwards and are not held to it.
    if (auto* system = engine.GetSystem<ParticleSystem>())
        for (const ParticleEmitter* e : system->emitters())
            if (e->isActiveAndEnabled() && (frame.cullingMask & Layers::Bit(e->gameObject().layer())))
                particles_.Add(*e, RenderSettings::Of(engine).detail.particleBudget);
    // FlashOn alone brightens the scene; a bolt also needs isFlashing. A faint flash of 0.1 still
    // draws its bolt at 0.4, and AddBolt caps the upper end at 1.
    for (const FlashSource* s : strikes)
        if (s->FlashOn() && s->isFlashing())
            particles_.AddBolt(s->boltStart(), s->boltEnd(), s->boltSeed(), std::max(0.4f, s->flashIntensity()));
    AddLensFlares(engine, frame);
    stats_.particles = static_cast<int>(particles_.quadCount());
    // Draw would return on an empty queue anyway; testing here keeps the draw call count right.
    if (stats_.particles > 0) {
        particles_.Draw(frame.view, frame.projection, frame.eye, frame.fogColor, frame.fogDensity);
        ++stats_.drawCalls;
    }
}

// Leaves the state the interface's drawing expects, and now and then trims the GPU caches.
void SceneRenderer::EndFrame() {
    // A sampler object overrides the parameters of any texture on its unit, so one left bound
    // would change how later textures there are filtered.
    glBindSampler(kShadowUnit, 0);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Runs on every 120th frame, about every two seconds at 60 frames a second, so trimming costs
    // nothing on the others.
    if (frame_ % 120 == 0) {
        meshes_.Trim(frame_);
        textures_.Trim(frame_);
    }
}

// What gathering `r` reads next to the renderer itself: its transform, mesh, material slots
// and level-of-detail chain. Needs the renderer's own lines (read for the pointers).
void SceneRenderer::PrefetchParts(const Renderer& r) {
    PrefetchAll(&r.transform());
    PrefetchAll(r.mesh().get());
    // Covers just the first slot, which is the one gather reads.
    PrefetchAll(r.materials().data());
    PrefetchAll(r.lods.get());
}

// The third step down: the first material and the chain's levels. Needs the parts' lines.
void SceneRenderer::PrefetchMaterial(const Renderer& r) {
    const auto& slots = r.materials();
    if (!slots.empty()) PrefetchAll(slots[0].get());
    // Asks for the whole array of levels, as the choice of level may look at more than the first.
    if (r.lods) PrefetchAll(r.lods->levels.data(), r.lods->levels.size() * sizeof(LodChain::Level));
}

// Culls, picks detail levels and builds the three batch lists. One renderer can land in both a
// visible list and the shadow list, sharing a single entry of instances_. Afterwards upload_ holds
// the opaque runs, then the shadow runs, then the transparent ones.
void SceneRenderer::Prepare(Engine& engine, const Frustum& view, const FrameView& frame, const DetailSettings& detail) {
    const glm::vec3& eye = frame.eye;
    const std::uint32_t mask = frame.cullingMask;
    const bool shadows = frame.shadows;
    instances_.clear();
    opaqueItems_.clear();
    transparentItems_.clear();
    shadowItems_.clear();
    // The camera's view, and what can cast into the shadow map when the sun casts shadows.
    const Frustum frustums[2] = {view, shadows ? shadowMap_.frustum() : Frustum()};
    // Bit 0 answers for frustums[0], the camera, and bit 1 for frustums[1], the sun; the order of
    // the array and these bits must agree.
    constexpr std::uint32_t kInView = 1, kInLight = 2;
    const auto gather = [&](Renderer& r, std::uint32_t meets) {
        if (!r.mesh() || r.mesh()->triangleCount() == 0) return;
        ++stats_.renderers;
        const Aabb& box = r.bounds();
        const float distance = glm::length(box.center() - eye);
        // A negative thinRank exempts a renderer from the scatter distance, though KeepsRank is
        // still asked. A thinned renderer loses its shadow as well, since this comes before the
        // split into lists.
        if (!detail.KeepsRank(r.thinRank) || (r.thinRank >= 0.0f && distance > detail.scatterDistance)) {
            ++stats_.thinned;
            return;
        }
        int level = 0;
        if (r.lods) {
            // The radius is half the box's diagonal: extents of 3, 4 and 0 give 5. A lodBias of 2
            // makes the object count as twice as tall on screen. The choice is stored on the
            // renderer and handed to Pick again next frame.
            const float radius = glm::length(box.extents());
            level = r.lods->Pick(LodChain::ScreenHeight(radius, distance, frame.tanHalfFov) * detail.lodBias,
                                 r.lodLevel());
            r.SetLodLevel(level);
        }
        const std::shared_ptr<const Mesh>& mesh = r.MeshAtLevel(level);
        if (!mesh || mesh->triangleCount() == 0) return;
        const auto& slots = r.materials();
        const Material* material = !slots.empty() && slots[0] ? slots[0].get() : defaultMaterial_.get();
        const bool inView = (meets & kInView) != 0;
        // A renderer outside the camera's view can still cast into it, so the two answers are kept
        // apart. Transparent materials cast nothing.
        const bool casts = (meets & kInLight) != 0 && r.castShadows && !material->transparent;
        // Leaves before the cache lookup, so a mesh that no pass will draw is not requested from
        // the GPU cache.
        if (!inView && !casts) return;
        const GpuMesh* gpu = meshes_.Get(mesh, frame_);
        if (!gpu) return;
        if (level > 0) ++stats_.simplified;

        const glm::mat4& model = r.transform().localToWorldMatrix();
        const glm::mat3 linear(model);
        const float det = glm::determinant(linear);
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of 2, 1, 1
        // turns into 0.5, 1, 1. A matrix flattened to nearly zero volume has no usable inverse, so
        // its linear part is used as it is.
        const glm::mat3 normal = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        InstanceData instance;
        instance.model = model;
        for (int i = 0; i < 3; ++i) instance.normalColumns[i] = glm::vec4(normal[i], 0.0f);
        const auto index = static_cast<std::uint32_t>(instances_.size());
        instances_.push_back(instance);

        // A negative determinant means the transform flips handedness, as a scale of -1, 1, 1
        // does, which reverses the winding of the triangles.
        const bool mirrored = det < 0.0f;
        const auto meshAddress = reinterpret_cast<std::uintptr_t>(gpu);
        if (inView) {
            ++stats_.visible;
            if (material->transparent) {
                transparentItems_.push_back({gpu, material, index, r.receiveShadows, mirrored, distance});
            } else {
                // The flags become part of the sort key, so differing instances of one mesh fall
                // into separate batches. An address ending in 0x40 ends in 0x43 with both set.
                const std::uintptr_t flags = (r.receiveShadows ? kReceivesBit : 0) | (mirrored ? kMirroredBit : 0);
                opaqueItems_.push_back({reinterpret_cast<std::uintptr_t>(material), meshAddress | flags, index});
            }
        }
        if (casts) {
            ++stats_.shadowCasters;
            // Material 0 and no flags let all casters of one mesh share a batch. The shadow pass
            // reads no material and does not cull faces, so neither colour nor winding matters
            // there.
            shadowItems_.push_back({0, meshAddress, index});
        }
    };
    // The grid's walk reads only its own compact entries; the renderers it finds lie all over
    // memory, which the driver's work between two frames has pushed out of the caches. So
    // they are listed first and gathered after, each asked for a few renderers ahead: the
    // renderer itself, then what it points at, then what that points at.
    culled_.clear();
    // Without shadows the span covers one frustum, so the placeholder in the second place is not
    // tested.
    VisibilitySystem::Of(engine).Cull(std::span<const Frustum>(frustums, shadows ? 2 : 1), mask,
                                      [this](Renderer& r, std::uint32_t meets) { culled_.push_back({&r, meets}); });
    const std::size_t count = culled_.size();
    const std::size_t ahead = static_cast<std::size_t>(std::max(0, prefetchAhead));
    for (std::size_t i = 0; i < count; ++i) {
        // With prefetchAhead at 8, item i asks for renderer i + 8, the parts of i + 4 and the
        // material of i + 2. Each step reads what an earlier one requested, so the order of
        // distances matters. Zero or a negative setting turns prefetching off.
        if (ahead > 0) {
            if (i + ahead < count) PrefetchAll(culled_[i + ahead].renderer);
            if (i + ahead / 2 < count) PrefetchParts(*culled_[i + ahead / 2].renderer);
            if (i + ahead / 4 < count) PrefetchMaterial(*culled_[i + ahead / 4].renderer);
        }
        gather(*culled_[i].renderer, culled_[i].meets);
    }

    // Cleared once for all three lists: each batch stores its start as an index into upload_, so
    // clearing it between the builders would break the earlier ones.
    upload_.clear();
    BuildBatches(opaqueItems_, opaqueBatches_);
    BuildBatches(shadowItems_, shadowBatches_);
    // Far to near, so nearer transparent surfaces blend over farther ones.
    std::stable_sort(transparentItems_.begin(), transparentItems_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    transparentBatches_.clear();
    for (const DrawItem& item : transparentItems_) {
        // Only neighbours in depth order may merge: mesh A at 30, B at 20 and A at 10 stay three
        // batches. Mirroring is not compared, because this pass draws both faces and leaves the
        // winding alone.
        const bool joins = !transparentBatches_.empty() && transparentBatches_.back().mesh == item.mesh &&
                           transparentBatches_.back().material == item.material &&
                           transparentBatches_.back().receiveShadows == item.receiveShadows;
        if (!joins)
            transparentBatches_.push_back({item.mesh, item.material, item.receiveShadows, item.mirrored, upload_.size(), 0});
        upload_.push_back(instances_[item.instance]);
        ++transparentBatches_.back().count;
    }
}

// Sorting brings equal keys together, then each run becomes one batch whose instances are appended
// to upload_ in the same order. `items` is reordered in place.
void SceneRenderer::BuildBatches(std::vector<SortItem>& items, std::vector<Batch>& out) {
    out.clear();
    // Material comes first to keep material changes few. The keys are addresses, so the order has
    // no meaning beyond grouping.
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
        return a.material != b.material ? a.material < b.material : a.meshFlags < b.meshFlags;
    });
    const SortItem* last = nullptr;
    for (const SortItem& item : items) {
        if (!last || item.material != last->material || item.meshFlags != last->meshFlags) {
            // Masking the flags off restores the mesh pointer. For shadow items the material comes
            // out null, which DrawShadowPass never reads.
            out.push_back({reinterpret_cast<const GpuMesh*>(item.meshFlags & ~kFlagBits),
                           reinterpret_cast<const Material*>(item.material), (item.meshFlags & kReceivesBit) != 0,
                           (item.meshFlags & kMirroredBit) != 0, upload_.size(), 0});
        }
        last = &item;
        upload_.push_back(instances_[item.instance]);
        ++out.back().count;
    }
}

// Picks the lights nearest the camera, up to the limit, and leaves both lists the same length, as
// SetFrameUniforms passes one count for the two.
void SceneRenderer::GatherPointLights(Engine& engine, const glm::vec3& eye, const Frustum& view) {
    pointPositionRange_.clear();
    pointColor_.clear();
    // The setting can lower the number of lights but not push it past the shader's array. At 0 the
    // lists stay empty and the shader gets a count of 0.
    const int limit = std::clamp(maxPointLights, 0, kMaxPointLights);
    if (limit == 0) return;
    struct Candidate {
        float distance;
        glm::vec4 positionRange;
        glm::vec3 color;
    };
    std::vector<Candidate> candidates;
    for (const Light* l : RenderSettings::Of(engine).lights()) {
        if (l->type != LightType::Point || !l->isActiveAndEnabled() || !(l->intensity > 0.0f) || !(l->range > 0.0f))
            continue;
        const glm::vec3 p = l->transform().position();
        // The box encloses the light's sphere, so a light whose reach only touches the view is
        // kept even when its centre lies outside.
        if (!view.Intersects(Aabb::FromCenterExtents(p, glm::vec3(l->range)))) continue;
        candidates.push_back({glm::length(p - eye), glm::vec4(p, l->range), l->color * l->intensity});
    }
    // With a limit of 2 and lights at 5, 12 and 30, the one at 30 is dropped.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : candidates) {
        if (static_cast<int>(pointColor_.size()) >= limit) break;
        pointPositionRange_.push_back(c.positionRange);
        pointColor_.push_back(c.color);
    }
    stats_.pointLights = static_cast<int>(pointColor_.size());
}

// Nothing to upload also means no batches, since each one covers at least one instance.
void SceneRenderer::UploadInstances() {
    if (upload_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Doubling leaves headroom: 1000 instances over a smaller capacity make it 2000, and later
    // frames up to that size keep the same store size.
    if (upload_.size() > instanceCapacity_) instanceCapacity_ = upload_.size() * 2;
    // A fresh store each frame (orphaning), so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(InstanceData)), upload_.data());
}

void SceneRenderer::DrawShadowPass() {
    shadowMap_.BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin and open meshes cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep slopes, so that lit
    // surfaces do not speckle themselves with shadow.
    glPolygonOffset(1.5f, 2.0f);
    depthShader_.Use();
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(shadowMap_.viewProjection()));
    for (const Batch& b : shadowBatches_) {
        // The byte offset makes the batch's first instance read upload_[b.first], so the draw
        // needs no base instance.
        b.mesh->Bind(instanceBuffer_, b.first * sizeof(InstanceData));
        b.mesh->DrawInstanced(b.count);
        ++stats_.shadowDrawCalls;
        stats_.shadowTriangles += b.mesh->triangleCount() * b.count;
        CountSent(b.mesh->triangleCount() * b.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Remembers the material, program, shadow flag and winding last set, and issues a GL call for them
// only on a change. The frame uniforms and upload must already be in place.
void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, bool transparent) {
    const Material* current = nullptr;
    const MeshProgram* program = nullptr;
    // -1 equals neither false nor true, so the first batch sets both states whatever an earlier
    // pass left behind.
    int receive = -1;
    int mirrored = -1;
    for (const Batch& b : batches) {
        if (b.material != current) {
            const MeshProgram* used = SetMaterial(*b.material, program);
            if (used != program) receive = -1;  // the new program's own uniform
            program = used;
            current = b.material;
        }
        if (static_cast<int>(b.receiveShadows) != receive) {
            receive = b.receiveShadows;
            glUniform1i(program->u.receiveShadows, receive);
        }
        if (!transparent && static_cast<int>(b.mirrored) != mirrored) {
            mirrored = b.mirrored;
            // The camera's view mirrors z, so counter-clockwise world faces arrive clockwise.
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        }
        b.mesh->Bind(instanceBuffer_, b.first * sizeof(InstanceData));
        b.mesh->DrawInstanced(b.count);
        ++stats_.drawCalls;
        stats_.triangles += b.mesh->triangleCount() * b.count;
        CountSent(b.mesh->triangleCount() * b.count);
    }
}

// Adds up triangles across the shadow, opaque and transparent passes and flushes once the
// threshold is reached, so the GPU can start while later batches are still being issued. With a
// threshold of 100000, batches of 60000 and 70000 flush after the second, and counting restarts at
// 0. A threshold of 0 or less turns this off.
void SceneRenderer::CountSent(int triangles) {
    sentSinceFlush_ += triangles;
    if (flushTriangles <= 0 || sentSinceFlush_ < flushTriangles) return;
    glFlush();
    sentSinceFlush_ = 0;
    ++stats_.flushes;
}

// Returns the program now in use so that DrawBatches can pass it back next time; null on the first
// call forces Use. The caller must reset its per-program state when the result differs.
const SceneRenderer::MeshProgram* SceneRenderer::SetMaterial(const Material& material, const MeshProgram* current) {
    const GLuint texture = textures_.Get(material.texture, frame_);
    // A texture name of 0 selects the plain program, so nothing has to be bound for it.
    const MeshProgram* program = texture ? &textured_ : &plain_;
    if (program != current) program->shader.Use();
    // glUniform writes to the program in use, so these calls must follow Use. They are sent for
    // each material, as the previous one's values are still set.
    glUniform4fv(program->u.baseColor, 1, glm::value_ptr(material.baseColor));
    glUniform3fv(program->u.emissive, 1, glm::value_ptr(material.emissiveColor));
    if (texture) {
        glActiveTexture(GL_TEXTURE0 + kTextureUnit);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    return program;
}

}  // namespace engine
