/*
 * Turns the raw 64-bit output of a generator into integers, floats and points. The float Range
 * scales Value, and the sphere and circle samplers draw from that Range until a point fits. The
 * number of draws therefore varies, so repeating a run takes the same order of calls as well as
 * the same seed. Derive only mixes its arguments and touches no generator.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t kValueSteps = (std::uint64_t{1} << 24) - 1;  // a float holds 24 bits exactly

std::uint64_t EntropySeed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace

Random::Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

Random& Random::Shared() {
    static Random shared(EntropySeed());
    return shared;
}

// Reseeds in place, so references obtained from Shared() stay valid.
void Random::SetShared(std::uint64_t seed) { Shared().Reseed(seed); }

void Random::Reseed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Also keeps span from being 0 in the modulo below; no draw is used up.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    // Drop the lowest 2^64 mod span draws so every remainder is equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    // For Range(0, 10), threshold is 6: draws 0 to 5 are repeated, and the count left divides
    // evenly by 10.
    std::uint64_t draw = engine_();
    while (draw < threshold) draw = engine_();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    const std::uint64_t top24 = engine_() >> 40;
    return static_cast<float>(static_cast<double>(top24) / static_cast<double>(kValueSteps));
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float value = min + (max - min) * t;
    // Rounding may step just past an end.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Redrawing keeps the density even; pulling outside points inward would not.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        // Too close to the centre, the direction is mostly rounding.
        if (lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
    }
}

std::uint64_t Random::Derive(std::uint64_t seed, std::uint64_t stream) {
    // splitmix64's step and finaliser.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * stream;
    // Each step is reversible in 64 bits, so for one seed different streams never give equal
    // results.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t Random::Derive(std::uint64_t seed, std::string_view name) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a of the name; odd, so never stream 0
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return Derive(seed, hash | 1);
}

}  // namespace engine
