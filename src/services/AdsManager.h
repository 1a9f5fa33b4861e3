#pragma once
// The game's entry to rewarded videos and interstitials: four ad networks behind one static
// interface. Each network has one AdsData record with a priority per kind of ad; a request
// walks the records from the highest priority down (ties in the order AdColony, Nimbus Ads,
// Vungle, AppLovin; a negative priority leaves the network out) and uses the first network
// with an ad ready. After every shown, failed or expired ad the networks are asked to load
// the next one.
//
// Created once per program run by Initialize, from the remote settings; until then every
// query answers false and every show does nothing. Interstitials are shown only when forced
// (the more-games buttons). Main thread only: the networks' events, the pause notifications
// and the static calls all arrive there.
//
// The rewarded-video callback is stored when a video is shown and stays stored until the
// next video replaces it, so a late report from a network reaches the newest callback; each
// shown video pays at most once, though: a second success report before the next video is
// logged and dropped.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdNetworkKeys.h"
#include "services/AdNetworks.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

namespace Orv {

class AdsManager : public engine::Component, public AdNetworkKeys {
public:
    // Called with true when the viewer earned the reward, false for a skipped or failed view.
    using RewardedVideoCallbackType = std::function<void(bool success)>;
    using AdInteractionDelegate = std::function<bool()>;
    // Makes the networks when the manager is created (the house networks unless replaced);
    // `rewardedPlacements`: the zone and placement ids that carry rewarded videos.
    using NetworkFactory =
        std::function<AdNetworkSet(engine::Engine& engine, const std::vector<std::string>& rewardedPlacements)>;

    class AdsData {
    public:
        AdsData(std::string adNetworkKey, int interstitialPriority, int rewardedVideoPriority,
                AdInteractionDelegate isRewardedVideoAdAvailable, AdInteractionDelegate showInterstitialAd,
                AdInteractionDelegate showRewardedVideoAd, AdInteractionDelegate isInterstitialAdAvailable);

        std::string AdNetworkKey;      // one of AdNetworkKeys
        int InterstitialPriority;      // higher first; negative: never asked
        int RewardedVideoPriority;     // higher first; negative: never asked
        AdInteractionDelegate IsRewardedVideoAdAvailable;
        AdInteractionDelegate IsInterstitialAdAvailable;
        AdInteractionDelegate ShowInterstitialAd;   // true if shown
        AdInteractionDelegate ShowRewardedVideoAd;  // true if shown
    };

    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;  // one per run, never copied
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    // --- lifecycle ---
    void Update() override;  // pumps the networks on real time
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // --- static operations used by the rest of the game ---
    // Creates the manager once (nothing when canShowAds is false or one exists), on a new
    // object "AdsManager" of `engine` that survives scene changes.
    static void Initialize(engine::Engine& engine, bool canShowAds, std::string adColonyAppId,
                           std::string adColonyInterstitialId, std::string adColonyRewardedVideoId,
                           std::string nimbusAdsAppId, std::string nimbusAdsInterstitialId,
                           std::string nimbusAdsRewardedVideoId, std::string vungleAppId,
                           std::string vungleInterstitialId, std::string vungleRewardedVideoId,
                           std::string applovinSDKKey, int nimbusAdsInterstitialPriority,
                           int vungleInterstitialPriority, int applovinInterstitialPriority,
                           int adColonyInterstitialPriority, int nimbusAdsRewardedVideoPriority,
                           int vungleRewardedVideoPriority, int applovinRewardedVideoPriority,
                           int adColonyRewardedVideoPriority, bool isNimbusAdsTestMode);
    // True if an interstitial was shown; only forced requests show one.
    static bool ShowInterstitial(bool isForced);
    // True if a rewarded video was shown; without one the callback is neither kept nor called.
    static bool ShowRewardedVideo(RewardedVideoCallbackType callback);
    static bool IsInterstitialAvailable();
    static bool IsRewardedVideoAvailable();
    // The network that would serve the next ad of that kind; empty when none is ready or
    // there is no manager (for the state report).
    static std::string ReadyInterstitialNetwork();
    static std::string ReadyRewardedVideoNetwork();

