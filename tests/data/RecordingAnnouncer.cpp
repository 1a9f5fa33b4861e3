/*
 * Appends one short text per announcement, so a test can check the order or count exact matches of
 * the whole text.
 */
#include "RecordingAnnouncer.h"

#include <algorithm>

#include <sstream>

void RecordingAnnouncer::ShowTipText(const std::string& text, float seconds) {
    std::ostringstream event;
    // Default stream formatting drops an empty fraction: 3.0f gives "tip 3s: ", 2.5f gives "tip
    // 2.5s: ".
    event << "tip " << seconds << "s: " << text;
    events.push_back(event.str());
}
void RecordingAnnouncer::PlayHomeCompleteSound() { events.emplace_back("home sound"); }
void RecordingAnnouncer::PlayAllBossesDefeatSound() { events.emplace_back("bosses sound"); }
void RecordingAnnouncer::ShowGameWonAlert() { events.emplace_back("won alert"); }

int RecordingAnnouncer::Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}
