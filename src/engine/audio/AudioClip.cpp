/*
 * Builds sound clips from 16-bit or float samples and reads them back. Both factories run Valid
 * before they construct anything, so a finished clip has one or two channels, a rate in range and
 * whole frames. Each factory fills one of the two sample vectors, and that choice is what
 * isFloat() reports and Sample, data and byteSize branch on.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <climits>
#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
// Atomic, so clips made on different threads still get different ids.
std::atomic<std::uint64_t> nextClipId{1};
constexpr int kMaxFrequency = 768000;  // the highest rate OpenAL Soft accepts
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, int frames)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(frames), id_(nextClipId++) {}

// The channel check has to come first: it keeps the remainder and the division further down from
// dividing by zero.
bool AudioClip::Valid(const std::string& name, std::size_t count, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        spdlog::error("audio clip '{}': {} channels; only mono (1) and stereo (2) are supported", name, channels);
        return false;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        spdlog::error("audio clip '{}': sample rate {} Hz is outside 1..{}", name, frequency, kMaxFrequency);
        return false;
    }
    if (count == 0) {
        spdlog::error("audio clip '{}' has no samples", name);
        return false;
    }
    if (count % static_cast<std::size_t>(channels) != 0) {
        spdlog::error("audio clip '{}': {} samples is not a whole number of {}-channel frames", name, count, channels);
        return false;
    }
    // Frames are stored as an int, so the limit applies per channel: a stereo clip may hold twice
    // INT_MAX samples.
    if (count / static_cast<std::size_t>(channels) > static_cast<std::size_t>(INT_MAX)) {
        spdlog::error("audio clip '{}' is too long ({} samples)", name, count);
        return false;
    }
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int frequency) {
    if (!Valid(name, samples.size(), channels, frequency)) return nullptr;
    const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    // The constructor is private, which rules out std::make_shared; the pointer stays non-const
    // until the samples are in.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency, frames));
    clip->pcm16_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels,
                                                      int frequency) {
    if (!Valid(name, samples.size(), channels, frequency)) return nullptr;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i])) {
            spdlog::error("audio clip '{}': sample {} is not a finite number", name, i);
            return nullptr;
        }
    }
    const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency, frames));
    // Valid has refused an empty vector, so isFloat() is true from here on.
    clip->floats_ = std::move(samples);
    return clip;
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_) return 0.0f;
    // Interleaved index: frame 3, channel 1 of a stereo clip is 3 * 2 + 1 = 7.
    const std::size_t i = static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) +
                          static_cast<std::size_t>(channel);
    // -32768 becomes exactly -1, while 32767 stays just below 1.
    return isFloat() ? floats_[i] : static_cast<float>(pcm16_[i]) / 32768.0f;
}

const void* AudioClip::data() const {
    return isFloat() ? static_cast<const void*>(floats_.data()) : static_cast<const void*>(pcm16_.data());
}

std::size_t AudioClip::byteSize() const {
    return isFloat() ? floats_.size() * sizeof(float) : pcm16_.size() * sizeof(std::int16_t);
}

}  // namespace engine
