#pragma once
// ComponentCast<T>(component): the component as a T (a component class or an interface one
// implements), or nullptr when it is not one; the same answer as dynamic_cast, for the lookups every frame makes (GetComponent, the interface's
// walk). Whether a class derives from T, and where its T part sits, never changes, so each
// thread remembers it per class it has met (a small table per T, keyed by the class's type
// information) and a repeated lookup costs a table probe instead of a walk of the class tree.
// A class missing from its slot is cast the slow way and takes the slot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;  // complete wherever a cast is made

namespace detail {

struct CastSlot {
    const std::type_info* type = nullptr;  // nullptr: empty
    std::ptrdiff_t offset = 0;             // of the T part from the Component part, bytes
    bool is = false;                       // the class derives from T
};
inline constexpr std::size_t kCastSlots = 32;
using CastTable = std::array<CastSlot, kCastSlots>;

inline std::size_t CastSlotOf(const std::type_info* type) {
    const auto key = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((key >> 3) ^ (key >> 9)) & (kCastSlots - 1);
}

template <class T>
CastTable& CastTableFor() {
    // Made on a thread's first lookup for T, freed when the thread ends.
    thread_local std::unique_ptr<CastTable> table;
    if (!table) table = std::make_unique<CastTable>();
    return *table;
}

}  // namespace detail

template <class T>
T* ComponentCast(std::conditional_t<std::is_const_v<T>, const Component, Component>* component) {
    if (!component) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    const std::type_info* type = &typeid(*component);
    detail::CastSlot& slot = detail::CastTableFor<std::remove_const_t<T>>()[detail::CastSlotOf(type)];
    if (slot.type != type) {
        T* cast = dynamic_cast<T*>(component);
        slot.type = type;
        slot.is = cast != nullptr;
        slot.offset = cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(component) : 0;
        return cast;
    }
    return slot.is ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + slot.offset) : nullptr;
}

}  // namespace engine
