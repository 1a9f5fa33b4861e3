#pragma once
// Timed sequences: C++20 coroutines started on a component, which wait on game time, real
// time, frames or conditions between their steps:
//
//   Sequence Loading() {
//       co_await WaitForSeconds(1.0f);   // game seconds; stops while the time scale is 0
//       ShowJoystick();
//       co_await WaitUntil([this] { return ready; });
//   }
//   ... StartSequence(Loading());
//
// A sequence ends when its body returns, when it is stopped, or with its component (it does
// not resume once the component, its object or an ancestor is marked for destruction).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include <glm/glm.hpp>

namespace engine {

using SequenceHandle = std::uint64_t;  // 0 means none

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;              // how long, for the timed waits
        double until = 0.0;                // when the timed wait ends (filled in by the runner)
        std::function<bool()> condition;   // for WaitKind::Until
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) { Reset(); handle_ = std::exchange(other.handle_, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = kind;
        p.seconds = seconds;
        p.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (scaled; nothing passes while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
// Waits this many seconds of real time, paused or not.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
// Resumes in the next frame, after the components' Update.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
// Resumes at the end of this frame: after everything has moved (LateUpdate, the systems'
// LateFrame), before the frame's deferred destruction. The frame is drawn after that.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
// Resumes in the first frame (from the next one on) in which `condition` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace engine
