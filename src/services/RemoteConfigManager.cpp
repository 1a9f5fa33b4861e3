/*
 * Fetches the remote settings and publishes them as static values that other services read.
 * Initialize stores the caller's callback and creates a lasting object; its component owns the
 * RemoteConfigService, starts the fetch in Awake and polls it in Update. When an answer is used,
 * ConfigManager_FetchCompleted fills the statics through PopulateValues and then runs the
 * callback, once. Until then the ids are empty and the priorities hold their built-in defaults, so
 * code that needs the fetched values belongs in the callback.
 */
#include "services/RemoteConfigManager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace velmora {

bool RemoteConfigManager::isInitialized = false;
RemoteConfigManager::Action RemoteConfigManager::CompletionCallback;
std::string RemoteConfigManager::AdColonyAppId, RemoteConfigManager::AdColonyInterstitialId,
    RemoteConfigManager::AdColonyRewardedVideoId;
std::string RemoteConfigManager::NimbusAdsAppId, RemoteConfigManager::NimbusAdsInterstitialId,
    RemoteConfigManager::NimbusAdsRewardedVideoId;
std::string RemoteConfigManager::VungleAppId, RemoteConfigManager::VungleInterstitialId,
    RemoteConfigManager::VungleRewardedVideoId;
std::string RemoteConfigManager::ApplovinAppId;
// The same default priorities stand in ResetForNewRun and as fallbacks in PopulateValues; a change
// must be made in all three places.
int RemoteConfigManager::NimbusAdsInterstitialPriority = 1000;
int RemoteConfigManager::VungleInterstitialPriority = 750;
int RemoteConfigManager::ApplovinInterstitialPriority = 500;
int RemoteConfigManager::AdColonyInterstitialPriority = 250;
int RemoteConfigManager::NimbusAdsRewardedVideoPriority = 1000;
int RemoteConfigManager::VungleRewardedVideoPriority = 750;
int RemoteConfigManager::ApplovinRewardedVideoPriority = 500;
int RemoteConfigManager::AdColonyRewardedVideoPriority = 250;
bool RemoteConfigManager::IsNimbusAdsTestMode = false;
std::string RemoteConfigManager::PrivacyPolicyURL;
// Stays -1 until an answer has been used.
int RemoteConfigManager::lastOrigin = -1;

namespace {

constexpr const char* kInterstitial = "Interstitial";
constexpr const char* kRewardedVideo = "RewardedVideo";

// For a network "Net" and kInterstitial the key starts "Net_Interstitial_Priority"; the fourth
// piece follows with no underscore. Unlike the keys of GetStringKey it has no platform part, so
// one priority serves every platform.
std::string PriorityKey(const std::string& network, const char* kind) {
    return fmt::format("{0}_{1}_{2}{3}", network, kind, "Priority", "");
}

}  // namespace

void RemoteConfigManager::Initialize(engine::Engine& engine, Action callback) {
    // A second call changes nothing, and its callback is dropped without being run.
    if (isInitialized) return;
    isInitialized = true;
    // Stored before the component exists, so no answer can arrive while the callback is still
    // unset.
    CompletionCallback = std::move(callback);
    engine::GameObject& object = engine.CreateObject("RemoteConfigManager");
    object.AddComponent<RemoteConfigManager>();
    engine.DontDestroyOnLoad(object);
}

// Puts the statics back to their starting values so that Initialize can run again. It does not
// destroy the object made earlier, nor clear the separate flag in Initializor.
void RemoteConfigManager::ResetForNewRun() {
    isInitialized = false;
    CompletionCallback = nullptr;
    AdColonyAppId = AdColonyInterstitialId = AdColonyRewardedVideoId = "";
    NimbusAdsAppId = NimbusAdsInterstitialId = NimbusAdsRewardedVideoId = "";
    VungleAppId = VungleInterstitialId = VungleRewardedVideoId = "";
    ApplovinAppId = PrivacyPolicyURL = "";
    NimbusAdsInterstitialPriority = NimbusAdsRewardedVideoPriority = 1000;
    VungleInterstitialPriority = VungleRewardedVideoPriority = 750;
    ApplovinInterstitialPriority = ApplovinRewardedVideoPriority = 500;
    AdColonyInterstitialPriority = AdColonyRewardedVideoPriority = 250;
    IsNimbusAdsTestMode = false;
    lastOrigin = -1;
}

void RemoteConfigManager::Awake() {
    service_ = std::make_unique<RemoteConfigService>(RemoteConfigService::Configured());
    service_->FetchConfigs();
    // Passing this as the subscriber is what lets OnDestroy remove the lambda, which holds a
    // pointer to this component.
    service_->fetchCompleted.Subscribe(
        [this](RemoteConfigService::ConfigOrigin origin) { ConfigManager_FetchCompleted(origin); }, this);
}

void RemoteConfigManager::Update() {
    if (service_) service_->Poll();
}

void RemoteConfigManager::OnDestroy() {
    if (service_) service_->fetchCompleted.Unsubscribe(this);
    // A callback still waiting may hold a reference to the engine, as the one from Initializor
    // does, so it must not outlive this object.
    CompletionCallback = nullptr;
    service_.reset();  // ends a fetch still running
}

