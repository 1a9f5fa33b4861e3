/*
 * Checks the synthesis pieces by measuring short buffers at one sample rate: zero crossings for
 * pitch, peak and RMS for level, and the largest sample difference for looped effects.
 * Oscillators, noise, echo and reverb add their output to a buffer the caller has already sized,
 * so the tests start from zeros. Filters and envelopes rewrite the buffer in place, so a test that
 * needs the input again works on a copy. The looped variants are held against the plain ones run
 * over several periods of the same loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "world/sound/Biquad.h"
#include "world/sound/Breakpoints.h"
#include "world/sound/Echo.h"
#include "world/sound/Envelope.h"
#include "world/sound/Oscillator.h"
#include "world/sound/Reverb.h"
#include "world/sound/SoundNoise.h"
#include "world/sound/Synth.h"

using namespace velmora;

namespace {

// Samples per second. A buffer of kRate samples lasts one second, so a time in seconds times kRate
// is an index.
constexpr int kRate = 22050;

// The length is cut down to whole samples: 0.2 s gives 4410. The buffer has to be zeroed first
// because Add mixes into what is there.
std::vector<float> Sine(float hz, float seconds, float gain = 1.0f) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    Oscillator(Waveform::kSine, kRate).Add(out, hz, gain);
    return out;
}

// Counts one crossing per cycle, so over one second the count is the pitch in Hz. A wave that
// starts at 0 gets no count for its first rise, since the sample before must be negative; a whole
// number of cycles can therefore come out one short.
int UpwardZeroCrossings(const std::vector<float>& x) {
    int count = 0;
    // Starts at 1 because each step looks back one sample; buffers of zero or one sample give 0.
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++count;
    return count;
}

// A loop played round and round: `periods` copies back to back.
std::vector<float> Repeated(const std::vector<float>& loop, int periods) {
    std::vector<float> out;
    for (int p = 0; p < periods; ++p) out.insert(out.end(), loop.begin(), loop.end());
    return out;
}

// Compares over the shorter of the two lengths and gives 0 when either is empty, so callers must
// pass spans of the length they mean to check.
float MaxDifference(std::span<const float> a, std::span<const float> b) {
    float worst = 0.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

}  // namespace

TEST(SoundSynth, OscillatorsKeepTheirPitchAndStayWithinFullScale) {
    struct Case {
        Waveform wave;
        float hz;
    };
    // Each shape is paired with a different pitch, up to a saw at 9000 Hz. That is close to half
    // the sample rate, 11025 Hz, where a wave drawn without band limiting would alias badly.
    for (const Case& c : {Case{Waveform::kSine, 440.0f}, Case{Waveform::kSaw, 110.0f}, Case{Waveform::kSquare, 1000.0f},
                          Case{Waveform::kTriangle, 3000.0f}, Case{Waveform::kSaw, 9000.0f}}) {
        SCOPED_TRACE(c.hz);
        std::vector<float> x(kRate, 0.0f);  // one second
        Oscillator(c.wave, kRate).Add(x, c.hz, 1.0f);
        // The buffer lasts one second, so crossings and Hz are the same number. The margin of 2
        // covers the uncounted first rise and a cycle cut off at the end.
        EXPECT_NEAR(UpwardZeroCrossings(x), c.hz, 2.0);
        EXPECT_LE(Synth::Peak(x), 1.001f) << "band-limited tables never overshoot";
        EXPECT_GT(Synth::Peak(x), 0.5f);
    }
}

TEST(SoundSynth, AGlideFollowsItsPitchCurve) {
    // 200 Hz rising to 800 Hz over a second, exponentially: 400 Hz at the midpoint.
    const Synth synth(kRate, 1);
    // The last argument asks for exponential interpolation: halfway from 200 to 800 is 200 *
    // sqrt(4) = 400, where a straight line would give 500.
    const std::vector<float> hz = synth.Curve(Breakpoints{{0.0f, 200.0f}, {1.0f, 800.0f}}, kRate, true);
    EXPECT_NEAR(hz[kRate / 2], 400.0f, 1.0f);
    std::vector<float> x(kRate, 0.0f);
    Oscillator(Waveform::kSine, kRate).Add(x, hz, 1.0f);
    // Quarter-second slices from each end. The glide runs through about 60 cycles in the first and
    // about 169 in the last, so the first stays well below half of the last.
    const std::vector<float> first(x.begin(), x.begin() + kRate / 4), last(x.end() - kRate / 4, x.end());
    EXPECT_LT(UpwardZeroCrossings(first), UpwardZeroCrossings(last) / 2);
}

TEST(SoundSynth, FiltersPassAndStopWhereTheyShould) {
    struct Case {
        FilterType type;
        float cutoff, probe;
        float minDb, maxDb;  // gain of a steady sine at `probe`
    };
    for (const Case& c : {Case{FilterType::kLowPass, 500.0f, 100.0f, -1.0f, 0.5f},
                          Case{FilterType::kLowPass, 500.0f, 5000.0f, -100.0f, -30.0f},
                          Case{FilterType::kHighPass, 2000.0f, 8000.0f, -1.0f, 0.5f},
                          Case{FilterType::kHighPass, 2000.0f, 200.0f, -100.0f, -30.0f},
                          Case{FilterType::kBandPass, 1000.0f, 1000.0f, -0.5f, 0.5f},
                          Case{FilterType::kBandPass, 1000.0f, 8000.0f, -100.0f, -15.0f}}) {
        SCOPED_TRACE(c.probe);
        std::vector<float> x = Sine(c.probe, 1.0f);
        Biquad(c.type, kRate, c.cutoff, c.type == FilterType::kBandPass ? 2.0f : 0.7071f).Process(x);
        // Measures the second half of the buffer, after the filter's response to the sudden start
        // of the sine has died away.
        const float settled = Synth::Rms(std::span<const float>(x).last(kRate / 2));
        // A full-scale sine has an RMS of sqrt(0.5), so a filter that changes nothing reads 0 dB.
        // At -30 dB about 3% of the amplitude is left.
        const float db = 20.0f * std::log10(settled / std::sqrt(0.5f));
        EXPECT_GE(db, c.minDb);
        EXPECT_LE(db, c.maxDb);
    }
}

TEST(SoundSynth, AnEnvelopeRisesHoldsAndReleasesExactlyToSilence) {
    const Envelope env(0.01f, 0.1f, 0.5f, 0.2f);
    std::vector<float> x(kRate, 1.0f);
    // The input is a constant 1, so after this call each sample of x is the envelope's own gain at
    // that moment.
    env.Apply(x, kRate, 0.4f);
    EXPECT_FLOAT_EQ(x[0], 0.0f);
    EXPECT_NEAR(x[static_cast<std::size_t>(0.01f * kRate)], 1.0f, 0.02f) << "top of the attack";
    EXPECT_NEAR(x[static_cast<std::size_t>(0.39f * kRate)], 0.5f, 0.02f) << "sustain";
    // Rounded up so that the index is at or past the end of the release; from here on the samples
    // must be exactly 0, not merely small.
    const std::size_t silent = static_cast<std::size_t>(std::ceil(env.Length(0.4f) * kRate));
    EXPECT_NEAR(x[silent - 2], 0.0f, 0.001f) << "the release lands on 0";
    for (std::size_t i = silent; i < x.size(); ++i) ASSERT_EQ(x[i], 0.0f) << i;
    // Begins one sample after the note is let go at 0.4 s, index 8820, and checks that the level
    // does not rise again. The 1e-6 allows for float rounding.
    for (std::size_t i = 1 + static_cast<std::size_t>(0.4f * kRate); i < silent; ++i) ASSERT_LE(x[i], x[i - 1] + 1e-6f);
}

TEST(SoundSynth, BreakpointsHoldBeyondTheirEndsAndInterpolateBetween) {
    const Breakpoints curve{{1.0f, 100.0f}, {0.0f, 0.0f}, {2.0f, 400.0f}};  // given out of order
    EXPECT_FLOAT_EQ(curve.At(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.At(0.5f), 50.0f);
    EXPECT_FLOAT_EQ(curve.At(1.5f), 250.0f);
    EXPECT_FLOAT_EQ(curve.At(9.0f), 400.0f);
    EXPECT_FLOAT_EQ(curve.End(), 2.0f);
    std::vector<float> filled(4 * 10, 0.0f);
    curve.Fill(filled, 10, true);  // 10 samples a second
    // Sample 15 at 10 a second is time 1.5, halfway between 100 and 400: exponentially sqrt(100 *
    // 400) = 200, against the 250 that At gives above.
    EXPECT_NEAR(filled[15], 200.0f, 0.5f) << "exponential between 100 and 400";
    // An exponential curve needs a ratio between its ends, and 0 has none, so this segment stays
    // linear even though exponential was asked for.
    EXPECT_NEAR(filled[5], 50.0f, 0.5f) << "linear where one end is 0";
    EXPECT_FLOAT_EQ(filled[39], 400.0f);
    // A curve without points reads 0 at any time asked, rather than failing.
    EXPECT_FLOAT_EQ(Breakpoints().At(3.0f), 0.0f);
}

TEST(SoundSynth, MixingWithWrapCarriesANoteRoundTheLoop) {
    std::vector<float> loop(100, 0.0f);
    const std::vector<float> note(30, 1.0f);
    // 30 samples placed at 90 in a loop of 100: ten fill 90 to 99 and the other twenty carry on at
    // 0 to 19, each scaled to 0.5.
    Synth::Mix(loop, note, 90, 0.5f, true);
    for (std::size_t i = 90; i < 100; ++i) EXPECT_FLOAT_EQ(loop[i], 0.5f);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(loop[i], 0.5f);
    EXPECT_FLOAT_EQ(loop[20], 0.0f);
    std::vector<float> cut(100, 0.0f);
    Synth::Mix(cut, note, 90, 0.5f, false);
    EXPECT_FLOAT_EQ(cut[0], 0.0f);
    // The first 25 of the 30 samples fall before the buffer and are dropped; the last five land on
    // 0 to 4.
    Synth::Mix(cut, note, -25, 1.0f, false);  // starts before the buffer
    EXPECT_FLOAT_EQ(cut[4], 1.0f);
    EXPECT_FLOAT_EQ(cut[5], 0.0f);
}

// Effects applied to a loop must give what a listener hears once the loop has been playing
// for a while: the same as the effect on the loop repeated, taken in a later period.
TEST(SoundSynth, LoopedEffectsMatchTheLoopPlayedRoundAndRound) {
    std::vector<float> loop(kRate, 0.0f);  // one second: a click near the end, a tone burst
    // The click sits about 9 ms before the end, so nearly all of its echo and reverb has to wrap
    // round to the start of the loop.
    loop[kRate - 200] = 1.0f;
    const std::vector<float> burst = Sine(700.0f, 0.2f, 0.5f);
    Synth::Mix(loop, burst, kRate / 3, 1.0f);
    // Four periods: the first three let the tails build up, and the fourth, starting at 3 * kRate,
    // is the one compared with the looped result.
    const std::vector<float> played = Repeated(loop, 4);
    {
        // Reverb: a tail shorter than the three periods before the one compared.
        std::vector<float> looped(kRate, 0.0f), right(kRate, 0.0f);
        Reverb(kRate, 1.2f, 0.3f).AddLoop(loop, looped, right, 1.0f);
        std::vector<float> long_(played.size(), 0.0f), longRight(played.size(), 0.0f);
        // A newly built Reverb, so nothing left over from the looped run can leak into this one.
        Reverb(kRate, 1.2f, 0.3f).Add(played, long_, longRight, 1.0f);
        EXPECT_LT(MaxDifference(looped, std::span<const float>(long_).subspan(3 * kRate, kRate)), 2e-3f);
        EXPECT_LT(MaxDifference(right, std::span<const float>(longRight).subspan(3 * kRate, kRate)), 2e-3f);
        // The loop itself is silent in its first tenth, since the burst starts a third of the way
        // in; sound found here can only be tail wrapped round from the end.
        EXPECT_GT(Synth::Peak(std::span<const float>(looped).first(kRate / 10)), 1e-3f) << "the tail lands on the start";
    }
    {
        std::vector<float> looped(kRate, 0.0f), long_(played.size(), 0.0f);
        const Echo echo(kRate, 0.3f, 0.5f, 3000.0f);
        echo.AddLoop(loop, looped, 1.0f);
        echo.Add(played, long_, 1.0f);
        EXPECT_LT(MaxDifference(looped, std::span<const float>(long_).subspan(3 * kRate, kRate)), 2e-3f);
    }
    {
        // The filter works in place, so both inputs are copied first.
        std::vector<float> looped = loop, long_ = played;
        Biquad(FilterType::kLowPass, kRate, 300.0f, 4.0f).ProcessLoop(looped);
        Biquad(FilterType::kLowPass, kRate, 300.0f, 4.0f).Process(long_);
        EXPECT_LT(MaxDifference(looped, std::span<const float>(long_).subspan(3 * kRate, kRate)), 1e-3f);
    }
}

TEST(SoundSynth, LoudnessMeasuresTheSoundNotTheSilenceAroundIt) {
    const std::vector<float> tone = Sine(1000.0f, 2.0f);
    EXPECT_NEAR(Synth::Loudness(tone, 1, kRate), std::sqrt(0.5f), 0.02f);
    EXPECT_NEAR(Synth::Loudness(Sine(1000.0f, 2.0f, 0.5f), 1, kRate), 0.5f * std::sqrt(0.5f), 0.01f);
    // A second of tone inside ten seconds of silence sounds as loud as the tone.
    std::vector<float> sparse(10 * kRate, 0.0f);
    Synth::Mix(sparse, tone, 4 * kRate, 1.0f);
    EXPECT_NEAR(Synth::Loudness(sparse, 1, kRate), std::sqrt(0.5f), 0.1f);
    // Deep bass counts for less than the same level in the middle of the range.
    EXPECT_LT(Synth::Loudness(Sine(30.0f, 2.0f), 1, kRate), 0.6f * std::sqrt(0.5f));
    // Stereo sides are averaged, not summed.
    std::vector<float> stereo;
    // Each sample is written twice, left then right, which is the interleaved order Loudness reads
    // when told there are 2 channels.
    for (float v : tone) stereo.insert(stereo.end(), {v, v});
    EXPECT_NEAR(Synth::Loudness(stereo, 2, kRate), std::sqrt(0.5f), 0.02f);
    EXPECT_EQ(Synth::Loudness(std::vector<float>(kRate, 0.0f), 1, kRate), 0.0f);
    EXPECT_EQ(Synth::Loudness({}, 1, kRate), 0.0f);
}

TEST(SoundSynth, PcmConversionRoundsClampsAndSurvivesBadSamples) {
    // Scaled by 2, 0.5 reaches full scale and 0.25 becomes 16383.5, which rounds to 16384. Larger
    // values clamp to 32767 on either side, so -32768 does not appear, and NAN comes out as
    // -32767.
    const std::vector<float> x{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, NAN, 0.25f};
    const std::vector<std::int16_t> pcm = Synth::ToPcm16(x, 2.0f);
    const std::vector<std::int16_t> expected{0, 32767, -32767, 32767, -32767, 32767, -32767, -32767, 16384};
    EXPECT_EQ(pcm, expected);
}

TEST(SoundSynth, NoiseIsFixedByItsSeedAndStaysNearItsGain) {
    for (NoiseColour colour : {NoiseColour::kWhite, NoiseColour::kPink, NoiseColour::kBrown}) {
        std::vector<float> a(5 * kRate, 0.0f), b(5 * kRate, 0.0f), c(5 * kRate, 0.0f);
        // A and b come from separate generators with the same seed, so equality shows that the
        // seed alone fixes the noise; seed 10 must differ.
        SoundNoise(9).Add(a, colour, 0.5f);
        SoundNoise(9).Add(b, colour, 0.5f);
        SoundNoise(10).Add(c, colour, 0.5f);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, c);
        // Peaks may pass the gain of 0.5, but by less than 1.6 times, so they stay under 0.8.
        EXPECT_LT(Synth::Peak(a), 0.5f * 1.6f);
        EXPECT_GT(Synth::Rms(a), 0.5f * 0.05f) << "not silent";
    }
}
