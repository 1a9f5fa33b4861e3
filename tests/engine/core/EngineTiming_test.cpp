/*
 * Checks when delayed calls and coroutine sequences run as frames pass, which clock they follow
 * and what cancels them. Timer supplies one small sequence for each kind of wait and notes what
 * ran and at which game time; tests start these, advance the engine and compare the notes. The
 * last test uses Doomed and Destroyer to pin the order inside one frame: Update, then scheduled
 * calls and sequences, then LateUpdate, then end-of-frame sequences. A mark for destruction cuts
 * off whatever would come after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Timer : Cloneable<Timer> {
    std::vector<std::string> calls;
    std::vector<double> at;  // game time of each call
    // Appends to both vectors together, so at[i] is the game time of calls[i].
    void Note(const std::string& what) {
        calls.push_back(what);
        at.push_back(engine().time().time);
    }

    // Sequences are member functions, so `this` lives in the coroutine frame.
    Sequence GameWait(double seconds) {
        Note("begin");
        co_await WaitForSeconds(seconds);
        Note("end");
    }
    Sequence RealWait(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        Note("real");
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Note("frame");
        }
    }
    Sequence EndOfFrame() {
        co_await WaitForEndOfFrame();
        Note("end-of-frame");
    }
    Sequence Until(const bool* flag) {
        // The flag is read through the pointer whenever the condition is tested, so the caller's
        // variable must outlive the sequence.
        co_await WaitUntil([flag] { return *flag; });
        Note("until");
    }
    Sequence Throws() {
        // Waiting first means the exception is raised when the engine resumes the sequence during
        // a frame, not inside the StartSequence call.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Sequence StopsItself() {
        co_await NextFrame();
        StopAllSequences();
        Note("after-stop");  // still runs: stopping takes effect at the next wait
        co_await NextFrame();
        Note("never");
    }
};

}  // namespace

class EngineTiming : public EngineFixture {
protected:
    // Initialised as the fixture is built, which works because the base class and its engine
    // already exist by then. After a test has destroyed the timer's object and the frame has
    // ended, this reference must not be used.
    Timer& timer = engine.CreateObject("timer").AddComponent<Timer>();
};

TEST_F(EngineTiming, InvokeRunsOnceAfterItsDelayOnGameTime) {
    timer.Invoke(engine::InvokeName("Ping"), 1.0f, [this] { timer.Note("ping"); });
    EXPECT_TRUE(timer.IsInvoking(engine::InvokeName("Ping")));
    Run(0.95);
    EXPECT_TRUE(timer.calls.empty());
    engine.time().timeScale = 0.0f;
    Run(10.0);
    EXPECT_TRUE(timer.calls.empty()) << "a time scale of 0 stops scheduled calls";
    engine.time().timeScale = 1.0f;
    // 0.95 s had passed before the pause and the paused ten seconds added nothing, so this 0.1 s
    // takes game time to 1.05 s, beyond the 1.0 s delay.
    Run(0.1);
    ASSERT_EQ(timer.calls.size(), 1u);
    EXPECT_FALSE(timer.IsInvoking(engine::InvokeName("Ping")));
    Run(2.0);
    EXPECT_EQ(timer.calls.size(), 1u);
}

TEST_F(EngineTiming, RepeatingCallKeepsItsIntervalWithoutDrift) {
    timer.InvokeRepeating(engine::InvokeName("Tick"), 0.5f, 1.0f, [this] { timer.Note("tick"); });
    Run(10.0, 1.0 / 30.0);
    // Each call may come up to one frame late, but that lateness must not add up. If the next due
    // time were counted from the late call, the error could grow with each of the ten.
    ASSERT_EQ(timer.calls.size(), 10u);  // 0.5, 1.5, ... 9.5
    for (std::size_t i = 0; i < timer.at.size(); ++i)
        EXPECT_NEAR(timer.at[i], 0.5 + static_cast<double>(i), 1.0 / 30.0 + 1e-9);
}

TEST_F(EngineTiming, CancelByNameLeavesOtherNames) {
    timer.Invoke(engine::InvokeName("A"), 0.5f, [this] { timer.Note("A"); });
    timer.Invoke(engine::InvokeName("A"), 0.7f, [this] { timer.Note("A"); });
    timer.InvokeRepeating(engine::InvokeName("B"), 0.1f, 0.1f, [this] { timer.Note("B"); });
    // Removes both calls waiting under this name, not just the first.
    timer.CancelInvoke(engine::InvokeName("A"));
    EXPECT_FALSE(timer.IsInvoking(engine::InvokeName("A")));
    EXPECT_TRUE(timer.IsInvoking(engine::InvokeName("B")));
    Run(1.0);
    EXPECT_EQ(std::count(timer.calls.begin(), timer.calls.end(), "A"), 0);
    // Due at 0.1, 0.2 and so on up to 1.0 s. The tenth falls on the very end of the run, where
    // rounding decides, so nine are required.
    EXPECT_GE(std::count(timer.calls.begin(), timer.calls.end(), "B"), 9);
    timer.CancelInvoke();
    EXPECT_FALSE(timer.IsInvoking());
}

TEST_F(EngineTiming, CallsAreCancelledWithTheirComponent) {
    int fired = 0;
    timer.Invoke(engine::InvokeName("Late"), 1.0f, [&] { ++fired; });
    engine.Destroy(timer.gameObject());
    Run(2.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

TEST_F(EngineTiming, ACallCanRescheduleItsOwnName) {
    // The pattern "cancel, then schedule again" from inside the call itself.
    std::function<void()> again = [&] {
        timer.Note("again");
        timer.CancelInvoke(engine::InvokeName("Again"));
        // The size already includes the current note: after the first and second call it is 1 and
        // 2, so another is scheduled, and at 3 the chain ends. With a delay of 0, running new
        // calls in the same frame would put all three into one.
        if (timer.calls.size() < 3) timer.Invoke(engine::InvokeName("Again"), 0.0f, again);
    };
    timer.Invoke(engine::InvokeName("Again"), 0.0f, again);
    Frame();
    EXPECT_EQ(timer.calls.size(), 1u) << "a call scheduled while calls run waits for the next frame";
    Frame();
    Frame();
    EXPECT_EQ(timer.calls.size(), 3u);
}

TEST_F(EngineTiming, SequencesWaitOnGameTimeOrRealTime) {
    timer.StartSequence(timer.GameWait(1.0));
    timer.StartSequence(timer.RealWait(1.0));
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"begin"})) << "a sequence runs at once up to its first wait";
    // Paused before any time has passed, so the game-time wait keeps its full second. After
    // resuming, 0.9 s is not enough for it and the further 0.2 s is.
    engine.time().timeScale = 0.0f;
    Run(1.5);
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"begin", "real"})) << "real-time waits pass while paused";
    engine.time().timeScale = 1.0f;
    Run(0.9);
    EXPECT_EQ(timer.calls.size(), 2u);
    Run(0.2);
    EXPECT_EQ(timer.calls.back(), "end");
}

TEST_F(EngineTiming, FrameEndOfFrameAndConditionWaits) {
    bool flag = false;
    timer.StartSequence(timer.Frames(3));
    timer.StartSequence(timer.Until(&flag));
    timer.StartSequence(timer.EndOfFrame());
    EXPECT_TRUE(timer.calls.empty());
    Frame();
    // The end-of-frame sequence comes after the plain frame wait, and the condition, tested while
    // the flag is false, adds nothing.
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"frame", "end-of-frame"}));
    Frame();
    Frame();
    EXPECT_EQ(std::count(timer.calls.begin(), timer.calls.end(), "frame"), 3);
    flag = true;
    Frame();
    EXPECT_EQ(timer.calls.back(), "until");
    EXPECT_EQ(engine.sequencer().RunningCount(), 0u);
}

TEST_F(EngineTiming, SequencesStopByHandleOrAllOrWithTheirComponent) {
    const SequenceHandle a = timer.StartSequence(timer.Frames(100));
    timer.StartSequence(timer.GameWait(0.5));
    EXPECT_TRUE(engine.sequencer().IsRunning(a));
    // Stopped before the first frame, so it never gets past its first wait and leaves no note. The
    // other sequence of the same component goes on to its "end".
    timer.StopSequence(a);
    EXPECT_FALSE(engine.sequencer().IsRunning(a));
    Run(1.0);
    EXPECT_EQ(std::count(timer.calls.begin(), timer.calls.end(), "frame"), 0);
    EXPECT_EQ(timer.calls.back(), "end");

    timer.StartSequence(timer.Frames(100));
    timer.StopAllSequences();
    EXPECT_EQ(engine.sequencer().RunningCount(), 0u);

    timer.StartSequence(timer.Frames(100));
    engine.Destroy(timer.gameObject());
    Frame();
    EXPECT_EQ(engine.sequencer().RunningCount(), 0u);
}

TEST_F(EngineTiming, ARestartedSequenceReplacesTheOneStillRunningAndStartsAnewAfterItEnded) {
    // Zero is the handle of no sequence, so the first restart has nothing to stop. Each restart
    // writes the new handle back into the slot.
    SequenceHandle slot = 0;
    timer.RestartSequence(slot, timer.GameWait(1.0));
    const SequenceHandle first = slot;
    Run(0.5);
    timer.RestartSequence(slot, timer.GameWait(1.0));  // the first never ends
    EXPECT_FALSE(engine.sequencer().IsRunning(first));
    EXPECT_TRUE(engine.sequencer().IsRunning(slot));
    Run(2.0);
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"begin", "begin", "end"}));
    // The second sequence began at 0.5 s and waits 1.0 s. An end near 1.0 s would mean that the
    // replaced one had survived.
    EXPECT_NEAR(timer.at.back(), 1.5, 0.05);

    timer.RestartSequence(slot, timer.GameWait(0.2));  // the slot's sequence ended: a fresh one runs
    Run(0.5);
    EXPECT_EQ(std::count(timer.calls.begin(), timer.calls.end(), "end"), 2);
    EXPECT_EQ(engine.sequencer().RunningCount(), 0u);
}

TEST_F(EngineTiming, DeactivatingTheObjectEndsItsSequences) {
    timer.StartSequence(timer.GameWait(0.5));
    // Off and on again with no frame between: the sequence ends at the deactivation itself, and
    // activating the object does not bring it back.
    timer.gameObject().SetActive(false);
    timer.gameObject().SetActive(true);
    Run(1.0);
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"begin"}));
}

TEST_F(EngineTiming, AFailingSequenceIsLoggedNotFatal) {
    timer.StartSequence(timer.Throws());
    // Started after the failing one, to show that an exception in one sequence does not keep the
    // others from being resumed.
    timer.StartSequence(timer.Frames(2));
    Frame();
    Frame();
    EXPECT_EQ(std::count(timer.calls.begin(), timer.calls.end(), "frame"), 2);
    EXPECT_EQ(engine.sequencer().RunningCount(), 0u);
}

TEST_F(EngineTiming, ASequenceCanStopItself) {
    timer.StartSequence(timer.StopsItself());
    Run(0.1);
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"after-stop"}));
    EXPECT_EQ(engine.sequencer().RunningCount(), 0u);
}

namespace {
// Notes into a log that outlives it.
struct Doomed : Cloneable<Doomed> {
    std::vector<std::string>* log = nullptr;
    Sequence Frames() {
        // Has no end of its own, so a running count of 0 for it can only come from being stopped.
        for (;;) {
            co_await NextFrame();
            log->push_back("frame");
        }
    }
    Sequence AtTheEnd() {
        co_await WaitForEndOfFrame();
        log->push_back("end-of-frame");
    }
};
// Destroys its target during Update (before the frame's scheduled calls and sequences run) or
// during LateUpdate (after them, before the end-of-frame sequences), and looks at the target
// again after that.
struct Destroyer : Cloneable<Destroyer> {
    std::function<void()> destroy;
    bool late = false;
    Ref<Doomed> target;
    bool readableInLateUpdate = false;
    void Update() override {
        // The exchange empties the member before the call, so the action runs once, and the
        // function being executed lives in a temporary until it returns.
        if (destroy && !late) std::exchange(destroy, nullptr)();
    }
    void LateUpdate() override {
        if (destroy && late) std::exchange(destroy, nullptr)();
        // Read after the late destruction above and, in the early cases, after the one in Update,
        // so it reports on the target between its mark and the end of the frame.
        readableInLateUpdate = target.Get() != nullptr;
    }
};
}  // namespace

// Whatever is marked for destruction - the component, its object or an ancestor - its due
// calls and waiting sequences stop at once; the component itself stays readable to the end of
// the frame.
TEST_F(EngineTiming, ADestroyedComponentsCallsAndSequencesDoNotRunLaterInThatFrame) {
    enum class What { Component, Object, Parent };
    struct Case {
        What what;
        bool late;  // destroyed in LateUpdate instead of Update
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases = {
        {What::Component, false, {}},
        {What::Object, false, {}},
        {What::Parent, false, {}},
        {What::Object, true, {"call", "repeat", "frame"}},  // all before the mark; not the end-of-frame one
        {What::Parent, true, {"call", "repeat", "frame"}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        // Each case gets its own clock and engine, so the pending and running counts checked at
        // the end belong to that case alone.
        ManualClock clock;
        Engine e(clock);
        std::vector<std::string> log;
        auto& destroyer = e.CreateObject("destroyer").AddComponent<Destroyer>();  // updates first
        GameObject& parent = e.CreateObject("parent");
        Doomed& d = e.CreateObject("doomed", &parent).AddComponent<Doomed>();
        d.log = &log;
        clock.Advance(1.0 / 60.0);
        // Lets the components start first, so the next frame is an ordinary one for them.
        e.Frame();
        // All four are set up between two frames, with no delay or a one-frame wait, so without
        // the destruction each would run in the next frame.
        d.Invoke(InvokeName("Soon"), 0.0f, [&log] { log.push_back("call"); });
        d.InvokeRepeating(InvokeName("Often"), 0.0f, 0.01f, [&log] { log.push_back("repeat"); });
        d.StartSequence(d.Frames());
        d.StartSequence(d.AtTheEnd());
        destroyer.target = d;
        destroyer.late = k.late;
        destroyer.destroy = [&] {
            if (k.what == What::Component) e.Destroy(d);
            if (k.what == What::Object) e.Destroy(d.gameObject());
            if (k.what == What::Parent) e.Destroy(parent);
            // Asked for after the mark: refused, as the component is on its way out.
            EXPECT_EQ(d.StartSequence(d.Frames()), 0u);
        };
        clock.Advance(1.0 / 60.0);
        e.Frame();
        // The late cases expect a single "repeat", although the 0.01 s interval is shorter than
        // the frame of about 0.0167 s.
        EXPECT_EQ(log, k.ran) << "case " << c;
        EXPECT_TRUE(destroyer.readableInLateUpdate) << "case " << c << ": a Ref reads its target to the frame's end";
        EXPECT_FALSE(destroyer.target) << "case " << c << ": and empty after it";
        EXPECT_EQ(e.scheduler().PendingCount(), 0u) << "case " << c;
        EXPECT_EQ(e.sequencer().RunningCount(), 0u) << "case " << c;
    }
}
