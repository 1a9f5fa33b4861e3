#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// Objects are created, copied and destroyed through the Engine, which owns them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/DebugCheck.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Engine;

class GameObject : public Lifetime {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }  // itself and every ancestor active
    // Activating calls Awake (first time) and OnEnable on the components now active in the
    // hierarchy; deactivating calls OnDisable on them.
    void SetActive(bool active);
    bool isDestroyed() const { return destroying_; }

    GameObject* parent() const;
    const std::vector<GameObject*>& children() const { return children_; }

    // Constructs T with `args`, attaches it and runs Awake and OnEnable when the object is active.
    // A kind allowed once per object (T::kOnePerObject) must not be there yet (checked in debug
    // builds).
    template <class T, class... A> T& AddComponent(A&&... args) {
        if constexpr (T::kOnePerObject)
            VELMORA_DEBUG_CHECK(GetComponent<T>() == nullptr, "a component allowed once per object was added twice");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into `out` (emptied first), for a per-frame pass that keeps its list.
    template <class T> void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
    }
    // Depth first, this object first; inactive objects are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    void EndObjectLife() { EndLife(); }
    static bool IsGone(const Component& c);
    void PropagateActive(bool nowActive);
    // Recomputes activeInHierarchy_ here and below after activeSelf_ or parent_ changed.
    void RefreshActiveInHierarchy();
    // OnObjectChanged on the components that watch this object.
    void NotifyWatchers();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
    }

    // What per-frame passes read of every object comes first: the flags, the layer and, at
    // the start of the transform, its version all lie within the object's first 64 bytes.
    Engine* engine_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and all its ancestors, kept current
    bool destroying_ = false;       // marked for removal at the end of the frame
    bool keepOnSceneLoad_ = false;  // survives scene changes (roots only)
    bool watched_ = false;          // some component called WatchObject (stays set)
    Transform transform_;
    GameObject* parent_ = nullptr;  // owned by the engine like this object; cleared before it goes
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
