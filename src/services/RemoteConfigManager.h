#pragma once
// The ad networks' ids, keys, priorities and test flag, read from the remote configuration
// service once per program run. Each value sits under a key built from the network's name
// (AdNetworkKeys), with a built-in default for a missing key. The first answer that carries
// keys (or, after a first empty one, the next answer) runs the completion callback, once:
// that creates the ad mediation. Later answers only refresh the values.
//
// Lives on the object "RemoteConfigManager", which survives scene changes. Main thread only:
// the service's answers are delivered there, from this component's Update.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/AdNetworkKeys.h"
#include "services/RemoteConfigService.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

class RemoteConfigManager : public engine::Component, public AdNetworkKeys {
public:
    using Action = std::function<void()>;

    // Built-in defaults of the ids and keys (build settings: the house networks' own).
    static constexpr const char* kDefaultAdColonyAppId = "app-velmora-house";
    static constexpr const char* kDefaultAdColonyInterstitialId = "vz-velmora-interstitial";
    static constexpr const char* kDefaultAdColonyRewardedVideoId = "vz-velmora-rewarded";
    static constexpr const char* kDefaultNimbusAdsAppId = "velmora-house";
    static constexpr const char* kDefaultNimbusAdsInterstitialId = "video";
    static constexpr const char* kDefaultNimbusAdsRewardedVideoId = "rewardedVideo";
    static constexpr const char* kDefaultVungleAppId = "velmora-house";
    static constexpr const char* kDefaultVungleInterstitialId = "VELMORA_INTERSTITIAL";
    static constexpr const char* kDefaultVungleRewardedVideoId = "VELMORA_REWARDED";
    static constexpr const char* kDefaultApplovinAppId = "velmora-house-sdk-key";

    RemoteConfigManager() = default;
    RemoteConfigManager(const RemoteConfigManager&) = delete;  // one per run, never copied
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    // --- lifecycle ---
    void Awake() override;   // starts the fetch, then listens for its answers
    void Update() override;  // delivers the answers that have arrived
    void OnDestroy() override;

    // --- operations ---
    // Once per run: stores the callback and creates the object "RemoteConfigManager" of `engine`.
    static void Initialize(engine::Engine& engine, Action CompletionCallback);
    static std::string GetPlatformKey() { return "Android"; }
    std::string GetStringKey(const std::string& firstKey, const std::string& lastKey, const std::string& defaultValue) const;
    std::string GetAppId(const std::string& adNetworkName, const std::string& defaultValue) const;
    std::string GetInterstitialId(const std::string& adNetworkName, const std::string& defaultValue) const;
    std::string GetRewardedVideoId(const std::string& adNetworkName, const std::string& defaultValue) const;
    int GetInterstitialPriority(const std::string& adNetworkName, int defaultValue) const;
    int GetRewardedVideoPriority(const std::string& adNetworkName, int defaultValue) const;
    void PopulateValues();
    void ConfigManager_FetchCompleted(RemoteConfigService::ConfigOrigin origin);

    // Forgets the run's settings and start-up, as a new program run starts (tests).
    static void ResetForNewRun();

    // --- state of the run ---
    static bool isInitialized;
    static Action CompletionCallback;  // run once, after the first used answer
    static std::string AdColonyAppId, AdColonyInterstitialId, AdColonyRewardedVideoId;
    static std::string NimbusAdsAppId, NimbusAdsInterstitialId, NimbusAdsRewardedVideoId;
    static std::string VungleAppId, VungleInterstitialId, VungleRewardedVideoId;
    static std::string ApplovinAppId;  // the AppLovin SDK key
    static int NimbusAdsInterstitialPriority, VungleInterstitialPriority, ApplovinInterstitialPriority,
        AdColonyInterstitialPriority;
    static int NimbusAdsRewardedVideoPriority, VungleRewardedVideoPriority, ApplovinRewardedVideoPriority,
        AdColonyRewardedVideoPriority;
    static bool IsNimbusAdsTestMode;
    static std::string PrivacyPolicyURL;
    // Origin of the last used answer; -1 before any (for the state report).
    static int lastOrigin;

    bool hasCalledCallback = false;  // the first empty answer has been passed over (or a callback run)
    RemoteConfigService* service() { return service_.get(); }

private:
    std::unique_ptr<RemoteConfigService> service_;
};

}  // namespace velmora
