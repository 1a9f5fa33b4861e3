#pragma once
// Where the progression store announces milestones (home base complete, a boss category
// cleared, the game won). The gameplay scene's controller implements it and registers itself
// while the scene runs; with none registered the store only records.

#include <string>

namespace velmora {

class ProgressAnnouncer {
public:
    // Lifecycle.
    virtual ~ProgressAnnouncer() = default;
    // The announcer of the running gameplay scene; nullptr when there is none.
    static ProgressAnnouncer* Current();
    // Not owned; pass nullptr when the implementer goes away.
    static void SetCurrent(ProgressAnnouncer* announcer);

    // Operations.
    // Shows a tip on the gameplay screen for `seconds` seconds.
    virtual void ShowTipText(const std::string& text, float seconds) = 0;
    virtual void PlayHomeCompleteSound() = 0;
    virtual void PlayAllBossesDefeatSound() = 0;
    // Schedules the won-game alert (sound and blinking text a moment later).
    virtual void ShowGameWonAlert() = 0;

protected:
    ProgressAnnouncer() = default;
    ProgressAnnouncer(const ProgressAnnouncer&) = default;
    ProgressAnnouncer& operator=(const ProgressAnnouncer&) = default;
};

}  // namespace velmora
