#pragma once
// A log lying out in the world, one of the twenty that rebuild the home base's fences: four
// for the horse's pen and four for each family member's. When the horse touches it (its
// contact with an object tagged "Log") it is recorded, pays 100 AP, tells whoever listens
// (the base puts up the fence piece that goes with it) and disappears.

#include "data/Constants.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace velmora {

class Log : public engine::Cloneable<Log> {
public:
    using LogDelegate = engine::Event<Log&>;

    static constexpr int kReward = 100;  // AP for touching a log

    // Records the log, pays the horse and hides the log's object. A log already hidden (touched
    // this run) is not paid again.
    void Touch();

    // --- settings, set by the scene ---
    Constants::LogOwner owner = Constants::LogOwner::kOwnerPlayer;
    int logNumber = 0;   // 1 to 4 within its owner's set
    int mateNumber = 0;  // the family member 1 to 4; -1 for the horse's own logs (their stored records)

    LogDelegate LogTouched;  // raised with this log once touched
};

}  // namespace velmora
