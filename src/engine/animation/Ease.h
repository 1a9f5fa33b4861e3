#pragma once
// Easing curves for tweens: how far along its way a tween is at a given fraction of its time.
// The curves are Robert Penner's, taken from the tweeny library.

namespace engine {

enum class Ease {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
};

// Progress (0 at the start, 1 at the end) after `fraction` of the time, which is clamped to 0..1.
float EaseProgress(Ease ease, float fraction);

}  // namespace engine
