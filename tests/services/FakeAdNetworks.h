#pragma once
// Ad networks that only record what the mediation asks of them and answer "ready" as a test
// says; the test raises their events by hand.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/AdNetworks.h"

namespace fakeads {

// What one network was asked: loads per id, shows per id.
struct Calls {
    std::map<std::string, int> loads;
    std::vector<std::string> shows;
    // Uses find instead of operator[], so asking about an id that was never loaded gives 0 and
    // adds no entry to the map.
    int Loads(const std::string& id) const {
        auto it = loads.find(id);
        return it == loads.end() ? 0 : it->second;
    }
};

class AdColony final : public velmora::AdColonyNetwork {
public:
    void Configure(const std::string&, const std::vector<std::string>&) override {}
    void RequestInterstitialAd(const std::string& zone) override { ++calls.loads[zone]; }
    // Only the zone id of the ad is kept, so shows compares directly with the zone names a test
    // uses.
    void ShowAd(const Ad& ad) override { calls.shows.push_back(ad.zoneId); }
    Calls calls;
};

class NimbusAds final : public velmora::NimbusAdsNetwork {
public:
    void Initialize(const std::string&, bool) override {}
    bool IsReady(const std::string& p) const override { return ready.count(p) > 0; }
    void Load(const std::string& p) override { ++calls.loads[p]; }
    void Show(const std::string& p) override { calls.shows.push_back(p); }
    std::set<std::string> ready;
    Calls calls;
};

// These calls carry no placement id, so the fixed keys "inter" and "rewarded" take its place in
// Calls.
class AppLovin final : public velmora::AppLovinNetwork {
public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    bool HasPreloadedInterstitial() const override { return interstitialReady; }
    void PreloadInterstitial() override { ++calls.loads["inter"]; }
    void ShowPreloadedInterstitial() override { calls.shows.push_back("inter"); }
    bool IsIncentInterstitialReady() const override { return rewardedReady; }
    void LoadIncentInterstitial() override { ++calls.loads["rewarded"]; }
    void ShowRewardedInterstitial() override { calls.shows.push_back("rewarded"); }
    bool interstitialReady = false;
    bool rewardedReady = false;
    Calls calls;
};

class Vungle final : public velmora::VungleNetwork {
public:
    void Init(const std::string&) override {}
    bool IsAdvertAvailable(const std::string& p) const override { return ready.count(p) > 0; }
    void LoadAd(const std::string& p) override { ++calls.loads[p]; }
    void PlayAd(const std::string& p) override { calls.shows.push_back(p); }
    void OnPause() override { ++pauses; }
    void OnResume() override { ++resumes; }
    std::set<std::string> ready;
    Calls calls;
    int pauses = 0;
    int resumes = 0;
};

}  // namespace fakeads
