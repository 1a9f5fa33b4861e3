/*
 * Builds the waveform tables by adding up sine harmonics and picks one to suit a tone. Of keeps
 * one static object per waveform, whose constructor fills ten levels, doubling the harmonics each
 * time and scaling each level to a peak of 1. ForRoom then turns the harmonics a tone has room for
 * into a level.
 */
#include "world/sound/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

// Amplitude of harmonic k (1-based) of the ideal waveform; 0 for harmonics it lacks.
double Harmonic(Waveform wave, int k) {
    const double pi = std::numbers::pi;
    switch (wave) {
        case Waveform::kSine: return k == 1 ? 1.0 : 0.0;
        // The alternating signs make the saw rise through 0 at the start of the cycle and jump in
        // the middle.
        case Waveform::kSaw: return (k % 2 == 1 ? 2.0 : -2.0) / (pi * k);
        case Waveform::kSquare: return k % 2 == 1 ? 4.0 / (pi * k) : 0.0;
        case Waveform::kTriangle:
            if (k % 2 == 0) return 0.0;
            // Odd harmonics alternate in sign: k = 1, 3, 5 gives k / 2 = 0, 1, 2, so plus, minus,
            // plus.
            return ((k / 2) % 2 == 0 ? 8.0 : -8.0) / (pi * pi * k * k);
    }
    return 0.0;
}

}  // namespace

const Wavetable& Wavetable::Of(Waveform wave) {
    // The first call builds all four, whichever waveform is asked for. C++ guarantees that
    // function statics are initialised once, even when threads race to get here.
    static const Wavetable sine(Waveform::kSine);
    static const Wavetable square(Waveform::kSquare);
    static const Wavetable saw(Waveform::kSaw);
    static const Wavetable triangle(Waveform::kTriangle);
    switch (wave) {
        case Waveform::kSquare: return square;
        case Waveform::kSaw: return saw;
        case Waveform::kTriangle: return triangle;
        case Waveform::kSine: break;
    }
    return sine;
}

Wavetable::Wavetable(Waveform wave) {
    std::vector<double> sine(kSize);
    for (int n = 0; n < kSize; ++n) sine[static_cast<std::size_t>(n)] = std::sin(2.0 * std::numbers::pi * n / kSize);

    std::vector<double> cycle(kSize);
    for (int level = 0; level < kLevels; ++level) {
        const int harmonics = 1 << level;
        std::fill(cycle.begin(), cycle.end(), 0.0);
        // The product k * n below reaches at most 512 * 2047, well within an int, and the mask
        // equals a modulo because kSize is a power of two.
        for (int k = 1; k <= harmonics; ++k) {
            const double amplitude = Harmonic(wave, k);
            if (amplitude == 0.0) continue;
            // Lanczos sigma: sinc(k / (H + 1)) fades the top harmonics out smoothly.
            const double x = std::numbers::pi * k / (harmonics + 1);
            const double weight = amplitude * std::sin(x) / x;
            // sin(2 pi k n / N) read from the one-cycle table at index k n mod N.
            for (int n = 0; n < kSize; ++n)
                cycle[static_cast<std::size_t>(n)] += weight * sine[static_cast<std::size_t>((k * n) & (kSize - 1))];
        }
        double peak = 0.0;
        for (double v : cycle) peak = std::max(peak, std::abs(v));
        if (peak <= 0.0) peak = 1.0;
        auto& table = levels_[static_cast<std::size_t>(level)];
        table.resize(kSize + 1);
        for (int n = 0; n < kSize; ++n)
            table[static_cast<std::size_t>(n)] = static_cast<float>(cycle[static_cast<std::size_t>(n)] / peak);
        table[kSize] = table[0];
    }
}

const float* Wavetable::ForRoom(float harmonicRoom) const {
    // Climbs while the next level still fits: a room of 100 takes 64 harmonics but not 128, so
    // level 6. A room under 2 stays at level 0, the plain sine, and 512 or more ends at level 9.
    int level = 0;
    while (level + 1 < kLevels && static_cast<float>(1 << (level + 1)) <= harmonicRoom) ++level;
    return Level(level);
}

}  // namespace velmora
