/*
 * Simulates the four ad networks inside the game, with an overlay in place of real ads. A load
 * request starts a timer in a slot; Pump advances the slots on real time and turns each outcome
 * into the event that network's interface offers. Showing takes the ready ad out of its slot and
 * opens the overlay, whose closing is translated into the network's own finish or reward events.
 * Load times, fill and expiry chances and ad lengths come from one shared settings object, so all
 * four networks follow the same rules and differ mainly in how they report.
 */
#include "services/HouseAdNetworks.h"

#include <algorithm>
#include <functional>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "services/AdOverlay.h"

namespace velmora {

namespace {

constexpr int kChanceSteps = 1'000'000;  // resolution of a chance drawn from the random source

// True with probability `chance` (0 never, 1 always), one draw from the game's random source.
bool Chance(float chance) {
    // A chance of 0.25 gives a threshold of 250000, so draws 0 to 249999 succeed. Clamping keeps
    // settings outside 0 to 1 from leaving the range.
    const int threshold = static_cast<int>(std::clamp(chance, 0.0f, 1.0f) * kChanceSteps);
    return engine::Random::Shared().Range(0, kChanceSteps) < threshold;
}

constexpr const char* kInterstitialTitle = "Velmora\nA whole island to fly over: find your family!";
constexpr const char* kRewardedTitle = "Velmora\nWatch to the end to earn Adventure Points";

// The one ad a house network shows at a time: the overlay and what to do when it closes.
class HouseShow {
public:
    using Closed = std::function<void(bool watched, float seconds)>;

    // The overlay's close handler captures this object, so it must be unsubscribed before the
    // object goes; otherwise a later close would call into freed memory.
    ~HouseShow() { Forget(); }

    bool showing() const { return overlay_.Get() != nullptr; }

    void Show(engine::Engine& engine, bool rewarded, Closed closed) {
        // Drops the link to an earlier overlay first. That ad's `closed` is then never called, so
        // only the newest show reports back.
        Forget();
        const HouseAdSettings& s = HouseAdSettings::Current();
        AdOverlay::Options options;
        options.title = rewarded ? kRewardedTitle : kInterstitialTitle;
        options.durationSeconds = rewarded ? s.rewardedVideoSeconds : s.interstitialSeconds;
        options.closableAfterSeconds = rewarded ? s.rewardedVideoClosableAfter : s.interstitialClosableAfter;
        AdOverlay& overlay = AdOverlay::Show(engine, options);
        const float duration = options.durationSeconds;
        overlay_.Reset(&overlay);
        subscription_ = overlay.onClosed.Subscribe([this, closed = std::move(closed), duration, &overlay](bool watched) {
            // Watched time is the full length less what remained: a 30 second ad closed with 12
            // left reports 18. It never goes below 0.
            const float seconds = std::max(0.0f, duration - overlay.remainingSeconds());
            // The state is cleared before `closed` runs, because that callback raises network
            // events whose handlers may show another ad; clearing afterwards would wipe the new
            // overlay and subscription.
            overlay_.Reset();
            subscription_ = 0;
            closed(watched, seconds);
        });
    }

private:
    // Only detaches from the overlay and does not close it. Unsubscribing needs both a live
    // overlay and a subscription; the two fields are reset in any case.
    void Forget() {
        if (AdOverlay* o = overlay_.Get(); o && subscription_) o->onClosed.Unsubscribe(subscription_);
        overlay_.Reset();
        subscription_ = 0;
    }

    engine::Ref<AdOverlay> overlay_;
    engine::SubscriptionId subscription_ = 0;
};

// Decides whether an id plays with the rewarded title and timings; an id missing from the list
// plays as an interstitial.
bool IsRewarded(const std::vector<std::string>& rewarded, const std::string& id) {
    return std::find(rewarded.begin(), rewarded.end(), id) != rewarded.end();
}

class HouseAdColony final : public AdColonyNetwork {
public:
    // The engine is kept by reference and used at every show, so it must outlive the network.
    HouseAdColony(engine::Engine& engine, std::vector<std::string> rewarded)
        : engine_(engine), rewarded_(std::move(rewarded)) {}

