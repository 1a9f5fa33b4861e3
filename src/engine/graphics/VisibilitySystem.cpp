#include "engine/graphics/VisibilitySystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/graphics/Camera.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace engine {

namespace {
// Grid coordinates are clamped to this: far-off boxes share the outermost cells rather than
// overflow the coordinates.
constexpr float kCellLimit = static_cast<float>(1 << 30);
}  // namespace

VisibilitySystem& VisibilitySystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<VisibilitySystem>()) return *existing;
    return engine.AddSystem(std::make_unique<VisibilitySystem>());
}

VisibilitySystem::~VisibilitySystem() {
    for (Renderer* r : renderers_)
        if (r) r->system_ = nullptr;
}

void VisibilitySystem::Register(Renderer& r) {
    if (r.system_) return;
    r.system_ = this;
    r.slot_ = renderers_.size();
    r.visible_ = false;
    r.cell_ = kNoCell;
    r.touched_ = false;
    renderers_.push_back(&r);
    ++rendererCount_;
    Touch(r);
}

void VisibilitySystem::Unregister(Renderer& r) {
    if (r.system_ != this) return;
    r.system_ = nullptr;
    if (r.slot_ < renderers_.size() && renderers_[r.slot_] == &r) {
        renderers_[r.slot_] = nullptr;  // the pass may be walking the list
        holes_ = true;
        --rendererCount_;
    }
    if (r.touched_) {
        touched_[r.touchSlot_] = nullptr;
        r.touched_ = false;
    }
    if (r.cell_ != kNoCell) {
        Cell& cell = cells_[r.cell_];
        cell.entries[r.entry_].renderer = nullptr;  // a pass may be walking the cell
        cell.holes = true;
        cell.changed = true;
        Note(r.cell_);
        r.cell_ = kNoCell;
    }
}

void VisibilitySystem::Touch(Renderer& r) {
    if (r.system_ != this || r.touched_) return;
    r.touched_ = true;
    r.touchSlot_ = touched_.size();
    touched_.push_back(&r);
}

void VisibilitySystem::TouchAll() {
    for (Renderer* r : renderers_)
        if (r) Touch(*r);
}

void VisibilitySystem::Register(Camera& c) {
    if (c.registered_) return;
    c.registered_ = true;
    cameras_.push_back(&c);
}

void VisibilitySystem::Unregister(Camera& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    std::erase(cameras_, &c);
}

void VisibilitySystem::SetCellSize(float metres) {
    if (!(metres > 0.0f) || !std::isfinite(metres)) {
        spdlog::warn("VisibilitySystem: cell size {} needs to be a finite number above 0; kept {}", metres, cellSize_);
        return;
    }
    cellSize_ = metres;  // the grid is rebuilt at the start of the next pass
}

void VisibilitySystem::CompactRenderers() {
    std::erase(renderers_, nullptr);
    for (std::size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
    holes_ = false;
}

void VisibilitySystem::CompactCell(Cell& cell) {
    std::erase_if(cell.entries, [](const Entry& e) { return e.renderer == nullptr; });
    for (std::size_t i = 0; i < cell.entries.size(); ++i)
        cell.entries[i].renderer->entry_ = static_cast<std::uint32_t>(i);
    cell.holes = false;
    cell.loose = true;
}

void VisibilitySystem::Note(std::uint32_t index) {
    Cell& cell = cells_[index];
    if (cell.noted) return;
    cell.noted = true;
    noted_.push_back(index);
}

void VisibilitySystem::Remove(Renderer& r) {
    if (r.cell_ == kNoCell) return;
    Note(r.cell_);
    Cell& cell = cells_[r.cell_];
    const std::uint32_t at = r.entry_;
    if (at + 1 != cell.entries.size()) {
        cell.entries[at] = cell.entries.back();
        if (Renderer* moved = cell.entries[at].renderer) moved->entry_ = at;
    }
    cell.entries.pop_back();
    cell.changed = true;
    cell.loose = true;
    r.cell_ = kNoCell;
}

std::int32_t VisibilitySystem::Coordinate(float v) const {
    // Rounded down by hand: the limits are whole numbers, so clamping first gives the same
    // cell as flooring first, without a call to floor.
    const float q = std::clamp(v / gridCellSize_, -kCellLimit, kCellLimit);
    const auto towardZero = static_cast<std::int32_t>(q);
    return static_cast<float>(towardZero) > q ? towardZero - 1 : towardZero;
}

VisibilitySystem::Slot VisibilitySystem::SlotFor(const Aabb& b) const {
    const glm::vec3 size = b.size();
    const bool finite = std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
                        std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
    if (!finite || size.x > gridCellSize_ || size.z > gridCellSize_) return Slot{};
    const glm::vec3 c = b.center();
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Coordinate(c.x))) << 32) |
                              static_cast<std::uint32_t>(Coordinate(c.z));
    return Slot{true, key};
}

