// Quality levels in the running gameplay scene: a toggle changes what is drawn in the same
// frame loop (no reload), the levels draw less from High to Low, and the first run's measured
// choice is stored once while the player's own choice always stands.

#include <limits>

#include "data/OrvPlayerPrefs.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "gameplay/GameplaySceneFixture.h"
#include "gameplay/QualityDetail.h"
#include "gameplay/QualityProbe.h"
#include "ui/QualityButton.h"

namespace {

using Quality = Constants::Quality;

// Checks how a quality level turns into drawing detail, shadows and render size, and how the
// first-run probe settles on a level when fed made-up frame times. SetUp installs QualityDetail
// once the fixture has opened the settings store, so that a changed level reaches the render
// settings which Drawn reads. The level held by Controller is the state that the buttons, the
// probe and the detail share. The probe tests clear the preferences first, because a probe is
// offered only while no level is stored.
class QualityLevels : public GameplaySceneFixture {
public:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        QualityDetail::Install(engine);
    }
    void TearDown() override {
        // The listener is global, so it is cleared while the engine is still up and does not carry
        // over into the next test.
        QualityListener::SetCurrent(nullptr);
        GameplaySceneFixture::TearDown();
    }
    const engine::DetailSettings& Drawn() { return engine::RenderSettings::Of(engine).detail; }
    // This needs a loaded scene, as it goes through the game controller; Drawn reads the engine
    // and works without one.
    engine::LightShadows Shadows() { return game().shadowsLight->shadows; }
};

// Compares exactly, without a tolerance, because the settings are expected to be taken over as
// they are. A field added to DetailSettings has to be added here too, or a difference in it goes
// unnoticed.
bool Same(const engine::DetailSettings& a, const engine::DetailSettings& b) {
    return a.drawDistance == b.drawDistance && a.lodBias == b.lodBias && a.scatterDensity == b.scatterDensity &&
           a.scatterDistance == b.scatterDistance && a.particleBudget == b.particleBudget;
}

TEST_F(QualityLevels, EachToggleChangesTheDetailAtOnceWithoutAReload) {
    Controller::SetQuality(Quality::kQualityLow);  // stored from an earlier run
    LoadGameplay();
    EXPECT_TRUE(Same(Drawn(), QualityDetail::For(Quality::kQualityLow))) << "the stored level is drawn from the start";
    GameController* before = &game();
    // The object count backs up the pointer comparison below, since a rebuilt controller could
    // land at the same address.
    const std::size_t objects = engine.objectCount();
    QualityButton& button = *ui().qualityButton;

    struct Press {
        const char* name;
        void (QualityButton::*press)();
        Quality quality;
        engine::LightShadows shadows;
        float renderScale;
    };
    // The stored level is Low, so the first press already changes something, and the return to
    // High shows that shadows and detail come back after being lowered.
    const Press presses[] = {
        {"high", &QualityButton::HighPressed, Quality::kQualityHigh, engine::LightShadows::Soft, 1.0f},
        {"medium", &QualityButton::MediumPressed, Quality::kQualityMedium, engine::LightShadows::None, 0.75f},
        {"low", &QualityButton::LowPressed, Quality::kQualityLow, engine::LightShadows::None, 0.5f},
        {"high again", &QualityButton::HighPressed, Quality::kQualityHigh, engine::LightShadows::Soft, 1.0f},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        (button.*p.press)();
        EXPECT_EQ(Controller::GetQuality(), p.quality);
        EXPECT_TRUE(Same(Drawn(), QualityDetail::For(p.quality)));
        EXPECT_EQ(Shadows(), p.shadows);
        // The scale applies to a width of 1280: 1280 for High, 960 for Medium and 640 for Low.
        EXPECT_EQ(engine::Platform::Get().requested.width, static_cast<int>(p.renderScale * 1280));
        // The checks above come before this frame, so the change has to be complete when the press
        // returns.
        Frame();
    }
    EXPECT_EQ(&game(), before) << "the scene was not reloaded";
    EXPECT_EQ(engine.objectCount(), objects);
}

