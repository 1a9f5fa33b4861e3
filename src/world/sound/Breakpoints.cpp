/*
 * Evaluates a curve given as timed points, either at one moment or for a whole buffer of samples.
 * The constructors put the points in time order, which the lookups rely on. At interpolates in
 * seconds, while Fill first rounds the points to frames and walks the stretches once.
 */
#include "world/sound/Breakpoints.h"

#include <algorithm>
#include <cmath>

namespace velmora {

Breakpoints::Breakpoints(std::initializer_list<Point> points) : Breakpoints(std::vector<Point>(points)) {}

Breakpoints::Breakpoints(std::vector<Point> points) : points_(std::move(points)) {
    // The sort is stable so that two points at the same time keep their given order, which lets a
    // pair of them describe a jump.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& a, const Point& b) { return a.seconds < b.seconds; });
}

Breakpoints Breakpoints::Constant(float value) { return Breakpoints{{0.0f, value}}; }

bool Breakpoints::Steady() const {
    // An empty curve counts as steady: the lambda, and with it front(), is then never called.
    return std::all_of(points_.begin(), points_.end(), [&](const Point& p) { return p.value == points_.front().value; });
}

float Breakpoints::End() const { return points_.empty() ? 0.0f : points_.back().seconds; }

Breakpoints Breakpoints::Scaled(float factor) const {
    std::vector<Point> scaled = points_;
    for (Point& p : scaled) p.value *= factor;
    return Breakpoints(std::move(scaled));
}

float Breakpoints::At(float seconds) const {
    if (points_.empty()) return 0.0f;
    if (seconds <= points_.front().seconds) return points_.front().value;
    if (seconds >= points_.back().seconds) return points_.back().value;
    // The two returns above guarantee that a later point exists and that it has one before it. For
    // points (0, 100) and (2, 300), a time of 0.5 gives u = 0.25 and the value 150.
    const auto next = std::upper_bound(points_.begin(), points_.end(), seconds,
                                       [](float t, const Point& p) { return t < p.seconds; });
    const Point& b = *next;
    const Point& a = *(next - 1);
    const float span = b.seconds - a.seconds;
    const float u = span > 0.0f ? (seconds - a.seconds) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

void Breakpoints::Fill(std::span<float> out, int sampleRate, bool exponential, long offsetFrames) const {
    if (points_.empty()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    const double rate = std::max(1, sampleRate);
    const long n = static_cast<long>(out.size());
    // Frame numbers are relative to this buffer, so a point before its start comes out negative.
    auto frameOf = [&](float seconds) { return static_cast<long>(std::lround(seconds * rate)) - offsetFrames; };

    long i = 0;
    // Hold the first value up to the first point.
    for (const long first = std::min(n, frameOf(points_.front().seconds)); i < first; ++i)
        out[static_cast<std::size_t>(i)] = points_.front().value;
    for (std::size_t k = 1; k < points_.size() && i < n; ++k) {
        const Point& a = points_[k - 1];
        const Point& b = points_[k];
        const long begin = frameOf(a.seconds);
        const long end = frameOf(b.seconds);
        // Points that round to the same frame have no stretch between them; skipping them makes a
        // jump and avoids dividing by a zero span.
        if (end <= begin) continue;
        const long stop = std::min(n, end);
        if (i >= stop) continue;
        const double span = static_cast<double>(end - begin);
        // A ratio needs both ends above 0, so a stretch that touches 0 takes the linear branch.
        if (exponential && a.value > 0.0f && b.value > 0.0f) {
            // Repeated multiplication by the per-sample ratio, started where this buffer starts.
            const double ratio = std::pow(static_cast<double>(b.value) / a.value, 1.0 / span);
            // From 100 to 400 over 4 frames the ratio is about 1.414. If the stretch began 2
            // frames before this buffer, v starts at 100 × 1.414² = 200.
            double v = a.value * std::pow(ratio, static_cast<double>(i - begin));
            for (; i < stop; ++i) {
                out[static_cast<std::size_t>(i)] = static_cast<float>(v);
                v *= ratio;
            }
        } else {
            const double step = (static_cast<double>(b.value) - a.value) / span;
            for (; i < stop; ++i) out[static_cast<std::size_t>(i)] = static_cast<float>(a.value + step * (i - begin));
        }
    }
    for (; i < n; ++i) out[static_cast<std::size_t>(i)] = points_.back().value;
}

}  // namespace velmora
