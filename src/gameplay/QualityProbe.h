#pragma once
// The first run's choice of quality: on a machine that has never stored one, the game draws
// a few frames at each level from High down and keeps the highest that holds the target
// frame rate (Low when none does), stores it as the player's pressing a toggle would, and
// logs the choice. A toggle pressed while it measures wins: the probe stops and keeps it.
// Fed frame times by the frame loop, so tests drive it with made-up ones.

#include <array>
#include <optional>

#include "data/Constants.h"

namespace velmora {

class QualityProbe {
public:
    struct Settings {
        int settleFrames = 30;     // frames drawn after a change before measuring (caches, shaders)
        int measuredFrames = 60;   // frames averaged per level
        double targetFps = 60.0;   // a level holds when its average frame is no longer than 1/target
    };

    // --- lifecycle ---
    // A probe when no quality is stored yet (a first run), else none.
    static std::optional<QualityProbe> ForFirstRun(Settings settings);
    static std::optional<QualityProbe> ForFirstRun() { return ForFirstRun(Settings()); }

    // --- operations ---
    // One frame drawn with the world in view, `frameMs` of wall clock. The first call applies
    // High. Returns true while the probe still measures.
    bool Frame(double frameMs);

    // --- reading ---
    bool done() const { return done_; }
    // The level it stored (or the player's, if they chose while it measured); High until done.
    Constants::Quality chosen() const { return chosen_; }
    // Average frames per second measured at each level (High, Medium, Low); 0: not measured.
    const std::array<double, 3>& measuredFps() const { return fps_; }

private:
    explicit QualityProbe(Settings settings) : settings_(settings) {}
    void Apply(Constants::Quality quality);
    void Finish(Constants::Quality quality, bool playersChoice);

    Settings settings_;
    int level_ = -1;          // index into the levels tried (High, Medium, Low); -1: not started
    int frames_ = 0;          // frames drawn at this level
    double sumMs_ = 0.0;      // of the measured ones
    std::array<double, 3> fps_{};
    bool done_ = false;
    Constants::Quality chosen_ = Constants::Quality::kQualityHigh;
};

}  // namespace velmora
