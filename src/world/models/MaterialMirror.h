#pragma once
// Keeps every part of a horse-shaped model dressed like its two skin renderers. The game
// skins a horse by replacing the first two material slots of the body renderer and of the
// wings renderer (RendererCollection); the other parts of the model are separate renderers,
// because clips move them, and this copies those slots onto them after each frame's updates
// whenever the sources changed.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Renderer.h"
#include "world/models/RendererCollection.h"

namespace velmora {

class MaterialMirror : public engine::Cloneable<MaterialMirror> {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    MaterialMirror() = default;
    void LateUpdate() override { Sync(); }
    void OnCloned(const engine::CloneMap& map) override;

    // --- Operations --------------------------------------------------------------------
    // Copies the sources' first two slots onto the followers if a source changed since the last copy.
    void Sync();

    // --- Fields ------------------------------------------------------------------------
    RendererCollection sources;
    std::vector<engine::Ref<engine::Renderer>> bodyFollowers;   // dressed like mainRenderer
    std::vector<engine::Ref<engine::Renderer>> wingsFollowers;  // dressed like wingsRenderer

private:
    static void CopySlots(const engine::Renderer& from, std::vector<engine::Ref<engine::Renderer>>& to);

    std::shared_ptr<engine::Material> body_[2];   // the main renderer's slots at the last copy
    std::shared_ptr<engine::Material> wings_[2];  // the wings renderer's slots at the last copy
    bool copied_ = false;
};

}  // namespace velmora
