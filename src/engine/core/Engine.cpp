/*
 * Runs the frame loop and the whole life of scene objects and components. Components enter through
 * Register, which lists them for their hooks and for a pending Start; each frame then walks those
 * lists by index. Removal has two stages: Destroy only marks, and DestroyMarked later runs the
 * last hooks and frees the memory. Because a walk may be in progress when something goes, list
 * entries are set to nullptr first and closed up by CompactComponents at the end of the frame or
 * on a scene change. Instantiate and LoadPendingScene are built on the same creation and teardown
 * steps.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "engine/core/AssetCache.h"

namespace engine {

// Both clock marks start at the present reading, so the first Frame measures the time since
// construction instead of the clock's absolute value.
Engine::Engine(const Clock& clock) : clock_(clock) {
    startClock_ = lastClock_ = clock_.Now();
}

// Clearing in the destructor's body, before any member is destroyed, lets OnDisable and OnDestroy
// still reach the systems, scheduler and sequencer.
Engine::~Engine() { Clear(); }

// --- frame loop ---------------------------------------------------------------------------

// Systems are walked by index: a hook may add a system (X::Of on first use), and
// InsertSystem moves the index along when the new one lands before it.
void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& hook) {
    // The size is read again on each turn, so a system added behind the current one is still
    // visited in this phase.
    for (walkingSystem_ = 0; walkingSystem_ < systems_.size(); ++walkingSystem_) hook(*systems_[walkingSystem_].system);
    walkingSystem_ = kNotWalking;
}

void Engine::InsertSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    const SystemOrder order = system->order();
    // upper_bound places the new system after those of equal order, so ties keep the order in
    // which they were added.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](SystemOrder o, const SystemEntry& e) { return o < e.system->order(); });
    const auto index = static_cast<std::size_t>(at - systems_.begin());
    systems_.insert(at, SystemEntry{type, std::move(system)});
    // With the walk at index 2, an insert at 1 moves the running system to 3, and without this
    // step it would run a second time. The new system then misses this phase, while one inserted
    // at 3 is still reached.
    if (walkingSystem_ != kNotWalking && index <= walkingSystem_) ++walkingSystem_;
}

// The frame's order; docs/architecture.md's frame table and Engine.h's list follow it.
void Engine::Frame() {
    const double now = clock_.Now();
    // A clock that steps backwards gives a zero-length frame, never a negative one.
    const double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    time_.unscaledDeltaTime = static_cast<float>(raw);
    time_.unscaledTime += raw;
    time_.realtimeSinceStartup = now - startClock_;
    // The cap applies before the scale: a raw 0.5 s with a maximum of 0.1 and a timeScale of 2
    // gives 0.2 s of game time. A negative timeScale counts as 0, so game time never runs
    // backwards. The unscaled times above are not capped.
    const double scaled = std::min(raw, static_cast<double>(time_.maximumDeltaTime)) * std::max(0.0f, time_.timeScale);
    time_.deltaTime = static_cast<float>(scaled);
    ++time_.frameCount;

    ForEachSystem([this](EngineSystem& s) { s.BeginFrame(*this); });
    RunPendingStarts();
    RunFixedSteps(scaled);

    // Game time moves on only after the physics steps, so FixedUpdate still reads the previous
    // frame's time, while Update and the scheduled calls read the new one.
    time_.time += scaled;
    CallActive(&Component::Update, 0, Component::kUpdateHook);
    scheduler_.Service(time_.time);
    sequencer_.ResumeFrame(time_);
    RunDueTimedDestroys();

    ForEachSystem([this](EngineSystem& s) { s.AfterUpdate(*this); });
    CallActive(&Component::LateUpdate, 1, Component::kLateUpdateHook);
    ForEachSystem([this](EngineSystem& s) { s.LateFrame(*this); });
    sequencer_.ResumeEndOfFrame(time_);

    // Marked objects go before a scene load, so the load's teardown meets only what is left.
    DestroyMarked();
    if (scenes_.loadPending()) LoadPendingScene();
}

// Physics steps: whole steps of game time, at most maxFixedStepsPerFrame per frame.
void Engine::RunFixedSteps(double scaled) {
    fixedAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, an
    // accumulated 0.05 runs two steps and carries 0.01 into the next frame.
    while (fixedAccumulator_ + 1e-9 >= step && steps < time_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        const float frameDelta = time_.deltaTime;
        // Code that reads deltaTime inside a physics step gets the step's length; the frame's own
        // value is put back after the systems' FixedStep.
        time_.deltaTime = time_.fixedDeltaTime;
        CallActive(&Component::FixedUpdate, 2, Component::kFixedUpdateHook);
        ForEachSystem([this](EngineSystem& s) { s.FixedStep(*this, time_.fixedDeltaTime); });
        time_.deltaTime = frameDelta;
        time_.inFixedStep = false;
        RunPendingStarts();
    }
    // At the step limit the whole steps still owed are dropped and only the fraction is kept, so a
    // slow frame leaves no growing backlog. With a step of 0.02 and a limit of 5, 0.17 leaves 0.07
    // after the steps, which becomes 0.01.
    if (steps == time_.maxFixedStepsPerFrame) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
}

// Timed destruction becomes due on game time; it marks, the frame's end removes.
void Engine::RunDueTimedDestroys() {
    for (auto& t : timedDestroys_) {
        if (t.due > time_.time) continue;
        if (GameObject* o = t.object.Get()) Destroy(*o);
        if (Component* c = t.component.Get()) Destroy(*c);
        // Negative means dealt with; the entry is erased after the loop, so the list is not
        // shortened while it is being walked.
        t.due = -1.0;
    }
    std::erase_if(timedDestroys_, [](const Timed& t) { return t.due < 0.0; });
}

void Engine::RunPendingStarts() {
    if (!startsMayRun_) return;
    // Cleared before the pass, so a Register during a Start sets it again and the next call looks
    // once more.
    startsMayRun_ = false;
    // Starting can create components, which start in the same pass.
    while (!pendingStart_.empty()) {
        // The swap leaves pendingStart_ empty to collect what the Starts create, so the batch
        // being walked does not grow.
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        bool startedAny = false;
        for (Component* c : batch) {
            if (!c || c->started_ || c->destroying_) continue;
            if (!c->isActiveAndEnabled() || !c->awoken_) {
                pendingStart_.push_back(c);  // starts once it is enabled and active
                continue;
            }
            // Set before the call, so the component already counts as started while its own Start
            // runs.
            c->started_ = true;
            startedAny = true;
            c->Start();
        }
        // No game code ran, so the ones left still wait for activation (later frames).
        if (!startedAny) break;
    }
}

// Calls one hook on the started, active components of its list. `list` is the index into
// hookLists_ and `bit` the matching flag in unusedHooks_; the two must name the same hook, or
// components would be dropped from the wrong list.
void Engine::CallActive(void (Component::*hook)(), std::size_t list, std::uint8_t bit) {
    std::vector<Component*>& listed = hookLists_[list];
    // Components added during the pass wait for the next one (they have not started).
    const std::size_t count = listed.size();
    for (std::size_t i = 0; i < count && i < listed.size(); ++i) {
        Component* c = listed[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        (c->*hook)();
        // The base's empty hook ran: this component has none, so leave it out from now on.
        if (listed[i] == c && (c->unusedHooks_ & bit)) {
            // Emptied, not erased: erasing would shift the later entries under this loop and make
            // their hookSlots_ wrong.
            listed[i] = nullptr;
            c->hookSlots_[list] = Component::kNotListed;
            listHoles_ = true;
        }
    }
}

// --- objects -----------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o;
}

void Engine::Register(Component& component) {
    // The remembered indexes let Forget empty the component's entries without searching. It goes
    // into every hook list at first; CallActive takes it out of those whose hook turns out to be
    // the empty base one.
    component.slot_ = components_.size();
    components_.push_back(&component);
    for (std::size_t k = 0; k < Component::kHookCount; ++k) {
        component.hookSlots_[k] = hookLists_[k].size();
        hookLists_[k].push_back(&component);
    }
    pendingStart_.push_back(&component);
    startsMayRun_ = true;
}

GameObject& Engine::CopyHierarchy(const GameObject& original, GameObject* parent,
                                  std::vector<std::pair<const GameObject*, GameObject*>>& objectMap,
                                  std::vector<std::pair<const Component*, Component*>>& componentMap) {
    // Created without a parent and made inactive before it is attached, so a copy placed under an
    // active parent does not wake half built.
    GameObject& copy = CreateObject(original.name(), nullptr);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = false;  // woken once the whole copy exists
    copy.RefreshActiveInHierarchy();
    if (parent) copy.transform().SetParent(&parent->transform(), false);
    copy.transform().SetLocalPosition(original.transform().localPosition());
    copy.transform().SetLocalRotation(original.transform().localRotation());
    copy.transform().SetLocalScale(original.transform().localScale());
    objectMap.emplace_back(&original, &copy);
    for (const auto& c : original.components_) {
        if (c->destroying_) continue;
        std::unique_ptr<Component> cloned = c->Clone();
        if (!cloned) {
            spdlog::warn("'{}' has a component that cannot be copied; the copy goes without it", original.name());
            continue;
        }
        Component& added = *cloned;
        // The owner is set before Register, so the component is never listed without one.
        added.owner_ = &copy;
        copy.components_.push_back(std::move(cloned));
        Register(added);
        componentMap.emplace_back(c.get(), &added);
    }
    for (const GameObject* child : original.children_)
        if (!child->destroying_) CopyHierarchy(*child, &copy, objectMap, componentMap);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    std::vector<std::pair<const GameObject*, GameObject*>> objectMap;
    std::vector<std::pair<const Component*, Component*>> componentMap;
    GameObject& root = CopyHierarchy(original, parent, objectMap, componentMap);
    // The map only refers to the two local lists, so OnCloned must not keep it beyond the call. It
    // runs after the whole hierarchy is copied, when a reference to any copied object or component
    // can be resolved.
    const CloneMap map(objectMap, componentMap);
    for (auto& [from, to] : componentMap) to->OnCloned(map);
    // Restore the active flags, then wake the copy as one: every Awake before any OnEnable
    // of a later object would be closer to a template load, but per-object order suffices.
    for (auto& [from, to] : objectMap)
        if (to != &root) {
            // The root stays inactive during this loop, so restoring a child's flag wakes nothing
            // yet; the SetActive below does that. If the original was inactive, the copy stays
            // asleep.
            to->activeSelf_ = from->activeSelf_;
            to->RefreshActiveInHierarchy();
        }
    if (original.activeSelf_) root.SetActive(true);
    return root;
}

void Engine::Destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // At game time 12, a delay of 3 is stored as due at 15, and the object is marked in the
        // first frame whose time reaches that. A delay of zero or less marks at once.
        timedDestroys_.push_back({time_.time + delay, Ref<GameObject>(object), {}});
        return;
    }
    if (object.destroying_) return;
    object.destroying_ = true;
    anyMarked_ = true;
    if (object.watched_) object.NotifyWatchers();  // its components now read as inactive
}

void Engine::Destroy(Component& component, float delay) {
    if (delay > 0.0f) {
        timedDestroys_.push_back({time_.time + delay, {}, Ref<Component>(component)});
        return;
    }
    if (component.destroying_) return;
    // Disabled at once, gone at the end of the frame.
    if (component.enabledCalled_) {
        // Cleared before the hook, so OnDisable runs once even if it destroys its own component
        // again. For a whole object, OnDisable waits until Teardown.
        component.enabledCalled_ = false;
        component.OnDisable();
    }
    component.destroying_ = true;
    anyMarked_ = true;
}

void Engine::DestroyImmediate(GameObject& object) {
    // The order matters: the hooks run while the hierarchy is intact, then it is detached, then
    // freed. The reference is invalid afterwards.
    Teardown(object);
    Unlink(object);
    FreeUnlinked();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because LoadPendingScene tests only objects without a parent; the
    // whole hierarchy is kept with it.
    object.transform().root().gameObject().keepOnSceneLoad_ = true;
}

void Engine::Teardown(GameObject& object) {
    // Walks a copy of the child list, since a child's hooks may change the real one.
    for (GameObject* child : std::vector<GameObject*>(object.children_)) Teardown(*child);
    object.destroying_ = true;
    // Index loops: a hook may add components to the object it is leaving.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.EndedLife()) continue;
        c.destroying_ = true;
        // A component that never awoke gets no OnDestroy, but is still forgotten.
        if (c.awoken_) c.OnDestroy();
        Forget(c);
    }
}

void Engine::Forget(Component& c) {
    listHoles_ = true;
    scheduler_.CancelAll(c);
    sequencer_.StopAll(c);
    c.EndComponentLife();
    // The entry is emptied only if it still holds this component, so an outdated index cannot
    // remove another one.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
    for (std::size_t k = 0; k < Component::kHookCount; ++k) {
        const std::size_t slot = c.hookSlots_[k];
        if (slot < hookLists_[k].size() && hookLists_[k][slot] == &c) hookLists_[k][slot] = nullptr;
        c.hookSlots_[k] = Component::kNotListed;
    }
    // No index is kept for this list, so it has to be searched.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::CompactComponents() {
    if (!listHoles_) return;
    listHoles_ = false;
    std::erase(components_, nullptr);
    // Closing the gaps moves entries, so the indexes are written anew: in [A, nullptr, C], C goes
    // from 2 to 1. This must not happen during a walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    for (std::size_t k = 0; k < Component::kHookCount; ++k) {
        std::erase(hookLists_[k], nullptr);
        for (std::size_t i = 0; i < hookLists_[k].size(); ++i) hookLists_[k][i]->hookSlots_[k] = i;
    }
    std::erase(pendingStart_, nullptr);
}

// Frees an object (already torn down) and its children, and unhooks it from its parent.
// The component list keeps its empty slots until the end of the frame, since a frame pass
// may be walking it.
void Engine::Unlink(GameObject& object) {
    if (object.EndedLife()) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Ending the life is what FreeUnlinked looks for; the children are owned by objects_ as
        // well, so each must be ended here to be freed.
        o->EndObjectLife();
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    if (GameObject* p = object.parent_) std::erase(p->children_, &object);
    object.parent_ = nullptr;
    object.RefreshActiveInHierarchy();
}

void Engine::FreeUnlinked() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->EndedLife(); });
}

void Engine::DestroyMarked() {
    while (anyMarked_) {
        // Cleared before the pass: an OnDestroy that marks something more sets it again and causes
        // another round.
        anyMarked_ = false;
        // Loose components first, then whole objects (topmost marked ancestor only).
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject& o = *objects_[i];
            // Components of a marked object are left to Teardown, which handles them together with
            // their object.
            if (o.destroying_) continue;
            for (std::size_t k = 0; k < o.components_.size();) {
                Component& c = *o.components_[k];
                if (c.destroying_ && !c.EndedLife()) {
                    // OnDisable already ran in Destroy, so only OnDestroy is left.
                    if (c.awoken_) c.OnDestroy();
                    Forget(c);
                    // OnDestroy may have added components; find this one again.
                    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                           [&](const auto& p) { return p.get() == &c; });
                    o.components_.erase(it);
                } else {
                    ++k;
                }
            }
        }
        std::vector<GameObject*> roots;
        for (auto& o : objects_) {
            if (!o->destroying_ || o->EndedLife()) continue;
            bool ancestorMarked = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroying_) { ancestorMarked = true; break; }
            // Teardown and Unlink take the children along, so when a parent and its child are both
            // marked only the parent is listed.
            if (!ancestorMarked) roots.push_back(o.get());
        }
        // Every root is torn down before any is unlinked, so the hooks of one can still reach the
        // objects of another.
        for (GameObject* r : roots) Teardown(*r);
        for (GameObject* r : roots) Unlink(*r);
        if (!roots.empty()) FreeUnlinked();
    }
    CompactComponents();
}

GameObject* Engine::Find(std::string_view name) const {
    // Searches in creation order, so the oldest match wins. Objects marked for destruction are
    // passed over although they exist until the frame ends.
    for (const auto& o : objects_)
        if (o->name() == name && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag && !o->destroying_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// --- scenes and services ------------------------------------------------------------------

std::size_t Engine::UnloadUnusedAssets() { return AssetCaches::PurgeUnused(); }

void Engine::LoadPendingScene() {
    // The request is taken out first, so a load asked for by the builder is kept for a later
    // frame. An unknown name is dropped and the present scene stays.
    const std::string name = std::exchange(scenes_.pending_, std::string());
    auto it = scenes_.builders_.find(name);
    if (it == scenes_.builders_.end()) return;
    ForEachSystem([this](EngineSystem& s) { s.BeforeSceneChange(*this); });
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepOnSceneLoad_) roots.push_back(o.get());
    for (GameObject* r : roots) Teardown(*r);
    for (GameObject* r : roots) Unlink(*r);
    FreeUnlinked();
    CompactComponents();
    // The callbacks run between the scenes: the old objects are gone, and the name and load count
    // change only afterwards, before the builder runs.
    for (auto& cb : sceneChangeCallbacks_) cb();
    scenes_.active_ = name;
    ++scenes_.loads_;
    const SceneManager::Builder builder = it->second;  // the builder may register scenes
    builder(*this);
}

void Engine::SetApplicationFocus(bool hasFocus) {
    // Components added by a callback are not called in this pass. Unlike the frame hooks, this
    // also reaches components that have not started yet.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
}

void Engine::SetApplicationPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::Clear() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (GameObject* r : roots) Teardown(*r);
    // All lives end before the first object is freed, so nothing destroyed below sees another
    // object as still living.
    for (auto& o : objects_) o->EndObjectLife();
    objects_.clear();
    components_.clear();
    for (auto& listed : hookLists_) listed.clear();
    pendingStart_.clear();
    listHoles_ = false;
    timedDestroys_.clear();
}

// --- CloneMap -----------------------------------------------------------------------------

GameObject* CloneMap::Map(const GameObject* original) const {
    // An object outside the copied hierarchy gives nullptr, which the Ref version of Map turns
    // into keeping the original reference.
    for (auto& [from, to] : objects_)
        if (from == original) return to;
    return nullptr;
}

Component* CloneMap::Map(const Component* original) const {
    for (auto& [from, to] : components_)
        if (from == original) return to;
    return nullptr;
}

Transform* CloneMap::Map(const Transform* original) const {
    if (!original) return nullptr;
    // A transform is mapped through its object, since each copied object has its own.
    GameObject* o = Map(&original->gameObject());
    return o ? &o->transform() : nullptr;
}

}  // namespace engine
