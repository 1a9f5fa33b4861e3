#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A system that notes every hook it gets, under its name.
struct Recorder : EngineSystem {
    Recorder(Log* log, std::string name, SystemOrder order) : EngineSystem(order), log_(log), name_(std::move(name)) {}
    void BeginFrame(Engine&) override { log_->push_back("begin " + name_); }
    void FixedStep(Engine&, float) override { log_->push_back("step " + name_); }
    void AfterUpdate(Engine&) override { log_->push_back("after " + name_); }
    void LateFrame(Engine&) override { log_->push_back("late " + name_); }
    void BeforeSceneChange(Engine&) override { log_->push_back("scene " + name_); }

private:
    Log* log_;
    std::string name_;
};
// Distinct types, so GetSystem tells them apart.
template <int N> struct Numbered : Recorder {
    using Recorder::Recorder;
};

// A component that notes its frame hooks, and a scheduled call and sequences around them.
struct Hooks : Cloneable<Hooks> {
    Log* log = nullptr;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame();
            log->push_back("sequence");
        }
    }
    Sequence AtTheEnd() {
        for (;;) {
            co_await WaitForEndOfFrame();
            log->push_back("end-of-frame sequence");
        }
    }
};

}  // namespace

class EngineFrameOrder : public EngineFixture {};

// Within every phase systems run by their declared order, whatever order they were added in.
TEST_F(EngineFrameOrder, SystemsRunByTheirOrderNotByWhenTheyWereAdded) {
    const std::vector<std::vector<int>> addOrders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& adds : addOrders) {
        ManualClock clock;
        Engine e(clock);
        Log log;
        for (int which : adds) {
            if (which == 0) e.AddSystem(std::make_unique<Numbered<0>>(&log, "input", SystemOrder::Input));
            if (which == 1) e.AddSystem(std::make_unique<Numbered<1>>(&log, "physics", SystemOrder::Physics));
            if (which == 2) e.AddSystem(std::make_unique<Numbered<2>>(&log, "visibility", SystemOrder::Visibility));
        }
        clock.Advance(0.02);
        e.Frame();
        EXPECT_EQ(log, (Log{"begin input", "begin physics", "begin visibility",     //
                            "step input", "step physics", "step visibility",        //
                            "after input", "after physics", "after visibility",     //
                            "late input", "late physics", "late visibility"}))
            << "added in order " << adds[0] << adds[1] << adds[2];
    }
}

TEST_F(EngineFrameOrder, SystemsOfEqualOrderRunInTheOrderTheyWereAdded) {
    Log log;
    engine.AddSystem(std::make_unique<Numbered<0>>(&log, "b", SystemOrder::Default));
    engine.AddSystem(std::make_unique<Numbered<1>>(&log, "first", SystemOrder::Input));
    engine.AddSystem(std::make_unique<Numbered<2>>(&log, "c", SystemOrder::Default));
    engine.AddSystem(std::make_unique<Numbered<3>>(&log, "a", SystemOrder::Default));
    Frame(0.001);  // no physics step
    const Log begins(log.begin(), log.begin() + 4);
    EXPECT_EQ(begins, (Log{"begin first", "begin b", "begin c", "begin a"}));
}

// A system added from a hook runs in that phase when its place lies ahead, else from the next
// one on; the systems already there each run exactly once.
TEST_F(EngineFrameOrder, ASystemAddedDuringAPhaseKeepsEveryOtherSystemsTurn) {
    Log log;
    struct Adder : Recorder {
        using Recorder::Recorder;
        Log* added;
        void LateFrame(Engine& e) override {
            Recorder::LateFrame(e);
            if (!e.GetSystem<Numbered<1>>()) e.AddSystem(std::make_unique<Numbered<1>>(added, "earlier", SystemOrder::Input));
            if (!e.GetSystem<Numbered<2>>()) e.AddSystem(std::make_unique<Numbered<2>>(added, "later", SystemOrder::Default));
        }
    };
    auto& adder = engine.AddSystem(std::make_unique<Adder>(&log, "adder", SystemOrder::Physics));
    adder.added = &log;
    engine.AddSystem(std::make_unique<Numbered<0>>(&log, "last", SystemOrder::Visibility));
    Frame(0.001);
    EXPECT_EQ(log, (Log{"begin adder", "begin last", "after adder", "after last", "late adder", "late last", "late later"}))
        << "the earlier one missed this phase, the later one joined it, nobody ran twice";
    log.clear();
    Frame(0.001);
    EXPECT_EQ(log.front(), "begin earlier");
    EXPECT_EQ(std::count(log.begin(), log.end(), "late adder"), 1);
}

// The frame's whole order, components and systems together (the table in docs/architecture.md).
TEST_F(EngineFrameOrder, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    Log log;
    engine.AddSystem(std::make_unique<Numbered<0>>(&log, "system", SystemOrder::Default));
    auto& hooks = engine.CreateObject("o").AddComponent<Hooks>();
    hooks.log = &log;
    Frame(0.001);  // Start runs; no physics step yet
    hooks.StartSequence(hooks.EveryFrame());
    hooks.StartSequence(hooks.AtTheEnd());
    hooks.Invoke(InvokeName("Call"), 0.0f, [&log] { log.push_back("scheduled call"); });
    log.clear();
    Frame(0.02);
    EXPECT_EQ(log, (Log{"begin system", "FixedUpdate", "step system", "Update", "scheduled call", "sequence",
                        "after system", "LateUpdate", "late system", "end-of-frame sequence"}));
}
