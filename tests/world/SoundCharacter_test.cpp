#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "world/sound/SoundKit.h"
#include "world/sound/Synth.h"

using namespace velmora;

namespace {

// The strongest pitch of a stretch of a clip, as a MIDI note in quarter tones, found by
// probing every quarter tone from A1 to C8 with a Hann-windowed Goertzel filter.
float DominantNote(const engine::AudioClip& clip, int from, int count) {
    std::vector<float> x(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (count - 1));
        x[static_cast<std::size_t>(i)] = static_cast<float>(clip.Sample(from + i, 0) * hann);
    }
    float best = 0.0f, bestNote = 0.0f;
    for (float note = 33.0f; note <= 108.0f; note += 0.5f) {
        const double w = 2.0 * std::numbers::pi * Synth::MidiHz(note) / clip.frequency();
        const double k = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (float v : x) {
            const double s0 = v + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const auto power = static_cast<float>(s1 * s1 + s2 * s2 - k * s1 * s2);
        if (power > best) best = power, bestNote = note;
    }
    return bestNote;
}

// The rise (positive) or fall (negative) in semitones from the first third of a clip's
// sounding windows to the last third; quiet windows (12 dB under the loudest) are left out.
float PitchTrend(const engine::AudioClip& clip) {
    const int window = clip.frequency() / 16;  // 62.5 ms
    std::vector<float> rms, notes;
    for (int at = 0; at + window <= clip.samples(); at += window / 2) {
        double sum = 0.0;
        for (int i = 0; i < window; ++i) sum += static_cast<double>(clip.Sample(at + i, 0)) * clip.Sample(at + i, 0);
        rms.push_back(static_cast<float>(std::sqrt(sum / window)));
        notes.push_back(DominantNote(clip, at, window));
    }
    const float loudest = *std::max_element(rms.begin(), rms.end());
    std::vector<float> sounding;
    for (std::size_t i = 0; i < rms.size(); ++i)
        if (rms[i] > loudest * 0.25f) sounding.push_back(notes[i]);
    const std::size_t third = std::max<std::size_t>(1, sounding.size() / 3);
    float first = 0.0f, last = 0.0f;
    for (std::size_t i = 0; i < third; ++i) {
        first += sounding[i];
        last += sounding[sounding.size() - 1 - i];
    }
    return (last - first) / static_cast<float>(third);
}

}  // namespace

TEST(SoundCharacter, RewardsRiseAndLossesFall) {
    struct Case {
        const char* name;
        float minRise;  // semitones; negative: at least that fall
    };
    for (std::uint64_t seed : {1ull, 2ull}) {
        for (const Case& c : {Case{"SoundManager.levelUpClip", 7.0f}, Case{"SoundManager.healthRechargeClip", 4.0f},
                              Case{"SoundManager.gameOverClip", -7.0f}}) {
            SCOPED_TRACE(c.name);
            const auto clip = SoundKit::Build(c.name, seed);
            ASSERT_NE(clip, nullptr);
            const float trend = PitchTrend(*clip);
            if (c.minRise > 0.0f)
                EXPECT_GE(trend, c.minRise);
            else
                EXPECT_LE(trend, c.minRise);
        }
    }
}
