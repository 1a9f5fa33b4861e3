/*
 * Turns a mono signal into a two-sided tail and mixes it onto the caller's buffers. Both entry
 * points clear the delay lines, then cut the signal into blocks that stop where the first line
 * wraps, so the inner loops need no wrap test. Each block runs once through the combs; their sum
 * goes to both sides, where separate all-passes make them differ. The lines carry state from block
 * to block, so one instance cannot serve two calls at once.
 */
#include "world/sound/Reverb.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Freeverb's tunings at 44.1 kHz; mutually prime enough that the echoes never line up.
constexpr int kComb[] = {1116, 1277, 1422, 1557};
constexpr int kAllPassLeft[] = {556, 341};
constexpr int kAllPassRight[] = {579, 364};
constexpr float kAllPassGain = 0.5f;
constexpr float kInputGain = 0.2f;  // keeps the summed combs near the dry level
constexpr std::size_t kBlock = 256;

// Converts a length at 44.1 kHz to the given rate and size: 1116 at 22,050 Hz and size 1 gives
// 558. The floor of 1 keeps buffers non-empty, which the index arithmetic relies on.
std::size_t Scaled(int length, int sampleRate, float size) {
    return static_cast<std::size_t>(std::max(1.0, std::round(length * size * sampleRate / 44100.0)));
}

}  // namespace

Reverb::Reverb(int sampleRate, float decaySeconds, float damping, float size)
    : damping_(std::clamp(damping, 0.0f, 0.95f)) {
    // The lower limits on rate and decay keep the divisions below from dividing by zero.
    sampleRate = std::max(1, sampleRate);
    const float decay = std::max(0.05f, decaySeconds);
    size = std::clamp(size, 0.1f, 4.0f);
    for (std::size_t c = 0; c < combs_.size(); ++c) {
        Line& line = combs_[c];
        line.buffer.assign(Scaled(kComb[c], sampleRate, size), 0.0f);
        // -60 dB after `decay` seconds: gain^(decay / delay) = 10^-3.
        const double delay = static_cast<double>(line.buffer.size()) / sampleRate;
        // Longer lines come round less often, so they need a lower gain to die away together. For
        // a 2 s decay at 44.1 kHz, 1116 samples give about 0.916 and 1557 about 0.885.
        line.gain = static_cast<float>(std::pow(10.0, -3.0 * delay / decay));
    }
    for (std::size_t a = 0; a < left_.size(); ++a) {
        left_[a].buffer.assign(Scaled(kAllPassLeft[a], sampleRate, size), 0.0f);
        left_[a].gain = kAllPassGain;
        right_[a].buffer.assign(Scaled(kAllPassRight[a], sampleRate, size), 0.0f);
        right_[a].gain = kAllPassGain;
    }
    tailFrames_ = static_cast<int>(decay * sampleRate) + static_cast<int>(combs_.back().buffer.size());
}

int Reverb::TailFrames() const { return tailFrames_; }

void Reverb::Clear() {
    auto clear = [](Line& line) {
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
        line.index = 0;
        line.filter = 0.0f;
    };
    for (Line& l : combs_) clear(l);
    for (Line& l : left_) clear(l);
    for (Line& l : right_) clear(l);
}

// Each index stays below its buffer's size, so the result is at least 1 and the callers' loops
// advance. A 1116-sample line at index 1000 limits the block to 116.
std::size_t Reverb::Room() const {
    std::size_t room = kBlock;
    for (const Line& l : combs_) room = std::min(room, l.buffer.size() - l.index);
    for (const Line& l : left_) room = std::min(room, l.buffer.size() - l.index);
    for (const Line& l : right_) room = std::min(room, l.buffer.size() - l.index);
    return room;
}

