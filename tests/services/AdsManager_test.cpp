/*
 * Checks how the ads manager picks a network, asks for new ads and passes on rewards, with fake
 * networks standing in for the real ones. The fixture installs a factory that hands the fakes to
 * the manager and keeps raw pointers to them, through which tests mark ads as ready, raise network
 * events and read the recorded loads and shows. Two tables carry most of the cases: one for the
 * choice by priority, one for the effect of each event. The manager is reached through a static
 * instance, so the factory must be in place before it is created, and the engine is cleared
 * between managers.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "FakeAdNetworks.h"
#include "support/EngineFixture.h"

#include "services/AdsManager.h"

using velmora::Orv::AdsManager;

namespace {

// Ids the manager is created with: zones and placements per network and kind.
constexpr const char* kColonyInter = "vz-inter";
constexpr const char* kColonyRewarded = "vz-rewarded";
constexpr const char* kNimbusInter = "video";
constexpr const char* kNimbusRewarded = "rewardedVideo";
constexpr const char* kVungleInter = "V_INTER";
constexpr const char* kVungleRewarded = "V_REWARDED";

// Filled by position in the order nimbus, vungle, applovin, adColony, so {-1, -1, -1, 250} leaves
// only AdColony eligible. A negative value excludes a network, while zero still lets it show.
// Empty braces keep the defaults.
struct Priorities {
    int nimbus = 1000, vungle = 750, applovin = 500, adColony = 250;
};

// The members are public because the event table's lambdas and AppLovinText stand outside the
// class and reach the fakes through a reference to it.
class AdsManagerTest : public EngineFixture {
public:
    void SetUp() override {
        // The factory captures this fixture and fills its pointers when the manager is created, so
        // the fakes can't be used before Create.
        AdsManager::networkFactory = [this](engine::Engine&, const std::vector<std::string>&) {
            velmora::AdNetworkSet set;
            auto c = std::make_unique<fakeads::AdColony>();
            auto n = std::make_unique<fakeads::NimbusAds>();
            auto a = std::make_unique<fakeads::AppLovin>();
            auto v = std::make_unique<fakeads::Vungle>();
            // Taken before the moves below, which leave the unique pointers empty. The set owns
            // the fakes from then on, and the fixture only observes them.
            colony = c.get(), nimbus = n.get(), applovin = a.get(), vungle = v.get();
            set.adColony = std::move(c), set.nimbusAds = std::move(n), set.appLovin = std::move(a), set.vungle = std::move(v);
            return set;
        };
    }
    void TearDown() override {
        // Destroys the manager while the fixture still stands. The factory is dropped afterwards
        // because it holds a pointer to this fixture and, being static, would outlive it.
        engine.Clear();
        AdsManager::networkFactory = nullptr;
    }
    // Takes separate priorities for the two kinds, so a test can vary one and leave the other at
    // its defaults. Once a manager exists, another call returns that same one, unchanged.
    AdsManager& Create(Priorities inter = {}, Priorities rewarded = {}) {
        AdsManager::Initialize(engine, true, "colony-app", kColonyInter, kColonyRewarded, "nimbus-game", kNimbusInter,
                               kNimbusRewarded, "vungle-app", kVungleInter, kVungleRewarded, "sdk-key", inter.nimbus,
                               inter.vungle, inter.applovin, inter.adColony, rewarded.nimbus, rewarded.vungle,
                               rewarded.applovin, rewarded.adColony, false);
        return *AdsManager::instance;
    }
    // Makes the named networks' ads of both kinds ready.
    void Ready(AdsManager& m, const std::string& networks) {
        if (networks.find('C') != std::string::npos) {
            // An AdColony ad is an object the manager itself holds, so it is placed there
            // directly; the other networks are made ready in their fakes.
            m.adColonyInterstitial = velmora::AdColonyNetwork::Ad{kColonyInter, 1};
            m.adColonyRewardedVideo = velmora::AdColonyNetwork::Ad{kColonyRewarded, 2};
        }
        if (networks.find('N') != std::string::npos) nimbus->ready = {kNimbusInter, kNimbusRewarded};
        if (networks.find('V') != std::string::npos) vungle->ready = {kVungleInter, kVungleRewarded};
        if (networks.find('A') != std::string::npos) applovin->interstitialReady = applovin->rewardedReady = true;
    }
    // Which network showed something, by its first letter; "" for none, "+" for several.
    std::string Shown() const {
        std::string who;
        if (!colony->calls.shows.empty()) who += 'C';
        if (!nimbus->calls.shows.empty()) who += 'N';
        if (!vungle->calls.shows.empty()) who += 'V';
        if (!applovin->calls.shows.empty()) who += 'A';
        // Several networks collapse to "+", which matches no single letter, so a check for one
        // network also fails if a second one showed something.
        return who.size() > 1 ? "+" : who;
    }
    // The callback's reports, in order.
    AdsManager::RewardedVideoCallbackType Recorder() {
        // The callback writes into the fixture's `reports`, so an empty list means it was never
        // called, which differs from a list holding false.
        return [this](bool success) { reports.push_back(success); };
    }

    // Set by the factory and valid only as long as the manager that was given the fakes.
    fakeads::AdColony* colony = nullptr;
    fakeads::NimbusAds* nimbus = nullptr;
    fakeads::AppLovin* applovin = nullptr;
    fakeads::Vungle* vungle = nullptr;
    std::vector<bool> reports;
};

TEST_F(AdsManagerTest, BeforeCreationNothingIsAvailableAndShowsDoNothing) {
    bool called = false;
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
    EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());
    EXPECT_FALSE(AdsManager::ShowInterstitial(true));
    EXPECT_FALSE(AdsManager::ShowRewardedVideo([&](bool) { called = true; }));
    EXPECT_FALSE(called);

    // The flag after the engine says whether ads are allowed; with false, the call returns without
    // creating an instance.
    AdsManager::Initialize(engine, false, "", "", "", "", "", "", "", "", "", "", 1, 1, 1, 1, 1, 1, 1, 1, false);
    EXPECT_FALSE(AdsManager::instance);  // ads not allowed: no manager
}

TEST_F(AdsManagerTest, CreatedOnceOnASurvivingObjectAndAsksEveryNetworkForBothKinds) {
    AdsManager& m = Create();
    Create({-1, -1, -1, -1});  // a second call changes nothing
    EXPECT_EQ(AdsManager::instance.Get(), &m);
    // The second call asked for -1; the value from the first call still stands.
    EXPECT_EQ(m.nimbusAdsInterstitialPriority, 1000);
    EXPECT_EQ(m.gameObject().name(), "AdsManager");
    ASSERT_EQ(m.adsData.size(), 4u);
    // The order of these records matters beyond this test: networks with equal priority are chosen
    // in it, AdColony first and Applovin last.
    EXPECT_EQ(m.adsData[0].AdNetworkKey, "AdColony");
    EXPECT_EQ(m.adsData[3].AdNetworkKey, "Applovin");
    EXPECT_EQ(colony->calls.Loads(kColonyInter), 1);
    EXPECT_EQ(colony->calls.Loads(kColonyRewarded), 1);
    EXPECT_EQ(nimbus->calls.Loads(kNimbusRewarded), 1);
    EXPECT_EQ(vungle->calls.Loads(kVungleInter), 1);
    // The AppLovin fake counts its loads under the plain words "rewarded" and "inter", as the
    // manager is given no placement ids for that network.
    EXPECT_EQ(applovin->calls.Loads("rewarded"), 1);
}

struct ChoiceCase {
    // Also becomes the test's name, so it must be unique in the table and made of letters, digits
    // and underscores only.
    const char* what;
    Priorities priorities;
    const char* ready;     // networks with ads of both kinds ready: C, N, V, A
    const char* expected;  // the network that shows, "" for none
};

class AdsManagerChoiceTest : public AdsManagerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AdsManagerChoiceTest, TheHighestReadyEligibleNetworkShowsEitherKind) {
    const ChoiceCase& c = GetParam();
    for (const bool rewardedKind : {false, true}) {
        SCOPED_TRACE(rewardedKind ? "rewarded video" : "interstitial");
        // The manager is created only once per engine, so the second kind needs the old one torn
        // down before its own priorities can take effect.
        TearDown();
        SetUp();
        // Only the kind under test gets the row's priorities. Were the wrong list read, the row
        // that excludes NimbusAds with -1 would still show it, by its default of 1000.
        AdsManager& m = rewardedKind ? Create({}, c.priorities) : Create(c.priorities, {});
        Ready(m, c.ready);
        const std::string expected = c.expected;
        const std::string ready = rewardedKind ? AdsManager::ReadyRewardedVideoNetwork() : AdsManager::ReadyInterstitialNetwork();
        const std::map<std::string, std::string> keys{
            {"", ""}, {"C", "AdColony"}, {"N", "NimbusAds"}, {"V", "Vungle"}, {"A", "Applovin"}};
        // The name reported beforehand and the network that then really shows must agree; the map
        // turns the table's letter into the manager's key.
        EXPECT_EQ(ready, keys.at(expected));
        const bool shown = rewardedKind ? AdsManager::ShowRewardedVideo(Recorder()) : AdsManager::ShowInterstitial(true);
        EXPECT_EQ(shown, !expected.empty());
        EXPECT_EQ(Shown(), expected);
    }
}

// The order of letters in the ready column has no effect: "VN" with equal priorities still gives
// N, since ties follow the manager's records. In {1, 2, 3, 4000} the last number is AdColony's, so
// it beats the other three although they are ready too. A network excluded by -1 isn't used even
// as a last resort.
INSTANTIATE_TEST_SUITE_P(
    Orders, AdsManagerChoiceTest,
    ::testing::Values(ChoiceCase{"defaults_all_ready", {}, "CNVA", "N"},
                      ChoiceCase{"defaults_only_adcolony", {}, "C", "C"},
                      ChoiceCase{"defaults_applovin_and_adcolony", {}, "CA", "A"},
                      ChoiceCase{"excluded_even_when_only_one_ready", {-1, 750, 500, 250}, "N", ""},
                      ChoiceCase{"zero_is_still_eligible", {0, -5, -5, -5}, "N", "N"},
                      ChoiceCase{"ties_in_record_order", {5, 5, 5, 5}, "CNVA", "C"},
                      ChoiceCase{"ties_nimbus_before_vungle", {5, 5, 5, 5}, "VN", "N"},
                      ChoiceCase{"ties_vungle_before_applovin", {5, 5, 5, 5}, "AV", "V"},
                      ChoiceCase{"raised_adcolony_first", {1, 2, 3, 4000}, "CNVA", "C"},
                      ChoiceCase{"nothing_ready", {}, "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AdsManagerTest, OnlyForcedInterstitialsShow) {
    Ready(Create(), "CNVA");
    EXPECT_FALSE(AdsManager::ShowInterstitial(false));
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(AdsManager::ShowInterstitial(true));
    // With the default priorities NimbusAds wins at 1000. The single entry also proves that the
    // unforced call before it showed nothing.
    EXPECT_EQ(nimbus->calls.shows, std::vector<std::string>{kNimbusInter});
}

TEST_F(AdsManagerTest, RewardedVideoWithNothingReadyKeepsNoCallback) {
    AdsManager& m = Create();
    EXPECT_FALSE(AdsManager::ShowRewardedVideo(Recorder()));
    // A callback is kept only when a video is really shown; otherwise a later report could pay for
    // a video nobody saw.
    EXPECT_FALSE(m.RewardedVideoCallback);
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO");  // a report with nothing stored reaches nobody
    EXPECT_TRUE(reports.empty());
}

TEST_F(AdsManagerTest, AnAdColonyAdPlaysOnceAndTheNextOneIsAskedFor) {
    // The other networks are excluded, so the results below depend on AdColony's held ad alone.
    AdsManager& m = Create({-1, -1, -1, 250});
    colony->onAdFetched.Raise({kColonyInter, 7});
    colony->onAdFetched.Raise({"some-other-zone", 8});  // neither zone: not held
    EXPECT_TRUE(AdsManager::IsInterstitialAvailable());
    EXPECT_TRUE(AdsManager::ShowInterstitial(true));
    EXPECT_EQ(colony->calls.shows, std::vector<std::string>{kColonyInter});
    // Showing uses up the held ad and empties its slot.
    EXPECT_FALSE(m.adColonyInterstitial);
    // One request at creation and one after the show. No new ad has been fetched yet, so the next
    // show fails.
    EXPECT_EQ(colony->calls.Loads(kColonyInter), 2);
    EXPECT_FALSE(AdsManager::ShowInterstitial(true));
}

// One row per network event: what it does to the loads of each kind and to the callback.
struct EventCase {
    const char* what;
    // Raises the event on a fake, or hands AppLovin's text to the manager, with the fixture as its
    // way in.
    std::function<void(AdsManagerTest&)> raise;
    // Summed over the four networks, so 4 means a full round of requests and 0 means none.
    int interstitialLoads;  // new load requests of interstitials (every network counted)
    int rewardedLoads;      // new load requests of rewarded videos
    // What the stored callback was told, in order; empty when the event must not reach it.
    std::vector<bool> reports;
};

class AdsManagerEventTest : public AdsManagerTest, public ::testing::WithParamInterface<EventCase> {
public:
    // Adds up the requests made so far, those from creation included, so a test compares two
    // readings rather than using one alone.
    int InterLoads() const {
        return colony->calls.Loads(kColonyInter) + nimbus->calls.Loads(kNimbusInter) +
               vungle->calls.Loads(kVungleInter) + applovin->calls.Loads("inter");
    }
    int RewardedLoads() const {
        return colony->calls.Loads(kColonyRewarded) + nimbus->calls.Loads(kNimbusRewarded) +
               vungle->calls.Loads(kVungleRewarded) + applovin->calls.Loads("rewarded");
    }
};

TEST_P(AdsManagerEventTest, EachEventActsAsItsRowSays) {
    const EventCase& c = GetParam();
    AdsManager& manager = Create();
    // AppLovin is made ready only so that a video can be shown and its callback stored. The
    // readiness is then taken back, so the event meets a manager with no ad on hand.
    Ready(manager, "A");
    ASSERT_TRUE(AdsManager::ShowRewardedVideo(Recorder()));  // a callback is stored
    applovin->interstitialReady = applovin->rewardedReady = false;
    manager.adColonyInterstitial.reset();
    manager.adColonyRewardedVideo.reset();
    // Read after the show, so that requests made at creation or by the show itself aren't counted
    // as the event's.
    const int inter = InterLoads();
    const int rewarded = RewardedLoads();
    c.raise(*this);
    EXPECT_EQ(InterLoads() - inter, c.interstitialLoads);
    EXPECT_EQ(RewardedLoads() - rewarded, c.rewardedLoads);
    EXPECT_EQ(reports, c.reports);
}

// AppLovin reports through a single text entry point on the manager instead of separate events.
// The fixture parameter is unused.
void AppLovinText(AdsManagerTest&, const char* text) { AdsManager::instance->onAppLovinEventReceived(text); }

// Finishing a rewarded video reloads that kind and reports the outcome: for NimbusAds 2 is
// success, 0 and 1 are failure, and an unlisted result such as 7 reloads without reporting.
// AppLovin splits the two steps: the approval text reports and loads nothing, and the hidden text
// reloads. Its load failure must match whole, so "LOADINTERFAILED:42" does nothing, whereas
// "HIDDENINTER" is found inside a longer text and wins over the reward text after it, giving four
// loads and no report.
INSTANTIATE_TEST_SUITE_P(
    Events, AdsManagerEventTest,
    ::testing::Values(
        EventCase{"colony_configured", [](auto& t) { t.colony->onConfigurationCompleted.Raise(2); }, 4, 4, {}},
        EventCase{"colony_inter_expiring", [](auto& t) { t.colony->onAdExpiring.Raise({kColonyInter, 1}); }, 4, 0, {}},
        EventCase{"colony_rewarded_expiring", [](auto& t) { t.colony->onAdExpiring.Raise({kColonyRewarded, 1}); }, 0, 4, {}},
        EventCase{"colony_other_expiring", [](auto& t) { t.colony->onAdExpiring.Raise({"zz", 1}); }, 0, 0, {}},
        EventCase{"colony_reward", [](auto& t) { t.colony->onRewardGranted.Raise(kColonyRewarded, true, "z", 1); }, 0, 4, {true}},
        EventCase{"colony_no_reward", [](auto& t) { t.colony->onRewardGranted.Raise(kColonyRewarded, false, "z", 0); }, 0, 4, {false}},
        EventCase{"nimbus_ready", [](auto& t) { t.nimbus->onReady.Raise(kNimbusRewarded); }, 0, 0, {}},
        EventCase{"nimbus_error", [](auto& t) { t.nimbus->onError.Raise("no fill"); }, 0, 4, {}},
        EventCase{"nimbus_start", [](auto& t) { t.nimbus->onStart.Raise(kNimbusRewarded); }, 0, 0, {}},
        EventCase{"nimbus_rewarded_failed", [](auto& t) { t.nimbus->onFinish.Raise(kNimbusRewarded, 0); }, 0, 4, {false}},
        EventCase{"nimbus_rewarded_skipped", [](auto& t) { t.nimbus->onFinish.Raise(kNimbusRewarded, 1); }, 0, 4, {false}},
        EventCase{"nimbus_rewarded_finished", [](auto& t) { t.nimbus->onFinish.Raise(kNimbusRewarded, 2); }, 0, 4, {true}},
        EventCase{"nimbus_rewarded_odd_result", [](auto& t) { t.nimbus->onFinish.Raise(kNimbusRewarded, 7); }, 0, 4, {}},
        EventCase{"nimbus_inter_finished", [](auto& t) { t.nimbus->onFinish.Raise(kNimbusInter, 2); }, 4, 0, {}},
        EventCase{"nimbus_other_finished", [](auto& t) { t.nimbus->onFinish.Raise("banner", 2); }, 0, 0, {}},
        EventCase{"vungle_initialised", [](auto& t) { t.vungle->onInitialized.Raise(); }, 4, 4, {}},
        EventCase{"vungle_playable", [](auto& t) { t.vungle->onAdPlayable.Raise(kVungleRewarded, true); }, 0, 0, {}},
        EventCase{"vungle_started", [](auto& t) { t.vungle->onAdStarted.Raise(kVungleRewarded); }, 0, 0, {}},
        EventCase{"vungle_inter_finished", [](auto& t) { t.vungle->onAdFinished.Raise(kVungleInter, {true}); }, 4, 0, {}},
        EventCase{"vungle_rewarded_complete", [](auto& t) { t.vungle->onAdFinished.Raise(kVungleRewarded, {true}); }, 0, 4, {true}},
        EventCase{"vungle_rewarded_incomplete", [](auto& t) { t.vungle->onAdFinished.Raise(kVungleRewarded, {false}); }, 0, 4, {false}},
        EventCase{"vungle_other_finished", [](auto& t) { t.vungle->onAdFinished.Raise("zz", {true}); }, 0, 0, {}},
        EventCase{"applovin_displayed", [](auto& t) { AppLovinText(t, "DISPLAYEDINTER"); }, 0, 0, {}},
        EventCase{"applovin_hidden", [](auto& t) { AppLovinText(t, "HIDDENINTER"); }, 4, 0, {}},
        EventCase{"applovin_loaded", [](auto& t) { AppLovinText(t, "xLOADEDINTERx"); }, 0, 0, {}},
        EventCase{"applovin_load_failed", [](auto& t) { AppLovinText(t, "LOADINTERFAILED"); }, 4, 0, {}},
        EventCase{"applovin_load_failed_appended", [](auto& t) { AppLovinText(t, "LOADINTERFAILED:42"); }, 0, 0, {}},
        EventCase{"applovin_reward", [](auto& t) { AppLovinText(t, "REWARDAPPROVEDINFO"); }, 0, 0, {true}},
        EventCase{"applovin_rewarded_loaded", [](auto& t) { AppLovinText(t, "LOADEDREWARDED"); }, 0, 0, {}},
        EventCase{"applovin_rewarded_failed", [](auto& t) { AppLovinText(t, "LOADREWARDEDFAILED"); }, 0, 4, {}},
        EventCase{"applovin_rewarded_hidden", [](auto& t) { AppLovinText(t, "HIDDENREWARDED"); }, 0, 4, {}},
        EventCase{"applovin_first_row_wins", [](auto& t) { AppLovinText(t, "HIDDENINTER REWARDAPPROVEDINFO"); }, 4, 0, {}},
        EventCase{"applovin_unknown", [](auto& t) { AppLovinText(t, "SOMETHINGELSE"); }, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AdsManagerTest, EachShownVideoPaysAtMostOnceButALateReportReachesTheNewestCallback) {
    AdsManager& m = Create();
    Ready(m, "A");
    // Numbers rather than flags, so that a double payment and a payment to the wrong callback both
    // show up.
    std::vector<int> paid;  // which callback each success reached
    ASSERT_TRUE(AdsManager::ShowRewardedVideo([&](bool ok) { if (ok) paid.push_back(1); }));
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO");
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO");  // a repeated report of the same video
    // Even success from another network pays nothing more, because the first report used up the
    // stored callback.
    vungle->onAdFinished.Raise(kVungleRewarded, {true});
    EXPECT_EQ(paid, std::vector<int>{1});

    ASSERT_TRUE(AdsManager::ShowRewardedVideo([&](bool ok) { if (ok) paid.push_back(2); }));
    // The report doesn't say which video it belongs to, so it goes to whichever callback is stored
    // now, here the second. That spends it, and the repeat below finds none.
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO");  // late, from the first video's network
    EXPECT_EQ(paid, (std::vector<int>{1, 2}));
    m.onAppLovinEventReceived("REWARDAPPROVEDINFO");
    EXPECT_EQ(paid, (std::vector<int>{1, 2}));
}

TEST_F(AdsManagerTest, ResumingAsksForNewAdsAndDestructionForgetsTheCallback) {
    AdsManager& m = Create();
    // Pausing must leave this count alone; resuming must raise it by one.
    const int loads = nimbus->calls.Loads(kNimbusInter);
    engine.SetApplicationPause(true);
    EXPECT_EQ(vungle->pauses, 1);
    EXPECT_EQ(nimbus->calls.Loads(kNimbusInter), loads);
    engine.SetApplicationPause(false);
    EXPECT_EQ(vungle->resumes, 1);
    EXPECT_EQ(nimbus->calls.Loads(kNimbusInter), loads + 1);
    // One request from creation and one from resuming.
    EXPECT_EQ(nimbus->calls.Loads(kNimbusRewarded), 2);

    Ready(m, "A");
    ASSERT_TRUE(AdsManager::ShowRewardedVideo(Recorder()));
    // Takes effect at once, so `m` is dangling from here on. The static queries must cope with the
    // missing instance and answer false, although an ad was ready a moment ago.
    engine.DestroyImmediate(m.gameObject());
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());
}

}  // namespace
