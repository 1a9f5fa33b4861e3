#pragma once
// Shared by the audio tests: an engine on a manual clock whose audio renders to memory
// through OpenAL's loopback device, tone clips, and measurements of what was heard.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace audiotest {

constexpr int kRate = engine::AudioSystem::kLoopbackFrequency;
constexpr int kFramesPerStep = kRate / 60;  // one 1/60 s engine frame

// A sine tone of `seconds` at `hz`, peak `amplitude`.
inline std::shared_ptr<const engine::AudioClip> Tone(double hz, double seconds, float amplitude = 0.5f) {
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    std::vector<float> pcm(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        pcm[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    return engine::AudioClip::FromFloat("tone " + std::to_string(static_cast<int>(hz)), std::move(pcm), 1, kRate);
}

// A stereo clip with a different tone on each side.
inline std::shared_ptr<const engine::AudioClip> StereoTones(double leftHz, double rightHz, double seconds,
                                                            float amplitude = 0.5f) {
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    std::vector<float> pcm(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        pcm[2 * static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * leftHz * i / kRate));
        pcm[2 * static_cast<std::size_t>(i) + 1] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * rightHz * i / kRate));
    }
    return engine::AudioClip::FromFloat("stereo tones", std::move(pcm), 2, kRate);
}

struct Levels {
    double left = 0.0;   // RMS of the left channel
    double right = 0.0;  // RMS of the right channel
    // RMS of the whole signal as heard on both sides together: a mono source panned anywhere
    // between the speakers keeps this at its own level.
    double total() const { return std::sqrt(left * left + right * right); }
};

// Amplitude of the `hz` component of one channel over [from, to), by the Goertzel filter.
inline double ToneAmplitude(const std::vector<float>& interleaved, int channel, std::size_t from, std::size_t to,
                            double hz) {
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double s = interleaved[2 * i + static_cast<std::size_t>(channel)] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(to - from);
}

// Collects log lines for the lifetime of the capture.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("audio-capture", sink_);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : sink_->last_formatted())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// An engine whose audio runs in `mode` (loopback unless a test says otherwise).
class AudioFixture : public ::testing::Test {
protected:
    void UseMode(engine::AudioMode mode) {
        audio = &engine::AudioSystem::Configure(engine, mode);
        if (mode == engine::AudioMode::Loopback && audio->mode() != mode)
            GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    void SetUp() override { UseMode(engine::AudioMode::Loopback); }

    // Runs `frames` engine frames of 1/60 s; the loopback device renders 800 frames of sound each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            engine.Frame();
        }
    }
    // Sound frames rendered so far: the start of what the next Step renders.
    std::size_t Mark() const { return audio->rendered().size() / 2; }
    static std::size_t At(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

    Levels Measure(std::size_t from, std::size_t to) const {
        const auto& r = audio->rendered();
        double l = 0.0, rr = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            l += double(r[2 * i]) * r[2 * i];
            rr += double(r[2 * i + 1]) * r[2 * i + 1];
        }
        const double n = static_cast<double>(to - from);
        return {std::sqrt(l / n), std::sqrt(rr / n)};
    }
    // Levels over the next `frames` engine frames.
    Levels Listen(int frames) {
        const std::size_t from = Mark();
        Step(frames);
        return Measure(from, Mark());
    }
    // Amplitude of `hz` over [from, to) seconds, both sides together.
    double ToneAt(double hz, double fromSeconds, double toSeconds) const {
        const double l = ToneAmplitude(audio->rendered(), 0, At(fromSeconds), At(toSeconds), hz);
        const double r = ToneAmplitude(audio->rendered(), 1, At(fromSeconds), At(toSeconds), hz);
        return std::sqrt(l * l + r * r);
    }

    engine::AudioSource& SourceOn(engine::GameObject& object, std::shared_ptr<const engine::AudioClip> clip) {
        auto& source = object.AddComponent<engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::AudioSystem* audio = nullptr;
};

}  // namespace audiotest
