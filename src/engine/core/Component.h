#pragma once
// Base of every behaviour placed on a scene object. The engine calls the lifecycle hooks in a
// fixed order: Awake when created (or first activated), OnEnable, then Start once before the
// component's first frame (after every component created with it has woken), then every
// frame Update, after all movement LateUpdate, every physics step FixedUpdate; OnDisable and
// OnDestroy on the way out. Components are called in creation order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/InvokeName.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Sequence.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;
class CloneMap;

// What a contact report tells each side about the other.
struct Collision {
    Ref<Collider> collider;       // the other collider
    Ref<GameObject> gameObject;   // its object (the rigid body's object when it has one)
    const std::string* tag = nullptr;  // the other object's tag, valid during the call
    float relativeSpeed = 0.0f;   // metres per second along the contact normal at first touch
    glm::vec3 point{0.0f};        // world position of one contact point
    glm::vec3 normal{0.0f};       // contact normal pointing from the other collider to this one
};

class Component : public Lifetime {
public:
    virtual ~Component();

    // --- lifecycle, called by the engine ---
    virtual void Awake() {}
    virtual void Start() {}
    // The base versions tell the engine the component has no such hook, so the frame's
    // passes stop visiting it (most components, renderers and colliders, have none).
    virtual void Update() { unusedHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics reports (from the physics layer).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Visibility reports (a renderer on this object entered or left every camera's view).
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The window gained or lost focus; `paused` on phones when sent to the background.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // After a copy of a template: point references into the copied hierarchy at the copies.
    virtual void OnCloned(const CloneMap&) {}
    // The object's world pose (its transform or an ancestor's), its layer, or its being marked
    // for destruction changed. Only for components that called WatchObject(); keep it cheap,
    // it runs inside every transform change (usually it queues the component for a later pass).
    virtual void OnObjectChanged() {}

    // A kind that makes sense only once on an object (a body, a layout rectangle) sets this
    // true in its class; adding a second one is then a programmer error (debug builds check).
    static constexpr bool kOnePerObject = false;

    // A copy with the same settings, for Engine::Instantiate; nullptr when not copyable.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // --- the object it lives on ---
    // False for a component not (yet) attached to an object, e.g. one built in a test.
    bool hasOwner() const { return owner_ != nullptr; }
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    // Marked for destruction: itself, its object or an ancestor of its object. It stays
    // readable until the frame's end; its scheduled calls and sequences no longer run.
    bool isDestroyed() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // --- scheduled calls by name, on game time ---
    // The name identifies the call for cancelling (a constant InvokeName, made once); `call`
    // is usually a lambda calling a member. None run once the component is marked for
    // destruction, not even later in the same frame.
    void Invoke(const InvokeName& name, float delay, std::function<void()> call);
    void InvokeRepeating(const InvokeName& name, float firstDelay, float interval, std::function<void()> call);
    void CancelInvoke(const InvokeName& name);
    void CancelInvoke();
    bool IsInvoking(const InvokeName& name) const;
    bool IsInvoking() const;

    // --- timed sequences ---
    // Runs `sequence` at once up to its first wait. Write sequences as member functions
    // (`Sequence Fade();`): a capturing lambda coroutine would outlive its captures. Once the
    // component is marked for destruction its sequences stop and new ones do not start
    // (handle 0).
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    // A sequence that runs at most once at a time: stops the one `slot` holds (if it still
    // runs; 0: none) and starts `sequence`, keeping its handle in `slot`.
    void RestartSequence(SequenceHandle& slot, Sequence sequence);
    void StopAllSequences();

protected:
    Component() = default;
    // Asks for OnObjectChanged from now on, for the component's whole life. For caches that
    // follow the object (world bounds, physics poses) instead of polling it every frame.
    void WatchObject();
    // Copies settings only; the copy belongs to no object until it is added to one.
    Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Engine;
    void EndComponentLife() { EndLife(); }

    // The per-frame hooks, as bits and as indices of the engine's hook lists.
    enum : std::uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4 };
    static constexpr std::size_t kHookCount = 3;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

    // The owner and the flags first: frame passes read them of every component.
    GameObject* owner_ = nullptr;
    std::uint8_t unusedHooks_ = 0;  // hooks found to be the base's empty ones
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;  // marked for removal at the end of the frame
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool watching_ = false;       // wants OnObjectChanged
    std::size_t slot_ = 0;  // index in the engine's component list
    std::size_t hookSlots_[kHookCount] = {kNotListed, kNotListed, kNotListed};  // in the hook lists
};

// Gives a component class its Clone(): `class Foo : public Cloneable<Foo> {...}`, or
// `Cloneable<Foo, Base>` for a component derived from another component.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace engine
