#include "engine/VisibilitySystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Prefetch.h"
#include "engine/Renderer.h"

namespace engine {

VisibilitySystem& VisibilitySystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<VisibilitySystem>()) return *existing;
    return engine.AddSystem(std::make_unique<VisibilitySystem>());
}

void VisibilitySystem::Register(Renderer& r) {
    if (r.registered_) return;
    r.registered_ = true;
    r.slot_ = renderers_.size();
    r.visible_ = false;
    r.tested_ = false;
    renderers_.push_back(&r);
    ++rendererCount_;
}

void VisibilitySystem::Unregister(Renderer& r) {
    if (!r.registered_) return;
    r.registered_ = false;
    if (r.slot_ < renderers_.size() && renderers_[r.slot_] == &r) {
        renderers_[r.slot_] = nullptr;  // the pass may be walking the list
        holes_ = true;
        --rendererCount_;
    }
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

void VisibilitySystem::Compact() {
    std::erase(renderers_, nullptr);
    for (std::size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
    holes_ = false;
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

bool VisibilitySystem::Sees(const Renderer& r) const {
    const LayerMask layerBit = Layers::Bit(r.gameObject().layer());
    const Aabb& box = r.bounds();
    for (const View& v : views_)
        if ((v.mask & layerBit) != 0 && v.frustum.Intersects(box)) return true;
    return false;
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

namespace {

// The pass reads a few fields of every renderer and of its object, thousands of them spread
// over the heap, so it waits on memory more than it computes: loads are started this many
// renderers ahead (the object's once its renderer has arrived).
constexpr std::size_t kRendererAhead = 16;
constexpr std::size_t kObjectAhead = 8;
constexpr std::size_t kObjectHotBytes = 64;  // an object's flags, layer and transform version

}  // namespace

void VisibilitySystem::LateFrame(Engine&) {
    if (holes_) Compact();
    const bool viewsChanged = GatherViews();
    testsLastFrame_ = 0;
    // Hooks may add renderers (they wait for the next pass) or remove them (their slot empties).
    const std::size_t count = renderers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kRendererAhead < count)
            if (const Renderer* ahead = renderers_[i + kRendererAhead]) Prefetch(*ahead);
        if (i + kObjectAhead < count)
            if (const Renderer* ahead = renderers_[i + kObjectAhead]) Prefetch(ahead->gameObject(), kObjectHotBytes);
        Renderer* r = renderers_[i];
        if (!r) continue;
        bool seen = false;
        if (!r->isActiveAndEnabled()) {
            r->tested_ = false;
            // A deactivated object's components are off: it goes unseen without a call.
            if (r->visible_ && !r->gameObject().activeInHierarchy()) {
                r->visible_ = false;
                continue;
            }
        } else {
            r->bounds();  // refreshes boundsRevision_ when the object moved
            const int layer = r->gameObject().layer();
            if (viewsChanged || !r->tested_ || r->testedRevision_ != r->boundsRevision_ || r->testedLayer_ != layer) {
                seen = Sees(*r);
                testsLastFrame_ += views_.size();
                r->tested_ = true;
                r->testedRevision_ = r->boundsRevision_;
                r->testedLayer_ = layer;
            } else {
                seen = r->visible_;
            }
        }
        if (seen == r->visible_) continue;
        r->visible_ = seen;
        Notify(*r, seen);
    }
}

}  // namespace engine
