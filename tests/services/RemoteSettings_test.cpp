// The remote settings against a real HTTP server on this machine, through libcurl: good,
// cached, odd and hostile answers, and what the ad mediation is created with.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "support/EngineFixture.h"
#include "support/TestDir.h"

#include "services/AdsManager.h"
#include "services/Initializor.h"
#include "services/RemoteConfigManager.h"
#include "services/RemoteConfigService.h"

using velmora::Initializor;
using velmora::RemoteConfigManager;
using velmora::RemoteConfigService;
using velmora::Orv::AdsManager;

namespace {

// The cache file is compared with this text byte for byte, line break included. Keys left out on
// purpose show that missing ones take their defaults.
constexpr const char* kGood = R"({"NimbusAds_Interstitial_Priority": 900, "Vungle_Android_AppId": "v-remote",
    "AdColony_RewardedVideo_Priority": 2000, "NimbusAds_TestMode": true})";
constexpr std::size_t kCap = 4096;  // bytes the tests let an answer have

// A local server with one route per kind of answer. "/hang" holds the request until the test
// lets it go (or a few seconds pass).
class ConfigServer {
public:
    ConfigServer() {
        server_.Get("/good", [](const httplib::Request&, httplib::Response& r) { r.set_content(kGood, "application/json"); });
        server_.Get("/negative", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"NimbusAds_Interstitial_Priority": -1, "Vungle_RewardedVideo_Priority": -1})", "application/json");
        });
        server_.Get("/wrongtypes", [](const httplib::Request&, httplib::Response& r) {
            // One mistake per key: text for a number, a number for text, text for a flag, a
            // fraction, and a number too large for 32 bits. The last key is correct and must still
            // be used, so one bad value does not spoil the whole answer.
            r.set_content(R"({"NimbusAds_Interstitial_Priority": "high", "Vungle_Android_AppId": 5,
                "NimbusAds_TestMode": "yes", "Applovin_Interstitial_Priority": 1.5,
                "Vungle_Interstitial_Priority": 99999999999, "AdColony_Interstitial_Priority": 42})",
                          "application/json");
        });
        server_.Get("/invalid", [](const httplib::Request&, httplib::Response& r) { r.set_content("{\"a\": ", "application/json"); });
        server_.Get("/array", [](const httplib::Request&, httplib::Response& r) { r.set_content("[1, 2]", "application/json"); });
        // The body is well-formed JSON with 16384 filler characters, four times the cap, so only
        // its size can get it refused.
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("{\"Privacy_Policy_URL\": \"" + std::string(kCap * 4, 'x') + "\"}", "application/json");
        });
        // The body is the good one, so a client that looked only at the content and not at the
        // status would wrongly accept it.
        server_.Get("/error", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content(kGood, "application/json");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        server_.Get("/ftp", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("ftp://127.0.0.1/x"); });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex_);
            holding_ = true;
            // Waiting gives up the mutex, so holding() and Release() can get in meanwhile. The
            // condition covers wake-ups without a cause and a Release that came before the request
            // did.
            released_.wait_for(lock, std::chrono::seconds(8), [this] { return release_; });
            holding_ = false;
            r.set_content(kGood, "application/json");
        });
        // Binding happens before the thread starts, so the port is known and Url() is usable as
        // soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters. Release comes first so that a held request returns at once instead of
    // after its 8 s; then stop ends the listening loop, and join waits for the thread, since
    // destroying a std::thread that is still joinable ends the program.
    ~ConfigServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool holding() {
        std::lock_guard lock(mutex_);
        return holding_;
    }
    // release_ is never set back, so after this "/hang" answers later requests at once as well.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    bool release_ = false;
};

class RemoteSettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        // These values are static and stay over from whatever test ran before in the same process.
        // They are reset here and again in TearDown, so neither side relies on the other.
        RemoteConfigManager::ResetForNewRun();
        Initializor::isInitialized = false;
        cacheFile = dir.Path() / "remote-settings.json";
    }
    void TearDown() override {
        // The test's server is a local of the test body and is already gone by now, so this may
        // drop a service whose server no longer exists.
        engine.Clear();
        RemoteConfigManager::ResetForNewRun();
        Initializor::isInitialized = false;
        RemoteConfigService::Configured() = {};
    }
    void Configure(const std::string& url) {
        RemoteConfigService::Settings& s = RemoteConfigService::Configured();
        // Starts from default settings, so a value changed by an earlier Configure or by a test
        // does not carry over. A test that wants a different limit has to set it after this call.
        s = {};
        s.url = url;
        s.cacheFile = cacheFile;
        s.connectTimeoutMs = 2000;
        // Shorter than the 8 s for which "/hang" holds a request, so in the timeout test it is the
        // client that gives up first.
        s.totalTimeoutMs = 1500;
        s.maxBytes = kCap;
    }
    RemoteConfigManager* Manager() const { return engine.FindObjectOfType<RemoteConfigManager>(); }
    // Frames (each 1/60 s of game time) while the fetch runs, up to a few real seconds.
    void RunUntilFetched() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Lets a newly created manager start before fetching() is read; the loop could otherwise
        // end before the fetch has begun.
        Frame();
        while (Manager() && Manager()->service()->fetching() && std::chrono::steady_clock::now() < until) {
            Frame();
            // The transfer needs real time, which bare frames would hardly give it. Each pass
            // moves game time by about 16.7 ms but sleeps only 5 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Frame();  // the answer, if any, is delivered
        Frame();
    }
    // A missing file gives nullopt and an empty one gives an empty string, so the tests can tell
    // "not written" from "written empty".
    std::optional<std::string> Cache() const {
        std::ifstream in(cacheFile);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a service can read it.
    void WriteCache(const std::string& text) { std::ofstream(cacheFile) << text; }

    TestDir dir;
    std::filesystem::path cacheFile;
};

struct AnswerCase {
    const char* what;
    const char* path;
    const char* cache;         // nullptr: no cache file
    bool mediation;            // the ad mediation exists afterwards
    // Not looked at when mediation is false; those rows just carry 0.
    int nimbusInterstitial;    // the manager's Nimbus Ads interstitial priority (when it exists)
    bool cacheReplaced;        // the cache now holds the server's answer
};

class RemoteSettingsAnswerTest : public RemoteSettingsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RemoteSettingsAnswerTest, TheMediationComesFromTheFirstUsedAnswerAndBadAnswersChangeNothing) {
    const AnswerCase& c = GetParam();
    ConfigServer server;
    Configure(server.Url(c.path));
    if (c.cache) WriteCache(c.cache);
    Initializor::Initialize(engine);
    // The second call must neither add a manager nor start over, which the count of one below
    // checks.
    Initializor::Initialize(engine);  // every gameplay scene start asks again
    RunUntilFetched();

    EXPECT_EQ(engine.FindObjectsOfType<RemoteConfigManager>().size(), 1u);
    // An assert and not an expect, so a missing mediation stops the test before instance is used.
    ASSERT_EQ(static_cast<bool>(AdsManager::instance), c.mediation);
    if (c.mediation) {
        EXPECT_EQ(AdsManager::instance->nimbusAdsInterstitialPriority, c.nimbusInterstitial);
    }
    if (c.cacheReplaced) {
        ASSERT_TRUE(Cache());
        EXPECT_EQ(*Cache(), kGood);
    } else if (c.cache) {
        // A refused answer must leave the old file as it was, so the next run still has something
        // to start from.
        EXPECT_EQ(Cache(), std::optional<std::string>(c.cache));
    } else {
        EXPECT_FALSE(Cache());
    }
}

// 111 differs from both the server's 900 and the default 1000, so the priority found afterwards
// tells which source it came from.
constexpr const char* kCached = R"({"NimbusAds_Interstitial_Priority": 111})";

