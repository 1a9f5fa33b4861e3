// An effect homing in on its target at 50 m/s.

#include <gtest/gtest.h>

#include "enemies/SpecialEffectMove.h"
#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

using velmora::SpecialEffectMove;

class SpecialEffectMoveTest : public EngineFixture {};

// The target stands at (30, 0, 40), which is 50 m off along the unit direction (0.6, 0, 0.8), so a
// forward vector facing it has a dot product of 1 with that direction.
TEST_F(SpecialEffectMoveTest, FacesItsTargetAndClosesInAtFiftyMetresASecondWithoutOvershooting) {
    engine::GameObject& target = engine.CreateObject("Target");
    target.transform().SetPosition({30.0f, 0.0f, 40.0f});  // 50 m away
    engine::GameObject& bolt = engine.CreateObject("Bolt");
    auto& move = bolt.AddComponent<SpecialEffectMove>();
    Frame();
    move.Init(target.transform());
    EXPECT_NEAR(glm::dot(bolt.transform().forward(), glm::vec3(0.6f, 0.0f, 0.8f)), 1.0f, 1e-4f);

    Run(0.5, 0.05);
    EXPECT_NEAR(glm::distance(bolt.transform().position(), target.transform().position()), 25.0f, 0.01f);
    // Half a second has covered 25 m and 25 m are left. A full second would cover 50 m, so the
    // last step must be cut short at the target.
    Run(1.0, 0.05);
    EXPECT_LT(glm::distance(bolt.transform().position(), target.transform().position()), 1e-4f) << "stops on it";

    // It follows a target that moves on; without one it stays put.
    target.transform().SetPosition({30.0f, 0.0f, 45.0f});
    // One step of 0.05 s covers 2.5 m of the new 5 m gap.
    Run(0.05, 0.05);
    EXPECT_NEAR(bolt.transform().position().z, 42.5f, 0.01f);
    move.targetTransform = {};
    Run(0.5, 0.05);
    EXPECT_NEAR(bolt.transform().position().z, 42.5f, 0.01f);
}

}  // namespace
