#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/RunState.h"

using engine::RunState;

namespace {

// A component-like record: settings as plain fields, what it builds up while running wrapped.
struct Emitter {
    float rate = 5.0f;
    std::vector<int> pattern;
    RunState<int> step{-1};  // declared off the type's default
    RunState<bool> playing{false};
    RunState<const Emitter*> leader{nullptr};
    RunState<std::vector<int>> pending;
    RunState<std::unique_ptr<int>> handle;
    RunState<glm::quat> turn{glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
};

}  // namespace

TEST(RunState, ACopyTakesTheSettingsAndStartsFromTheDeclaredState) {
    Emitter original;
    original.rate = 9.0f;
    original.pattern = {1, 2};
    original.step += 4;
    ++original.step;
    original.playing = true;
    original.leader = &original;
    original.pending.push_back(7);
    original.handle = std::make_unique<int>(3);
    original.turn = glm::quat(0.0f, 1.0f, 0.0f, 0.0f);

    const Emitter copy(original);
    EXPECT_EQ(copy.rate, 9.0f);
    EXPECT_EQ(copy.pattern, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy.step, -1);
    EXPECT_FALSE(copy.playing);
    EXPECT_EQ(copy.leader, nullptr);
    EXPECT_TRUE(copy.pending.empty());
    EXPECT_EQ(copy.handle, nullptr);
    EXPECT_EQ(copy.turn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // The original keeps its state, and reads and writes it as plain values.
    EXPECT_EQ(original.step, 4);
    EXPECT_TRUE(original.playing);
    EXPECT_EQ(original.leader->rate, 9.0f);
    EXPECT_EQ(original.pending.size(), 1u);
    EXPECT_EQ(*original.handle, 3);
    const int step = original.step;  // a plain copy of the value
    EXPECT_EQ(step + 1, 5);
}
