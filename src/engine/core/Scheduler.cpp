/*
 * Keeps pending calls in reusable slots, with a due-time queue pointing at them and an index from
 * owner to slots for cancelling. Schedule fills all three; Release empties a slot and its index
 * entry but leaves the queue entry behind, since a priority queue cannot remove from its middle.
 * Service drops such stale entries when they reach the top, recognising them by their order
 * number.
 */
#include "engine/core/Scheduler.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"

namespace engine {

void Scheduler::Schedule(Component& owner, NameId name, double due, double interval, std::function<void()> call) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    const std::uint64_t order = nextOrder_++;
    calls_[slot] = Call{&owner, name, due, interval, order, std::move(call)};
    queue_.push({due, order, slot});
    byOwner_[&owner].push_back(slot);
    ++live_;
}

void Scheduler::Release(std::uint32_t slot) {
    Call& c = calls_[slot];
    if (!c.owner) return;
    auto it = byOwner_.find(c.owner);
    if (it != byOwner_.end()) {
        std::erase(it->second, slot);
        if (it->second.empty()) byOwner_.erase(it);
    }
    c.owner = nullptr;
    c.fn = nullptr;
    freeSlots_.push_back(slot);
    --live_;
}

void Scheduler::Cancel(const Component& owner, NameId name) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // Release erases from this same owner list and may remove the map entry, so the loop walks a
    // copy.
    const std::vector<std::uint32_t> slots = it->second;
    for (std::uint32_t slot : slots)
        if (calls_[slot].name == name) Release(slot);
}

void Scheduler::CancelAll(const Component& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    const std::vector<std::uint32_t> slots = it->second;
    for (std::uint32_t slot : slots) Release(slot);
}

bool Scheduler::IsScheduled(const Component& owner, NameId name) const {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return false;
    for (std::uint32_t slot : it->second)
        if (calls_[slot].name == name) return true;
    return false;
}

bool Scheduler::IsScheduled(const Component& owner) const { return byOwner_.count(&owner) != 0; }

void Scheduler::Service(double now) {
    const std::uint64_t horizon = nextOrder_;  // calls scheduled from here on wait
    std::vector<Due> later;
    while (!queue_.empty()) {
        const Due top = queue_.top();
        Call& c = calls_[top.slot];
        // A reused slot has an owner again but a newer order, so an entry left by a cancelled call
        // cannot fire its successor.
        const bool live = c.owner && c.order == top.order;
        if (!live) {
            queue_.pop();
            continue;
        }
        if (top.due > now) break;
        queue_.pop();
        if (c.owner->isDestroyed()) {
            Release(top.slot);  // its component goes at the end of the frame
            continue;
        }
        if (top.order >= horizon) {
            // Set aside rather than pushed back at once, or it would return to the top and the
            // loop would never end.
            later.push_back(top);
            continue;
        }
        std::function<void()> fn = c.fn;  // the call may cancel itself or reuse the slot
        if (c.interval > 0.0) {
            // Repeat from the planned time, so intervals do not drift with the frame rate.
            c.due += c.interval;
            // Due 1.0, interval 0.5: at now 1.2 the next is 1.5; at now 2.7, 1.5 has passed, so it
            // becomes 3.2.
            if (c.due <= now) c.due = now + c.interval;  // never more than one call per frame
            c.order = nextOrder_++;
            queue_.push({c.due, c.order, top.slot});
        } else {
            Release(top.slot);
        }
        try {
            // `c` must not be used from here on: the call may schedule others and grow `calls_`,
            // moving the slots.
            if (fn) fn();
        } catch (const std::exception& e) {
            spdlog::error("a scheduled call failed: {}", e.what());
        }
    }
    for (const Due& d : later) queue_.push(d);
}

}  // namespace engine