float VisibilitySystem::LowestIn(std::int32_t coordinate) const {
    // Coordinate() never falls as its argument rises (each step rounds monotonically), so
    // the finite floats mapping to `coordinate` or above are one run, up to the largest:
    // searched for over the floats in order, as integers.
    const auto order = [](float v) {  // the floats' order, kept by unsigned integers
        const auto bits = std::bit_cast<std::uint32_t>(v);
        return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    };
    const auto value = [](std::uint32_t key) {
        return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7fffffffu : ~key);
    };
    std::uint32_t lo = order(std::numeric_limits<float>::lowest());
    std::uint32_t hi = order(std::numeric_limits<float>::max());
    if (Coordinate(value(lo)) >= coordinate) return value(lo);
    while (hi - lo > 1) {  // Coordinate(value(lo)) < coordinate <= Coordinate(value(hi))
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (Coordinate(value(mid)) >= coordinate) hi = mid;
        else lo = mid;
    }
    return value(hi);
}

bool VisibilitySystem::StaysIn(const Cell& cell, const Aabb& b) const {
    // A centre within the cell's finite range comes from finite x and z bounds (an infinite
    // or missing one makes it infinite or not a number); y is checked on its own.
    const float x = (b.min.x + b.max.x) * 0.5f;
    const float z = (b.min.z + b.max.z) * 0.5f;
    return x >= cell.centresFrom.x && x < cell.centresTo.x && z >= cell.centresFrom.y && z < cell.centresTo.y &&
           std::isfinite(b.min.y) && std::isfinite(b.max.y) && b.max.x - b.min.x <= gridCellSize_ &&
           b.max.z - b.min.z <= gridCellSize_;
}

std::uint32_t VisibilitySystem::CellAt(const Slot& slot) {
    if (cells_.empty()) cells_.emplace_back();  // the one-by-one list
    if (!slot.grid) return kLooseCell;
    const auto [it, added] = cellIndex_.try_emplace(slot.key, static_cast<std::uint32_t>(cells_.size()));
    if (added) {
        const std::uint32_t region = RegionOf(slot.key, it->second);
        Cell& cell = cells_.emplace_back();
        cell.slot = slot;
        cell.region = region;
        const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.key >> 32));
        const auto z = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.key));
        const auto upTo = [this](std::int32_t k) {  // the next cell's start; none past the last
            return k >= static_cast<std::int32_t>(kCellLimit) ? std::numeric_limits<float>::infinity() : LowestIn(k + 1);
        };
        cell.centresFrom = {LowestIn(x), LowestIn(z)};
        cell.centresTo = {upTo(x), upTo(z)};
    }
    return it->second;
}

std::uint32_t VisibilitySystem::RegionOf(std::uint64_t cellKey, std::uint32_t cell) {
    // Arithmetic shifts: cells -4..-1 share a region, as 0..3 do.
    const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(cellKey >> 32)) >> kRegionShift;
    const auto z = static_cast<std::int32_t>(static_cast<std::uint32_t>(cellKey)) >> kRegionShift;
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                              static_cast<std::uint32_t>(z);
    const auto [it, added] = regionIndex_.try_emplace(key, static_cast<std::uint32_t>(regions_.size()));
    if (added) regions_.emplace_back();
    regions_[it->second].members.push_back(cell);
    return it->second;
}

