/*
 * Renders notes and noise into float buffers, then shapes, filters, mixes and measures them. Times
 * in seconds become frame counts at the instance's rate, and a note is an oscillator added into a
 * zeroed buffer and then multiplied by its envelope. Noise, Range and Slower advance one seeded
 * stream, so the order of those calls changes the result, while rendering a tone draws nothing
 * from it. The static helpers keep no state and work only on the buffers they are given.
 */
#include "world/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/sound/Oscillator.h"

namespace velmora {

Synth::Synth(int sampleRate, std::uint64_t seed) : rate_(std::max(1, sampleRate)), noise_(seed) {}

std::size_t Synth::Frames(float seconds) const {
    // Zero, negative and NaN lengths all fail the test and give 0. Others are rounded, not cut:
    // 0.5 s at 11025 Hz is 5512.5, so 5513 frames.
    return seconds > 0.0f ? static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate_)) : 0;
}

Synth Synth::Slower(int factor) {
    const auto high = static_cast<std::uint64_t>(Range(0, 0x7fffffff));
    const auto low = static_cast<std::uint64_t>(Range(0, 0x7fffffff));
    // The two draws come from this object's stream, so calling Slower shifts every later random
    // choice made here. The new rate is an integer division, 44100 / 8 giving 5512, and neither
    // the factor nor the rate can fall below 1.
    return Synth(std::max(1, rate_ / std::max(1, factor)), (high << 31) ^ low);
}

// Twelve notes double the frequency: 57 gives 220 Hz and 81 gives 880 Hz.
float Synth::MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

std::vector<float> Synth::Silence(float seconds) const { return std::vector<float>(Frames(seconds), 0.0f); }

Synth::Tone Synth::Tone::Slide(float fromHz, float toHz, float slide, float decay, float gain, float attack,
                               float release) {
    Tone tone;
    tone.pitch = Breakpoints{{0.0f, fromHz}, {slide, toHz}};
    tone.envelope = Envelope(attack, decay, 0.0f, release);
    tone.held = decay;
    tone.gain = gain;
    return tone;
}

std::vector<float> Synth::Render(const Tone& tone) const {
    // At least one frame, so even an envelope of no length yields a buffer that is not empty.
    const std::size_t frames = std::max<std::size_t>(1, Frames(tone.envelope.Length(tone.held)));
    std::vector<float> out(frames, 0.0f);
    const bool vibrato = tone.vibratoDepth > 0.0f && tone.vibratoHz > 0.0f;
    // Without vibrato and with a steady pitch a single frequency will do, which saves building a
    // curve with one value per frame.
    if (!vibrato && tone.pitch.Steady()) {
        Oscillator(tone.wave, rate_).Add(out, tone.pitch.At(0.0f), tone.gain);
        tone.envelope.Apply(out, rate_, tone.held);
        return out;
    }
    std::vector<float> hz = Curve(tone.pitch, frames, true);
    if (vibrato) {
        std::vector<float> lfo(frames, 0.0f);
        Oscillator(Waveform::kSine, rate_).Add(lfo, tone.vibratoHz, tone.vibratoDepth);
        // The LFO already carries the depth, so it acts as a relative change: 440 Hz with a depth
        // of 0.02 swings between about 431.2 and 448.8 Hz.
        for (std::size_t i = 0; i < frames; ++i) hz[i] *= 1.0f + lfo[i];
    }
    Oscillator(tone.wave, rate_).Add(out, hz, tone.gain);
    tone.envelope.Apply(out, rate_, tone.held);
    return out;
}

void Synth::AddTone(std::span<float> out, float atSeconds, const Tone& tone, bool wrap) const {
    const std::vector<float> note = Render(tone);
    // The note is rendered whole before it is placed, so Mix alone decides what is cut or wrapped.
    // A negative start without wrap loses the note's opening frames.
    Mix(out, note, static_cast<long>(std::lround(static_cast<double>(atSeconds) * rate_)), 1.0f, wrap);
}

