/*
 * Keeps what one object draws together with a cached world box, and queues the renderer with the
 * VisibilitySystem when that box may have changed. Awake registers it; after that, enabling,
 * disabling, moving, a new mesh or new local bounds go through Touch. The system's next pass then
 * calls bounds(), which recomputes only if its keys differ.
 */
#include "engine/graphics/Renderer.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/graphics/VisibilitySystem.h"

namespace engine {

Renderer::Renderer(std::shared_ptr<const Mesh> mesh, std::vector<std::shared_ptr<Material>> materials)
    : mesh_(std::move(mesh)), materials_(std::move(materials)) {}

void Renderer::Awake() {
    WatchObject();
    VisibilitySystem::Of(engine()).Register(*this);
}

void Renderer::OnEnable() { Touch(); }
void Renderer::OnDisable() { Touch(); }
// An animated part hears of every move above it, several a frame; once it waits in the
// pass's list the rest change nothing.
void Renderer::OnObjectChanged() {
    if (!touched_) Touch();
}

void Renderer::OnDestroy() {
    // Null before Awake, and again once the system is gone, since its destructor clears the
    // pointer.
    if (system_) system_->Unregister(*this);
}

void Renderer::Touch() {
    if (system_) system_->Touch(*this);
}

void Renderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // The pointer check in bounds() could miss a new mesh allocated at the old one's address with
    // the same version.
    worldValid_ = false;
    Touch();
}

const std::shared_ptr<const Mesh>& Renderer::MeshAtLevel(int level) const {
    // With two levels in the chain, level 2 gives levels[1] and level 3 falls back to mesh_.
    if (level <= 0 || !lods || static_cast<std::size_t>(level) > lods->levels.size()) return mesh_;
    const std::shared_ptr<const Mesh>& m = lods->levels[static_cast<std::size_t>(level - 1)].mesh;
    return m ? m : mesh_;
}

std::shared_ptr<Material> Renderer::material(std::size_t index) const {
    return index < materials_.size() ? materials_[index] : nullptr;
}

bool Renderer::SetMaterial(std::size_t index, std::shared_ptr<Material> material) {
    if (index >= materials_.size()) {
        spdlog::warn("Renderer on '{}': no material slot {} (it has {}); nothing changed",
                     gameObject().name(), index, materials_.size());
        return false;
    }
    // No Touch here: the bounds do not depend on materials.
    materials_[index] = std::move(material);
    return true;
}

Aabb Renderer::localBounds() const {
    if (hasLocalOverride_) return localOverride_;
    return mesh_ ? mesh_->bounds() : Aabb{};
}

void Renderer::SetLocalBounds(const Aabb& bounds) {
    localOverride_ = bounds;
    hasLocalOverride_ = true;
    worldValid_ = false;
    Touch();
}

void Renderer::ResetLocalBounds() {
    hasLocalOverride_ = false;
    worldValid_ = false;
    Touch();
}

const Aabb& Renderer::bounds() const {
    const unsigned transformVersion = transform().version();
    // Under an override the mesh counts as null with version 0, so mesh edits do not force a
    // recompute.
    const Mesh* mesh = hasLocalOverride_ ? nullptr : mesh_.get();
    const unsigned meshVersion = mesh ? mesh->version() : 0u;
    if (!worldValid_ || transformVersion != cachedTransformVersion_ || mesh != cachedMesh_ ||
        meshVersion != cachedMeshVersion_) {
        worldBounds_ = localBounds().Transformed(transform().localToWorldMatrix());
        worldValid_ = true;
        cachedTransformVersion_ = transformVersion;
        cachedMesh_ = mesh;
        cachedMeshVersion_ = meshVersion;
    }
    return worldBounds_;
}

}  // namespace engine
