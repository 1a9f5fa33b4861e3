/*
 * Chooses among four ad networks by priority, shows interstitials and rewarded videos through the
 * first ready one, and passes reward results to one callback. Initialize creates the manager,
 * obtains the networks, wires their events and requests the first ads. The static show and query
 * calls walk a table whose delegates lead to the per-network methods. Events, raised while Update
 * pumps the networks or from inside a network call, come back to handlers that report rewards and
 * refill empty slots.
 */
#include "services/AdsManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "services/HouseAdNetworks.h"

namespace velmora {

namespace Orv {

engine::Ref<AdsManager> AdsManager::instance;
// While this is empty, Initialize uses the house networks. To replace them, set it before
// Initialize runs, because the networks are made there.
AdsManager::NetworkFactory AdsManager::networkFactory;

namespace {

const char* Text(bool flag) { return flag ? "True" : "False"; }

}  // namespace

// The delegates arrive as rewarded availability, show interstitial, show rewarded, interstitial
// availability. All four share one type, so a swapped pair would still compile and the table would
// ask for or show the wrong kind of ad.
AdsManager::AdsData::AdsData(std::string adNetworkKey, int interstitialPriority, int rewardedVideoPriority,
                             AdInteractionDelegate isRewardedVideoAdAvailable, AdInteractionDelegate showInterstitialAd,
                             AdInteractionDelegate showRewardedVideoAd, AdInteractionDelegate isInterstitialAdAvailable)
    : AdNetworkKey(std::move(adNetworkKey)),
      InterstitialPriority(interstitialPriority),
      RewardedVideoPriority(rewardedVideoPriority),
      IsRewardedVideoAdAvailable(std::move(isRewardedVideoAdAvailable)),
      IsInterstitialAdAvailable(std::move(isInterstitialAdAvailable)),
      ShowInterstitialAd(std::move(showInterstitialAd)),
      ShowRewardedVideoAd(std::move(showRewardedVideoAd)) {}

// --- creation ---

void AdsManager::Initialize(engine::Engine& engine, bool canShowAds, std::string adColonyAppId,
                            std::string adColonyInterstitialId, std::string adColonyRewardedVideoId,
                            std::string nimbusAdsAppId, std::string nimbusAdsInterstitialId,
                            std::string nimbusAdsRewardedVideoId, std::string vungleAppId,
                            std::string vungleInterstitialId, std::string vungleRewardedVideoId,
                            std::string applovinSDKKey, int nimbusAdsInterstitialPriority,
                            int vungleInterstitialPriority, int applovinInterstitialPriority,
                            int adColonyInterstitialPriority, int nimbusAdsRewardedVideoPriority,
                            int vungleRewardedVideoPriority, int applovinRewardedVideoPriority,
                            int adColonyRewardedVideoPriority, bool isNimbusAdsTestMode) {
    // When ads are not allowed no object is made, and the static calls then return false or an
    // empty string. A second call while an instance lives changes nothing; its ids and priorities
    // are dropped.
    if (!canShowAds || instance) return;
    engine::GameObject& object = engine.CreateObject("AdsManager");
    AdsManager& m = object.AddComponent<AdsManager>();
    instance.Reset(&m);
    m.adColonyAppid = std::move(adColonyAppId);
    m.adColonyInterstitialId = std::move(adColonyInterstitialId);
    m.adColonyRewardedVideoId = std::move(adColonyRewardedVideoId);
    m.nimbusAdsAppid = std::move(nimbusAdsAppId);
    m.nimbusAdsInterstitialId = std::move(nimbusAdsInterstitialId);
    m.nimbusAdsRewardedVideoId = std::move(nimbusAdsRewardedVideoId);
    m.vungleAppId = std::move(vungleAppId);
    m.vungleInterstitialId = std::move(vungleInterstitialId);
    m.vungleRewardedVideoId = std::move(vungleRewardedVideoId);
    m.applovinSdkKey = std::move(applovinSDKKey);
    m.nimbusAdsInterstitialPriority = nimbusAdsInterstitialPriority;
    m.vungleInterstitialPriority = vungleInterstitialPriority;
    m.applovinInterstitialPriority = applovinInterstitialPriority;
    m.adColonyInterstitialPriority = adColonyInterstitialPriority;
    m.nimbusAdsRewardedVideoPriority = nimbusAdsRewardedVideoPriority;
    m.vungleRewardedVideoPriority = vungleRewardedVideoPriority;
    m.applovinRewardedVideoPriority = applovinRewardedVideoPriority;
    m.adColonyRewardedVideoPriority = adColonyRewardedVideoPriority;
    m.isNimbusAdsTestMode = isNimbusAdsTestMode;
    engine.DontDestroyOnLoad(object);
    // Tells the factory which ids are for rewarded videos. AppLovin has no entry because its calls
    // take no placement id.
    const std::vector<std::string> rewarded{m.adColonyRewardedVideoId, m.nimbusAdsRewardedVideoId,
                                            m.vungleRewardedVideoId};
    m.networks_ = networkFactory ? networkFactory(engine, rewarded) : MakeHouseAdNetworks(engine, rewarded);
    m.InitializeAdNetworks();
    m.CacheInterstitial();
    m.CacheRewardedVideo();
}

// Fills the table, then starts the networks that are present. Table order matters: ChosenOrder
// keeps it for equal priorities, so a tie goes to AdColony, then Nimbus Ads, Vungle and AppLovin.
// A missing network still gets a row, but its availability checks return false.
void AdsManager::InitializeAdNetworks() {
    adsData.emplace_back(
        adColonyId, adColonyInterstitialPriority, adColonyRewardedVideoPriority,
        [this] { return IsAdColonyRewardedVideoAvailable(); }, [this] { return ShowAdColonyInterstitial(); },
        [this] { return ShowAdColonyRewardedVideo(); }, [this] { return IsAdColonyInterstitialAvailable(); });
    adsData.emplace_back(
        nimbusAdsId, nimbusAdsInterstitialPriority, nimbusAdsRewardedVideoPriority,
        [this] { return IsNimbusAdsRewardedVideoAvailable(); }, [this] { return ShowNimbusAdsInterstitial(); },
        [this] { return ShowNimbusAdsRewardedVideo(); }, [this] { return IsNimbusAdsInterstitialAvailable(); });
    adsData.emplace_back(
        vungleId, vungleInterstitialPriority, vungleRewardedVideoPriority,
        [this] { return IsVungleRewardedVideoAvailable(); }, [this] { return ShowVungleInterstitial(); },
        [this] { return ShowVungleRewardedVideo(); }, [this] { return IsVungleInterstitialAvailable(); });
    adsData.emplace_back(
        applovinId, applovinInterstitialPriority, applovinRewardedVideoPriority,
        [this] { return IsApplovinRewardedVideoAvailable(); }, [this] { return ShowApplovinInterstitial(); },
        [this] { return ShowApplovinRewardedVideo(); }, [this] { return IsApplovinInterstitialAvailable(); });

    if (AdColonyNetwork* n = networks_.adColony.get()) {
        n->Configure(adColonyAppid, {adColonyInterstitialId, adColonyRewardedVideoId});
        n->onConfigurationCompleted.Subscribe([this](int zones) { OnAdColonyConfigurationCompleted(zones); }, this);
        n->onAdFetched.Subscribe([this](AdColonyNetwork::Ad ad) { OnAdColonyAdFetched(ad); }, this);
        n->onAdExpiring.Subscribe([this](AdColonyNetwork::Ad ad) { OnAdColonyAdExpiring(ad); }, this);
        n->onRewardGranted.Subscribe(
            [this](std::string zone, bool success, std::string name, int amount) {
                OnAdColonyRewardGranted(zone, success, name, amount);
            },
            this);
    }
    if (AppLovinNetwork* n = networks_.appLovin.get()) {
        n->SetSdkKey(applovinSdkKey);
        n->InitializeSdk();
        n->onEventReceived.Subscribe([this](std::string ev) { onAppLovinEventReceived(ev); }, this);
    }
    if (NimbusAdsNetwork* n = networks_.nimbusAds.get()) {
        // The handlers go in before Initialize, so an event raised inside that call is already
        // heard.
        n->onReady.Subscribe([this](std::string p) { OnNimbusAdsReady(p); }, this);
        n->onError.Subscribe([this](std::string m) { OnNimbusAdsError(m); }, this);
        n->onStart.Subscribe([this](std::string p) { OnNimbusAdsStart(p); }, this);
        n->onFinish.Subscribe([this](std::string p, int r) { OnNimbusAdsFinish(p, r); }, this);
        n->Initialize(nimbusAdsAppid, isNimbusAdsTestMode);
    }
    if (VungleNetwork* n = networks_.vungle.get()) {
        n->Init(vungleAppId);
        n->onInitialized.Subscribe([this] { OnVungleInitialized(); }, this);
        n->onAdStarted.Subscribe([this](std::string p) { OnVungleAdStarted(p); }, this);
        n->onAdPlayable.Subscribe([this](std::string p, bool playable) { OnVungleAdPlayable(p, playable); }, this);
        n->onAdFinished.Subscribe(
            [this](std::string p, VungleNetwork::AdFinishedEventArgs a) { OnVungleAdFinished(p, a); }, this);
    }
    spdlog::info("AdsManager - NimbusAds TestMode= {}", Text(isNimbusAdsTestMode));
}

// --- lifecycle ---

void AdsManager::Update() {
    // Unscaled time keeps loading, expiry and a running ad moving while the game is paused with a
    // zero time scale.
    const float dt = engine().time().unscaledDeltaTime;
    for (AdNetworkPump* n : std::initializer_list<AdNetworkPump*>{networks_.adColony.get(), networks_.nimbusAds.get(),
                                                                  networks_.appLovin.get(), networks_.vungle.get()})
        if (n) n->Pump(engine(), dt);
}

// Vungle is the one network told of pause and resume. Coming back also asks for ads wherever none
// is ready; filled slots are left alone.
void AdsManager::OnApplicationPause(bool paused) {
    VungleNetwork* vungle = networks_.vungle.get();
    if (paused) {
        if (vungle) vungle->OnPause();
        return;
    }
    if (vungle) vungle->OnResume();
    CacheInterstitial();
    CacheRewardedVideo();
}

void AdsManager::OnDestroy() {
    // The AdColony and Vungle handlers go first, so nothing those two raise during teardown comes
    // back here.
    if (AdColonyNetwork* n = networks_.adColony.get()) {
        n->onConfigurationCompleted.Unsubscribe(this);
        n->onAdFetched.Unsubscribe(this);
        n->onAdExpiring.Unsubscribe(this);
        n->onRewardGranted.Unsubscribe(this);
    }
    if (VungleNetwork* n = networks_.vungle.get()) {
        n->onInitialized.Unsubscribe(this);
        n->onAdStarted.Unsubscribe(this);
        n->onAdPlayable.Unsubscribe(this);
        n->onAdFinished.Unsubscribe(this);
    }
    // Without a callback ReportRewardedVideo returns at once, so destroying the networks cannot
    // report a result to the game.
    RewardedVideoCallback = nullptr;
    networks_ = {};  // a shown house ad closes with its networks
}

// --- choosing a network ---

std::vector<const AdsManager::AdsData*> AdsManager::ChosenOrder(Kind kind) const {
    auto priority = [kind](const AdsData* d) {
        return kind == Kind::Interstitial ? d->InterstitialPriority : d->RewardedVideoPriority;
    };
    // The pointers lead into adsData, so the table must not change while a returned list is in
    // use.
    std::vector<const AdsData*> order;
    // A negative priority takes the network out for this kind of ad; 0 still takes part, at the
    // lowest rank.
    for (const AdsData& d : adsData)
        if (priority(&d) >= 0) order.push_back(&d);
    // Highest first, and the stable sort keeps table order for ties. With AdColony 1, Nimbus Ads
    // 3, Vungle -1 and AppLovin 3 the result is Nimbus Ads, AppLovin, AdColony.
    std::stable_sort(order.begin(), order.end(),
                     [&](const AdsData* a, const AdsData* b) { return priority(a) > priority(b); });
    return order;
}

// Asks the networks in order at the moment of the call and stops at the first ready one, so a
// top-priority network without an ad gives way to the next. Null means that no network taking part
// has one ready.
const AdsManager::AdsData* AdsManager::FirstReady(Kind kind) const {
    for (const AdsData* d : ChosenOrder(kind)) {
        const auto& ready = kind == Kind::Interstitial ? d->IsInterstitialAdAvailable : d->IsRewardedVideoAdAvailable;
        if (ready && ready()) return d;
    }
    return nullptr;
}

// Returns false, with nothing shown, unless isForced is set, a manager exists and a network is
// ready. True means that a network's show delegate was called; the end of the ad is not awaited.
bool AdsManager::ShowInterstitial(bool isForced) {
    AdsManager* m = instance.Get();
    if (!m || !isForced) return false;
    const AdsData* d = m->FirstReady(Kind::Interstitial);
    if (!d) return false;
    d->ShowInterstitialAd();
    return true;
}

bool AdsManager::ShowRewardedVideo(RewardedVideoCallbackType callback) {
    AdsManager* m = instance.Get();
    // Checked before the callback is stored, so a refused request leaves the callback of an
    // earlier video in place.
    if (!m || !IsRewardedVideoAvailable()) return false;
    // The callback and the flag are both set before the show, because a network may raise its
    // events from inside the call. Clearing rewardPaid_ lets this video pay even though the last
    // one already did.
    m->RewardedVideoCallback = std::move(callback);
    m->rewardPaid_ = false;
    const AdsData* d = m->FirstReady(Kind::RewardedVideo);
    if (!d) return false;
    d->ShowRewardedVideoAd();
    return true;
}

bool AdsManager::IsInterstitialAvailable() {
    const AdsManager* m = instance.Get();
    return m && m->FirstReady(Kind::Interstitial);
}

bool AdsManager::IsRewardedVideoAvailable() {
    const AdsManager* m = instance.Get();
    return m && m->FirstReady(Kind::RewardedVideo);
}

std::string AdsManager::ReadyInterstitialNetwork() {
    const AdsManager* m = instance.Get();
    const AdsData* d = m ? m->FirstReady(Kind::Interstitial) : nullptr;
    return d ? d->AdNetworkKey : std::string();
}

std::string AdsManager::ReadyRewardedVideoNetwork() {
    const AdsManager* m = instance.Get();
    const AdsData* d = m ? m->FirstReady(Kind::RewardedVideo) : nullptr;
    return d ? d->AdNetworkKey : std::string();
}

// The way results from all four networks reach the game. The callback stays stored after use, so
// rewardPaid_ is what stops a second payment: two successes for one video call it once. A failure
// is passed on and leaves the flag as it was.
void AdsManager::ReportRewardedVideo(bool success) {
    if (!RewardedVideoCallback) return;
    if (success && rewardPaid_) {
        spdlog::info("AdsManager - reward already granted for this video; report ignored");
        return;
    }
    // Set before the call: the callback may start the next video, which clears the flag, and
    // setting it afterwards would mark that new video as paid.
    if (success) rewardPaid_ = true;
    RewardedVideoCallbackType callback = RewardedVideoCallback;  // it may show the next video
    callback(success);
}

// --- per-network operations ---

bool AdsManager::IsAdColonyInterstitialAvailable() { return adColonyInterstitial.has_value(); }
bool AdsManager::IsAdColonyRewardedVideoAvailable() { return adColonyRewardedVideo.has_value(); }

// An AdColony ad plays once: the held ad is let go as it is shown and the next one asked for.
bool AdsManager::ShowAdColonyInterstitial() {
    // Repeating the check here makes a call on an empty slot request an ad instead of reading an
    // empty optional.
    if (!IsAdColonyInterstitialAvailable()) {
        CacheInterstitial();
        return false;
    }
    const AdColonyNetwork::Ad ad = *adColonyInterstitial;
    // Emptied before ShowAd, which may raise events at once, and before CacheInterstitial, which
    // requests a new ad only for an empty slot.
    adColonyInterstitial.reset();
    if (networks_.adColony) networks_.adColony->ShowAd(ad);
    CacheInterstitial();
    return true;
}

bool AdsManager::ShowAdColonyRewardedVideo() {
    if (!IsAdColonyRewardedVideoAvailable()) {
        CacheRewardedVideo();
        return false;
    }
    const AdColonyNetwork::Ad ad = *adColonyRewardedVideo;
    adColonyRewardedVideo.reset();
    // No request follows here, unlike for the interstitial: OnAdColonyRewardGranted refills the
    // slot once the result is in.
    if (networks_.adColony) networks_.adColony->ShowAd(ad);
    return true;
}

// False covers both a missing network and an unready placement, so the show method can use the
// pointer without testing it again.
bool AdsManager::IsNimbusAdsInterstitialAvailable() {
    return networks_.nimbusAds && networks_.nimbusAds->IsReady(nimbusAdsInterstitialId);
}
bool AdsManager::IsNimbusAdsRewardedVideoAvailable() {
    return networks_.nimbusAds && networks_.nimbusAds->IsReady(nimbusAdsRewardedVideoId);
}

bool AdsManager::ShowNimbusAdsInterstitial() {
    if (!IsNimbusAdsInterstitialAvailable()) {
        CacheInterstitial();
        return false;
    }
    // The refill is left to OnNimbusAdsFinish, which runs when the placement is done.
    networks_.nimbusAds->Show(nimbusAdsInterstitialId);
    return true;
}

bool AdsManager::ShowNimbusAdsRewardedVideo() {
    if (!IsNimbusAdsRewardedVideoAvailable()) {
        CacheRewardedVideo();
        return false;
    }
    networks_.nimbusAds->Show(nimbusAdsRewardedVideoId);
    return true;
}

bool AdsManager::IsApplovinInterstitialAvailable() {
    return networks_.appLovin && networks_.appLovin->HasPreloadedInterstitial();
}
bool AdsManager::IsApplovinRewardedVideoAvailable() {
    return networks_.appLovin && networks_.appLovin->IsIncentInterstitialReady();
}

bool AdsManager::ShowApplovinInterstitial() {
    if (!IsApplovinInterstitialAvailable()) {
        CacheInterstitial();
        return false;
    }
    networks_.appLovin->ShowPreloadedInterstitial();
    return true;
}

bool AdsManager::ShowApplovinRewardedVideo() {
    if (!IsApplovinRewardedVideoAvailable()) {
        CacheRewardedVideo();
        return false;
    }
    // The outcome arrives as text in onAppLovinEventReceived: approval pays, hiding refills.
    networks_.appLovin->ShowRewardedInterstitial();
    return true;
}

bool AdsManager::IsVungleInterstitialAvailable() {
    return networks_.vungle && networks_.vungle->IsAdvertAvailable(vungleInterstitialId);
}
bool AdsManager::IsVungleRewardedVideoAvailable() {
    return networks_.vungle && networks_.vungle->IsAdvertAvailable(vungleRewardedVideoId);
}

bool AdsManager::ShowVungleInterstitial() {
    if (!IsVungleInterstitialAvailable()) {
        CacheInterstitial();
        return false;
    }
    networks_.vungle->PlayAd(vungleInterstitialId);
    return true;
}

bool AdsManager::ShowVungleRewardedVideo() {
    if (!IsVungleRewardedVideoAvailable()) {
        CacheRewardedVideo();
        return false;
    }
    // OnVungleAdFinished reports the result and then loads the next video.
    networks_.vungle->PlayAd(vungleRewardedVideoId);
    return true;
}

// Tops up all four networks, not just the one last used, so that lower-priority ones can serve as
// fallbacks. A network that is null or already has an ad ready is skipped, so startup, resume,
// failed shows and event handlers can all call this.
void AdsManager::CacheInterstitial() {
    if (networks_.adColony && !adColonyInterstitial) networks_.adColony->RequestInterstitialAd(adColonyInterstitialId);
    if (networks_.appLovin && !networks_.appLovin->HasPreloadedInterstitial()) networks_.appLovin->PreloadInterstitial();
    if (networks_.nimbusAds && !networks_.nimbusAds->IsReady(nimbusAdsInterstitialId))
        networks_.nimbusAds->Load(nimbusAdsInterstitialId);
    if (networks_.vungle && !networks_.vungle->IsAdvertAvailable(vungleInterstitialId))
        networks_.vungle->LoadAd(vungleInterstitialId);
}

void AdsManager::CacheRewardedVideo() {
    // The same AdColony call fetches both kinds of ad; the zone id tells them apart, and
    // OnAdColonyAdFetched uses it to choose the slot.
    if (networks_.adColony && !adColonyRewardedVideo)
        networks_.adColony->RequestInterstitialAd(adColonyRewardedVideoId);
    if (networks_.appLovin && !networks_.appLovin->IsIncentInterstitialReady())
        networks_.appLovin->LoadIncentInterstitial();
    if (networks_.nimbusAds && !networks_.nimbusAds->IsReady(nimbusAdsRewardedVideoId))
        networks_.nimbusAds->Load(nimbusAdsRewardedVideoId);
    if (networks_.vungle && !networks_.vungle->IsAdvertAvailable(vungleRewardedVideoId))
        networks_.vungle->LoadAd(vungleRewardedVideoId);
}

// --- AdColony events ---

void AdsManager::OnAdColonyConfigurationCompleted(int zoneCount) {
    spdlog::info("AdColony - Configuration Completed list count= {}", zoneCount);
    // Initialize has already asked once; this asks again now that the zones are configured, and
    // slots filled meanwhile are skipped.
    CacheInterstitial();
    CacheRewardedVideo();
}

void AdsManager::OnAdColonyAdFetched(const AdColonyNetwork::Ad& ad) {
    spdlog::info("AdColony - Ad fetched {}", ad.zoneId);
    // A newer ad replaces the one held for its zone. An ad from any other zone is logged and
    // dropped.
    if (ad.zoneId == adColonyInterstitialId)
        adColonyInterstitial = ad;
    else if (ad.zoneId == adColonyRewardedVideoId)
        adColonyRewardedVideo = ad;
}

void AdsManager::OnAdColonyAdExpiring(const AdColonyNetwork::Ad& ad) {
    spdlog::info("AdColony - Ad expiring {}", ad.zoneId);
    if (ad.zoneId == adColonyInterstitialId) {
        // The slot has to be empty first, or CacheInterstitial would take the expiring ad for a
        // usable one and request nothing from AdColony.
        adColonyInterstitial.reset();
        CacheInterstitial();
    } else if (ad.zoneId == adColonyRewardedVideoId) {
        adColonyRewardedVideo.reset();
        CacheRewardedVideo();
    }
}

void AdsManager::OnAdColonyRewardGranted(const std::string& zoneId, bool success, const std::string& /*zoneName*/,
                                         int /*amount*/) {
    spdlog::info("AdColony - give award {} success= {}", zoneId, Text(success));
    ReportRewardedVideo(success);
    CacheRewardedVideo();
}

// --- Nimbus Ads events ---

void AdsManager::OnNimbusAdsReady(const std::string& placementId) {
    // Logged only; readiness is read through IsReady when an ad is wanted.
    spdlog::info("Nimbus Ads - {} is Ready", placementId);
}

void AdsManager::OnNimbusAdsError(const std::string& message) {
    spdlog::info("Nimbus Ads - error message= {}", message);
    CacheRewardedVideo();
}

void AdsManager::OnNimbusAdsStart(const std::string& placementId) {
    spdlog::info("Nimbus Ads - did start {}", placementId);
}

void AdsManager::OnNimbusAdsFinish(const std::string& placementId, int result) {
    spdlog::info("Nimbus Ads - did finish {} callback= {}", placementId,
                 RewardedVideoCallback ? "RewardedVideoCallback" : "null");
    // Results 0 and 1 report failure and 2 reports success. For another value, such as 3, nothing
    // is reported, yet the next video is still loaded. An interstitial carries no reward, so its
    // result is ignored.
    if (placementId == nimbusAdsRewardedVideoId) {
        if (result == NimbusAdsNetwork::kFailed || result == NimbusAdsNetwork::kSkipped)
            ReportRewardedVideo(false);
        else if (result == NimbusAdsNetwork::kFinished)
            ReportRewardedVideo(true);
        CacheRewardedVideo();
    } else if (placementId == nimbusAdsInterstitialId) {
        CacheInterstitial();
    }
}

// --- AppLovin events: the first matching row wins ---

void AdsManager::onAppLovinEventReceived(const std::string& ev) {
    // Matching is by substring and case-sensitive, so an event with extra text around its name
    // still fits. The interstitial load failure is compared whole, and text that fits no row is
    // ignored without a log line.
    auto has = [&ev](const char* part) { return ev.find(part) != std::string::npos; };
    if (has("DISPLAYEDINTER")) {
        spdlog::info("Applovin - Ad Shown");
    } else if (has("HIDDENINTER")) {
        spdlog::info("Applovin - Ad Hidden");
        CacheInterstitial();
    } else if (has("LOADEDINTER")) {
        spdlog::info("Applovin - Ad Loaded");
    } else if (ev == "LOADINTERFAILED") {
        spdlog::info("Applovin - Ad Failed to Load");
        CacheInterstitial();
    } else if (has("REWARDAPPROVEDINFO")) {
        spdlog::info("Applovin - Rewarded Video success");
        // The reward is paid on approval, not on closing; the refill waits for the HIDDENREWARDED
        // event.
        ReportRewardedVideo(true);
    } else if (has("LOADEDREWARDED")) {
        spdlog::info("Applovin - Rewarded Video Loaded");
    } else if (has("LOADREWARDEDFAILED")) {
        spdlog::info("Applovin - Rewarded Video Failed to Load");
        CacheRewardedVideo();
    } else if (has("HIDDENREWARDED")) {
        spdlog::info("Applovin - Rewarded Video Hidden");
        CacheRewardedVideo();
    }
}

// --- Vungle events ---

void AdsManager::OnVungleInitialized() {
    spdlog::info("Vungle - Initialized");
    // Load requests made during startup are repeated here; placements that are already ready are
    // skipped.
    CacheRewardedVideo();
    CacheInterstitial();
}

void AdsManager::OnVungleAdPlayable(const std::string& placementId, bool playable) {
    spdlog::info("Vungle - Ad Playable {} placementId= {}", Text(playable), placementId);
}

void AdsManager::OnVungleAdStarted(const std::string& placementId) {
    spdlog::info("Vungle - Ad Started placementId= {}", placementId);
}

void AdsManager::OnVungleAdFinished(const std::string& placementId, const VungleNetwork::AdFinishedEventArgs& args) {
    spdlog::info("Vungle - Ad Finished placementId= {}", placementId);
    if (placementId == vungleInterstitialId) {
        CacheInterstitial();
    } else if (placementId == vungleRewardedVideoId) {
        // The completed-view flag alone decides the reward; the time watched and a click on the ad
        // play no part.
        ReportRewardedVideo(args.IsCompletedView);
        CacheRewardedVideo();
    }
}

}  // namespace Orv

}  // namespace velmora