void Reverb::Process(const float* in, float* left, float* right, std::size_t count) {
    // The four combs run side by side: four independent feedback chains per sample. Every
    // line is at least a block long, so within a block nothing reads what it just wrote.
    float* p0 = combs_[0].buffer.data() + combs_[0].index;
    float* p1 = combs_[1].buffer.data() + combs_[1].index;
    float* p2 = combs_[2].buffer.data() + combs_[2].index;
    float* p3 = combs_[3].buffer.data() + combs_[3].index;
    const float g0 = combs_[0].gain, g1 = combs_[1].gain, g2 = combs_[2].gain, g3 = combs_[3].gain;
    float f0 = combs_[0].filter, f1 = combs_[1].filter, f2 = combs_[2].filter, f3 = combs_[3].filter;
    const float d = damping_, u = 1.0f - damping_;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = in[i] * kInputGain;
        const float y0 = p0[i], y1 = p1[i], y2 = p2[i], y3 = p3[i];
        // One-pole low-pass inside the feedback. u + d is 1, so the lowest frequencies decay by
        // the gain alone while the highs lose more on each round.
        f0 = y0 * u + f0 * d;
        f1 = y1 * u + f1 * d;
        f2 = y2 * u + f2 * d;
        f3 = y3 * u + f3 * d;
        p0[i] = x + f0 * g0;
        p1[i] = x + f1 * g1;
        p2[i] = x + f2 * g2;
        p3[i] = x + f3 * g3;
        left[i] = y0 + y1 + y2 + y3;
    }
    // Flush denormals left by long silences.
    auto flush = [](float v) { return std::abs(v) < 1e-20f ? 0.0f : v; };
    combs_[0].filter = flush(f0);
    combs_[1].filter = flush(f1);
    combs_[2].filter = flush(f2);
    combs_[3].filter = flush(f3);
    // An index can reach the size but not pass it, since count is at most Room(); the modulo turns
    // that case into 0.
    for (Line& c : combs_) c.index = (c.index + count) % c.buffer.size();
    // Must precede the all-passes, which overwrite their data in place.
    std::copy(left, left + count, right);

    // All-passes: no feedback inside a block either, so these are plain loops.
    auto allPass = [count](Line& ap, float* data) {
        float* p = ap.buffer.data() + ap.index;
        const float g = ap.gain;
        for (std::size_t i = 0; i < count; ++i) {
            const float delayed = p[i];
            // A lone 1 into an empty line gives -0.5 at once and stores 0.75, which comes out one
            // delay later, followed by 0.375.
            const float y = delayed - g * data[i];
            p[i] = data[i] + g * y;
            data[i] = y;
        }
        ap.index = (ap.index + count) % ap.buffer.size();
    };
    for (Line& ap : left_) allPass(ap, left);
    for (Line& ap : right_) allPass(ap, right);
}

void Reverb::Add(std::span<const float> dry, std::span<float> left, std::span<float> right, float wet) {
    Clear();
    const std::size_t n = std::max(left.size(), right.size());
    float in[kBlock], l[kBlock], r[kBlock];
    for (std::size_t at = 0; at < n;) {
        const std::size_t count = std::min(Room(), n - at);
        // Copied before the outputs are touched, so `dry` may be the same buffer as an output
        // side.
        for (std::size_t i = 0; i < count; ++i) in[i] = at + i < dry.size() ? dry[at + i] : 0.0f;
        Process(in, l, r, count);
        for (std::size_t i = 0; i < count && at + i < left.size(); ++i) left[at + i] += wet * l[i];
        for (std::size_t i = 0; i < count && at + i < right.size(); ++i) right[at + i] += wet * r[i];
        at += count;
    }
}

void Reverb::AddLoop(std::span<const float> dry, std::span<float> left, std::span<float> right, float wet) {
    Clear();
    const std::size_t n = dry.size();
    if (n == 0) return;
    // With a 1000-frame loop and a 2500-frame tail, 3500 frames run through: frames 0 to 499
    // collect four layers, the rest three.
    const std::size_t total = n + static_cast<std::size_t>(tailFrames_);
    float in[kBlock], l[kBlock], r[kBlock];
    for (std::size_t at = 0; at < total;) {
        // Blocks also stop at the loop's end, where the output folds back to the start.
        const std::size_t out = at % n;
        const std::size_t count = std::min({Room(), total - at, n - out});
        for (std::size_t i = 0; i < count; ++i) in[i] = at + i < n ? dry[at + i] : 0.0f;
        Process(in, l, r, count);
        for (std::size_t i = 0; i < count && out + i < left.size(); ++i) left[out + i] += wet * l[i];
        for (std::size_t i = 0; i < count && out + i < right.size(); ++i) right[out + i] += wet * r[i];
        at += count;
    }
}

}  // namespace velmora
