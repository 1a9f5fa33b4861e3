#pragma once
// Decides once per frame, after everything has moved (LateFrame), which renderers any enabled
// camera sees, and tells their objects when that changes (OnBecameVisible/OnBecameInvisible,
// see Renderer.h). Runs headless too: it needs cameras and bounds, not a window.
//
// Cheap by design, since most of a world stands still while the camera moves:
//   - renderers are not polled: one is looked at again only when it says something about it
//     changed (its object moved or changed layer, it was enabled or disabled, its mesh or
//     bounds changed);
//   - the system keeps each renderer's world box and layer in a cell of a flat grid (by the
//     box's centre, `cellSize` metres a side). A cell is tested as a whole first: wholly outside
//     every view, or wholly inside one that shows all its layers, settles all its renderers at
//     once, and a cell whose answer did not change since the last pass is skipped. Only cells
//     crossing a view's edge test their renderers one by one. The answers are exactly those of
//     testing every renderer on its own (a cell's box holds every box in it).
//   - cells are grouped in blocks of 4 x 4 (regions). When the views change, every cell is
//     answered again: a region holding more than one cell is tested first, and one wholly
//     outside every view, or wholly inside one that shows all its layers, answers for all its
//     cells (a region's box holds every cell's box in it, so the answers stay exact).
//   - boxes wider than a cell, or not finite, sit in one list tested one by one.
// No allocation once the lists have grown.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Aabb.h"
#include "engine/core/EngineSystem.h"
#include "engine/math/Frustum.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Engine;
class Renderer;

class VisibilitySystem final : public EngineSystem {
public:
    static constexpr float kDefaultCellSize = 64.0f;  // metres

    VisibilitySystem() : EngineSystem(SystemOrder::Visibility) {}
    ~VisibilitySystem() override;
    static VisibilitySystem& Of(Engine& engine);

    void LateFrame(Engine& engine) override;

    // Renderers and cameras add themselves when they wake and leave when destroyed.
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    // Something that decides whether `renderer` is seen changed; it is looked at again in the
    // next pass. Renderers call this themselves.
    void Touch(Renderer& renderer);

    const std::vector<Camera*>& cameras() const { return cameras_; }  // in the order they woke
    std::size_t rendererCount() const { return rendererCount_; }
    // Every live renderer, enabled or not, in registration order; nullptr where one left since
    // the last pass. The drawing walks this instead of searching the scene.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // Box tests against views in the last pass (blocks of cells, cells and single renderers,
    // times the views they were tested against); shows the skipping works.
    std::size_t testsLastFrame() const { return testsLastFrame_; }

    // For the drawing: calls `visit(renderer, inside)` for every renderer that is enabled on an
    // active object, has bounds, sits on a layer in `mask` and whose world box meets at least
    // one of `frustums` (at most 32); bit i of `inside` is set when it meets frustums[i]. The
    // answers are Frustum::Intersects on each renderer's bounds(), found through the grid.
    // Renderers changed since the last pass are placed first (their reports still wait for the
    // pass). `visit` must not add, remove or change renderers.
    template <class Visit>
    void Cull(std::span<const Frustum> frustums, LayerMask mask, Visit&& visit);

    // Side of a grid cell, metres (> 0). A change sorts every renderer again in the next pass.
    float cellSize() const { return cellSize_; }
    void SetCellSize(float metres);

private:
    struct View {
        Frustum frustum;
        glm::mat4 viewProjection{1.0f};
        LayerMask mask = kAllLayers;
    };
    // What the pass reads of a placed renderer, kept together so it does not touch the
    // renderer unless its answer changes.
    struct Entry {
        Aabb bounds;
        LayerMask layerBit = 0;
        bool visible = false;          // mirrors the renderer's
        Renderer* renderer = nullptr;  // nullptr once it left during a pass (compacted later)
    };
    enum class Seen : std::uint8_t { None, All, Some };
    // Where a box belongs: a grid cell by its coordinates, or the one-by-one list.
    struct Slot {
        bool grid = false;      // false: the one-by-one list
        std::uint64_t key = 0;  // the cell's packed x and z coordinates
        bool operator==(const Slot&) const = default;
    };
    struct Cell {
        std::vector<Entry> entries;
        Aabb bounds;            // holds every entry's bounds (may be larger after removals)
        LayerMask layers = 0;   // every entry's layer bit (may hold more after removals)
        Seen last = Seen::Some; // the answer at the last pass
        bool changed = false;   // entries came, went or moved since the last pass
        bool loose = false;     // bounds and layers to recompute before the pass
        bool holes = false;     // entries left during a pass
        bool noted = false;     // in noted_
        Slot slot;              // which cell this is
        std::uint32_t region = 0;  // index in regions_ (grid cells only)
        // Grid cells only: the box centres (x, z) that round down into this cell, from
        // (inclusive) to (exclusive); a box moved with its centre still within them stays
        // here without its slot being worked out. Empty ranges in the one-by-one list.
        glm::vec2 centresFrom{0.0f};
        glm::vec2 centresTo{0.0f};
    };
    // A block of cells, kRegionShift bits of cell coordinates a side; gathered again from
    // its cells in the pass after one of them changed.
    struct Region {
        Aabb bounds;               // holds the bounds of every cell in it that has entries
        LayerMask layers = 0;      // and their layers
        std::uint32_t cells = 0;   // cells in it with entries
        std::vector<std::uint32_t> members;  // its cells, by index
        bool stale = false;        // a cell in it changed: to gather again
        Seen seen = Seen::Some;    // its answer in the pass numbered testedPass
        std::uint64_t testedPass = 0;  // 0: never tested
    };
    static constexpr int kRegionShift = 2;  // 4 x 4 cells
    static constexpr std::uint32_t kNoCell = 0xffffffffu;
    static constexpr std::uint32_t kLooseCell = 0;  // the one-by-one list

