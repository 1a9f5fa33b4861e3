/*
 * Owns the coroutine frames of started sequences and resumes them from two passes, one after
 * Update and one at the end of the frame. Start runs a body up to its first wait; Resume, shared
 * by Start and both passes, runs it to the next wait and lets Arm fix the deadline. A null owner
 * marks an entry as stopped. While `resuming_` is above zero, Stop and StopAll only mark entries,
 * and Sweep destroys and erases them once the outermost pass is over.
 */
#include "engine/core/Sequencer.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

Sequencer::~Sequencer() {
    for (auto& r : running_)
        if (r.coroutine) r.coroutine.destroy();
}

SequenceHandle Sequencer::Start(Component& owner, Sequence sequence, const Time& time) {
    Sequence::Handle h = sequence.Release();
    if (!h) return 0;
    const SequenceHandle id = nextId_++;
    running_.push_back({id, &owner, h, time.frameCount});
    // Run at once up to the first wait. The vector may grow meanwhile: find it again by id.
    ++resuming_;
    const bool alive = Resume(running_.back(), time);
    --resuming_;
    if (!alive) {
        // The body has already ended, so its frame goes now; a nested Start leaves the entry
        // itself for the outer Sweep.
        for (auto& r : running_)
            if (r.id == id && r.coroutine) { r.coroutine.destroy(); r.coroutine = {}; r.owner = nullptr; }
        Sweep();
        return id;
    }
    return id;
}

// Turns the wait a sequence just asked for into a deadline.
void Sequencer::Arm(Running& r, const Time& time) {
    auto& p = r.coroutine.promise();
    // Counted from the time at which the wait was reached: `time` 12.0 and a 1.5 second wait give
    // `until` 13.5.
    if (p.wait == WaitKind::GameSeconds) p.until = time.time + p.seconds;
    else if (p.wait == WaitKind::RealSeconds) p.until = time.realtimeSinceStartup + p.seconds;
    r.lastFrame = time.frameCount;
}

bool Sequencer::Resume(Running& r, const Time& time) {
    const SequenceHandle id = r.id;
    Sequence::Handle h = r.coroutine;
    h.promise().wait = WaitKind::None;
    h.resume();
    // `r` may have moved if the body started other sequences.
    Running* self = nullptr;
    for (auto& x : running_)
        if (x.id == id) { self = &x; break; }
    if (!self || !self->owner) return false;  // stopped from inside its own body
    if (h.done()) {
        // The promise caught whatever the body threw; it is logged here, so one failing sequence
        // does not break the pass.
        if (auto error = h.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                spdlog::error("a timed sequence on '{}' failed: {}", self->owner->gameObject().name(), e.what());
            } catch (...) {
                spdlog::error("a timed sequence on '{}' failed", self->owner->gameObject().name());
            }
        }
        return false;
    }
    Arm(*self, time);
    return true;
}

void Sequencer::Stop(SequenceHandle handle) {
    for (auto& r : running_) {
        if (r.id != handle || !r.owner) continue;
        r.owner = nullptr;
        // Above zero, this sequence may be the one calling Stop, and destroying a coroutine that
        // is not suspended is undefined behaviour.
        if (resuming_ == 0) {
            r.coroutine.destroy();
            r.coroutine = {};
        }
    }
    Sweep();
}

void Sequencer::StopAll(const Component& owner) {
    for (auto& r : running_) {
        if (r.owner != &owner) continue;
        r.owner = nullptr;
        if (resuming_ == 0) {
            r.coroutine.destroy();
            r.coroutine = {};
        }
    }
    Sweep();
}

bool Sequencer::IsRunning(SequenceHandle handle) const {
    for (const auto& r : running_)
        if (r.id == handle) return r.owner != nullptr;
    return false;
}

std::size_t Sequencer::RunningCount() const {
    std::size_t n = 0;
    for (const auto& r : running_)
        if (r.owner) ++n;
    return n;
}

void Sequencer::Sweep() {
    if (resuming_ > 0) return;
    for (auto& r : running_)
        if (!r.owner && r.coroutine) { r.coroutine.destroy(); r.coroutine = {}; }
    std::erase_if(running_, [](const Running& r) { return !r.owner; });
}

void Sequencer::ResumeFrame(const Time& time) {
    ++resuming_;
    // Sequences started during the pass land past `count` and have already run to their first
    // wait; nothing is erased meanwhile, so indexes hold.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (!r.owner || !r.coroutine) continue;
        if (r.owner->isDestroyed()) {
            r.owner = nullptr;  // its component goes at the end of the frame
            continue;
        }
        // One that started or resumed in frame 10 is skipped here for frame 10 and can go on in
        // 11, even after a zero-second wait.
        if (r.lastFrame >= time.frameCount) continue;
        auto& p = r.coroutine.promise();
        bool due = false;
        switch (p.wait) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::GameSeconds: due = time.time >= p.until; break;
            case WaitKind::RealSeconds: due = time.realtimeSinceStartup >= p.until; break;
            case WaitKind::Until: due = !p.condition || p.condition(); break;
            case WaitKind::None:
            case WaitKind::EndOfFrame: break;
        }
        // The condition may have stopped this sequence or started others, which can move the
        // vector and leave `r` dangling; hence the fresh index.
        if (!due || !running_[i].owner) continue;
        if (!Resume(running_[i], time)) {
            for (auto& x : running_)
                if (x.coroutine == running_[i].coroutine) x.owner = nullptr;
        }
    }
    --resuming_;
    Sweep();
}

void Sequencer::ResumeEndOfFrame(const Time& time) {
    ++resuming_;
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (!r.owner || !r.coroutine) continue;
        if (r.owner->isDestroyed()) {
            r.owner = nullptr;
            continue;
        }
        // No frame check here: a sequence that reached this wait during Update resumes in the same
        // frame, and one that asks for it again is already behind the index.
        if (r.coroutine.promise().wait != WaitKind::EndOfFrame) continue;
        if (!Resume(r, time)) running_[i].owner = nullptr;
    }
    --resuming_;
    Sweep();
}

}  // namespace engine
