#pragma once
// Who hears that a quality level was applied (Controller::SetQuality), so that every toggle
// (the in-game buttons, the menu's settings) changes how the world is drawn at once, through
// this one path. The program registers one for its whole run; with none registered the
// store only records and asks for the resolution.

#include "data/Constants.h"

namespace velmora {

class QualityListener {
public:
    virtual ~QualityListener() = default;
    // The listener of this program run; nullptr when there is none.
    static QualityListener* Current();
    // Not owned; pass nullptr when the implementer goes away.
    static void SetCurrent(QualityListener* listener);

    // `quality` is what GetQuality() now reads (an unknown value applied reads kQualityHigh).
    virtual void QualityApplied(Constants::Quality quality) = 0;

protected:
    QualityListener() = default;
    QualityListener(const QualityListener&) = default;
    QualityListener& operator=(const QualityListener&) = default;
};

}  // namespace velmora
