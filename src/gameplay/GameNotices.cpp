/*
 * Shows the heads-up display's short messages through the `UIController`, in two labels: the
 * message label and the help label. Blinking notices put their text up at once, store a step
 * count, then start `LabelBlink`, which toggles the label until that count runs out. Tips, the
 * starting hint and the family call's answer stay lit and are hidden by one scheduled call, while
 * the low-level warning alternates two scheduled calls. Tips, notices, the warning and the
 * starting hint all write to the message label, so the latest text replaces the one before.
 */
#include "gameplay/GameNotices.h"

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "ui/widgets/BackAndForth.h"
#include "ui/UIController.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kHideMessageLabelCall{"HideMessageLabel"};
const engine::InvokeName kRemoveHelpLabelCall{"RemoveHelpLabel"};
const engine::InvokeName kShowGameWonCall{"ShowGameWon"};
const engine::InvokeName kHideLowEnergyLabelCall{"HideLowEnergyLabel"};
const engine::InvokeName kShowLowEnergyLabelCall{"ShowLowEnergyLabel"};

}  // namespace

namespace {
constexpr float kBlinkStep = 0.25f;          // seconds between blink steps of a notice
constexpr int kNoticeBlinks = 5;             // blink steps of an ordinary notice: 1.25 s
constexpr int kGameWonBlinks = 40;           // blink steps of the won game: 10 s
constexpr float kGameWonDelay = 1.0f;        // seconds from the store's announcement to the notice
constexpr float kLowEnergyFlash = 0.5f;      // seconds on, then off, of the low-level warning
constexpr int kLowEnergyFlashes = 6;
constexpr float kHelpLabelSeconds = 2.0f;    // the family call's answer stays this long
constexpr float kStartingHintSeconds = 5.0f;
constexpr int kMiniMapHintRuns = 7;          // the mini-map hint while the stored count is below this,
constexpr int kFamilyHintRuns = 13;          // then the family hint while the second count is below this
}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void GameNotices::Start() {
    helpLabelShowCount = 0;
    achLabelShowCount = 0;
}

// The scheduled lambdas hold `this`, so none may be left to fire once the component is gone.
void GameNotices::OnDestroy() { CancelInvoke(); }

// --- message label ----------------------------------------------------------------------------

void GameNotices::ShowTipText(const std::string& text, float delay) {
    if (auto* ui = uiController.Get()) {
        ui->SetMessageText(text);
        ui->ShowMessageText();
    }
    // The text stays lit for the whole `delay`; no blink counter is involved.
    Invoke(kHideMessageLabelCall, delay, [this] { HideMessageLabel(); });
}

// Also takes down the arrow that `ShowStartingHint` puts up. Blinking notices hide the text
// directly through the `UIController`, so they leave the arrow alone.
void GameNotices::HideMessageLabel() {
    if (auto* ui = uiController.Get()) ui->HideMessageText();
    if (auto* a = arrow.Get(); a && a->enabled()) {
        a->gameObject().SetActive(false);
        a->SetEnabled(false);
    }
}

void GameNotices::ShowAchNotification(const std::string& text, int val) {
    // The count must be set before the blinking starts, because the sequence reads this member on
    // each step instead of keeping a copy.
    achLabelShowCount = val;
    if (auto* ui = uiController.Get()) {
        ui->SetMessageText(text);
        ui->ShowMessageText();
    }
    // The text is already visible, so the first step, 0.25 s later, has to hide it.
    CallLabelAgain(false);
}

void GameNotices::ShowMessage(const std::string& text) { ShowAchNotification(text, kNoticeBlinks); }

void GameNotices::ShowMateAttackText() {
    ShowAchNotification("Your Mate Is Under Attack\nreturn home", kNoticeBlinks);
}

void GameNotices::CallLabelAgain(bool show) {
    StartSequence(LabelBlink(achLabelShowCount, &UIController::ShowMessageText, &UIController::HideMessageText, show));
}

// One chain of blink steps on a label's counter; a newer notice's chain runs beside an older
// one on the same counter.
engine::Sequence GameNotices::LabelBlink(int& showCount, void (UIController::*showText)(),
                                         void (UIController::*hideText)(), bool show) {
    // With a count of 5 and `show` false, the label hides at 0.25 s, shows at 0.5, hides at 0.75,
    // shows at 1.0 and hides for good at 1.25. A count of zero or less still takes one step and
    // then ends.
    for (;;) {
        co_await engine::WaitForSeconds(kBlinkStep);
        // Fetched again after every wait, since the display may have gone meanwhile; the count
        // runs down even without it.
        auto* ui = uiController.Get();
        if (ui) (ui->*(show ? showText : hideText))();
        if (--showCount <= 0) {
            showCount = 0;
            // With an even count such as 40, the last step has just shown the label, so this extra
            // hide is what leaves it dark.
            if (ui) (ui->*hideText)();
            co_return;
        }
        show = !show;
    }
}

// --- help label -------------------------------------------------------------------------------

void GameNotices::ShowTaskNotification(const std::string& text, int val) {
    // The help label has its own counter, so a task notice and a message notice can blink at the
    // same time without shortening each other.
    helpLabelShowCount = val;
    if (auto* ui = uiController.Get()) {
        ui->SetHelpText(text);
        ui->ShowHelpText();
    }
    CallHelpLabelAgain(false);
}

void GameNotices::ShowTaskText(const std::string& text) { ShowTaskNotification(text, kNoticeBlinks); }

void GameNotices::CallHelpLabelAgain(bool show) {
    StartSequence(LabelBlink(helpLabelShowCount, &UIController::ShowHelpText, &UIController::HideHelpText, show));
}

