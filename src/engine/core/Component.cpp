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
    if (!owner_ || destroying_ || !awoken_) return;
    if (enabled && owner_->activeInHierarchy() && !enabledCalled_) {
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

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
    Engine& e = engine();
    e.scheduler().Schedule(*this, Scheduler::Intern(name), e.time().time + delay, 0.0, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float firstDelay, float interval, std::function<void()> call) {
    Engine& e = engine();
    e.scheduler().Schedule(*this, Scheduler::Intern(name), e.time().time + firstDelay, interval, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { engine().scheduler().Cancel(*this, Scheduler::Intern(name)); }
void Component::CancelInvoke() { engine().scheduler().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const {
    return engine().scheduler().IsScheduled(*this, Scheduler::Intern(name));
}
bool Component::IsInvoking() const { return engine().scheduler().IsScheduled(*this); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (destroying_) return 0;
    Engine& e = engine();
    return e.sequencer().Start(*this, std::move(sequence), e.time());
}

void Component::StopSequence(SequenceHandle handle) { engine().sequencer().Stop(handle); }
void Component::StopAllSequences() { engine().sequencer().StopAll(*this); }

}  // namespace engine