// In "cached_then_remote" the mediation keeps 111 although the file now holds the 900 answer,
// because it was created from the cache first. In the last row neither source can be read, so no
// mediation appears and the broken file stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteSettingsAnswerTest,
    ::testing::Values(AnswerCase{"good", "/good", nullptr, true, 900, true},
                      AnswerCase{"cached_then_remote", "/good", kCached, true, 111, true},
                      AnswerCase{"invalid_json", "/invalid", nullptr, false, 0, false},
                      AnswerCase{"not_an_object", "/array", nullptr, false, 0, false},
                      AnswerCase{"huge_body", "/huge", nullptr, false, 0, false},
                      AnswerCase{"http_500", "/error", nullptr, false, 0, false},
                      AnswerCase{"redirect_loop", "/loop", nullptr, false, 0, false},
                      AnswerCase{"redirect_to_ftp", "/ftp", nullptr, false, 0, false},
                      AnswerCase{"hostile_keeps_cache", "/error", kCached, true, 111, false},
                      AnswerCase{"unreadable_cache_ignored", "/invalid", "{not json", false, 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RemoteSettingsTest, CachedThenRemoteRefreshesTheValuesButCreatesTheMediationOnce) {
    ConfigServer server;
    Configure(server.Url("/good"));
    WriteCache(kCached);
    Initializor::Initialize(engine);
    Frame();  // the cached answer comes at once
    ASSERT_TRUE(AdsManager::instance);
    // Kept to compare addresses later: the second answer must not put a new mediation in place of
    // this one.
    AdsManager* first = AdsManager::instance.Get();
    EXPECT_EQ(RemoteConfigManager::lastOrigin, RemoteConfigService::kCached);
    RunUntilFetched();
    EXPECT_EQ(AdsManager::instance.Get(), first);
    // The mediation holds the priority it was created with, while the static settings below move
    // on to the server's 900.
    EXPECT_EQ(first->nimbusAdsInterstitialPriority, 111);
    EXPECT_EQ(RemoteConfigManager::lastOrigin, RemoteConfigService::kRemote);
    EXPECT_EQ(RemoteConfigManager::NimbusAdsInterstitialPriority, 900);
    EXPECT_EQ(RemoteConfigManager::VungleAppId, "v-remote");
    EXPECT_EQ(RemoteConfigManager::AdColonyRewardedVideoPriority, 2000);
    EXPECT_TRUE(RemoteConfigManager::IsNimbusAdsTestMode);
    EXPECT_EQ(RemoteConfigManager::AdColonyAppId, RemoteConfigManager::kDefaultAdColonyAppId);  // missing key
}

TEST_F(RemoteSettingsTest, NegativePrioritiesTakeTheNetworkOutOfThatOrder) {
    ConfigServer server;
    Configure(server.Url("/negative"));
    Initializor::Initialize(engine);
    RunUntilFetched();
    ASSERT_TRUE(AdsManager::instance);
    AdsManager& m = *AdsManager::instance;
    EXPECT_EQ(m.nimbusAdsInterstitialPriority, -1);
    // The answer has no such key, so the default applies. A negative value for one kind of ad
    // leaves the same network's other kind alone.
    EXPECT_EQ(m.nimbusAdsRewardedVideoPriority, 1000);
    EXPECT_EQ(m.vungleRewardedVideoPriority, -1);
    EXPECT_EQ(m.vungleInterstitialPriority, 750);
}

TEST_F(RemoteSettingsTest, KeysOfTheWrongTypeTakeTheirDefaults) {
    ConfigServer server;
    Configure(server.Url("/wrongtypes"));
    Initializor::Initialize(engine);
    RunUntilFetched();
    ASSERT_TRUE(AdsManager::instance);
    EXPECT_EQ(RemoteConfigManager::NimbusAdsInterstitialPriority, 1000);
    EXPECT_EQ(RemoteConfigManager::VungleAppId, RemoteConfigManager::kDefaultVungleAppId);
    EXPECT_FALSE(RemoteConfigManager::IsNimbusAdsTestMode);
    // The answer said 1.5, which is refused as a whole and not cut down to 1.
    EXPECT_EQ(RemoteConfigManager::ApplovinInterstitialPriority, 500);
    // 99999999999 is above 2147483647, the largest 32-bit value, so the default is taken instead
    // of a wrapped number.
    EXPECT_EQ(RemoteConfigManager::VungleInterstitialPriority, 750);  // past 32 bits
    EXPECT_EQ(RemoteConfigManager::AdColonyInterstitialPriority, 42);
}

TEST_F(RemoteSettingsTest, FramesGoOnWhileTheServerHoldsTheRequest) {
    ConfigServer server;
    Configure(server.Url("/hang"));
    // The usual 1500 ms could end the fetch while the test is still checking it. This has to stand
    // after Configure, which resets the settings, and before Initialize, which starts the fetch.
    RemoteConfigService::Configured().totalTimeoutMs = 60000;
    Initializor::Initialize(engine);
    Frame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the request has really reached the server; without this the frames below might
    // run before anything hangs, and would prove nothing.
    while (!server.holding() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(server.holding());
    for (int i = 0; i < 120; ++i) Frame();  // two seconds of frames while the request hangs
    // Still fetching after 120 frames shows that the frames ran beside the request and did not
    // wait for it.
    EXPECT_TRUE(Manager()->service()->fetching());
    EXPECT_FALSE(AdsManager::instance);
    server.Release();  // now it answers, and the answer arrives on a later frame
    RunUntilFetched();
    ASSERT_TRUE(AdsManager::instance);
    EXPECT_EQ(AdsManager::instance->nimbusAdsInterstitialPriority, 900);
}

TEST_F(RemoteSettingsTest, AServerThatNeverAnswersEndsInNothingAfterTheTimeout) {
    ConfigServer server;
    Configure(server.Url("/hang"));
    Initializor::Initialize(engine);
    // Ends through the 1500 ms limit, well before the helper's own 10 s deadline, so fetching()
    // being false below means the service gave up by itself.
    RunUntilFetched();
    EXPECT_FALSE(Manager()->service()->fetching());
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_FALSE(Cache());
}

TEST_F(RemoteSettingsTest, NoAddressMeansNoFetchAndAFirstRunCreatesNoMediation) {
    Configure("");
    Initializor::Initialize(engine);
    RunUntilFetched();
    EXPECT_FALSE(AdsManager::instance);
    // -1 is the value from before any answer was taken, distinct from both kCached and kRemote.
    EXPECT_EQ(RemoteConfigManager::lastOrigin, -1);
    EXPECT_TRUE(RemoteConfigManager::AdColonyAppId.empty());  // start values stay

    Configure("file:///etc/passwd");  // another run, an address of another scheme: refused
    // The same reset as in SetUp, done in the middle of the test: without it Initialize would
    // regard the run as already started and never look at the new address.
    engine.Clear();
    RemoteConfigManager::ResetForNewRun();
    Initializor::isInitialized = false;
    Initializor::Initialize(engine);
    RunUntilFetched();
    EXPECT_FALSE(Manager()->service()->fetching());
    EXPECT_FALSE(AdsManager::instance);
}

TEST_F(RemoteSettingsTest, AConnectionRefusedChangesNothing) {
    int port = 0;
    {
        httplib::Server probe;  // a port that was free a moment ago and has nobody listening now
        port = probe.bind_to_any_port("127.0.0.1");
    }
    Configure("http://127.0.0.1:" + std::to_string(port) + "/good");
    WriteCache(kCached);
    Initializor::Initialize(engine);
    RunUntilFetched();
    ASSERT_TRUE(AdsManager::instance);  // from the cache
    // The failed connection must not touch the origin either, so it still names the cache as the
    // source.
    EXPECT_EQ(RemoteConfigManager::lastOrigin, RemoteConfigService::kCached);
    EXPECT_EQ(Cache(), std::optional<std::string>(kCached));
}

}  // namespace
