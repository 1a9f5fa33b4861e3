#pragma once
// The engine: owns the scene objects and runs the frame loop.
//
// One frame (Engine::Frame, the only place that says the order):
//   1. systems' BeginFrame            (input, interface routing)
//   2. pending Starts
//   3. physics steps, each: FixedUpdate, systems' FixedStep, Starts of what they created
//   4. Update
//   5. scheduled calls
//   6. sequences (frame, time and condition waits)
//   7. timed destruction that has come due (marks only)
//   8. systems' AfterUpdate           (animation, tweens)
//   9. LateUpdate
//  10. systems' LateFrame             (visibility, audio listener, particles)
//  11. end-of-frame sequences
//  12. deferred destruction
//  13. a pending scene load
// Within a system phase, systems run by their SystemOrder (EngineSystem.h).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sequencer.h"
#include "engine/core/Time.h"

namespace engine {

class Random;

class Engine {
public:
    explicit Engine(const Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- frame loop ---
    void Frame();
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies `original` with its children and every component's settings. References held by
    // the copied components to objects inside the copied hierarchy are pointed at the copies.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Removes at the end of this frame, or after `delay` game seconds.
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Removes now, running OnDisable and OnDestroy; not from inside the object's own calls.
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* Find(std::string_view name) const;  // an active object by name
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = ComponentCast<T>(c); t && c->isActiveAndEnabled()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = ComponentCast<T>(c); t && c->isActiveAndEnabled()) out.push_back(t);
        return out;
    }
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- services ---
    Scheduler& scheduler() { return scheduler_; }
    Sequencer& sequencer() { return sequencer_; }
    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    // Frees cached assets that nothing references any more.
    std::size_t UnloadUnusedAssets();
    // Things to do at every scene change and on quit (the stored settings checkpoint).
    void OnSceneChange(std::function<void()> callback) { sceneChangeCallbacks_.push_back(std::move(callback)); }

    // Adds a system at its SystemOrder's place (after those of equal order). One added
    // while its phase runs joins it when its place is still ahead.
    template <class S> S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        InsertSystem(std::type_index(typeid(S)), std::move(system));
        return ref;
    }
    template <class S> S* GetSystem() const {
        for (const auto& s : systems_)
            if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.system.get());
        return nullptr;
    }

    // The window gained or lost focus: OnApplicationFocus on every live component.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    // Destroys every object now (used on quit and by tests), surviving ones too.
    void Clear();
    // Asks the application's loop to end after this frame (the game's quit).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void InsertSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void ForEachSystem(const std::function<void(EngineSystem&)>& hook);
    void RunFixedSteps(double scaled);
    void RunDueTimedDestroys();
    void RunPendingStarts();
    void CallActive(void (Component::*hook)(), std::size_t list, std::uint8_t bit);
    void DestroyMarked();
    void Teardown(GameObject& object);  // OnDisable/OnDestroy of the hierarchy, children first
    void Unlink(GameObject& object);  // ends the hierarchy's life; FreeUnlinked frees it
    void FreeUnlinked();
    void Forget(Component& component);
    void CompactComponents();
    void LoadPendingScene();
    GameObject& CopyHierarchy(const GameObject& original, GameObject* parent,
                              std::vector<std::pair<const GameObject*, GameObject*>>& objectMap,
                              std::vector<std::pair<const Component*, Component*>>& componentMap);
    void Wake(GameObject& object);

    const Clock& clock_;
    Time time_;
    double startClock_ = 0.0;
    double lastClock_ = 0.0;
    double fixedAccumulator_ = 0.0;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;               // creation order; nullptr once gone
    std::vector<Component*> pendingStart_;  // not started yet: new, or waiting on an inactive object
    // Something may start since the last start pass: a component was added, an object became
    // active or a component was enabled. Without it the waiting ones are not looked at again
    // (a pool of inactive creatures would otherwise be checked every frame).
    bool startsMayRun_ = false;
    // Per hook (Update, LateUpdate, FixedUpdate): the components that may have one, in
    // creation order; nullptr once gone or found to have none.
    std::vector<Component*> hookLists_[Component::kHookCount];
    bool anyMarked_ = false;
    bool listHoles_ = false;  // a component or hook list has an empty slot to compact
    bool quitRequested_ = false;
    struct Timed {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<Timed> timedDestroys_;

    Scheduler scheduler_;
    Sequencer sequencer_;
    SceneManager scenes_;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    std::vector<SystemEntry> systems_;  // by SystemOrder, then by when they were added
    static constexpr std::size_t kNotWalking = static_cast<std::size_t>(-1);
    std::size_t walkingSystem_ = kNotWalking;  // index ForEachSystem is at
    std::vector<std::function<void()>> sceneChangeCallbacks_;
};

// Maps objects and components of a template to their copies, for Component::OnCloned.
class CloneMap {
public:
    CloneMap(const std::vector<std::pair<const GameObject*, GameObject*>>& objects,
             const std::vector<std::pair<const Component*, Component*>>& components)
        : objects_(objects), components_(components) {}
    GameObject* Map(const GameObject* original) const;
    Component* Map(const Component* original) const;
    template <class T> Ref<T> Map(const Ref<T>& ref) const {
        if constexpr (std::is_base_of_v<GameObject, T>) {
            GameObject* mapped = Map(static_cast<const GameObject*>(ref.Get()));
            return mapped ? Ref<T>(static_cast<T*>(mapped)) : ref;
        } else {
            Component* mapped = Map(static_cast<const Component*>(ref.Get()));
            return mapped ? Ref<T>(static_cast<T*>(mapped)) : ref;
        }
    }
    Transform* Map(const Transform* original) const;

private:
    const std::vector<std::pair<const GameObject*, GameObject*>>& objects_;
    const std::vector<std::pair<const Component*, Component*>>& components_;
};

}  // namespace engine
