/*
 * Runs the rating prompt from launch to answer. Start subscribes to the alert bridge, then counts
 * the launch and checks the count if the network is reachable; the check may show the dialog,
 * whose answer comes back through AlertViewClicked. The static hasCheckedForPrompt stops later
 * starts once a check has run, while the stored settings carry the count and the rated mark from
 * one run to the next.
 */
#include "services/RateNativeDialog.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoredSettings.h"
#include "services/AlertDialog.h"
#include "services/OrvAlertView.h"

namespace velmora {

bool RateNativeDialog::hasCheckedForPrompt = false;

void RateNativeDialog::Start() {
    if (hasCheckedForPrompt) return;
    OrvAlertView::sharedInstance(engine()).AlertViewReturned.Subscribe(
        [this](int tag, int index) { AlertViewClicked(tag, index); }, this);
    subscribed_ = true;
    const auto& reachable = engine::Platform::Get().internetReachable;
    if (!reachable || !reachable()) return;  // not counted; a later start may count it
    // Counting comes before the check, so the prompt rules see a number that includes this launch.
    UpdateAppLaunchCount();
    CheckForPrompt();
    hasCheckedForPrompt = true;
}

void RateNativeDialog::OnDestroy() {
    if (!subscribed_) return;
    // The subscribed lambda holds this, so it must go before the component does. existingInstance
    // is used because sharedInstance could create a view just to unsubscribe from it.
    if (OrvAlertView* view = OrvAlertView::existingInstance()) view->AlertViewReturned.Unsubscribe(this);
}

void RateNativeDialog::UpdateAppLaunchCount() {
    engine::StoredSettings* store = engine::StoredSettings::Current();
    if (!store) return;
    store->SetInt(appLaunchKey, store->GetInt(appLaunchKey, 0) + 1);
    store->Save();
}

int RateNativeDialog::GetAppLaunchCount() {
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    return store ? store->GetInt(appLaunchKey, 0) : 0;
}

bool RateNativeDialog::HasRatedApp() {
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    return store && store->HasKey(hasRateKey);
}

void RateNativeDialog::PersistAppRated() {
    engine::StoredSettings* store = engine::StoredSettings::Current();
    if (!store) return;
    store->SetInt(hasRateKey, 1);
    store->Save();
}

void RateNativeDialog::CheckForPrompt() {
    if (HasRatedApp()) return;
    const int n = GetAppLaunchCount();
    const bool listed =
        std::find(appLaunchesToShowReview.begin(), appLaunchesToShowReview.end(), n) != appLaunchesToShowReview.end();
    // The zero test must come first, since n % 0 is undefined. With 5 set, launches 5, 10 and 15
    // prompt.
    const bool periodic = reviewEveryAppLaunch != 0 && n % reviewEveryAppLaunch == 0;
    if (listed || periodic) ShowReviewPrompt();
}

void RateNativeDialog::ShowReviewPrompt() {
    OrvAlertView::sharedInstance(engine()).ShowAlertViewCSAndroid(rateTitle, rateMessage, rateRejectButtonTitle,
                                                                  rateButtonTitle, reviewTag);
}

std::string RateNativeDialog::RatePageURL() {
    return std::string("https://") + kStoreHost + "/store/apps/details?id=" + engine::Platform::Get().packageIdentifier;
}

void RateNativeDialog::AlertViewClicked(int alertTag, int clickedIndex) {
    // Answers to other alerts arrive here too. A refusal stores nothing, so later launches can ask
    // again.
    if (alertTag != reviewTag || clickedIndex != AlertDialog::kPositive) return;
    PersistAppRated();
    if (const auto& open = engine::Platform::Get().openUrl) open(RatePageURL());
}

}  // namespace velmora