    static engine::Ref<AdsManager> instance;  // the one manager; empty until Initialize
    static NetworkFactory networkFactory;     // empty: the house networks

    // --- per-network operations, bound into the records ---
    bool IsAdColonyInterstitialAvailable();
    bool ShowAdColonyInterstitial();
    bool IsAdColonyRewardedVideoAvailable();
    bool ShowAdColonyRewardedVideo();
    bool IsNimbusAdsInterstitialAvailable();
    bool ShowNimbusAdsInterstitial();
    bool IsNimbusAdsRewardedVideoAvailable();
    bool ShowNimbusAdsRewardedVideo();
    bool IsApplovinInterstitialAvailable();
    bool ShowApplovinInterstitial();
    bool IsApplovinRewardedVideoAvailable();
    bool ShowApplovinRewardedVideo();
    bool IsVungleInterstitialAvailable();
    bool ShowVungleInterstitial();
    bool IsVungleRewardedVideoAvailable();
    bool ShowVungleRewardedVideo();

    void CacheInterstitial();
    void CacheRewardedVideo();

    // --- network events ---
    void OnAdColonyConfigurationCompleted(int zoneCount);
    void OnAdColonyAdFetched(const AdColonyNetwork::Ad& ad);
    void OnAdColonyAdExpiring(const AdColonyNetwork::Ad& ad);
    void OnAdColonyRewardGranted(const std::string& zoneId, bool success, const std::string& zoneName, int amount);
    void OnNimbusAdsReady(const std::string& placementId);
    void OnNimbusAdsError(const std::string& message);
    void OnNimbusAdsStart(const std::string& placementId);
    void OnNimbusAdsFinish(const std::string& placementId, int result);
    void onAppLovinEventReceived(const std::string& ev);
    void OnVungleInitialized();
    void OnVungleAdPlayable(const std::string& placementId, bool playable);
    void OnVungleAdStarted(const std::string& placementId);
    void OnVungleAdFinished(const std::string& placementId, const VungleNetwork::AdFinishedEventArgs& args);

    // --- state, from the remote settings ---
    RewardedVideoCallbackType RewardedVideoCallback;  // of the last rewarded-video request
    std::string adColonyAppid, adColonyInterstitialId, adColonyRewardedVideoId;
    std::string nimbusAdsAppid, nimbusAdsInterstitialId, nimbusAdsRewardedVideoId;
    std::string vungleAppId, vungleInterstitialId, vungleRewardedVideoId;
    std::string applovinSdkKey;
    int nimbusAdsInterstitialPriority = 0, nimbusAdsRewardedVideoPriority = 0;
    int vungleInterstitialPriority = 0, vungleRewardedVideoPriority = 0;
    int applovinInterstitialPriority = 0, applovinRewardedVideoPriority = 0;
    int adColonyInterstitialPriority = 0, adColonyRewardedVideoPriority = 0;
    bool isNimbusAdsTestMode = false;
    std::optional<AdColonyNetwork::Ad> adColonyInterstitial;  // fetched, not yet shown or expired
    std::optional<AdColonyNetwork::Ad> adColonyRewardedVideo;
    std::vector<AdsData> adsData;  // AdColony, Nimbus Ads, Vungle, AppLovin

    AdNetworkSet& networks() { return networks_; }

private:
    enum class Kind { Interstitial, RewardedVideo };
    void InitializeAdNetworks();
    // The records to ask for `kind`, by descending priority (stable), negative ones left out.
    std::vector<const AdsData*> ChosenOrder(Kind kind) const;
    const AdsData* FirstReady(Kind kind) const;
    // Hands a network's report of the shown video to the stored callback, at most one
    // success per shown video.
    void ReportRewardedVideo(bool success);

    AdNetworkSet networks_;
    bool rewardPaid_ = false;  // the current video has already reported a success
};

}  // namespace Orv

}  // namespace velmora