    // Only records the zone count; the completion event waits for the next Pump, so it is not
    // raised inside the caller's own call.
    void Configure(const std::string& /*appId*/, const std::vector<std::string>& zoneIds) override {
        configuredZones_ = static_cast<int>(zoneIds.size());
    }
    void RequestInterstitialAd(const std::string& zoneId) override {
        zones_[zoneId].Load(HouseAdSettings::Current());
    }
    void ShowAd(const Ad& ad) override {
        auto it = zones_.find(ad.zoneId);
        // The serial ties an Ad to one particular fill. If ad 1 of a zone expires and the zone
        // refills as ad 2, showing ad 1 is refused, and since Take is not reached, ad 2 stays
        // ready.
        if (it == zones_.end() || serials_[ad.zoneId] != ad.serial || !it->second.Take()) {
            spdlog::info("AdColony (house) - ad of zone {} is gone; not shown", ad.zoneId);
            return;
        }
        const bool rewarded = IsRewarded(rewarded_, ad.zoneId);
        show_.Show(engine_, rewarded, [this, zone = ad.zoneId, rewarded](bool watched, float) {
            // Closing an interstitial raises nothing. A rewarded ad reports either way, with
            // amount 1 when watched and 0 when not.
            if (rewarded) onRewardGranted.Raise(zone, watched, zone, watched ? 1 : 0);
        });
    }
    void Pump(engine::Engine& /*engine*/, float realSeconds) override {
        // Zero zones is a valid configuration and is still reported, which is why -1 marks nothing
        // pending. The field is reset before the event so that a Configure call from a handler is
        // kept for the next Pump.
        if (configuredZones_ >= 0) {
            const int zones = configuredZones_;
            configuredZones_ = -1;
            onConfigurationCompleted.Raise(zones);
        }
        // Handlers may request ads for new zones during this loop: inserting into a std::map
        // leaves its iterators valid.
        for (auto& [zone, slot] : zones_) {
            switch (slot.Advance(realSeconds, HouseAdSettings::Current())) {
                // Each fill gets a fresh serial from a counter shared by all zones, starting at 1.
                // The expiry event below repeats the stored serial, so a listener can match it to
                // the ad it holds.
                case HouseAdSlot::Outcome::Filled: onAdFetched.Raise(Ad{zone, serials_[zone] = ++nextSerial_}); break;
                case HouseAdSlot::Outcome::Expired: onAdExpiring.Raise(Ad{zone, serials_[zone]}); break;
                case HouseAdSlot::Outcome::NoFill:
                case HouseAdSlot::Outcome::None: break;
            }
        }
    }

private:
    engine::Engine& engine_;
    std::vector<std::string> rewarded_;
    int configuredZones_ = -1;  // zones of a configuration not yet reported; -1: none
    std::map<std::string, HouseAdSlot> zones_;
    std::map<std::string, int> serials_;  // the serial of each zone's last fetched ad
    int nextSerial_ = 0;
    HouseShow show_;
};

class HouseNimbusAds final : public NimbusAdsNetwork {
public:
    HouseNimbusAds(engine::Engine& engine, std::vector<std::string> rewarded)
        : engine_(engine), rewarded_(std::move(rewarded)) {}

    void Initialize(const std::string& /*gameId*/, bool /*testMode*/) override {}
    // Looks up with find, so asking about a placement that was never loaded answers false without
    // creating a slot.
    bool IsReady(const std::string& placementId) const override {
        auto it = placements_.find(placementId);
        return it != placements_.end() && it->second.ready();
    }
    void Load(const std::string& placementId) override { placements_[placementId].Load(HouseAdSettings::Current()); }
    void Show(const std::string& placementId) override {
        auto it = placements_.find(placementId);
        if (it == placements_.end() || !it->second.Take()) {
            // A show without a ready ad still ends in a finish event, with kFailed and no start
            // event before it.
            onFinish.Raise(placementId, kFailed);
            return;
        }
        onStart.Raise(placementId);
        show_.Show(engine_, IsRewarded(rewarded_, placementId), [this, placementId](bool watched, float) {
            onFinish.Raise(placementId, watched ? kFinished : kSkipped);
        });
    }
    void Pump(engine::Engine& /*engine*/, float realSeconds) override {
        for (auto& [placement, slot] : placements_) {
            switch (slot.Advance(realSeconds, HouseAdSettings::Current())) {
                case HouseAdSlot::Outcome::Filled: onReady.Raise(placement); break;
                case HouseAdSlot::Outcome::NoFill: onError.Raise("No fill for placement " + placement); break;
                // Expiry raises no event here; IsReady simply turns false until the placement is
                // loaded and filled again.
                case HouseAdSlot::Outcome::Expired:
                case HouseAdSlot::Outcome::None: break;
            }
        }
    }

private:
    engine::Engine& engine_;
    std::vector<std::string> rewarded_;
    std::map<std::string, HouseAdSlot> placements_;
    HouseShow show_;
};

// Has one slot per kind of ad instead of a map by id, so it needs no list of rewarded placements.
// Everything it reports goes through a single event as a text code.
class HouseAppLovin final : public AppLovinNetwork {
public:
    explicit HouseAppLovin(engine::Engine& engine) : engine_(engine) {}