    void Place();        // compacts, and places every touched renderer (no reports)
    bool GatherViews();  // true when the set of views differs from the last pass
    bool Sees(const Entry& entry) const;
    Seen Classify(const Aabb& bounds, LayerMask layers);
    Seen ClassifyInRegion(const Cell& cell);  // through its region when that answers for it
    void GatherRegion(Region& region);
    static void Notify(Renderer& renderer, bool visible);
    void CompactRenderers();
    void CompactCell(Cell& cell);
    void Settle(Renderer& renderer);  // takes a touched renderer out and puts it back
    void Remove(Renderer& renderer);  // out of its cell
    void Note(std::uint32_t cell);    // something happened to it: looked at in the next placing
    Slot SlotFor(const Aabb& bounds) const;
    std::int32_t Coordinate(float metres) const;  // of the grid cell holding `metres`
    float LowestIn(std::int32_t coordinate) const;  // the least finite metres with that coordinate or above
    bool StaysIn(const Cell& cell, const Aabb& bounds) const;  // for a box not empty: true only when SlotFor is cell.slot
    std::uint32_t CellAt(const Slot& slot);  // made on first use
    std::uint32_t RegionOf(std::uint64_t cellKey, std::uint32_t cell);  // made on first use
    void SetVisible(Entry& entry, bool visible);
    void TouchAll();

    std::vector<Renderer*> renderers_;  // registration order; nullptr where one left
    std::size_t rendererCount_ = 0;
    bool holes_ = false;
    std::vector<Renderer*> touched_;    // to look at in the next pass; nullptr where one left
    std::vector<Ref<Renderer>> lost_;   // unplaced this pass while seen: told after placing
    std::vector<Cell> cells_;           // [kLooseCell] is the one-by-one list
    std::vector<std::uint32_t> noted_;  // cells changed, emptied or with holes since the last placing
    std::unordered_map<std::uint64_t, std::uint32_t> cellIndex_;  // grid coordinates -> cell
    std::vector<Region> regions_;
    std::unordered_map<std::uint64_t, std::uint32_t> regionIndex_;  // region coordinates -> region
    float cellSize_ = kDefaultCellSize;
    float gridCellSize_ = kDefaultCellSize;  // what the cells were sorted with
    unsigned meshEdits_ = 0;            // Mesh::boundsEdits() at the last pass
    std::vector<Camera*> cameras_;
    std::vector<View> views_;      // enabled cameras this pass
    std::vector<View> lastViews_;  // and in the pass before
    std::size_t testsLastFrame_ = 0;
    std::uint64_t pass_ = 0;       // visibility passes so far
};

template <class Visit>
void VisibilitySystem::Cull(std::span<const Frustum> frustums, LayerMask mask, Visit&& visit) {
    Place();
    const std::size_t count = std::min<std::size_t>(frustums.size(), 32);
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        const Cell& cell = cells_[index];
        if (cell.entries.empty() || (cell.layers & mask) == 0) continue;
        std::uint32_t inside = 0;    // frustums holding the whole cell
        std::uint32_t crossing = 0;  // frustums through it: its renderers are tested
        for (std::size_t f = 0; f < count; ++f) {
            const Frustum::Containment side =
                index == kLooseCell ? Frustum::Containment::Crossing : frustums[f].Classify(cell.bounds);
            if (side == Frustum::Containment::Inside) inside |= 1u << f;
            else if (side == Frustum::Containment::Crossing) crossing |= 1u << f;
        }
        if ((inside | crossing) == 0) continue;
        for (const Entry& e : cell.entries) {
            if (!e.renderer || (e.layerBit & mask) == 0) continue;
            std::uint32_t meets = inside;
            for (std::uint32_t rest = crossing; rest != 0; rest &= rest - 1) {
                const int f = std::countr_zero(rest);
                if (frustums[static_cast<std::size_t>(f)].Intersects(e.bounds)) meets |= 1u << f;
            }
            if (meets != 0) visit(*e.renderer, meets);
        }
    }
}

}  // namespace engine
