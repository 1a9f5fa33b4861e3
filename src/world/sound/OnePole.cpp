/*
 * Each sample moves a running low-passed state towards the input by a fixed fraction; the low-pass
 * outputs that state, the high-pass outputs the input less it, and the state carries over between
 * calls.
 */
#include "world/sound/OnePole.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {

namespace {
constexpr std::size_t kLoopWarmUp = 16384;  // samples; enough for a 20 Hz pole to settle
}

OnePole::OnePole(FilterType type, int sampleRate, float hz) : highPass_(type == FilterType::kHighPass) {
    const double rate = std::max(1, sampleRate);
    const double f = std::clamp(static_cast<double>(hz), 1.0, 0.49 * rate);
    a_ = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * f / rate));
}

void OnePole::Process(std::span<float> data) {
    const float a = a_;
    float s = state_;
    if (highPass_) {
        for (float& x : data) {
            s += a * (x - s);
            x -= s;
        }
    } else {
        for (float& x : data) {
            s += a * (x - s);
            x = s;
        }
    }
    state_ = std::abs(s) < 1e-20f ? 0.0f : s;
}

void OnePole::ProcessLoop(std::span<float> data) {
    const std::size_t warm = std::min(kLoopWarmUp, data.size());
    std::vector<float> tail(data.end() - static_cast<std::ptrdiff_t>(warm), data.end());
    // Running a copy of the loop's end first leaves the state as if the loop had already been
    // playing, so its start joins its end.
    Process(tail);
    Process(data);
}

}  // namespace velmora
