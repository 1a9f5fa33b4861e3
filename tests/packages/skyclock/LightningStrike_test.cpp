/*
 * Steps a LightningStrike through short frames to check the shape of its flash, the timing of its
 * thunder and the place where its bolts land. The fixture counts thunder events from before the
 * first frame. The tests read that count and the component's own strike count and flash intensity
 * as game time passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "packages/skyclock/LightningStrike.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace packages;

namespace {
class LightningTest : public EngineFixture {
protected:
    LightningStrike& lightning = engine.CreateObject("storm").AddComponent<LightningStrike>();
    int thunders = 0;
    void SetUp() override {
        lightning.onThunder.Subscribe([this] { ++thunders; });
        Frame();
    }
};
}  // namespace

TEST_F(LightningTest, FlashRisesFlickersAndIsGoneAfterItsDuration) {
    EXPECT_FLOAT_EQ(lightning.flashIntensity(), 0.0f);
    lightning.IntenseStrike();
    EXPECT_EQ(lightning.strikeCount(), 1);
    EXPECT_EQ(thunders, 1);  // no delay: thunder with the strike
    std::vector<float> flash;
    // Twenty frames of 0.02 s cover 0.4 s. Sample 15 is taken after the sixteenth frame, at 0.32
    // s.
    for (int i = 0; i < 20; ++i) {
        Frame(0.02);
        flash.push_back(lightning.flashIntensity());
    }
    const float peak = *std::max_element(flash.begin(), flash.end());
    EXPECT_GT(peak, 0.5f * lightning.intenseIntensity);
    EXPECT_LE(peak, lightning.intenseIntensity);
    // A dip between two strokes.
    int rises = 0;
    for (std::size_t i = 1; i < flash.size(); ++i) rises += flash[i] > flash[i - 1] ? 1 : 0;
    EXPECT_GE(rises, 2);
    // Past 0.3 s after the strike it is over.
    for (std::size_t i = 15; i < flash.size(); ++i) EXPECT_FLOAT_EQ(flash[i], 0.0f) << i;
    EXPECT_FALSE(lightning.isFlashing());
}

TEST_F(LightningTest, ThunderFollowsAfterTheDelayOnGameTime) {
    lightning.thunderDelay = 0.5f;
    lightning.Strike();
    lightning.Strike();
    EXPECT_EQ(thunders, 0);
    // Eight frames of 0.05 s stay short of the 0.5 s delay. The 0.15 s after the pause brings game
    // time to 0.55 s, enough for both waiting thunders.
    Run(0.4, 0.05);
    EXPECT_EQ(thunders, 0);
    engine.time().timeScale = 0.0f;
    Run(2.0, 0.05);
    EXPECT_EQ(thunders, 0);  // paused
    engine.time().timeScale = 1.0f;
    Run(0.15, 0.05);
    EXPECT_EQ(thunders, 2);  // one per strike
    Run(1.0, 0.05);
    EXPECT_EQ(thunders, 2);
}

TEST_F(LightningTest, BoltsLandWithinTheRadius) {
    lightning.transform().SetPosition({10.0f, 0.0f, -4.0f});
    lightning.radius = 30.0f;
    for (int i = 0; i < 50; ++i) {
        lightning.Strike(0.5f);
        const glm::vec3 ground = lightning.boltEnd();
        // The distance is taken in the ground plane, from x and z alone.
        EXPECT_LE(glm::distance(glm::vec2(ground.x, ground.z), glm::vec2(10.0f, -4.0f)), 30.0f + 1e-3f);
        EXPECT_FLOAT_EQ(lightning.boltStart().y - ground.y, lightning.boltHeight);
    }
    // A refused strike is not counted either, so the count stays at the loop's 50.
    lightning.Strike(-1.0f);  // refused
    EXPECT_EQ(lightning.strikeCount(), 50);
}
