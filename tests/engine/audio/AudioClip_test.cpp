/*
 * Builds clips from 16-bit and float samples and reads them back, then feeds both factories input
 * they must refuse. A successful call yields a clip to query; a refused one yields null, and for
 * floats the log is checked for the reason.
 */
#include "AudioTestKit.h"

#include <cstdint>
#include <limits>

using engine::AudioClip;

namespace {

TEST(AudioClip, DescribesAndReadsBackItsSamples) {
    const auto mono = AudioClip::FromPcm16("step", {0, 16384, -32768, 32767}, 1, 8000);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->name(), "step");
    EXPECT_EQ(mono->samples(), 4);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 8000);
    EXPECT_FLOAT_EQ(mono->length(), 4.0f / 8000.0f);
    EXPECT_FALSE(mono->isFloat());
    // 16-bit values are scaled by 32768, so 16384 reads as 0.5 and -32768 as -1.
    EXPECT_FLOAT_EQ(mono->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono->Sample(2, 0), -1.0f);
    EXPECT_EQ(mono->Sample(4, 0), 0.0f);   // past the end
    EXPECT_EQ(mono->Sample(0, 1), 0.0f);   // no such channel
    EXPECT_EQ(mono->byteSize(), 4 * sizeof(std::int16_t));

    const auto stereo = AudioClip::FromFloat("wind", {0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f}, 2, 44100);
    ASSERT_NE(stereo, nullptr);
    // The six interleaved values make three stereo frames, and length counts frames, not values.
    // Sample(2, 1) is value 2 * 2 + 1 = 5, which is -0.6.
    EXPECT_EQ(stereo->samples(), 3);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_TRUE(stereo->isFloat());
    EXPECT_FLOAT_EQ(stereo->Sample(1, 0), 0.3f);
    EXPECT_FLOAT_EQ(stereo->Sample(2, 1), -0.6f);
    EXPECT_FLOAT_EQ(stereo->length(), 3.0f / 44100.0f);
    EXPECT_NE(stereo->id(), mono->id());
}

TEST(AudioClip, BadPcmIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        int channels;
        int frequency;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row breaks one rule. Three values over three channels do divide evenly, so that row
    // fails on its channel count, while three values over two channels leave half a frame.
    const std::vector<Case> cases = {
        {"no samples", {}, 1, 48000, "has no samples"},
        {"three channels", {0, 0, 0}, 3, 48000, "only mono (1) and stereo (2)"},
        {"no channels", {0}, 0, 48000, "only mono (1) and stereo (2)"},
        {"zero rate", {0}, 1, 0, "sample rate 0 Hz"},
        {"rate too high", {0}, 1, 1000000, "sample rate 1000000 Hz"},
        {"half a stereo frame", {0, 0, 0}, 2, 48000, "not a whole number"},
        {"not a number", {0, nan}, 1, 48000, "sample 1 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the messages of earlier cases out of the count.
        audiotest::LogCapture log;
        EXPECT_EQ(AudioClip::FromFloat("bad", c.samples, c.channels, c.frequency), nullptr);
        EXPECT_EQ(log.Count(c.message), 1);
        // Integer samples cannot hold NaN. The zero-filled copy made below would be a valid clip
        // in that case, so it is left out. Comparing with a std::string compares the text, not the
        // pointers.
        if (c.name != std::string("not a number")) {
            std::vector<std::int16_t> pcm(c.samples.size());
            EXPECT_EQ(AudioClip::FromPcm16("bad", pcm, c.channels, c.frequency), nullptr);
        }
    }
}

}  // namespace
