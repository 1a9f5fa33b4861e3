#pragma once
// The game's own stand-ins for the four ad networks: each loads an ad after a delay, may fail
// to fill it or let it expire (decided by the game's seeded random source, so a run under
// --seed repeats), and shows it as the full-screen ad overlay promoting the game itself, on
// real time, with a close button. A rewarded video reports a reward only when its countdown
// ran to the end. Each network raises exactly its own events (AdNetworks.h). Nothing leaves
// the machine: no tracking, no network traffic.

#include <map>
#include <string>
#include <vector>

#include "services/AdNetworks.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

struct HouseAdSettings {
    float loadSeconds = 2.0f;            // real seconds from a load request to its outcome
    float noFillChance = 0.1f;           // 0..1: a load that ends without an ad
    float expireChance = 0.1f;           // 0..1: a loaded ad that expires before it is shown
    float expireAfterSeconds = 300.0f;   // real seconds an expiring ad stays ready
    float interstitialSeconds = 5.0f;    // countdown of an interstitial
    float interstitialClosableAfter = 2.0f;
    float rewardedVideoSeconds = 10.0f;  // countdown of a rewarded video; closing earlier pays nothing
    float rewardedVideoClosableAfter = 3.0f;

    static HouseAdSettings& Current();  // what the house networks made from now on use
};

// One ad being loaded or held by a house network.
class HouseAdSlot {
public:
    enum class State { Empty, Loading, Ready };
    enum class Outcome { None, Filled, NoFill, Expired };

    // Empty → Loading; a slot already loading or ready is left alone.
    void Load(const HouseAdSettings& settings);
    // Real seconds pass; reports what happened to the ad in them.
    Outcome Advance(float realSeconds, const HouseAdSettings& settings);
    // Ready → Empty: the ad is being shown. False when nothing was ready.
    bool Take();
    bool ready() const { return state_ == State::Ready; }
    State state() const { return state_; }

private:
    State state_ = State::Empty;
    float timer_ = 0.0f;      // real seconds until the load's outcome, or until expiry
    bool expires_ = false;    // a ready ad that will expire when timer_ runs out
};

AdNetworkSet MakeHouseAdNetworks(engine::Engine& engine, const std::vector<std::string>& rewardedPlacements);

}  // namespace velmora
