#pragma once
// Asks the player, on chosen launches, to rate the game in the store, through the alert
// dialog bridge (OrvAlertView). A launch is counted once per program run, when the component
// first starts with a network connection; the prompt shows when the count is in
// appLaunchesToShowReview or a multiple of reviewEveryAppLaunch, until the player accepts
// once. Accepting stores the rated mark and opens the game's store page.
//
// The counter and the mark are plain stored settings (not the disguised progress store):
// "Orv_App_Launch_Count" an integer, 0 when absent; "Orv_Has_Rated_App" the integer 1, of
// which only the presence counts.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace velmora {

class RateNativeDialog : public engine::Cloneable<RateNativeDialog> {
public:
    static constexpr const char* appLaunchKey = "Orv_App_Launch_Count";
    static constexpr const char* hasRateKey = "Orv_Has_Rated_App";
    static constexpr int reviewTag = 888;
    static constexpr const char* kStoreHost = "play.google.com";  // the store's web host

    RateNativeDialog() = default;

    // --- lifecycle ---
    void Start() override;
    void OnDestroy() override;

    // --- operations ---
    static void UpdateAppLaunchCount();  // counter + 1, saved at once
    static int GetAppLaunchCount();
    static bool HasRatedApp();
    static void PersistAppRated();  // the mark (1), saved at once
    void CheckForPrompt();
    void ShowReviewPrompt();
    void AlertViewClicked(int alertTag, int clickedIndex);
    // The store page the accepting button opens, for this game's package identifier.
    static std::string RatePageURL();

    // --- set by the scene ---
    std::vector<int> appLaunchesToShowReview;  // launch numbers that prompt
    int reviewEveryAppLaunch = 0;              // also every multiple of this; 0: off
    std::string rateTitle, rateMessage;
    std::string rateButtonTitle, rateRejectButtonTitle;  // accepting, refusing
    std::string appleId;                                 // not used

    static bool hasCheckedForPrompt;  // the check has run in this program run

private:
    bool subscribed_ = false;
};

}  // namespace velmora
