#pragma once
// A sound asset: mono or stereo PCM at a sample rate, shared between every source that plays
// it (std::shared_ptr<const AudioClip>). The samples stay in memory so that each audio device
// can upload them when a source first plays the clip (AudioSystem keeps those buffers), and so
// that tools and tests can read them back. Stereo clips are never placed in 3D space: OpenAL
// only spatialises mono buffers, so a stereo clip is heard as-is at any distance.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Interleaved samples (left, right for stereo). Bad input (no samples, a channel count
    // other than 1 or 2, a sample count that is not a whole number of frames, a rate outside
    // 1..768000 Hz, non-finite float samples) is logged and gives nullptr.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int frequency);
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                      int channels, int frequency);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // --- description ---
    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }  // seconds
    int samples() const { return samples_; }      // frames: samples per channel
    int channels() const { return channels_; }    // 1 or 2
    int frequency() const { return frequency_; }  // Hz
    bool isFloat() const { return !floats_.empty(); }
    std::uint64_t id() const { return id_; }      // unique for the program run; never reused

    // --- reading back ---
    // One sample scaled to -1..1 (16-bit values are divided by 32768); 0 outside the clip.
    float Sample(int frame, int channel) const;
    // The raw interleaved PCM as stored: 16-bit or 32-bit float, byteSize() bytes.
    const void* data() const;
    std::size_t byteSize() const;

private:
    AudioClip(std::string name, int channels, int frequency, int frames);
    static bool Valid(const std::string& name, std::size_t count, int channels, int frequency);

    std::string name_;
    int channels_;
    int frequency_;
    int samples_;
    std::uint64_t id_;
    std::vector<std::int16_t> pcm16_;  // empty when the clip holds floats
    std::vector<float> floats_;        // empty when the clip holds 16-bit samples
};

}  // namespace engine