void VisibilitySystem::Settle(Renderer& r) {
    if (r.isActiveAndEnabled()) {
        const Aabb& bounds = r.bounds();
        if (!bounds.IsEmpty()) {
            // Most moves stay in the cell (a creature's part, mostly): known without the slot.
            const bool stays = r.cell_ != kNoCell && r.cell_ != kLooseCell && StaysIn(cells_[r.cell_], bounds);
            const Slot slot = stays ? cells_[r.cell_].slot : SlotFor(bounds);
            const LayerMask layerBit = Layers::Bit(r.gameObject().layer());
            if (r.cell_ != kNoCell && cells_[r.cell_].slot == slot) {
                // Moved within its cell (a creature's part, mostly): updated where it sits. The
                // cell's box only grows, which the tests allow (it must hold every entry).
                Cell& cell = cells_[r.cell_];
                Entry& entry = cell.entries[r.entry_];
                entry.bounds = bounds;
                entry.layerBit = layerBit;
                if (slot.grid) {
                    // A grid cell's boxes are finite and not empty: growing by both corners
                    // comes to the same as growing the min by the min and the max by the max.
                    cell.bounds.min = glm::min(cell.bounds.min, bounds.min);
                    cell.bounds.max = glm::max(cell.bounds.max, bounds.max);
                } else {
                    cell.bounds.Encapsulate(bounds);
                }
                cell.layers |= layerBit;
                cell.changed = true;
                Note(r.cell_);
                return;
            }
            Remove(r);
            const std::uint32_t index = CellAt(slot);
            Cell& cell = cells_[index];
            Entry entry;
            entry.bounds = bounds;
            entry.layerBit = layerBit;
            entry.visible = r.visible_;
            entry.renderer = &r;
            r.cell_ = index;
            r.entry_ = static_cast<std::uint32_t>(cell.entries.size());
            cell.entries.push_back(entry);
            cell.bounds.Encapsulate(bounds);
            cell.layers |= entry.layerBit;
            cell.changed = true;
            Note(index);
            return;
        }
    }
    Remove(r);
    // Not placed: disabled, on an inactive object, or with nothing to bound. A deactivated
    // object's components are off, so it goes unseen without a call.
    if (!r.visible_) return;
    r.visible_ = false;
    if (r.gameObject().activeInHierarchy()) lost_.emplace_back(r);
}

bool VisibilitySystem::GatherViews() {
    views_.swap(lastViews_);
    views_.clear();
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        View v;
        v.viewProjection = c->viewProjectionMatrix();
        v.frustum = Frustum(v.viewProjection);
        v.mask = c->cullingMask;
        views_.push_back(v);
    }
    if (views_.size() != lastViews_.size()) return true;
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i].viewProjection != lastViews_[i].viewProjection || views_[i].mask != lastViews_[i].mask)
            return true;
    return false;
}

bool VisibilitySystem::Sees(const Entry& e) const {
    for (const View& v : views_)
        if ((v.mask & e.layerBit) != 0 && v.frustum.Intersects(e.bounds)) return true;
    return false;
}

VisibilitySystem::Seen VisibilitySystem::Classify(const Aabb& bounds, LayerMask layers) {
    bool some = false;
    for (const View& v : views_) {
        if ((v.mask & layers) == 0) continue;
        ++testsLastFrame_;
        const Frustum::Containment side = v.frustum.Classify(bounds);
        if (side == Frustum::Containment::Outside) continue;
        if (side == Frustum::Containment::Inside && (v.mask & layers) == layers) return Seen::All;
        some = true;
    }
    return some ? Seen::Some : Seen::None;
}

void VisibilitySystem::GatherRegion(Region& region) {
    region.bounds = Aabb{};
    region.layers = 0;
    region.cells = 0;
    for (std::uint32_t index : region.members) {
        const Cell& cell = cells_[index];
        if (cell.entries.empty()) continue;
        region.bounds.Encapsulate(cell.bounds);
        region.layers |= cell.layers;
        ++region.cells;
    }
    region.stale = false;
}

