// The house ad networks behind the real mediation: loading on real time, fill and expiry from
// the seeded random source, and the overlay's countdown deciding whether a video pays.

#include "support/UiTestKit.h"

#include "engine/core/Random.h"
#include "services/AdOverlay.h"
#include "services/AdsManager.h"
#include "services/HouseAdNetworks.h"

using velmora::HouseAdSettings;
using velmora::HouseAdSlot;
using velmora::Orv::AdsManager;

namespace {

// The chances are only 0 or 1, which makes each outcome certain whatever the random source holds.
struct SlotCase {
    float noFill, expire;
    HouseAdSlot::Outcome afterLoad;  // what the load ends in
    bool expiresLater;               // a filled ad expires after expireAfterSeconds
};

class HouseAdSlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(HouseAdSlotTest, LoadsAfterItsDelayAndFillsOrExpiresAsItsSettingsSay) {
    const SlotCase& c = GetParam();
    HouseAdSettings s;
    s.loadSeconds = 1.0f;
    s.noFillChance = c.noFill;
    s.expireChance = c.expire;
    s.expireAfterSeconds = 10.0f;
    HouseAdSlot slot;
    EXPECT_EQ(slot.Advance(5.0f, s), HouseAdSlot::Outcome::None);  // nothing asked for
    slot.Load(s);
    EXPECT_EQ(slot.Advance(0.6f, s), HouseAdSlot::Outcome::None);
    // The two steps add up to 1.2 s, past the 1 s load time, while the first alone (0.6 s) stays
    // short of it.
    EXPECT_EQ(slot.Advance(0.6f, s), c.afterLoad);
    EXPECT_EQ(slot.ready(), c.afterLoad == HouseAdSlot::Outcome::Filled);
    // 11 s is past the 10 s lifetime. A load that ended in NoFill has nothing to expire, so the
    // case with both chances at 1 expects None here.
    EXPECT_EQ(slot.Advance(11.0f, s), c.expiresLater ? HouseAdSlot::Outcome::Expired : HouseAdSlot::Outcome::None);
}

INSTANTIATE_TEST_SUITE_P(Chances, HouseAdSlotTest,
                         ::testing::Values(SlotCase{0.0f, 0.0f, HouseAdSlot::Outcome::Filled, false},
                                           SlotCase{1.0f, 0.0f, HouseAdSlot::Outcome::NoFill, false},
                                           SlotCase{0.0f, 1.0f, HouseAdSlot::Outcome::Filled, true},
                                           SlotCase{1.0f, 1.0f, HouseAdSlot::Outcome::NoFill, false}));

TEST(HouseAdSlotSeed, TheSameSeedGivesTheSameFillsAndExpiries) {
    // Reseeds the shared source at the start of each run, so a run does not depend on what earlier
    // tests or runs drew from it.
    auto run = [](std::uint64_t seed) {
        engine::Random::SetShared(seed);
        HouseAdSettings s;
        s.loadSeconds = 1.0f;
        s.noFillChance = 0.5f;
        s.expireChance = 0.5f;
        s.expireAfterSeconds = 1.0f;
        std::string outcomes;
        HouseAdSlot slot;
        for (int i = 0; i < 40; ++i) {
            slot.Load(s);
            // Each round loads and then advances by exactly the load time, so it yields one
            // outcome, kept as one digit. The searches for '1' and '2' below depend on the numeric
            // values of Outcome: reordering that enum changes what they check.
            outcomes += std::to_string(static_cast<int>(slot.Advance(1.0f, s)));
        }
        return outcomes;
    };
    const std::string a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
    EXPECT_NE(a.find('2'), std::string::npos);  // both fills and failures happen
    EXPECT_NE(a.find('1'), std::string::npos);
}

struct NetworkCase {
    const char* network;
    // A priority of -1 keeps a network out, so whatever loads or shows must come from the one with
    // 10.
    int adColony, nimbus, vungle, applovin;  // priorities; only one is eligible
};

class HouseAdsTest : public uitest::UiTest, public ::testing::WithParamInterface<NetworkCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Current() is shared by the whole program, so the old settings are copied here and put
        // back in TearDown; otherwise these short times would leak into later tests.
        saved = HouseAdSettings::Current();
        HouseAdSettings& s = HouseAdSettings::Current();
        s.loadSeconds = 1.0f;
        s.noFillChance = 0.0f;
        s.expireChance = 0.0f;
        s.rewardedVideoSeconds = 4.0f;
        s.rewardedVideoClosableAfter = 1.0f;
        s.interstitialSeconds = 2.0f;
        s.interstitialClosableAfter = 1.0f;
        const NetworkCase& c = GetParam();
        // The priorities go in as nimbus, vungle, applovin, adColony, not in the order of
        // NetworkCase. The same four are passed twice, so the chosen network serves both
        // interstitials and rewarded videos.
        AdsManager::Initialize(engine, true, "app", "vz-i", "vz-r", "game", "video", "rewardedVideo", "app", "V_I",
                               "V_R", "key", c.nimbus, c.vungle, c.applovin, c.adColony, c.nimbus, c.vungle,
                               c.applovin, c.adColony, false);
    }
    void TearDown() override {
        UiTest::TearDown();
        HouseAdSettings::Current() = saved;
    }
    // Steps in quarter seconds, which binary floating point holds exactly: Run(1.5) is 6 frames
    // and Run(4.5) is 18, with no extra frame from rounding.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.25) Frame(0.25);
    }
    HouseAdSettings saved;
    std::vector<bool> reports;
};

