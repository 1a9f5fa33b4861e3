#pragma once
// Scheduled calls by name on game time. Names are InvokeNames, interned once; pending calls
// sit in one queue ordered by due time and are serviced once per frame, after the components'
// Update. A call whose component is marked for destruction (itself, its object or an
// ancestor) does not run any more; the frame's end cancels it with the component.

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/InvokeName.h"

namespace engine {

class Component;

class Scheduler {
public:
    using NameId = InvokeName::Id;

    void Schedule(Component& owner, NameId name, double due, double interval, std::function<void()> call);
    void Cancel(const Component& owner, NameId name);
    void CancelAll(const Component& owner);
    bool IsScheduled(const Component& owner, NameId name) const;
    bool IsScheduled(const Component& owner) const;
    // Runs every call due at `now` (game seconds) in order of due time, then scheduling order.
    // Calls scheduled while servicing wait for the next service.
    void Service(double now);
    std::size_t PendingCount() const { return live_; }

private:
    struct Call {
        Component* owner;  // cleared when cancelled
        NameId name;
        double due;
        double interval;  // seconds; <= 0 for a single call
        std::uint64_t order;
        std::function<void()> fn;
    };
    struct Due {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    void Release(std::uint32_t slot);

    std::vector<Call> calls_;                  // slots; owner == nullptr marks a free or cancelled slot
    std::vector<std::uint32_t> freeSlots_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue_;
    std::unordered_map<const Component*, std::vector<std::uint32_t>> byOwner_;
    std::uint64_t nextOrder_ = 1;
    std::size_t live_ = 0;
};

}  // namespace engine
