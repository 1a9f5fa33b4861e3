#pragma once
// Runs the timed sequences of every component: resumes each when its wait is over. A sequence
// whose component is marked for destruction (itself, its object or an ancestor) stops at its
// next chance to resume, so it never runs in the rest of that frame.

#include <cstdint>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

class Sequencer {
public:
    ~Sequencer();
    SequenceHandle Start(Component& owner, Sequence sequence, const Time& time);
    void Stop(SequenceHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    std::size_t RunningCount() const;

    // After Update: every sequence waiting on a frame, a time or a condition that is due.
    void ResumeFrame(const Time& time);
    // At the end of the frame: the sequences waiting for it.
    void ResumeEndOfFrame(const Time& time);

private:
    struct Running {
        SequenceHandle id;
        Component* owner;  // nullptr once stopped
        Sequence::Handle coroutine;
        std::int64_t lastFrame;  // frame of the last resume; a frame wait needs a later one
    };
    // Resumes one sequence; false when it has ended (finished, failed or stopped).
    bool Resume(Running& r, const Time& time);
    void Arm(Running& r, const Time& time);
    void Sweep();

    std::vector<Running> running_;
    SequenceHandle nextId_ = 1;
    int resuming_ = 0;  // nesting depth; entries are only erased at depth 0
};

}  // namespace engine
