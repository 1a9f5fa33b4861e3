#include "services/AdsManager.h"

#include "engine/core/Engine.h"

namespace velmora {

namespace Orv {

engine::Ref<AdsManager> AdsManager::instance;

// No ad network is wired in yet, so nothing is ever ready: queries answer false and shows do
// nothing (a rewarded-video callback is neither kept nor called).
bool AdsManager::IsInterstitialAvailable() { return false; }

bool AdsManager::IsRewardedVideoAvailable() { return false; }

bool AdsManager::ShowInterstitial(bool /*isForced*/) { return false; }

bool AdsManager::ShowRewardedVideo(RewardedVideoCallback /*callback*/) { return false; }

}  // namespace Orv

}  // namespace velmora
