#pragma once
// The workbench one clip is built on: its sample rate, its own seeded noise and random
// choices, notes rendered from oscillators and envelopes, swept filters, and the buffer
// operations (mixing, shaping, normalising) the recipes put sounds together with.
// Buffers are plain float vectors in -1..1; nothing here touches the shared random source.

#include <cstdint>
#include <span>
#include <vector>

#include "world/sound/Biquad.h"
#include "world/sound/Breakpoints.h"
#include "world/sound/Envelope.h"
#include "world/sound/SoundNoise.h"
#include "world/sound/Wavetable.h"

namespace velmora {

class Synth {
public:
    // One note: a waveform following a pitch curve, with vibrato, under an ADSR envelope.
    struct Tone {
        Waveform wave = Waveform::kSine;
        Breakpoints pitch = Breakpoints::Constant(440.0f);  // Hz against seconds from note-on
        float vibratoHz = 0.0f;                              // vibrato rate
        float vibratoDepth = 0.0f;                           // ± fraction of the pitch (0.02 = 2 %)
        Envelope envelope{0.005f, 0.1f, 0.7f, 0.1f};
        float held = 0.2f;                                   // seconds from note-on to release
        float gain = 1.0f;

        // A sine that dies away over `decay` seconds (no sustain) while its pitch slides from
        // fromHz to toHz in the first `slide` seconds: thumps, snaps, gulps, chirps, drips.
        static Tone Slide(float fromHz, float toHz, float slide, float decay, float gain, float attack = 0.001f,
                          float release = 0.01f);
    };

    // --- Lifecycle ---------------------------------------------------------------------
    Synth(int sampleRate, std::uint64_t seed);

    // --- Operations: the clip's context -------------------------------------------------
    int rate() const { return rate_; }
    std::size_t Frames(float seconds) const;  // whole frames in that many seconds, >= 0
    SoundNoise& noise() { return noise_; }
    float Range(float min, float max) { return noise_.random().Range(min, max); }
    int Range(int minInclusive, int maxExclusive) { return noise_.random().Range(minInclusive, maxExclusive); }
    static float MidiHz(float note);  // equal temperament, 69 = A4 = 440 Hz
    // A workbench at rate / factor, seeded from this one's stream: for parts with no high
    // content (pads, drones, rumble), rendered cheaply and brought up with Upsample.
    Synth Slower(int factor);

    // --- Operations: making sound --------------------------------------------------------
    std::vector<float> Silence(float seconds) const;
    std::vector<float> Render(const Tone& tone) const;  // the whole note, release included
    // Adds the note starting at `atSeconds`; past the end it is cut, or with `wrap` it
    // continues from the start (a loop).
    void AddTone(std::span<float> out, float atSeconds, const Tone& tone, bool wrap = false) const;
    std::vector<float> Noise(float seconds, NoiseColour colour, float gain = 1.0f);
    // The curve sampled at every frame: linear, or exponential for pitch and cutoff.
    std::vector<float> Curve(const Breakpoints& curve, std::size_t frames, bool exponential) const;
    // Multiplies by a gain curve (linear between points).
    void Shape(std::span<float> data, const Breakpoints& gain) const;
    // A biquad whose cutoff follows `hz` (exponential between points); with `loop` the
    // buffer is treated as a loop (the curve should then end where it starts).
    void Filter(std::span<float> data, FilterType type, const Breakpoints& hz, float q, bool loop = false) const;

    // --- Operations: buffers ---------------------------------------------------------------
    // dst[offset + i] += gain × src[i]; cut at dst's end, or wrapped round with `wrap`.
    static void Mix(std::span<float> dst, std::span<const float> src, long offset, float gain, bool wrap = false);
    // Stretches a buffer sampled `factor` times slower to `frames` by linear interpolation;
    // with `wrap` the last stretch leads back into the first sample (a loop). Cheap rumble:
    // make low-frequency noise at a low rate, then bring it up to the clip's rate.
    static std::vector<float> Upsample(std::span<const float> low, int factor, std::size_t frames, bool wrap);
    static float Peak(std::span<const float> data);
    static float Rms(std::span<const float> data);
    // How loud the buffer sounds: the mean power of its 0.4 s windows, leaving out silence
    // and the quiet stretches (the gating of broadcast loudness meters), with the deep bass
    // below about 60 Hz counting for less. Linear RMS (1 = a full-scale square wave);
    // interleaved `channels` are averaged.
    static float Loudness(std::span<const float> data, int channels, int sampleRate);
    // Scales so that the peak sits at peakDb dB below full scale (-3 dBFS ≈ 0.708). Silence
    // stays silence.
    static void Normalise(std::span<float> data, float peakDb);
    // Short linear fades so a one-shot starts and ends at 0 (no click).
    static void FadeEdges(std::span<float> data, int sampleRate, float inSeconds, float outSeconds);
    // tanh(drive × x): drive > 1 thickens and roughens; the result stays within ±1.
    static void Saturate(std::span<float> data, float drive);
    // 16-bit PCM of gain × data, clamped to full scale; NaN becomes -1 (never expected).
    static std::vector<std::int16_t> ToPcm16(std::span<const float> data, float gain = 1.0f);

private:
    int rate_;          // Hz
    SoundNoise noise_;  // the clip's own random stream
};

}  // namespace velmora
