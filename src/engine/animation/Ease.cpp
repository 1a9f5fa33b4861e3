/*
 * Clamps a fraction of time to 0..1 and runs the chosen tweeny curve from 0 to 1, so a caller can
 * scale the result to its own range.
 */
#include "engine/animation/Ease.h"

#include <algorithm>
#include <cmath>

#include <tweeny/easing.h>

namespace engine {

float EaseProgress(Ease ease, float fraction) {
    using tweeny::easing;
    // A fraction that is not finite counts as the end, so it gives full progress; -0.5 is clamped
    // to 0.
    const float p = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 1.0f;
    switch (ease) {
        case Ease::Linear: return easing::linear.run(p, 0.0f, 1.0f);
        // Halfway through the time this gives 0.5 * 0.5 = 0.25.
        case Ease::EaseInQuad: return easing::quadraticIn.run(p, 0.0f, 1.0f);
        case Ease::EaseOutQuad: return easing::quadraticOut.run(p, 0.0f, 1.0f);
        case Ease::EaseInOutQuad: return easing::quadraticInOut.run(p, 0.0f, 1.0f);
        case Ease::EaseInCubic: return easing::cubicIn.run(p, 0.0f, 1.0f);
        case Ease::EaseOutCubic: return easing::cubicOut.run(p, 0.0f, 1.0f);
        case Ease::EaseInOutCubic: return easing::cubicInOut.run(p, 0.0f, 1.0f);
        case Ease::EaseInSine: return easing::sinusoidalIn.run(p, 0.0f, 1.0f);
        case Ease::EaseOutSine: return easing::sinusoidalOut.run(p, 0.0f, 1.0f);
        case Ease::EaseInOutSine: return easing::sinusoidalInOut.run(p, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return p;
}

}  // namespace engine