VisibilitySystem::Seen VisibilitySystem::ClassifyInRegion(const Cell& cell) {
    // A region of one cell would only test the same box twice.
    Region& region = regions_[cell.region];
    if (region.cells > 1) {
        if (region.testedPass != pass_) {
            region.seen = Classify(region.bounds, region.layers);
            region.testedPass = pass_;
        }
        // Outside for a view holds for every box within; so does inside.
        if (region.seen != Seen::Some) return region.seen;
    }
    return Classify(cell.bounds, cell.layers);
}

void VisibilitySystem::Notify(Renderer& r, bool visible) {
    GameObject& object = r.gameObject();
    const Ref<GameObject> alive(object);
    // Index loop: a hook may add components, or destroy this object.
    for (std::size_t i = 0; alive && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (visible) c->OnBecameVisible();
        else c->OnBecameInvisible();
    }
}

void VisibilitySystem::SetVisible(Entry& e, bool visible) {
    if (e.visible == visible) return;
    e.visible = visible;
    Renderer& r = *e.renderer;  // `e` may be a hole after the reports below
    r.visible_ = visible;
    Notify(r, visible);
}

void VisibilitySystem::Place() {
    if (holes_) CompactRenderers();
    for (std::uint32_t index : noted_)
        if (cells_[index].holes) CompactCell(cells_[index]);
    if (cellSize_ != gridCellSize_) {
        gridCellSize_ = cellSize_;
        for (Renderer* r : renderers_)
            if (r) r->cell_ = kNoCell;
        cells_.clear();
        cellIndex_.clear();
        regions_.clear();
        regionIndex_.clear();
        noted_.clear();
        TouchAll();
    }
    if (const unsigned edits = Mesh::boundsEdits(); edits != meshEdits_) {
        meshEdits_ = edits;  // some mesh changed shape: every renderer may have new bounds
        TouchAll();
    }
    // Nothing here calls out, so the list cannot change under the loop.
    for (Renderer* r : touched_) {
        if (!r) continue;
        r->touched_ = false;
        Settle(*r);
    }
    touched_.clear();
    // Only the cells something happened to since the last placing: the rest hold still.
    for (std::uint32_t index : noted_) {
        Cell& cell = cells_[index];
        cell.noted = false;
        if (cell.changed && index != kLooseCell) regions_[cell.region].stale = true;
        if (!cell.loose) continue;
        cell.bounds = Aabb{};
        cell.layers = 0;
        for (const Entry& e : cell.entries) {
            cell.bounds.Encapsulate(e.bounds);
            cell.layers |= e.layerBit;
        }
        cell.loose = false;
    }
    noted_.clear();
    for (Region& region : regions_)
        if (region.stale) GatherRegion(region);
}

void VisibilitySystem::LateFrame(Engine&) {
    testsLastFrame_ = 0;
    Place();

    // From here on hooks run: they may touch renderers (looked at next pass), add them (the
    // same) or remove them (their entry becomes a hole), but cells and entries stay put.
    for (Ref<Renderer>& lost : lost_)
        if (Renderer* r = lost.Get(); r && !r->visible_) Notify(*r, false);
    lost_.clear();

    const bool viewsChanged = GatherViews();
    ++pass_;
    // The views stay as gathered while the hooks run (only the cameras' list may change).
    const std::size_t viewCount = views_.size();
    std::size_t entryTests = 0;
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        Cell& cell = cells_[index];
        if (cell.entries.empty() || (!cell.changed && !viewsChanged)) continue;
        const Seen seen = index == kLooseCell ? Seen::Some
                          : viewsChanged      ? ClassifyInRegion(cell)
                                              : Classify(cell.bounds, cell.layers);
        if (!cell.changed && seen == cell.last && seen != Seen::Some) continue;
        cell.last = seen;
        cell.changed = false;
        for (std::size_t i = 0; i < cell.entries.size(); ++i) {
            Entry& e = cell.entries[i];
            if (!e.renderer) continue;
            bool visible = seen == Seen::All;
            if (seen == Seen::Some) {
                visible = Sees(e);
                entryTests += viewCount;
            }
            SetVisible(e, visible);
        }
    }
    testsLastFrame_ += entryTests;
}

}  // namespace engine
