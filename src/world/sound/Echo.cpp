/*
 * Adds decaying repeats of a dry signal to an output buffer, using a delay line whose feedback
 * goes through a one-pole low-pass, so each repeat is duller than the last. The constructor works
 * out the constants; Run keeps its line and filter state local, so each call starts from silence.
 * Add stops at the output's end, while AddLoop folds the tail back onto the loop's start.
 */
#include "world/sound/Echo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {

Echo::Echo(int sampleRate, float delaySeconds, float feedback, float toneHz) {
    sampleRate = std::max(1, sampleRate);
    // At least one frame, since Run divides by the line's length.
    delay_ = std::max(1, static_cast<int>(std::lround(delaySeconds * sampleRate)));
    feedback_ = std::clamp(feedback, 0.0f, 0.95f);
    tone_ = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * std::clamp(toneHz, 20.0f, 0.45f * sampleRate) / sampleRate));
    // Counts the repeats until the level falls to a thousandth. Feedback 0.5 gives 10, so the tail
    // is 11 delays long with the extra one added below.
    const double repeats = feedback_ > 0.0f ? std::ceil(std::log(1e-3) / std::log(feedback_)) : 1.0;
    tailFrames_ = static_cast<int>(std::min(repeats, 200.0)) * delay_ + delay_;
}

int Echo::TailFrames() const { return tailFrames_; }

void Echo::Run(std::span<const float> dry, std::span<float> out, float wet, std::size_t total, bool wrap) const {
    if (out.empty()) return;
    constexpr std::size_t kBlock = 256;
    std::vector<float> line(static_cast<std::size_t>(delay_), 0.0f);
    std::size_t index = 0;  // into line
    std::size_t at = 0;     // into out
    float low = 0.0f;
    float echo[kBlock];
    for (std::size_t i = 0; i < total;) {
        // A block never crosses the line's wrap or the output's end, so the line is read a
        // whole delay after it was written and the loops stay plain.
        std::size_t count = std::min({kBlock, total - i, line.size() - index});
        if (at < out.size()) count = std::min(count, out.size() - at);
        float* p = line.data() + index;
        const float tone = tone_, feedback = feedback_;
        for (std::size_t k = 0; k < count; ++k) {
            low += tone * (p[k] - low);
            echo[k] = low;
        }
        // The old content was read into echo first, so its slot can now take the new input plus
        // feedback. Past the end of dry, silence goes in and the line rings out.
        for (std::size_t k = 0; k < count; ++k) p[k] = (i + k < dry.size() ? dry[i + k] : 0.0f) + feedback * echo[k];
        if (at < out.size())
            for (std::size_t k = 0; k < count; ++k) out[at + k] += wet * echo[k];
        i += count;
        index = (index + count) % line.size();
        at += count;
        if (wrap && at == out.size()) at = 0;
    }
}

void Echo::Add(std::span<const float> dry, std::span<float> out, float wet) const {
    Run(dry, out, wet, out.size(), false);
}

void Echo::AddLoop(std::span<const float> dry, std::span<float> out, float wet) const {
    // The loop's length is that of dry. A loop of 1000 frames with a tail of 2500 runs 3500
    // frames, going round the output three and a half times.
    Run(dry, out.first(std::min(out.size(), dry.size())), wet, dry.size() + static_cast<std::size_t>(tailFrames_), true);
}

}  // namespace velmora
