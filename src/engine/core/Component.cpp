/*
 * Keeps the flags that decide when enable hooks run, and passes timed calls and sequences to the
 * engine's scheduler and sequencer. The engine is reached through owner_, so scheduling and
 * sequences need an attached component, while SetEnabled and the state queries also work without
 * one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::WatchObject() {
    watching_ = true;
    if (owner_) owner_->watched_ = true;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled && owner_) owner_->engine().startsMayRun_ = true;  // it may start now
    // Before Awake, or without an owner, only the flag is recorded and no hook runs.
    if (!owner_ || destroying_ || !awoken_) return;
    if (enabled && owner_->activeInHierarchy() && !enabledCalled_) {
        // Set before the hook runs, so an OnEnable that disables its own component gets the
        // matching OnDisable at once.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && !destroying_ && !owner_->destroying_ && owner_->activeInHierarchy();
}

bool Component::isDestroyed() const {
    if (destroying_) return true;
    // Walks up through the parents, so marking a root object covers the components of its whole
    // subtree.
    for (const GameObject* o = owner_; o; o = o->parent_)
        if (o->destroying_) return true;
    return false;
}

void Component::Invoke(const InvokeName& name, float delay, std::function<void()> call) {
    Engine& e = engine();
    // The due time is absolute game time: a delay of 2 at time 10 gives 12.
    e.scheduler().Schedule(*this, name.id(), e.time().time + delay, 0.0, std::move(call));
}

void Component::InvokeRepeating(const InvokeName& name, float firstDelay, float interval, std::function<void()> call) {
    Engine& e = engine();
    e.scheduler().Schedule(*this, name.id(), e.time().time + firstDelay, interval, std::move(call));
}

void Component::CancelInvoke(const InvokeName& name) { engine().scheduler().Cancel(*this, name.id()); }
void Component::CancelInvoke() { engine().scheduler().CancelAll(*this); }
bool Component::IsInvoking(const InvokeName& name) const {
    return engine().scheduler().IsScheduled(*this, name.id());
}
bool Component::IsInvoking() const { return engine().scheduler().IsScheduled(*this); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (isDestroyed()) return 0;
    Engine& e = engine();
    return e.sequencer().Start(*this, std::move(sequence), e.time());
}

void Component::StopSequence(SequenceHandle handle) { engine().sequencer().Stop(handle); }

void Component::RestartSequence(SequenceHandle& slot, Sequence sequence) {
    if (slot != 0) StopSequence(slot);
    // On a destroyed component this stores 0, so the slot never keeps the stopped handle.
    slot = StartSequence(std::move(sequence));
}
void Component::StopAllSequences() { engine().sequencer().StopAll(*this); }

}  // namespace engine
