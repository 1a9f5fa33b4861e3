/*
 * Adds white, pink or brown noise onto a buffer. Each Add draws a fresh key from the seeded
 * generator and hashes it with the sample index, so the generator moves on by two draws a call
 * however long the buffer is. Pink and brown pass that white stream through filter state kept
 * between calls. The output therefore depends on the seed and on the order of calls, draws made
 * through random() included.
 */
#include "world/sound/SoundNoise.h"

namespace velmora {

namespace {

// A 32-bit integer hash with full avalanche (Wellons' "lowbias32"); fed consecutive
// counters it gives a white, uniformly distributed stream.
inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Uniform in [-1, 1): the top 24 bits, centred.
inline float Uniform(std::uint32_t key, std::uint32_t salt, std::uint32_t i) {
    // The shift leaves 24 bits, which a float holds exactly: 0 maps to -1, 8388608 to 0, and
    // 16777215 to just under 1.
    const std::uint32_t bits = Hash((key + i) ^ salt) >> 8;
    return static_cast<float>(static_cast<std::int32_t>(bits) - (1 << 23)) * (1.0f / (1 << 23));
}

}  // namespace

SoundNoise::SoundNoise(std::uint64_t seed) : random_(seed) {}

std::uint64_t SoundNoise::NextKey() {
    // Random::Range(int) yields at most 31 bits; two of them make the key.
    const auto high = static_cast<std::uint64_t>(random_.Range(0, 0x7fffffff));
    const auto low = static_cast<std::uint64_t>(random_.Range(0, 0x7fffffff));
    // Shifting by 31 keeps the two draws from overlapping, so the key fills up to 62 bits; Add
    // splits it into a counter start and a salt.
    return (high << 31) ^ low;
}

void SoundNoise::Add(std::span<float> out, NoiseColour colour, float gain) {
    const std::uint64_t key = NextKey();
    const auto counter = static_cast<std::uint32_t>(key);
    const auto salt = static_cast<std::uint32_t>(key >> 32);
    const std::size_t n = out.size();
    switch (colour) {
        case NoiseColour::kWhite:
            for (std::size_t i = 0; i < n; ++i) out[i] += gain * Uniform(counter, salt, static_cast<std::uint32_t>(i));
            return;
        case NoiseColour::kPink: {
            float b0 = pink_[0], b1 = pink_[1], b2 = pink_[2], b3 = pink_[3], b4 = pink_[4], b5 = pink_[5], b6 = pink_[6];
            const float g = gain * 0.2f;  // the bank's output peaks near ±5
            for (std::size_t i = 0; i < n; ++i) {
                const float white = Uniform(counter, salt, static_cast<std::uint32_t>(i));
                b0 = 0.99886f * b0 + white * 0.0555179f;
                b1 = 0.99332f * b1 + white * 0.0750759f;
                b2 = 0.96900f * b2 + white * 0.1538520f;
                b3 = 0.86650f * b3 + white * 0.3104856f;
                b4 = 0.55000f * b4 + white * 0.5329522f;
                b5 = -0.7616f * b5 - white * 0.0168980f;
                // b6 still holds the previous sample's white term here. It is replaced only after
                // the sum, which makes it a one-sample delay.
                const float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
                b6 = white * 0.115926f;
                out[i] += g * pink;
            }
            pink_[0] = b0, pink_[1] = b1, pink_[2] = b2, pink_[3] = b3, pink_[4] = b4, pink_[5] = b5, pink_[6] = b6;
            return;
        }
        case NoiseColour::kBrown: {
            float b = brown_;
            const float g = gain * 3.5f;  // brings the leaky walk to about ±1
            for (std::size_t i = 0; i < n; ++i) {
                // The division is the leak: a constant input of 1 settles at b = 1, so the walk
                // cannot drift out of range.
                b = (b + 0.02f * Uniform(counter, salt, static_cast<std::uint32_t>(i))) * (1.0f / 1.02f);
                out[i] += g * b;
            }
            brown_ = b;
            return;
        }
    }
}

}  // namespace velmora
