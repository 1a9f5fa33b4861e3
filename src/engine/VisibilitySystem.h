#pragma once
// Decides once per frame, after everything has moved (LateFrame), which renderers any enabled
// camera sees, and tells their objects when that changes (OnBecameVisible/OnBecameInvisible,
// see Renderer.h). Runs headless too: it needs cameras and bounds, not a window.
//
// Cheap by design: no allocation once the lists have grown, and a renderer whose world bounds
// did not change is not re-tested while no camera moved or changed.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/EngineSystem.h"
#include "engine/Frustum.h"
#include "engine/Layers.h"

namespace engine {

class Camera;
class Engine;
class Renderer;

class VisibilitySystem final : public EngineSystem {
public:
    VisibilitySystem() = default;
    static VisibilitySystem& Of(Engine& engine);

    void LateFrame(Engine& engine) override;

    // Renderers and cameras add themselves when they wake and leave when destroyed.
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);

    const std::vector<Camera*>& cameras() const { return cameras_; }  // in the order they woke
    std::size_t rendererCount() const { return rendererCount_; }
    // Every live renderer, enabled or not, in registration order; nullptr where one left since
    // the last pass. The drawing walks this instead of searching the scene.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // Frustum tests run in the last pass (renderers × cameras tested); shows the skipping works.
    std::size_t testsLastFrame() const { return testsLastFrame_; }

private:
    struct View {
        Frustum frustum;
        glm::mat4 viewProjection{1.0f};
        LayerMask mask = kAllLayers;
    };

    bool GatherViews();  // true when the set of views differs from the last pass
    bool Sees(const Renderer& renderer) const;
    static void Notify(Renderer& renderer, bool visible);
    void Compact();

    std::vector<Renderer*> renderers_;  // registration order; nullptr where one left
    std::size_t rendererCount_ = 0;
    bool holes_ = false;
    std::vector<Camera*> cameras_;
    std::vector<View> views_;      // enabled cameras this pass
    std::vector<View> lastViews_;  // and in the pass before
    std::size_t testsLastFrame_ = 0;
};

}  // namespace engine