std::vector<float> Synth::Noise(float seconds, NoiseColour colour, float gain) {
    std::vector<float> out(Frames(seconds), 0.0f);
    noise_.Add(out, colour, gain);
    return out;
}

std::vector<float> Synth::Curve(const Breakpoints& curve, std::size_t frames, bool exponential) const {
    std::vector<float> out(frames);
    curve.Fill(out, rate_, exponential);
    return out;
}

void Synth::Shape(std::span<float> data, const Breakpoints& gain) const {
    constexpr std::size_t kBlock = 4096;  // bounded scratch, whatever the length
    float scratch[kBlock];
    for (std::size_t begin = 0; begin < data.size(); begin += kBlock) {
        const std::size_t count = std::min(kBlock, data.size() - begin);
        // Passing the block's start keeps the curve running across blocks; without it each block
        // of 4096 would begin again at time 0.
        gain.Fill(std::span<float>(scratch, count), rate_, false, static_cast<long>(begin));
        for (std::size_t i = 0; i < count; ++i) data[begin + i] *= scratch[i];
    }
}

void Synth::Filter(std::span<float> data, FilterType type, const Breakpoints& hz, float q, bool loop) const {
    // The swept path below reads cutoff.front(), which must not happen on an empty curve.
    if (data.empty()) return;
    if (hz.Steady()) {  // one cutoff: no curve to follow, no coefficients to recompute
        Biquad filter(type, rate_, hz.At(0.0f), q);
        if (loop)
            filter.ProcessLoop(data);
        else
            filter.Process(data);
        return;
    }
    const std::vector<float> cutoff = Curve(hz, data.size(), true);
    Biquad filter(type, rate_, cutoff.front(), q);
    if (loop) {
        // Warm the state on the loop's last stretch, with the cutoff it has there.
        const std::size_t warm = std::min<std::size_t>(8192, data.size());
        const std::size_t from = data.size() - warm;
        // A copy is filtered because only the filter's state is wanted from this pass. The real
        // samples must go through once, below, starting from that state as if the loop had just
        // come round.
        std::vector<float> tail(data.begin() + static_cast<std::ptrdiff_t>(from), data.end());
        filter.Process(tail, std::span<const float>(cutoff).subspan(from));
    }
    filter.Process(data, cutoff);
}

void Synth::Mix(std::span<float> dst, std::span<const float> src, long offset, float gain, bool wrap) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    if (wrap) {
        // In C++ the remainder keeps the sign of the offset, so n is added before the second
        // remainder: with n = 10, an offset of -3 becomes 7.
        long at = ((offset % n) + n) % n;
        std::size_t i = 0;
        while (i < src.size()) {
            // Each run stops at the end of dst or of src, whichever comes first. With n = 10, at =
            // 7 and 15 source samples the runs are 3, 10 and 2 long, so a source longer than dst
            // piles up on itself.
            const std::size_t run = std::min(src.size() - i, static_cast<std::size_t>(n - at));
            float* d = dst.data() + at;
            const float* s = src.data() + i;
            for (std::size_t k = 0; k < run; ++k) d[k] += gain * s[k];
            i += run;
            at = 0;
        }
        return;
    }
    // Clamping both ends drops what falls outside dst. An offset of -3 starts at dst[0] with
    // src[3], and an offset at or past the end leaves begin >= end, so nothing is added.
    const long begin = std::max(0L, offset);
    const long end = std::min(n, offset + static_cast<long>(src.size()));
    for (long at = begin; at < end; ++at) dst[static_cast<std::size_t>(at)] += gain * src[static_cast<std::size_t>(at - offset)];
}

