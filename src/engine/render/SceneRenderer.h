#pragma once
// Draws the scene as the main camera sees it: the sun's shadow map, every visible mesh
// renderer (frustum-culled with the engine's Frustum test; lit by the sun, the ambient light
// and up to maxPointLights point lights; fogged), the sky, transparent renderers back to
// front, then particles, lightning bolts and lens flares. Opaque renderers sharing a mesh and a material
// are drawn as one instanced draw, so repeated props cost one draw (and one in the shadow
// pass, where only the mesh matters).
//
// Only the first material slot is drawn: a Mesh has a single list of triangles.
// Colours are used as given (no gamma conversion), as the art is authored for the screen.
//
// Needs the current OpenGL 3.3 context for every call, the destructor included.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/GpuMeshCache.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SkyRenderer.h"

namespace engine {

class Camera;
class Engine;
class Frustum;
class FlashSource;
class GpuMesh;
class Renderer;
struct Material;

// What the last Render did; the times are our own CPU work, not the GPU's.
struct RenderStats {
    int renderers = 0;        // mesh renderers in the camera's layers met by the view or the shadow map's reach
    int visible = 0;          // of those, inside the camera's frustum
    int shadowCasters = 0;    // drawn into the shadow map
    int drawCalls = 0;        // main pass, sky and particles included
    int shadowDrawCalls = 0;
    int triangles = 0;        // main pass, instances counted
    int shadowTriangles = 0;
    int pointLights = 0;
    int particles = 0;
    int simplified = 0;       // drawn renderers (view or shadow) at a simpler level of detail
    int thinned = 0;          // thinnable renderers left out by the detail's density or distance
    int flushes = 0;          // glFlush calls inside the frame (see flushTriangles)
    double prepareMs = 0.0;   // gathering, culling, sorting and batching (no GL calls)
    double submitMs = 0.0;    // issuing the GL commands (the driver's own work included)
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // --- lifecycle ---
    // Compiles the shaders and makes the GL objects; "" or what failed.
    std::string Initialise();

    // --- operations ---
    // Draws into the currently bound framebuffer, `width` × `height` pixels. Without a main
    // camera the frame is cleared to the sky's horizon colour.
    void Render(Engine& engine, int width, int height);
    // Forgets every GPU copy (after the context was lost, or to free memory).
    void ReleaseCaches();

    const RenderStats& stats() const { return stats_; }
    const SunState& lastSun() const { return sun_; }  // the sun of the last frame

    // --- settings ---
    int shadowMapSize = 2048;        // texels per side
    float shadowDistance = 60.0f;    // metres from the camera that receive sun shadows
    float shadowCasterReach = 80.0f; // metres beyond that, towards the sun, that still cast
    int maxPointLights = 8;          // nearest to the camera win
    bool cullBackFaces = true;       // meshes wind counter-clockwise about their outward normals
    // Triangles handed to the driver between two flushes inside a pass; 0: only the swap (or a
    // read of the target) flushes. A driver that rasterises on threads of its own (llvmpipe)
    // starts on what it holds at a flush while the rest is still being sent, instead of
    // sending the whole frame first and rasterising it after.
    int flushTriangles = 16000;
    // Renderers ahead of the one being gathered whose memory is asked for (their transform,
    // mesh and material half as far, the material's own lines a quarter as far); 0: none.
    int prefetchAhead = 32;

private:
    struct DrawItem {
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        std::uint32_t instance = 0;  // index into instances_
        bool receiveShadows = true;
        bool mirrored = false;       // negative scale: the winding flips
        float distance = 0.0f;       // from the camera (transparent sorting)
    };
    // An opaque or shadow draw as it is sorted into batches: the batch's key packed into two
    // words compared as one number (material first: fewer uniform changes between draws).
    struct SortItem {
        std::uintptr_t material = 0;   // the Material's address; 0 in the shadow pass, where only the mesh matters
        std::uintptr_t meshFlags = 0;  // the GpuMesh's address | 2 when it receives shadows | 1 when mirrored
        std::uint32_t instance = 0;    // index into instances_
    };
    struct Culled {
        Renderer* renderer = nullptr;
        std::uint32_t meets = 0;  // bit 0: in the camera's view; bit 1: in the shadow map's reach
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        bool receiveShadows = true;
        bool mirrored = false;
        std::size_t first = 0;  // into the uploaded instance list
        int count = 0;
    };
    struct MeshUniforms {
        GLint viewProjection = -1, lightViewProjection = -1, normalOffset = -1, baseColor = -1, emissive = -1,
              texture = -1, shadowMap = -1, shadowMode = -1, shadowTexel = -1, receiveShadows = -1,
              lightDir = -1, sunColor = -1, ambientSky = -1, ambientGround = -1, fogColor = -1, fogDensity = -1,
              camera = -1, pointCount = -1, pointPositionRange = -1, pointColor = -1, flash = -1;
    };
    // The mesh shader built for one kind of material: plain colours, or with a texture (the
    // plain one passes fewer values to each pixel and samples nothing).
    struct MeshProgram {
        Shader shader;
        MeshUniforms u;
    };

