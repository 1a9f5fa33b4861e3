#pragma once
// Weak references between objects. Anything that can be destroyed while others point at it
// (scene objects, components) carries a Lifetime; a Ref to it reads as empty once it is gone,
// so nobody is left holding a dangling pointer.
//
// A Ref stays readable until the end of the frame in which its target is destroyed: Destroy
// only marks the target, which goes (and its Refs empty) with the frame's deferred
// destruction. DestroyImmediate empties them at once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/DebugCheck.h"

namespace engine {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    // A copy is a new thing with a life of its own.
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() {
        if (token_) CountEnd();
    }

    std::weak_ptr<char> LifeToken() const { return token_; }
    // True once destroyed (the memory may still be there until the end of the frame).
    bool EndedLife() const { return token_ == nullptr; }
    // How many lives have ended so far in this process. While it stays the same, every Ref
    // seen to read its target still does: a list of Refs checked once need not be checked
    // again until it moves.
    static std::uint64_t EndedLives() { return ended_.load(std::memory_order_relaxed); }

protected:
    // Ends the life early (before the memory goes), so Refs read empty during teardown.
    void EndLife() {
        if (token_) CountEnd();
        token_.reset();
    }

private:
    static void CountEnd() { ended_.fetch_add(1, std::memory_order_relaxed); }

    std::shared_ptr<char> token_;
    static inline std::atomic<std::uint64_t> ended_{0};
};

inline std::weak_ptr<char> LifeTokenOf(const Lifetime* target) { return target->LifeToken(); }

// Refs work for anything with a LifeTokenOf overload (scene objects, components, transforms).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.Life()) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? LifeTokenOf(target) : std::weak_ptr<char>();
    }

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    // Dereferencing an empty Ref is a programmer error (checked in debug builds): test it or
    // use Get() where the target may be gone.
    T* operator->() const {
        T* target = Get();
        VELMORA_DEBUG_CHECK(target != nullptr, "an empty Ref was dereferenced");
        return target;
    }
    T& operator*() const {
        T* target = Get();
        VELMORA_DEBUG_CHECK(target != nullptr, "an empty Ref was dereferenced");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // For copying and remapping only; may dangle.
    T* Raw() const { return ptr_; }
    const std::weak_ptr<char>& Life() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine
