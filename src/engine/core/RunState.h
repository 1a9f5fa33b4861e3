#pragma once
// Run-time state of a component: what it builds up while running (timers, flags, links into
// the engine's systems, scratch lists). A copy of a component (Engine::Instantiate) is a new
// component with the template's settings, so copying a RunState does not copy its value: the
// copy starts from the value the field was declared with. With settings as plain fields and
// run-time state in RunState, a component's default copy constructor is right by
// construction: nothing is listed by hand, so no setting can drop out of copies and no
// template's state can leak into them.
//
// The field reads and writes as its value: conversion, assignment, the arithmetic, compound
// and comparison operators, and -> for a pointer; value() where a template needs the plain
// type. A class-typed value is inherited, so its members are used as before. Declare with
// braces: `RunState<float> age_{0.0f};`.

#include <concepts>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// The declared value kept for copies; nothing for a type that cannot be copied (a copy of
// it starts default-constructed, which is how such fields are declared).
template <class T, bool = std::is_copy_constructible_v<T>>
struct FreshValue {
    FreshValue() = default;
    explicit FreshValue(const T& value) : value(value) {}
    T Make() const { return value; }
    T value{};
};
template <class T>
struct FreshValue<T, false> {
    FreshValue() = default;
    explicit FreshValue(const T&) {}
    T Make() const { return T{}; }
};
}  // namespace detail

template <class T>
class RunState {
public:
    RunState() = default;
    RunState(T fresh) : fresh_(fresh), value_(std::move(fresh)) {}
    // A copy starts afresh. Explicit, so that it serves the component's copy only: a local
    // `auto x = field;` takes the value.
    explicit RunState(const RunState& other) : fresh_(other.fresh_), value_(other.fresh_.Make()) {}
    RunState& operator=(const RunState& other) { value_ = other.value_; return *this; }
    template <class U> requires std::assignable_from<T&, U&&>
    RunState& operator=(U&& value) { value_ = std::forward<U>(value); return *this; }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    T operator->() const requires std::is_pointer_v<T> { return value_; }

    template <class U> RunState& operator+=(const U& v) { value_ += v; return *this; }
    template <class U> RunState& operator-=(const U& v) { value_ -= v; return *this; }
    template <class U> RunState& operator*=(const U& v) { value_ *= v; return *this; }
    template <class U> RunState& operator/=(const U& v) { value_ /= v; return *this; }
    template <class U> RunState& operator|=(const U& v) { value_ |= v; return *this; }
    template <class U> RunState& operator&=(const U& v) { value_ &= v; return *this; }
    RunState& operator++() { ++value_; return *this; }
    RunState& operator--() { --value_; return *this; }
    T operator++(int) { return value_++; }
    T operator--(int) { return value_--; }

private:
    detail::FreshValue<T> fresh_;
    T value_{};
};

// A class-typed value: the field is the value itself, with the value's members.
template <class T> requires std::is_class_v<T>
class RunState<T> : public T {
public:
    RunState() = default;
    RunState(T fresh) : T(fresh), fresh_(static_cast<const T&>(*this)) {}
    explicit RunState(const RunState& other) : T(other.fresh_.Make()), fresh_(other.fresh_) {}
    RunState& operator=(const RunState& other) {
        static_cast<T&>(*this) = static_cast<const T&>(other);
        return *this;
    }
    using T::operator=;
    template <class U> requires std::assignable_from<T&, U&&>
    RunState& operator=(U&& value) { static_cast<T&>(*this) = std::forward<U>(value); return *this; }

private:
    [[no_unique_address]] detail::FreshValue<T> fresh_;
};

}  // namespace engine