    // What every pass of one frame shares.
    struct FrameView {
        glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};  // the main camera's
        glm::vec3 eye{0.0f};           // camera position, world
        float tanHalfFov = 1.0f;       // tangent of half the vertical field of view
        glm::vec3 fogColor{0.0f};
        float fogDensity = 0.0f;       // per metre; 0: no fog
        float flash = 0.0f;            // lightning brightness this frame; 0: none
        glm::ivec2 size{1};            // target pixels
        std::uint32_t cullingMask = 0; // the camera's layers
        bool shadows = false;          // the sun casts shadows this frame (the map is fitted)
    };

    // The passes of one frame, in the order Render runs them.
    FrameView PrepareFrame(Engine& engine, RenderSettings& settings, const Camera& camera, glm::ivec2 size,
                           float flash);
    void Prepare(Engine& engine, const Frustum& view, const FrameView& frame, const DetailSettings& detail);
    static void PrefetchParts(const Renderer& r);
    static void PrefetchMaterial(const Renderer& r);
    void BuildBatches(std::vector<SortItem>& items, std::vector<Batch>& out);
    void GatherPointLights(Engine& engine, const glm::vec3& eye, const Frustum& view);
    void UploadInstances();
    void DrawShadowPass();
    void DrawOpaquePass(const FrameView& frame, GLuint target);
    void SetFrameUniforms(const FrameView& frame);  // into both mesh programs
    void DrawSkyPass(const FrameView& frame);
    void DrawTransparentPass();
    void DrawParticlePass(Engine& engine, const FrameView& frame, const std::vector<FlashSource*>& strikes);
    void AddLensFlares(Engine& engine, const FrameView& frame);  // a glow per lens flare, with the particles
    void EndFrame();
    void DrawBatches(const std::vector<Batch>& batches, bool transparent);
    void CountSent(int triangles);  // flushes once flushTriangles have gone since the last
    // Uses the program `material` needs (when not `current` already) and sets its colours and
    // texture; returns the program in use.
    const MeshProgram* SetMaterial(const Material& material, const MeshProgram* current);

    MeshProgram plain_;     // materials without a texture
    MeshProgram textured_;
    Shader depthShader_;
    GLint depthViewProjection_ = -1;
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    ShadowMap shadowMap_;
    SkyRenderer sky_;
    ParticleRenderer particles_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // InstanceData the buffer holds
    std::int64_t frame_ = 0;
    int sentSinceFlush_ = 0;  // triangles drawn since the last flush
    std::unique_ptr<Material> defaultMaterial_;  // for renderers with an empty first slot

    // Per-frame lists, kept to reuse their memory.
    std::vector<Culled> culled_;  // this frame's renderers from the grid, in its order
    std::vector<InstanceData> instances_;
    std::vector<InstanceData> upload_;
    std::vector<SortItem> opaqueItems_, shadowItems_;
    std::vector<DrawItem> transparentItems_;
    std::vector<Batch> opaqueBatches_, transparentBatches_, shadowBatches_;
    std::vector<glm::vec4> pointPositionRange_;  // xyz position, w range
    std::vector<glm::vec3> pointColor_;          // colour × intensity
    SunState sun_;
    RenderStats stats_;
};

}  // namespace engine
