#pragma once
// Stands in for the gameplay scene: remembers every announcement in order, as short texts
// ("tip 3s: <text>", "home sound", "bosses sound", "won alert").

#include <string>
#include <vector>

#include "data/ProgressAnnouncer.h"

using namespace velmora;

class RecordingAnnouncer : public ProgressAnnouncer {
public:
    void ShowTipText(const std::string& text, float seconds) override;
    void PlayHomeCompleteSound() override;
    void PlayAllBossesDefeatSound() override;
    void ShowGameWonAlert() override;

    // How many recorded announcements equal `event`.
    int Count(const std::string& event) const;

    std::vector<std::string> events;
};