TEST_F(QualityLevels, LowerLevelsDrawLessOfTheWorld) {
    const engine::DetailSettings high = QualityDetail::For(Quality::kQualityHigh);
    const engine::DetailSettings medium = QualityDetail::For(Quality::kQualityMedium);
    const engine::DetailSettings low = QualityDetail::For(Quality::kQualityLow);
    EXPECT_TRUE(Same(high, engine::DetailSettings())) << "High draws everything at full detail";
    EXPECT_TRUE(Same(QualityDetail::For(static_cast<Quality>(7)), high)) << "an unknown level draws as High";
    const engine::DetailSettings* levels[] = {&high, &medium, &low};
    // Each level is compared with the next finer one, Medium with High and then Low with Medium,
    // which also puts Low below High.
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::DetailSettings& finer = *levels[i - 1];
        const engine::DetailSettings& coarser = *levels[i];
        EXPECT_LT(coarser.drawDistance, finer.drawDistance);
        EXPECT_LT(coarser.lodBias, finer.lodBias);
        EXPECT_LT(coarser.scatterDensity, finer.scatterDensity);
        EXPECT_LT(coarser.scatterDistance, finer.scatterDistance);
        EXPECT_LT(coarser.particleBudget, finer.particleBudget);
        // The fog closes in before the world ends.
        EXPECT_GT(coarser.ClosingFogDensity(), finer.ClosingFogDensity());
    }
}

// Feeds `frames` frames of `ms` each; false once the probe has finished.
bool Feed(QualityProbe& probe, int frames, double ms) {
    // Feeding stops at the first false, so a finished probe gets no further frames. The result is
    // also false if it finishes on the very last one.
    for (int i = 0; i < frames; ++i)
        if (!probe.Frame(ms)) return false;
    return true;
}

TEST_F(QualityLevels, TheFirstRunStoresTheHighestLevelThatHoldsTheTarget) {
    struct Case {
        const char* name;
        double highMs, mediumMs, lowMs;
        Quality chosen;
    };
    const Case cases[] = {
        {"fast machine", 10.0, 8.0, 6.0, Quality::kQualityHigh},
        {"medium holds", 30.0, 16.0, 9.0, Quality::kQualityMedium},
        {"only low holds", 40.0, 25.0, 15.0, Quality::kQualityLow},
        {"nothing holds: low", 90.0, 60.0, 30.0, Quality::kQualityLow},
    };
    // The 5 and 10 add up to the 15 frames fed per level below. With 60 as the target rate, a
    // frame may take 1000 / 60 ≈ 16.7 ms, so 16 ms holds and 25 ms does not.
    const QualityProbe::Settings settings{5, 10, 60.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the level stored by the case before would keep the next probe from being
        // offered.
        OrvPlayerPrefs::Reset();
        ASSERT_FALSE(Controller::HasStoredQuality());
        std::optional<QualityProbe> probe = QualityProbe::ForFirstRun(settings);
        ASSERT_TRUE(probe.has_value());
        EXPECT_TRUE(probe->Frame(0.0));  // applies High
        EXPECT_EQ(Controller::GetQuality(), Quality::kQualityHigh);
        const double ms[3] = {c.highMs, c.mediumMs, c.lowMs};
        bool running = true;
        // The times follow the order in which the probe tries the levels, from High down. Once it
        // has finished, the remaining times go unused.
        for (double frameMs : ms)
            if (running) running = Feed(*probe, 15, frameMs);
        EXPECT_TRUE(probe->done());
        EXPECT_EQ(probe->chosen(), c.chosen);
        EXPECT_EQ(Controller::GetQuality(), c.chosen);
        EXPECT_TRUE(Same(Drawn(), QualityDetail::For(c.chosen)));
        EXPECT_FALSE(probe->Frame(1.0)) << "a finished probe measures no more";
        EXPECT_FALSE(QualityProbe::ForFirstRun(settings).has_value()) << "the next run keeps what was stored";
    }
}

TEST_F(QualityLevels, ThePlayersChoiceWinsOverTheProbe) {
    LoadGameplay();
    // The reset follows the loading, so a level stored while the scene was built is gone as well.
    OrvPlayerPrefs::Reset();  // as if nothing had been stored yet
    std::optional<QualityProbe> probe = QualityProbe::ForFirstRun(QualityProbe::Settings{5, 10, 60.0});
    ASSERT_TRUE(probe.has_value());
    // One frame applies High and 15 more measure it, hence 16.
    Feed(*probe, 16, 40.0);  // High measured too slow: it now tries Medium
    EXPECT_EQ(Controller::GetQuality(), Quality::kQualityMedium);
    ui().qualityButton->HighPressed();  // the player wants High whatever it costs
    // These 30 frames are enough for two more levels. Left alone, the probe would find 40 ms too
    // slow for Medium as well and go down to Low.
    EXPECT_FALSE(Feed(*probe, 30, 40.0));
    EXPECT_EQ(probe->chosen(), Quality::kQualityHigh);
    EXPECT_EQ(Controller::GetQuality(), Quality::kQualityHigh);
    EXPECT_EQ(Shadows(), engine::LightShadows::Soft);
}

}  // namespace
