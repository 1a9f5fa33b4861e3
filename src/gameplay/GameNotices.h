#pragma once
// What the heads-up display's message and help labels say during a run, for how long, and how
// they blink: tips, blinking notices, the alerts with their sounds, the family call's answer,
// the low-level warning and the start-of-run hint. It lives on the game controller's object;
// the controller's notice operations forward here. The display itself only sets a label's
// text and shows or hides it.
//
// Both labels are single shared resources: a new notice replaces the text of whatever is
// showing, and the pending hides and blink steps of an earlier one keep running. Every timer
// here (scheduled calls by name, blink sequences) runs on game time, so a pause holds them.

#include <string>

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace velmora {

class BackAndForth;
class SoundManager;
class UIController;

class GameNotices : public engine::Cloneable<GameNotices> {
public:
    // --- lifecycle ---
    void Start() override;      // no blink steps left over
    void OnDestroy() override;  // cancels every scheduled hide and flash

    // --- message label ---
    // Shows `text` and hides the label after `delay` seconds (an older tip's hide still runs).
    void ShowTipText(const std::string& text, float delay);
    void HideMessageLabel();  // also takes the map arrow away
    void ShowAchNotification(const std::string& text, int val);  // `val` blink steps of 0.25 s
    void ShowMessage(const std::string& text);  // five blink steps
    void ShowMateAttackText();
    void CallLabelAgain(bool show);  // one more blink step, shown or hidden

    // --- help label ---
    void ShowTaskNotification(const std::string& text, int val);  // `val` blink steps of 0.25 s
    void ShowTaskText(const std::string& text);                    // five blink steps
    void CallHelpLabelAgain(bool show);
    // The family call's answer (`kHelpOn` or `kHelpNoFamily`): plays the call sound and keeps
    // the answer up for 2 s after the latest call.
    void ShowHelpAnswer(Constants::HelpState result);
    void RemoveHelpLabel();

    // --- alerts: a sound, then a blinking notice ---
    void ShowFamilyAlert();
    void ShowBossAlert();
    void ShowSuperBossAlert();
    void ShowEnemyClanAlert();
    void ShowLevelUp();
    void ShowGameWon();        // forty blink steps: 10 s
    void ShowGameWonAlert();   // ShowGameWon after 1 s

    // --- low-level warning: six flashes, 0.5 s on and 0.5 s off ---
    void SliderLessThan20(const std::string& text);
    void ShowLowEnergyLabel();
    void HideLowEnergyLabel();
    void StopLowLevelWarning();  // cancels the pending flashes (the run has ended)

    // --- start of a run ---
    // The mini-map hint in the first six runs, the family hint in the next three, then the
    // goal (nothing once every goal is met). Counts the hint in the stored progress.
    void ShowStartingHint();

    // --- set by the scene ---
    engine::Ref<UIController> uiController;  // the labels
    engine::Ref<SoundManager> soundManager;  // the alerts' sounds
    engine::Ref<BackAndForth> arrow;         // points at the mini-map in the first runs

    // --- run-time ---
    int achLabelShowCount = 0;   // blink steps left on the message label
    int helpLabelShowCount = 0;  // blink steps left on the help label
    int lowEnergyShowCount = 0;  // flashes left of the low-level warning

private:
    // Blinks a label (`showCount` steps of 0.25 s), then leaves it hidden.
    engine::Sequence LabelBlink(int& showCount, void (UIController::*showText)(), void (UIController::*hideText)(),
                                bool show);
};

}  // namespace velmora
