#pragma once
// The names of the four ad networks: the keys of the mediation's per-network records and the
// first part of every remote-setting key that configures a network.

namespace velmora {

class AdNetworkKeys {
public:
    static constexpr const char* adColonyId = "AdColony";
    static constexpr const char* nimbusAdsId = "NimbusAds";
    static constexpr const char* vungleId = "Vungle";
    static constexpr const char* applovinId = "Applovin";
};

}  // namespace velmora