void RemoteConfigManager::ConfigManager_FetchCompleted(RemoteConfigService::ConfigOrigin origin) {
    // The first answer without any keys is passed over: no values are set, lastOrigin stays as it
    // was and the callback keeps waiting. A second empty answer gets past this test and is used,
    // so the defaults then reach the callback.
    if (service_->config().GetKeys().empty() && !hasCalledCallback) {
        hasCalledCallback = true;
        return;
    }
    switch (origin) {
        case RemoteConfigService::kRemote:
            spdlog::info("RemoteConfig - New settings loaded this session; update values accordingly.");
            break;
        case RemoteConfigService::kCached:
            spdlog::info("RemoteConfig - No settings loaded this session; using cached values from a previous session.");
            break;
        case RemoteConfigService::kDefault:
            spdlog::info("RemoteConfig - No settings loaded this session; using default values.");
            break;
    }
    lastOrigin = origin;
    // Must come before the callback, which reads the statics filled here.
    PopulateValues();
    if (CompletionCallback) {
        // Moved to a local and cleared before the call, so it runs once even if it leads back
        // here. Later answers still refresh the statics but find no callback to run.
        Action callback = std::move(CompletionCallback);
        CompletionCallback = nullptr;
        callback();
    }
}

// Puts the platform between the two parts: "Net" and "AppId" give "Net_<platform>_AppId", so each
// platform can have its own ids. Without a service the default is returned.
std::string RemoteConfigManager::GetStringKey(const std::string& firstKey, const std::string& lastKey,
                                              const std::string& defaultValue) const {
    const std::string key = fmt::format("{0}_{1}_{2}", firstKey, GetPlatformKey(), lastKey);
    return service_ ? service_->config().GetString(key, defaultValue) : defaultValue;
}

std::string RemoteConfigManager::GetAppId(const std::string& adNetworkName, const std::string& defaultValue) const {
    return GetStringKey(adNetworkName, "AppId", defaultValue);
}

std::string RemoteConfigManager::GetInterstitialId(const std::string& adNetworkName,
                                                   const std::string& defaultValue) const {
    return GetStringKey(adNetworkName, "Interstitial_Id", defaultValue);
}

std::string RemoteConfigManager::GetRewardedVideoId(const std::string& adNetworkName,
                                                    const std::string& defaultValue) const {
    return GetStringKey(adNetworkName, "RewardedVideo_Id", defaultValue);
}

int RemoteConfigManager::GetInterstitialPriority(const std::string& adNetworkName, int defaultValue) const {
    return service_ ? service_->config().GetInt(PriorityKey(adNetworkName, kInterstitial), defaultValue)
                    : defaultValue;
}

int RemoteConfigManager::GetRewardedVideoPriority(const std::string& adNetworkName, int defaultValue) const {
    return service_ ? service_->config().GetInt(PriorityKey(adNetworkName, kRewardedVideo), defaultValue)
                    : defaultValue;
}

// Assigns every published setting again on each used answer. The fallback for a missing key is the
// default passed here, not the value left in the static by an earlier answer.
void RemoteConfigManager::PopulateValues() {
    AdColonyAppId = GetAppId(adColonyId, kDefaultAdColonyAppId);
    AdColonyInterstitialId = GetInterstitialId(adColonyId, kDefaultAdColonyInterstitialId);
    AdColonyRewardedVideoId = GetRewardedVideoId(adColonyId, kDefaultAdColonyRewardedVideoId);
    NimbusAdsAppId = GetAppId(nimbusAdsId, kDefaultNimbusAdsAppId);
    NimbusAdsInterstitialId = GetInterstitialId(nimbusAdsId, kDefaultNimbusAdsInterstitialId);
    NimbusAdsRewardedVideoId = GetRewardedVideoId(nimbusAdsId, kDefaultNimbusAdsRewardedVideoId);
    VungleAppId = GetAppId(vungleId, kDefaultVungleAppId);
    VungleInterstitialId = GetInterstitialId(vungleId, kDefaultVungleInterstitialId);
    VungleRewardedVideoId = GetRewardedVideoId(vungleId, kDefaultVungleRewardedVideoId);
    ApplovinAppId = GetAppId(applovinId, kDefaultApplovinAppId);
    NimbusAdsInterstitialPriority = GetInterstitialPriority(nimbusAdsId, 1000);
    VungleInterstitialPriority = GetInterstitialPriority(vungleId, 750);
    ApplovinInterstitialPriority = GetInterstitialPriority(applovinId, 500);
    AdColonyInterstitialPriority = GetInterstitialPriority(adColonyId, 250);
    NimbusAdsRewardedVideoPriority = GetRewardedVideoPriority(nimbusAdsId, 1000);
    VungleRewardedVideoPriority = GetRewardedVideoPriority(vungleId, 750);
    ApplovinRewardedVideoPriority = GetRewardedVideoPriority(applovinId, 500);
    AdColonyRewardedVideoPriority = GetRewardedVideoPriority(adColonyId, 250);
    // The last two settings are read directly, under keys with no platform part, so they need
    // their own test for a missing service.
    const RemoteConfig* config = service_ ? &service_->config() : nullptr;
    IsNimbusAdsTestMode = config ? config->GetBool("NimbusAds_TestMode", false) : false;
    PrivacyPolicyURL = config ? config->GetString("Privacy_Policy_URL", "") : "";
}

}  // namespace velmora
