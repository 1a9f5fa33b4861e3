#pragma once
// The island as it stands in a scene: its layout (ground, bounds, home base, caves, scatter)
// and the scene objects made from it, by weak reference. Tags and layers are the ones the
// game's contact rules read: the ground is "Terrain" on layer "Terrain", the sea and lakes
// one "Water" surface on layer "Water", four walls "BoundaryCollider" round the playable
// square, a doorway trigger "CaveArea" at each cave hall, and every tree "Tree".

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "world/scene/WorldLayout.h"

namespace velmora {

// A cave's doorway zone and the fog that fills the hall while the horse is inside.
struct CaveZone {
    engine::Ref<engine::GameObject> area;                          // tagged "CaveArea": the doorway trigger
    std::vector<engine::Ref<engine::GameObject>> innerFogEffects;  // inactive until the horse goes in
    engine::Ref<engine::GameObject> hall;                          // the rock walls and roof
    CaveSite site;
};

class GameWorld {
public:
    GameWorld() = default;
    explicit GameWorld(std::shared_ptr<const WorldLayout> layout) : layout_(std::move(layout)) {}

    // --- What gameplay asks ------------------------------------------------------------
    const WorldLayout& layout() const { return *layout_; }
    float GroundHeight(float x, float z) const { return layout_->GroundHeight(x, z); }
    float SurfaceHeight(float x, float z) const { return layout_->SurfaceHeight(x, z); }
    bool IsUnderWater(float x, float z) const { return layout_->IsUnderWater(x, z); }
    const PlayableBounds& bounds() const { return layout_->bounds(); }
    glm::vec3 homePosition() const { return layout_->homePosition(); }
    const HomeBaseLayout& homeBase() const { return layout_->homeBase(); }
    const Spot& startPoint() const { return layout_->startPoint(); }
    // The layers that count as ground when something is dropped onto the island from above.
    engine::LayerMask groundLayers() const { return engine::Layers::GetMask({"Terrain", "Water"}); }
    explicit operator bool() const { return layout_ != nullptr; }

    // --- Scene objects -----------------------------------------------------------------
    engine::Ref<engine::GameObject> root;     // "World": everything below is its child
    engine::Ref<engine::GameObject> terrain;  // the ground's collider; its children draw the chunks
    std::vector<engine::Ref<engine::GameObject>> terrainChunks;
    engine::Ref<engine::GameObject> water;    // the water collider and the drawn sea
    engine::Ref<engine::GameObject> seaFloor;
    engine::Ref<engine::GameObject> haze;     // the outdoor fog
    std::vector<engine::Ref<engine::GameObject>> boundaries;
    std::vector<CaveZone> caves;
    std::vector<engine::Ref<engine::GameObject>> trees, rocks, grass;

private:
    std::shared_ptr<const WorldLayout> layout_;
};

}  // namespace velmora