TEST_P(HouseAdsTest, AVideoPaysOnlyWhenItRanToTheEndAndOnlyOnce) {
    EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());
    engine.time().timeScale = 0.0f;  // offered from the paused in-game menu: loads on real time
    Run(1.5);
    ASSERT_TRUE(AdsManager::IsRewardedVideoAvailable());
    EXPECT_EQ(AdsManager::ReadyRewardedVideoNetwork(), GetParam().network);
    ASSERT_TRUE(AdsManager::ShowRewardedVideo([this](bool ok) { reports.push_back(ok); }));
    EXPECT_NE(ui.FindWidget("AdOverlay"), nullptr);
    EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());  // the shown one is used up
    // 4.5 s is past the 4 s video, so the close that follows counts as watched to the end.
    Run(4.5);
    ASSERT_TRUE(ui.Click("AdCloseButton"));
    Frame();
    // Counts only the true reports, so the test does not fix whether a video closed early reports
    // false or nothing.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), true), 1);

    Run(1.5);  // the next one has loaded meanwhile
    ASSERT_TRUE(AdsManager::ShowRewardedVideo([this](bool ok) { reports.push_back(ok); }));
    // 1.5 s lies between the 1 s after which closing is allowed and the 4 s length: the button
    // works, but the video has not paid.
    Run(1.5);
    ASSERT_TRUE(ui.Click("AdCloseButton"));  // closed early
    Frame();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), true), 1);
    EXPECT_EQ(ui.FindWidget("AdOverlay"), nullptr);
}

TEST_P(HouseAdsTest, AForcedInterstitialShowsTheOverlayAndPaysNothing) {
    Run(1.5);
    ASSERT_TRUE(AdsManager::IsInterstitialAvailable());
    // Without the forced flag the call is refused even though an interstitial is ready, and no
    // overlay may appear.
    EXPECT_FALSE(AdsManager::ShowInterstitial(false));
    EXPECT_EQ(ui.FindWidget("AdOverlay"), nullptr);
    ASSERT_TRUE(AdsManager::ShowInterstitial(true));
    EXPECT_NE(ui.FindWidget("AdOverlay"), nullptr);
    Run(2.5);
    ASSERT_TRUE(ui.Click("AdCloseButton"));
    Frame();
    EXPECT_EQ(ui.FindWidget("AdOverlay"), nullptr);
    Run(1.5);
    EXPECT_TRUE(AdsManager::IsInterstitialAvailable());  // asked for again after the show
}

// The network text is both the suffix of the test name and the value expected from
// ReadyRewardedVideoNetwork, so its spelling, "Applovin" included, has to match the mediation's
// exactly.
INSTANTIATE_TEST_SUITE_P(Networks, HouseAdsTest,
                         ::testing::Values(NetworkCase{"AdColony", 10, -1, -1, -1},
                                           NetworkCase{"NimbusAds", -1, 10, -1, -1},
                                           NetworkCase{"Vungle", -1, -1, 10, -1},
                                           NetworkCase{"Applovin", -1, -1, -1, 10}),
                         [](const auto& info) { return std::string(info.param.network); });

}  // namespace
