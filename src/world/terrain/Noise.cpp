/*
 * A seeded shuffle fills a table that hashes each lattice corner to a gradient. Gradient blends
 * the four corner values around a point, and Fbm and Ridged sum it over octaves. The table is
 * written only in the constructor, so later calls just read it.
 */
#include "world/terrain/Noise.h"

#include <cmath>
#include <numeric>

#include "engine/core/Random.h"

namespace velmora {

namespace {
// Slope is zero at t = 0 and 1, so neighbouring cells join without creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of one of eight unit-ish gradients with the offset.
float Grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7u) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

Noise::Noise(std::uint64_t seed) {
    std::array<std::uint8_t, 256> p;
    std::iota(p.begin(), p.end(), 0);
    engine::Random random(seed);
    for (int i = 255; i > 0; --i) std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(random.Range(0, i + 1))]);
    // The second copy lets P(xi) + yi + 1 reach 511 without another wrap.
    for (std::size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255u];
}

float Noise::Gradient(float x, float y) const {
    const float fx = std::floor(x), fy = std::floor(y);
    // The mask also wraps negatives (-1 becomes 255), so the noise repeats every 256 units.
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    auto P = [this](int i) { return perm_[static_cast<std::size_t>(i)]; };
    const std::uint8_t aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1);
    const std::uint8_t ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    const float x1 = Grad(aa, dx, dy) + (Grad(ba, dx - 1.0f, dy) - Grad(aa, dx, dy)) * u;
    const float x2 = Grad(ab, dx, dy - 1.0f) + (Grad(bb, dx - 1.0f, dy - 1.0f) - Grad(ab, dx, dy - 1.0f)) * u;
    return (x1 + (x2 - x1) * v) * 0.7f;
}

float Noise::Fbm(float x, float y, int octaves, float gain) const {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // The whole-number shift gives octaves different cells, yet integer x and y still yield 0
        // in each.
        sum += amplitude * Gradient(x * frequency + 17.0f * static_cast<float>(o), y * frequency);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
    }
    // Four octaves at gain 0.5 divide by 1.875; zero octaves return 0.
    return norm > 0.0f ? sum / norm : 0.0f;
}

float Noise::Ridged(float x, float y, int octaves) const {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        const float r = 1.0f - std::abs(Gradient(x * frequency - 31.0f * static_cast<float>(o), y * frequency));
        // Squaring narrows crests: noise 0 gives 1, noise 0.5 gives 0.25.
        sum += amplitude * r * r;
        norm += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return norm > 0.0f ? sum / norm : 0.0f;
}

}  // namespace velmora
