#pragma once
// Draws a mesh with materials at its object's transform (the mesh renderer). The drawing
// itself is the GL layer's; this component holds what to draw and answers whether any camera
// sees it. Visibility is decided once per frame, after everything has moved, by the
// VisibilitySystem: a renderer starts unseen, and the object's components get OnBecameVisible
// the first frame any enabled camera's frustum holds its world bounds, OnBecameInvisible the
// first frame none does (or the renderer is disabled). An object that is deactivated goes
// unseen silently, since its components are off; it starts over unseen when it comes back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Aabb.h"
#include "engine/core/Component.h"
#include "engine/core/Seeable.h"
#include "engine/graphics/LodChain.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace engine {

class VisibilitySystem;

class Renderer : public Cloneable<Renderer>, public Seeable {
public:
    Renderer() = default;
    explicit Renderer(std::shared_ptr<const Mesh> mesh, std::vector<std::shared_ptr<Material>> materials = {});
    // A copy shares the mesh and materials and starts unseen.
    Renderer(const Renderer&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnObjectChanged() override;

    // --- what is drawn ---
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    // Material slots, one per part of the mesh; the same material may sit in several slots.
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // The material in slot `index`; nullptr for an empty or missing slot.
    std::shared_ptr<Material> material(std::size_t index = 0) const;
    // Replaces slot `index`; a slot beyond the last is refused with a message.
    bool SetMaterial(std::size_t index, std::shared_ptr<Material> material);
    std::size_t materialCount() const { return materials_.size(); }

    // --- bounds ---
    // Local-space box: the mesh's bounds unless overridden; empty without either.
    Aabb localBounds() const;
    void SetLocalBounds(const Aabb& bounds);
    void ResetLocalBounds();  // back to the mesh's bounds
    // World-space box around the transformed local box; recomputed only when the transform,
    // the mesh or the local bounds changed.
    const Aabb& bounds() const;

    // --- visibility ---
    // Seen by at least one enabled camera at the last visibility pass.
    bool isVisible() const override { return visible_; }

    // --- level of detail (the drawing's choice; bounds and visibility follow mesh()) ---
    // The level drawn last (0: mesh(); i: lods->levels[i - 1]); -1 before the first frame drawn.
    int lodLevel() const { return lodLevel_; }
    // Keeps the level `level` as the one drawn (the renderer calls this each frame it draws).
    void SetLodLevel(int level) { lodLevel_ = level; }
    // The mesh drawn at `level`: mesh() at 0 or without a chain.
    const std::shared_ptr<const Mesh>& MeshAtLevel(int level) const;

    // --- settings ---
    bool castShadows = true;
    bool receiveShadows = true;
    std::shared_ptr<const LodChain> lods;  // simpler meshes for far away; null: always mesh()
    // -1: always drawn. 0..1: a thinnable renderer (grass), drawn while its rank is below the
    // detail's scatter density and within its scatter distance (DetailSettings).
    float thinRank = -1.0f;

private:
    friend class VisibilitySystem;

    void Touch();  // tells the visibility pass to look at this renderer again

    std::shared_ptr<const Mesh> mesh_;
    bool hasLocalOverride_ = false;

    // World bounds cache, keyed on what they are made of.
    mutable RunState<bool> worldValid_{false};
    mutable RunState<unsigned> cachedTransformVersion_{0};
    mutable RunState<unsigned> cachedMeshVersion_{0};
    mutable RunState<const Mesh*> cachedMesh_{nullptr};
    mutable RunState<Aabb> worldBounds_;

    // Kept by the VisibilitySystem.
    RunState<VisibilitySystem*> system_{nullptr};  // set while registered
    RunState<bool> visible_{false};
    RunState<bool> touched_{false};        // waiting in the system's touched list, at touchSlot_
    RunState<std::uint32_t> cell_{0xffffffffu};  // the cell it sits in; all ones while in none
    RunState<std::uint32_t> entry_{0};     // its index in that cell
    RunState<std::size_t> slot_{0};        // index in the system's list
    RunState<std::size_t> touchSlot_{0};
    RunState<int> lodLevel_{-1};           // level drawn last; -1: none yet

    std::vector<std::shared_ptr<Material>> materials_;
    Aabb localOverride_;
};

// The renderer of plain (not skinned) meshes.
using MeshRenderer = Renderer;

}  // namespace engine
