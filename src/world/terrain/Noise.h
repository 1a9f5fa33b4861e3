#pragma once
// Seeded 2D gradient noise and the sums built from it. The permutation comes from the seed,
// so the same seed always makes the same world.

#include <array>
#include <cstdint>

namespace velmora {

class Noise {
public:
    explicit Noise(std::uint64_t seed);

    // Gradient noise in about [-1, 1], zero at integer lattice points.
    float Gradient(float x, float y) const;
    // Fractal sum of `octaves` layers, each at twice the frequency and `gain` the amplitude;
    // normalised to about [-1, 1].
    float Fbm(float x, float y, int octaves, float gain = 0.5f) const;
    // Ridged sum in [0, 1]: sharp crests where the noise crosses zero (mountain chains).
    float Ridged(float x, float y, int octaves) const;

private:
    std::array<std::uint8_t, 512> perm_;
};

}  // namespace velmora
