#pragma once
// Multicast events. Handlers are called in subscription order. A handler may subscribe or
// unsubscribe anything, itself included, while the event is being raised: a handler removed
// during a raise is not called after its removal, one added during a raise waits for the next.
//
// A subscription made for an owner that carries a Lifetime (a component, a scene object) ends
// when the owner is destroyed: its handler is never called again, whether or not the owner
// unsubscribed. A copy of an event starts with no subscribers (they subscribed to the original).

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

using SubscriptionId = std::uint64_t;  // 0 is never handed out

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;

    // `owner` lets a subscriber remove itself by identity, as Unsubscribe(owner) does.
    SubscriptionId Subscribe(Handler handler, const void* owner = nullptr) {
        return Add(std::move(handler), owner, {}, false);
    }
    // An owner with a life of its own: the subscription also ends when the owner is destroyed.
    template <std::derived_from<Lifetime> Owner>
    SubscriptionId Subscribe(Handler handler, const Owner* owner) {
        return Add(std::move(handler), owner, owner->LifeToken(), true);
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : entries_)
            if (e.id == id && e.handler) { Remove(e); break; }
        Tidy();
    }

    // Removes every subscription made by `owner`.
    void Unsubscribe(const void* owner) {
        for (auto& e : entries_)
            if (e.owner == owner && e.handler) Remove(e);
        Tidy();
    }

    bool HasSubscribers() const {
        for (const auto& e : entries_)
            if (e.Live()) return true;
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].Live()) {
                dirty_ = true;  // removed, or its owner is gone
                continue;
            }
            Handler h = entries_[i].handler;  // the entry may be removed by its own call
            h(args...);
        }
        --raising_;
        Tidy();
    }

    void Clear() {
        for (auto& e : entries_) Remove(e);
        Tidy();
    }

private:
    struct Entry {
        SubscriptionId id;
        const void* owner;
        Handler handler;          // empty once removed
        std::weak_ptr<char> life;  // the owner's life, when `mortal`
        bool mortal;

        bool Live() const { return handler && !(mortal && life.expired()); }
    };

    SubscriptionId Add(Handler handler, const void* owner, std::weak_ptr<char> life, bool mortal) {
        if (raising_ == 0) Compact();  // drop what destroyed owners left behind
        const SubscriptionId id = ++lastId_;
        entries_.push_back({id, owner, std::move(handler), std::move(life), mortal});
        return id;
    }

    void Remove(Entry& e) {
        e.handler = nullptr;
        dirty_ = true;
    }

    // Drops removed entries, unless a raise is walking the list.
    void Tidy() {
        if (dirty_ && raising_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.Live(); });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;  // nesting depth of Raise
    bool dirty_ = false;
};

}  // namespace engine
