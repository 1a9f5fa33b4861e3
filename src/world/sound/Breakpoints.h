#pragma once
// A value that changes over time through a list of (seconds, value) points: a pitch glide,
// a filter sweep, a gain contour. Before the first point and after the last the value holds.

#include <initializer_list>
#include <span>
#include <vector>

namespace velmora {

class Breakpoints {
public:
    struct Point {
        float seconds;
        float value;
    };

    // --- Lifecycle ---------------------------------------------------------------------
    Breakpoints() = default;                     // no points: the value is 0 everywhere
    Breakpoints(std::initializer_list<Point> points);  // sorted by time as given
    explicit Breakpoints(std::vector<Point> points);
    static Breakpoints Constant(float value);

    // --- Operations --------------------------------------------------------------------
    // out[i] ← the value at (i + offsetFrames) / sampleRate. Exponential interpolation
    // (equal ratios in equal times, the way pitch and cutoff are heard) when both ends of a
    // stretch are above 0, else linear.
    void Fill(std::span<float> out, int sampleRate, bool exponential, long offsetFrames = 0) const;
    float At(float seconds) const;  // linear interpolation
    Breakpoints Scaled(float factor) const;  // every value × factor
    float End() const;  // time of the last point, 0 when empty
    bool Steady() const;  // one value throughout
    bool empty() const { return points_.empty(); }

private:
    std::vector<Point> points_;  // in time order
};

}  // namespace velmora