    void SetSdkKey(const std::string& /*key*/) override {}
    void InitializeSdk() override {}
    bool HasPreloadedInterstitial() const override { return interstitial_.ready(); }
    void PreloadInterstitial() override { interstitial_.Load(HouseAdSettings::Current()); }
    void ShowPreloadedInterstitial() override {
        // With nothing ready, the show returns without any event, so callers should check
        // readiness first.
        if (!interstitial_.Take()) return;
        onEventReceived.Raise("DISPLAYEDINTER");
        show_.Show(engine_, false, [this](bool, float) { onEventReceived.Raise("HIDDENINTER"); });
    }
    bool IsIncentInterstitialReady() const override { return rewarded_.ready(); }
    void LoadIncentInterstitial() override { rewarded_.Load(HouseAdSettings::Current()); }
    void ShowRewardedInterstitial() override {
        if (!rewarded_.Take()) return;
        onEventReceived.Raise("DISPLAYEDREWARDED");
        show_.Show(engine_, true, [this](bool watched, float) {
            // Approval is raised before the hidden event, so a listener learns of the reward
            // before it hears that the ad has closed. A skipped ad raises only the hidden event.
            if (watched) onEventReceived.Raise("REWARDAPPROVEDINFO");
            onEventReceived.Raise("HIDDENREWARDED");
        });
    }
    void Pump(engine::Engine& /*engine*/, float realSeconds) override {
        const HouseAdSettings& s = HouseAdSettings::Current();
        switch (interstitial_.Advance(realSeconds, s)) {
            case HouseAdSlot::Outcome::Filled: onEventReceived.Raise("LOADEDINTER"); break;
            case HouseAdSlot::Outcome::NoFill: onEventReceived.Raise("LOADINTERFAILED"); break;
            // Covers expiry as well as no change; an expired ad shows up only through the
            // readiness query.
            default: break;
        }
        switch (rewarded_.Advance(realSeconds, s)) {
            case HouseAdSlot::Outcome::Filled: onEventReceived.Raise("LOADEDREWARDED"); break;
            case HouseAdSlot::Outcome::NoFill: onEventReceived.Raise("LOADREWARDEDFAILED"); break;
            default: break;
        }
    }

private:
    engine::Engine& engine_;
    HouseAdSlot interstitial_;
    HouseAdSlot rewarded_;
    HouseShow show_;
};

class HouseVungle final : public VungleNetwork {
public:
    HouseVungle(engine::Engine& engine, std::vector<std::string> rewarded)
        : engine_(engine), rewarded_(std::move(rewarded)) {}

