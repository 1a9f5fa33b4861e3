#pragma once
// The game's entry to rewarded videos and interstitials. The ad networks behind it arrive with
// the services; until a manager exists every query answers false and every show does nothing,
// so the game offers no video and grants nothing.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

namespace Orv {

class AdsManager : public engine::Cloneable<AdsManager> {
public:
    // Called with true when the viewer earned the reward, false for a skipped or failed view.
    using RewardedVideoCallback = std::function<void(bool success)>;

    AdsManager() = default;

    // --- static queries used by the rest of the game ---
    // True if an interstitial was shown.
    static bool ShowInterstitial(bool isForced);
    // True if a rewarded video was shown; without one the callback is neither kept nor called.
    static bool ShowRewardedVideo(RewardedVideoCallback callback);
    static bool IsInterstitialAvailable();
    static bool IsRewardedVideoAvailable();

    static engine::Ref<AdsManager> instance;  // the one manager; empty until one is created
};

}  // namespace Orv

}  // namespace velmora
