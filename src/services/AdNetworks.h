#pragma once
// The four ad networks as the mediation sees them: each one's calls and the events it raises,
// in that network's own words, so the mediation could drive the network's real SDK. The game
// ships the house implementations (HouseAdNetworks.h); tests drive the events directly.
//
// Every event is raised on the main thread, from the network's Pump (its SDK callbacks
// arriving) or from inside one of its calls.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

// An ad network's main-thread pump: loading, expiring and the shown ad's end happen here.
class AdNetworkPump {
public:
    virtual ~AdNetworkPump() = default;
    virtual void Pump(engine::Engine& engine, float realSeconds) { (void)engine, (void)realSeconds; }
};

// AdColony: ads are objects fetched per zone, held by the game until shown or expired.
class AdColonyNetwork : public AdNetworkPump {
public:
    struct Ad {
        std::string zoneId;
        int serial = 0;  // which fetch it came from; 0: none
    };
    virtual void Configure(const std::string& appId, const std::vector<std::string>& zoneIds) = 0;
    virtual void RequestInterstitialAd(const std::string& zoneId) = 0;
    virtual void ShowAd(const Ad& ad) = 0;

    engine::Event<int> onConfigurationCompleted;  // number of zones
    engine::Event<Ad> onAdFetched;
    engine::Event<Ad> onAdExpiring;
    // zone id, success, zone name, amount
    engine::Event<std::string, bool, std::string, int> onRewardGranted;
};

// Nimbus Ads: placements that are ready or not; a shown placement finishes with a result.
class NimbusAdsNetwork : public AdNetworkPump {
public:
    enum ShowResult { kFailed = 0, kSkipped = 1, kFinished = 2 };
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId) = 0;

    engine::Event<std::string> onReady;        // placement
    engine::Event<std::string> onError;        // message
    engine::Event<std::string> onStart;        // placement
    engine::Event<std::string, int> onFinish;  // placement, ShowResult (other values may come)
};

// AppLovin: one preloaded interstitial and one incentivised (rewarded) interstitial; every
// event arrives as one text (see the mediation's table).
class AppLovinNetwork : public AdNetworkPump {
public:
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool HasPreloadedInterstitial() const = 0;
    virtual void PreloadInterstitial() = 0;
    virtual void ShowPreloadedInterstitial() = 0;
    virtual bool IsIncentInterstitialReady() const = 0;
    virtual void LoadIncentInterstitial() = 0;
    virtual void ShowRewardedInterstitial() = 0;

    engine::Event<std::string> onEventReceived;
};

// Vungle: placements with an ad available or not; a played placement finishes with a
// completed-view flag.
class VungleNetwork : public AdNetworkPump {
public:
    struct AdFinishedEventArgs {
        bool IsCompletedView = false;
        bool WasCallToActionClicked = false;
        double TimeWatched = 0.0;  // seconds
    };
    virtual void Init(const std::string& appId) = 0;
    virtual bool IsAdvertAvailable(const std::string& placementId) const = 0;
    virtual void LoadAd(const std::string& placementId) = 0;
    virtual void PlayAd(const std::string& placementId) = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;

    engine::Event<> onInitialized;
    engine::Event<std::string> onAdStarted;                       // placement
    engine::Event<std::string, bool> onAdPlayable;                // placement, playable
    engine::Event<std::string, AdFinishedEventArgs> onAdFinished;  // placement, arguments
};

// The four networks the mediation drives; made when the mediation is created.
struct AdNetworkSet {
    std::unique_ptr<AdColonyNetwork> adColony;
    std::unique_ptr<NimbusAdsNetwork> nimbusAds;
    std::unique_ptr<AppLovinNetwork> appLovin;
    std::unique_ptr<VungleNetwork> vungle;
};

}  // namespace velmora