    // Only sets a flag; the next Pump raises the initialized event, and repeated calls before then
    // produce a single event.
    void Init(const std::string& /*appId*/) override { initPending_ = true; }
    bool IsAdvertAvailable(const std::string& placementId) const override {
        auto it = placements_.find(placementId);
        return it != placements_.end() && it->second.ready();
    }
    void LoadAd(const std::string& placementId) override { placements_[placementId].Load(HouseAdSettings::Current()); }
    void PlayAd(const std::string& placementId) override {
        auto it = placements_.find(placementId);
        if (it == placements_.end() || !it->second.Take()) return;
        onAdStarted.Raise(placementId);
        show_.Show(engine_, IsRewarded(rewarded_, placementId), [this, placementId](bool watched, float seconds) {
            // Passes on the seconds actually watched, which the other house networks ignore.
            onAdFinished.Raise(placementId, AdFinishedEventArgs{watched, false, seconds});
        });
    }
    void OnPause() override {}
    void OnResume() override {}
    void Pump(engine::Engine& /*engine*/, float realSeconds) override {
        if (initPending_) {
            initPending_ = false;
            onInitialized.Raise();
        }
        for (auto& [placement, slot] : placements_) {
            switch (slot.Advance(realSeconds, HouseAdSettings::Current())) {
                case HouseAdSlot::Outcome::Filled: onAdPlayable.Raise(placement, true); break;
                case HouseAdSlot::Outcome::NoFill:
                // A failed load and an expired ad look the same to listeners: both report the
                // placement as not playable.
                case HouseAdSlot::Outcome::Expired: onAdPlayable.Raise(placement, false); break;
                case HouseAdSlot::Outcome::None: break;
            }
        }
    }

private:
    engine::Engine& engine_;
    std::vector<std::string> rewarded_;
    bool initPending_ = false;  // Init called, its event not yet raised
    std::map<std::string, HouseAdSlot> placements_;
    HouseShow show_;
};

}  // namespace

HouseAdSettings& HouseAdSettings::Current() {
    // One mutable object, created on first use and shared by every slot and show. Changes apply to
    // later loads, draws and shows; a timer already running keeps its length.
    static HouseAdSettings settings;
    return settings;
}

void HouseAdSlot::Load(const HouseAdSettings& settings) {
    // A slot that is loading or ready ignores the request, so repeated calls neither restart the
    // timer nor discard a ready ad.
    if (state_ != State::Empty) return;
    state_ = State::Loading;
    timer_ = settings.loadSeconds;
}

// Yields at most one outcome per call and drops any time left over. With a load time of 2 and
// steps of 0.5, the fourth call brings the timer to 0 and decides between fill and no fill. A load
// time of 0 still waits for the next call, so outcomes never come from Load itself.
HouseAdSlot::Outcome HouseAdSlot::Advance(float realSeconds, const HouseAdSettings& settings) {
    // An empty slot has nothing to time, and a ready ad not marked to expire waits indefinitely.
    if (state_ == State::Empty || (state_ == State::Ready && !expires_)) return Outcome::None;
    timer_ -= realSeconds;
    if (timer_ > 0.0f) return Outcome::None;
    if (state_ == State::Ready) {  // an expiring ad's time is up
        state_ = State::Empty;
        expires_ = false;
        return Outcome::Expired;
    }
    if (Chance(settings.noFillChance)) {
        // Back to empty, so the slot stays idle until someone calls Load again; there is no
        // automatic retry.
        state_ = State::Empty;
        return Outcome::NoFill;
    }
    state_ = State::Ready;
    // Whether this ad will expire is drawn once, at the fill. The timer is reused for its lifetime
    // and ignored when the ad does not expire.
    expires_ = Chance(settings.expireChance);
    timer_ = settings.expireAfterSeconds;
    return Outcome::Filled;
}

// Hands out a ready ad exactly once and empties the slot, so the next ad needs a new Load. A
// loading slot is left untouched and its timer runs on.
bool HouseAdSlot::Take() {
    if (state_ != State::Ready) return false;
    state_ = State::Empty;
    expires_ = false;
    return true;
}

// Fills all four members of the set. The caller owns the networks, and each holds its own copy of
// the placement list, where it needs one.
AdNetworkSet MakeHouseAdNetworks(engine::Engine& engine, const std::vector<std::string>& rewardedPlacements) {
    AdNetworkSet set;
    set.adColony = std::make_unique<HouseAdColony>(engine, rewardedPlacements);
    set.nimbusAds = std::make_unique<HouseNimbusAds>(engine, rewardedPlacements);
    set.appLovin = std::make_unique<HouseAppLovin>(engine);
    set.vungle = std::make_unique<HouseVungle>(engine, rewardedPlacements);
    return set;
}

}  // namespace velmora
