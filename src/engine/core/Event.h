#pragma once
// Multicast events. Handlers are called in subscription order. A handler may subscribe or
// unsubscribe anything, itself included, while the event is being raised: a handler removed
// during a raise is not called after its removal, one added during a raise waits for the next.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;  // 0 is never handed out

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // `owner` lets a subscriber remove itself by identity, as Unsubscribe(owner) does.
    SubscriptionId Subscribe(Handler handler, const void* owner = nullptr) {
        const SubscriptionId id = ++lastId_;
        entries_.push_back({id, owner, std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : entries_)
            if (e.id == id && e.handler) { Remove(e); return; }
    }

    // Removes the most recent subscription made by `owner`.
    void Unsubscribe(const void* owner) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner && it->handler) { Remove(*it); return; }
    }

    bool HasSubscribers() const {
        for (const auto& e : entries_)
            if (e.handler) return true;
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].handler) continue;
            Handler h = entries_[i].handler;  // the entry may be removed by its own call
            h(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

    void Clear() {
        for (auto& e : entries_) Remove(e);
    }

private:
    struct Entry {
        SubscriptionId id;
        const void* owner;
        Handler handler;  // empty once removed
    };

    void Remove(Entry& e) {
        e.handler = nullptr;
        if (raising_ > 0) dirty_ = true;
        else Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;  // nesting depth of Raise
    bool dirty_ = false;
};

}  // namespace engine