// Every result except `kHelpOn` gets the no-family text, so a result that should stay silent must
// be filtered out before this call.
void GameNotices::ShowHelpAnswer(Constants::HelpState result) {
    if (auto* sound = soundManager.Get()) sound->PlayCallSound();
    if (auto* ui = uiController.Get()) {
        ui->SetHelpText(result == Constants::HelpState::kHelpOn ? "Help is on the Way"
                                                                : "You don't have any Family yet");
        ui->ShowHelpText();
    }
    // Restarts the 2 s for a repeated answer: with calls at 0 s and 1.5 s, the label goes at 3.5
    // s, not at 2 s.
    CancelInvoke(kRemoveHelpLabelCall);
    Invoke(kRemoveHelpLabelCall, kHelpLabelSeconds, [this] { RemoveHelpLabel(); });
}

void GameNotices::RemoveHelpLabel() {
    // When the label is removed early, the pending removal goes too, otherwise it could cut short
    // a help text shown later.
    CancelInvoke(kRemoveHelpLabelCall);
    if (auto* ui = uiController.Get()) ui->HideHelpText();
}

// --- alerts -----------------------------------------------------------------------------------

void GameNotices::ShowFamilyAlert() {
    if (auto* sound = soundManager.Get()) sound->PlayFamilySound();
    ShowAchNotification("You found a\nfamily member!!", kNoticeBlinks);
}

void GameNotices::ShowBossAlert() {
    if (auto* sound = soundManager.Get()) sound->PlayBossSound();
    ShowAchNotification("Boss Defeated", kNoticeBlinks);
}

void GameNotices::ShowSuperBossAlert() {
    if (auto* sound = soundManager.Get()) sound->PlayBossSound();
    ShowAchNotification("Super Boss Defeated", kNoticeBlinks);
}

void GameNotices::ShowEnemyClanAlert() {
    if (auto* sound = soundManager.Get()) sound->PlayBossSound();
    ShowAchNotification("Enemy Clan Defeated", kNoticeBlinks);
}

void GameNotices::ShowLevelUp() {
    if (auto* sound = soundManager.Get()) sound->PlayLevelUpSound();
    ShowAchNotification("Level Up", kNoticeBlinks);
}

void GameNotices::ShowGameWon() {
    if (auto* sound = soundManager.Get()) sound->PlayGameWonSound();
    ShowAchNotification("You Won The Game!!!!", kGameWonBlinks);
}

// The delay and the blinking add up: the text appears after 1 s and blinks for 10 s more.
void GameNotices::ShowGameWonAlert() { Invoke(kShowGameWonCall, kGameWonDelay, [this] { ShowGameWon(); }); }

// --- low-level warning ------------------------------------------------------------------------

void GameNotices::SliderLessThan20(const std::string& text) {
    // The sound plays once per warning, not per flash; the text is also set only here, and the
    // flashes just show and hide it.
    if (auto* sound = soundManager.Get()) sound->PlayLowEnergySound();
    lowEnergyShowCount = kLowEnergyFlashes;
    if (auto* ui = uiController.Get()) ui->SetMessageText(text);
    ShowLowEnergyLabel();
}

void GameNotices::ShowLowEnergyLabel() {
    if (auto* ui = uiController.Get()) ui->ShowMessageText();
    Invoke(kHideLowEnergyLabelCall, kLowEnergyFlash, [this] { HideLowEnergyLabel(); });
}

void GameNotices::HideLowEnergyLabel() {
    --lowEnergyShowCount;
    if (auto* ui = uiController.Get()) ui->HideMessageText();
    if (lowEnergyShowCount > 0) Invoke(kShowLowEnergyLabelCall, kLowEnergyFlash, [this] { ShowLowEnergyLabel(); });
}

// Showing and hiding schedule each other, so either call may be the pending one and both are
// cancelled to break the chain. The label itself is left as it is.
void GameNotices::StopLowLevelWarning() {
    CancelInvoke(kShowLowEnergyLabelCall);
    CancelInvoke(kHideLowEnergyLabelCall);
}

// --- start of a run ---------------------------------------------------------------------------

void GameNotices::ShowStartingHint() {
    std::string goal;
    // Family comes first: the boss goal appears only once all mates are found, and stays until
    // both bosses and super bosses are defeated.
    if (!Controller::AreAllMatesFound()) goal = "Find all 4 Members of your Family";
    else if (Controller::AreAllBossesDefeated() && Controller::AreAllSuperBossesDefeated()) goal.clear();
    else goal = "Defeat all the Bosses";

    std::string hint;
    // Both limits test the same stored count: below 7 gives the mini-map hint with the arrow, 7 to
    // 12 the family hint, and 13 or more the goal.
    if (Controller::GetInitialMessageShowCount() < kMiniMapHintRuns) {
        if (auto* a = arrow.Get()) {
            a->gameObject().SetActive(true);
            a->SetEnabled(true);
        }
        hint = "Use the Mini Map\nM = Family Members\nB = Bosses";
    } else if (Controller::GetInitialMessageShowCount() < kFamilyHintRuns) {
        hint = "You must learn to use\nyour family to win the game";
    } else {
        hint = goal;
    }
    // Only the goal can be empty, when everything is met; the label is then neither changed nor
    // scheduled to hide.
    if (hint.empty()) return;
    if (auto* ui = uiController.Get()) {
        ui->SetMessageText(hint);
        ui->ShowMessageText();
    }
    // This call hides the arrow along with the text after 5 s.
    Invoke(kHideMessageLabelCall, kStartingHintSeconds, [this] { HideMessageLabel(); });
}

}  // namespace velmora
