/*
 * Chains two start-ups, once per program run: the remote settings start first, and the callback
 * hands their values to the ad mediation when an answer has been used.
 */
#include "services/Initializor.h"

#include "engine/core/Engine.h"
#include "services/AdsManager.h"
#include "services/RemoteConfigManager.h"

namespace velmora {

bool Initializor::isInitialized = false;

void Initializor::Initialize(engine::Engine& engine) {
    if (isInitialized) return;
    isInitialized = true;
    RemoteConfigManager::Initialize(engine, [&engine] {
        using R = RemoteConfigManager;
        // The values are read here, inside the callback, because PopulateValues has run by then.
        // Arguments go by position: the ids start with AdColony, the priorities with NimbusAds,
        // and swapped ints would still compile.
        Orv::AdsManager::Initialize(engine, true, R::AdColonyAppId, R::AdColonyInterstitialId,
                                    R::AdColonyRewardedVideoId, R::NimbusAdsAppId, R::NimbusAdsInterstitialId,
                                    R::NimbusAdsRewardedVideoId, R::VungleAppId, R::VungleInterstitialId,
                                    R::VungleRewardedVideoId, R::ApplovinAppId, R::NimbusAdsInterstitialPriority,
                                    R::VungleInterstitialPriority, R::ApplovinInterstitialPriority,
                                    R::AdColonyInterstitialPriority, R::NimbusAdsRewardedVideoPriority,
                                    R::VungleRewardedVideoPriority, R::ApplovinRewardedVideoPriority,
                                    R::AdColonyRewardedVideoPriority, R::IsNimbusAdsTestMode);
    });
}

}  // namespace velmora
