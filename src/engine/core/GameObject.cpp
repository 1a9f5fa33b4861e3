#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::parent() const { return parent_; }

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the children agree with an unchanged parent
    activeInHierarchy_ = now;
    if (now) engine_->startsMayRun_ = true;  // its waiting components may start now
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (watched_) NotifyWatchers();
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (GameObject* child : children_) child->SetLayerRecursively(layer);
}

void GameObject::NotifyWatchers() {
    // Index loop: a watcher must not add components here, but one that does is not a crash.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.watching_ && !c.destroying_) c.OnObjectChanged();
    }
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

// Runs the enable or disable hooks of every component of the hierarchy whose activity
// changed. Children that are inactive themselves are unaffected.
void GameObject::PropagateActive(bool nowActive) {
    if (destroying_) return;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        if (nowActive) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy()) {
                c.enabledCalled_ = true;
                c.OnEnable();
            }
        } else {
            // Deactivating an object ends its sequences; its scheduled calls keep their time.
            engine_->sequencer().StopAll(c);
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
        }
    }
    const std::vector<GameObject*> kids = children_;  // a hook may re-parent
    for (GameObject* child : kids)
        if (child->activeSelf_) child->PropagateActive(nowActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> owned) {
    Component& c = *owned;
    c.owner_ = this;
    if (c.watching_) watched_ = true;
    components_.push_back(std::move(owned));
    engine_->Register(c);
    if (activeInHierarchy() && !destroying_) {
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_ && !c.destroying_ && !c.enabledCalled_ && activeInHierarchy()) {
            c.enabledCalled_ = true;
            c.OnEnable();
        }
    }
    return c;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

bool GameObject::IsGone(const Component& c) { return c.destroying_; }

}  // namespace engine
