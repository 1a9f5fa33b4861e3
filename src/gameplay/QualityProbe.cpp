/*
 * Steps through the quality levels from the best down, timing frames at each, until one is fast
 * enough or the last is reached. Frame is a small state machine driven once per drawn frame; it
 * applies a level, skips the settling frames, averages the rest, then finishes or moves down.
 */
#include "gameplay/QualityProbe.h"

#include <spdlog/spdlog.h>

#include "data/Controller.h"
#include "gameplay/GameController.h"

namespace velmora {

namespace {

using Quality = Constants::Quality;
constexpr Quality kLevels[3] = {Quality::kQualityHigh, Quality::kQualityMedium, Quality::kQualityLow};
constexpr const char* kLevelNames[3] = {"High", "Medium", "Low"};

int IndexOf(Quality quality) {
    for (int i = 0; i < 3; ++i)
        if (kLevels[i] == quality) return i;
    // An unlisted value counts as High.
    return 0;
}

}  // namespace

std::optional<QualityProbe> QualityProbe::ForFirstRun(Settings settings) {
    if (Controller::HasStoredQuality()) return std::nullopt;
    if (settings.settleFrames < 0) settings.settleFrames = 0;
    if (settings.measuredFrames < 1) settings.measuredFrames = 1;
    // The negated test also catches NaN, which `<= 0.0` would let through.
    if (!(settings.targetFps > 0.0)) settings.targetFps = 60.0;
    return QualityProbe(settings);
}

void QualityProbe::Apply(Quality quality) {
    // As a quality toggle does: store and apply, then the sun's shadows.
    Controller::SetQuality(quality);
    if (GameController* game = GameController::SharedController()) game->ChangeQuality(true);
}

bool QualityProbe::Frame(double frameMs) {
    if (done_) return false;
    if (level_ < 0) {
        level_ = 0;
        Apply(kLevels[0]);
        return true;
    }
    // The player chose while we measured: theirs stands.
    if (Controller::GetQuality() != kLevels[level_]) {
        Finish(Controller::GetQuality(), true);
        return false;
    }
    ++frames_;
    // With the defaults, frames 1 to 30 are skipped, 31 to 90 are summed and the 90th decides.
    if (frames_ <= settings_.settleFrames) return true;
    sumMs_ += frameMs;
    if (frames_ < settings_.settleFrames + settings_.measuredFrames) return true;

    const double averageMs = sumMs_ / static_cast<double>(settings_.measuredFrames);
    fps_[static_cast<std::size_t>(level_)] = averageMs > 0.0 ? 1000.0 / averageMs : 0.0;
    // At a target of 60 the limit is about 16.7 ms: an average of 20 ms (50 fps) moves down, but
    // Low is accepted at any speed.
    if (averageMs <= 1000.0 / settings_.targetFps || level_ == 2) {
        Finish(kLevels[level_], false);
        return false;
    }
    ++level_;
    frames_ = 0;
    sumMs_ = 0.0;
    Apply(kLevels[level_]);
    return true;
}

void QualityProbe::Finish(Quality quality, bool playersChoice) {
    done_ = true;
    chosen_ = quality;
    // The player's level is already current, so it is not applied again.
    if (playersChoice) {
        spdlog::info("Quality: the player chose {} while it was being measured; kept", kLevelNames[IndexOf(quality)]);
        return;
    }
    Apply(quality);
    spdlog::info("Quality: chose {} for this machine (measured {:.0f} fps at High, {:.0f} at Medium, {:.0f} at Low; "
                 "0: not tried); change it under Settings",
                 kLevelNames[IndexOf(quality)], fps_[0], fps_[1], fps_[2]);
}

}  // namespace velmora