std::vector<float> Synth::Upsample(std::span<const float> low, int factor, std::size_t frames, bool wrap) {
    std::vector<float> out(frames, 0.0f);
    if (low.empty() || factor < 1) return out;
    const float step = 1.0f / static_cast<float>(factor);
    for (std::size_t k = 0; k * static_cast<std::size_t>(factor) < frames; ++k) {
        // Output frames beyond the last low-rate sample reuse that sample, so `low` may be shorter
        // than frames / factor.
        const float a = low[std::min(k, low.size() - 1)];
        const float b = k + 1 < low.size() ? low[k + 1] : (wrap ? low[0] : a);
        const std::size_t begin = k * static_cast<std::size_t>(factor);
        const std::size_t count = std::min(static_cast<std::size_t>(factor), frames - begin);
        // Sample i moves i / factor of the way from a to b: a factor of 4 between 0 and 1 gives 0,
        // 0.25, 0.5, 0.75, and b itself opens the next stretch.
        for (std::size_t i = 0; i < count; ++i) out[begin + i] = a + (b - a) * step * static_cast<float>(i);
    }
    return out;
}

float Synth::Peak(std::span<const float> data) {
    // Eight running maxima the compiler can keep in one vector register.
    float lanes[8] = {};
    const std::size_t n = data.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (std::size_t k = 0; k < 8; ++k) {
            const float a = std::abs(data[i + k]);
            lanes[k] = lanes[k] > a ? lanes[k] : a;
        }
    float peak = 0.0f;
    for (float lane : lanes) peak = std::max(peak, lane);
    // Picks up the last zero to seven samples that did not fill a group of eight.
    for (; i < n; ++i) peak = std::max(peak, std::abs(data[i]));
    return peak;
}

float Synth::Rms(std::span<const float> data) {
    if (data.empty()) return 0.0f;
    // Summed in double, since a float total over a long clip grows too coarse to take in small
    // squares.
    double sum = 0.0;
    for (float v : data) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data.size())));
}

float Synth::Loudness(std::span<const float> data, int channels, int sampleRate) {
    channels = std::max(1, channels);
    // At most the first two channels are measured, though the step between frames still spans all
    // of them.
    const std::size_t used = static_cast<std::size_t>(std::min(channels, 2));
    const std::size_t frames = data.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return 0.0f;
    // Every other frame is enough to measure power; the high-pass runs on those frames, at
    // half the rate. Power is summed in 0.1 s blocks; four in a row make a 0.4 s window.
    constexpr std::size_t kStride = 2;
    const double rate = std::max(1, sampleRate) / static_cast<double>(kStride);
    // One-pole low-pass coefficient for 60 Hz; subtracting the low-passed state from the input
    // leaves the high-pass. At 48000 Hz the halved rate is 24000, so a is about 0.0156 and a block
    // holds 2400 measured frames.
    const float a = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * 60.0 / rate));
    const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(0.1 * rate));
    std::vector<double> blocks;
    blocks.reserve(frames / kStride / block + 1);
    // One block at a time, each channel with its own filter and sum: the running filters are
    // serial, so the channels' chains are kept apart for the CPU to overlap.
    const std::size_t step = kStride * static_cast<std::size_t>(channels);
    // Filter state outlives the block loop, so each channel's filter runs on unbroken from one
    // block to the next.
    float low[2] = {};
    for (std::size_t first = 0; first < frames; first += block * kStride) {
        // Rounded up for the last, shorter block: 5 frames left give 3 measured ones, at 0, 2 and
        // 4, which stays inside the data.
        const std::size_t count = std::min(block, (frames - first + kStride - 1) / kStride);
        double sum[2] = {};
        for (std::size_t c = 0; c < used; ++c) {
            const float* x = data.data() + first * static_cast<std::size_t>(channels) + c;
            float state = low[c];
            double total = 0.0;
            for (std::size_t k = 0; k < count; ++k, x += step) {
                state += a * (*x - state);
                const float high = *x - state;
                total += static_cast<double>(high) * high;
            }
            low[c] = state;
            sum[c] = total;
        }
        // Stored as a mean, so a short last block weighs as much in its window as a full one.
        blocks.push_back((sum[0] + sum[1]) / static_cast<double>(count * used));
    }

    // Windows of 0.4 s, one every 0.1 s; a clip shorter than one window is one window.
    constexpr std::size_t kWindow = 4;
    std::vector<double> windows;
    if (blocks.size() <= kWindow) {
        double total = 0.0;
        for (double b : blocks) total += b;
        // frames is above 0 here, so there is at least one block to divide by.
        windows.push_back(total / static_cast<double>(blocks.size()));
    } else {
        double window = 0.0;
        for (std::size_t i = 0; i < kWindow; ++i) window += blocks[i];
        windows.push_back(window / kWindow);
        for (std::size_t i = kWindow; i < blocks.size(); ++i) {
            // Slides the window by one block, adding the newest and dropping the oldest, instead
            // of summing four blocks again.
            window += blocks[i] - blocks[i - kWindow];
            // The running sum can end slightly below 0 through rounding, and a power cannot be
            // negative.
            windows.push_back(std::max(0.0, window) / kWindow);
        }
    }
    // Gated like broadcast loudness meters: near-silence (below -70 dB) does not count, nor
    // do windows 10 dB below the mean of the rest, so tails and pauses do not pull a sparse
    // clip down.
    auto gatedMean = [&](double floor) {
        double total = 0.0;
        std::size_t count = 0;
        for (double w : windows)
            if (w > floor) total += w, ++count;
        return count > 0 ? total / static_cast<double>(count) : 0.0;
    };
    // The first pass finds the mean that sets the second pass's floor. Window powers 0.01, 0.01
    // and 0.0001 average 0.0067, so the floor is 0.00067, the last window drops out, and the
    // result is the root of 0.01, which is 0.1.
    const double ungated = gatedMean(1e-7);
    return static_cast<float>(std::sqrt(gatedMean(ungated * 0.1)));
}

void Synth::Normalise(std::span<float> data, float peakDb) {
    const float peak = Peak(data);
    // The negated test also catches NaN, which a plain peak <= 0 would let through. Silence would
    // otherwise divide by 0.
    if (!(peak > 0.0f) || !std::isfinite(peak)) return;
    // The absolute value lets callers write 3 or -3 for the same level below full scale.
    const float gain = std::pow(10.0f, -std::abs(peakDb) / 20.0f) / peak;
    for (float& v : data) v *= gain;
}

void Synth::FadeEdges(std::span<float> data, int sampleRate, float inSeconds, float outSeconds) {
    const std::size_t n = data.size();
    // A fade longer than the buffer is shortened to fit. If the two fades overlap, both factors
    // apply to the shared samples.
    const std::size_t in = std::min(n, static_cast<std::size_t>(std::max(0.0f, inSeconds) * sampleRate));
    const std::size_t out = std::min(n, static_cast<std::size_t>(std::max(0.0f, outSeconds) * sampleRate));
    // The first factor is 0, so the edge sample becomes exactly 0. A fade of no frames skips the
    // loop, and with it the division by 0.
    for (std::size_t i = 0; i < in; ++i) data[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) data[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Synth::Saturate(std::span<float> data, float drive) {
    // The floor keeps a drive of 0 from silencing the buffer and a negative one from inverting it.
    const float d = std::max(drive, 1e-3f);
    for (float& v : data) v = std::tanh(v * d);
}

std::vector<std::int16_t> Synth::ToPcm16(std::span<const float> data, float gain) {
    std::vector<std::int16_t> pcm(data.size());
    const float* in = data.data();
    std::int16_t* out = pcm.data();
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Clamped first (a NaN fails both tests and ends at -1), then rounded half away from
        // zero. Written as plain compares with no branch on the sign, so the loop runs as
        // vector min/max: audio flips sign at random and a branch on it mispredicts.
        const float x = in[i] * gain;
        const float low = x > -1.0f ? x : -1.0f;
        const float v = (low < 1.0f ? low : 1.0f) * 32767.0f;
        // The cast truncates, so half a step away from zero is added first: 0.5 becomes 16383.5,
        // then 16384, and -0.5 becomes -16384. Full scale reaches 32767.5 and is cut to 32767, so
        // the result fits 16 bits.
        out[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(v + std::copysign(0.5f, v)));
    }
    return pcm;
}

}  // namespace velmora
