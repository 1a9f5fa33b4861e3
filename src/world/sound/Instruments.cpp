/*
 * Renders single notes and drum hits by combining enveloped oscillator tones with filtered noise.
 * Each call returns its own buffer, long enough to hold the release, and the caller decides where
 * to mix it. Partial supplies the decaying sine that Bell, Pluck and Sparkle are built from.
 * Struck sounds use an envelope with sustain 0 and a hold about as long as the decay, while Brass,
 * Flute and Pad hold a level until `held` runs out and then release.
 */
#include "world/sound/Instruments.h"

#include <algorithm>
#include <cmath>

#include "world/sound/Oscillator.h"

namespace velmora {

namespace {

// A sine partial struck at onset and decaying to 1 % over `decay` seconds.
Synth::Tone Partial(float hz, float decay, float gain) {
    // Sustain is 0 and the hold equals the decay, so the tone is let go at about 1 % and the 20 ms
    // release takes it to exactly 0. The whole lasts decay + 0.02 s.
    Synth::Tone tone;
    tone.wave = Waveform::kSine;
    tone.pitch = Breakpoints::Constant(hz);
    tone.envelope = Envelope(0.002f, decay, 0.0f, 0.02f);
    tone.held = decay;
    tone.gain = gain;
    return tone;
}

}  // namespace

std::vector<float> Instruments::Bell(Synth& synth, float hz, float ring, float gain) {
    struct P {
        float ratio, amplitude, decay;
    };
    // Stretched partials give the glassy, not-quite-harmonic chime colour.
    static constexpr P kPartials[] = {{1.0f, 1.0f, 1.0f}, {2.01f, 0.45f, 0.6f}, {3.02f, 0.22f, 0.4f},
                                      {4.17f, 0.14f, 0.25f}, {5.43f, 0.08f, 0.15f}};
    // Stays below the true limit of half the rate, so high partials are dropped before they can
    // alias. At 44100 Hz the bound is 19845 Hz: a 4000 Hz bell keeps its partial at 16680 Hz and
    // loses the one at 21720 Hz.
    const float nyquist = 0.45f * static_cast<float>(synth.rate());
    std::vector<float> out(synth.Frames(ring + 0.03f), 0.0f);
    for (const P& p : kPartials) {
        if (hz * p.ratio >= nyquist) continue;
        // The amplitudes sum to 1.89, so the factor 0.55 keeps a full bell near a peak of 1 at
        // gain 1. The decays are fractions of `ring`.
        synth.AddTone(out, 0.0f, Partial(hz * p.ratio, ring * p.decay, gain * p.amplitude * 0.55f));
    }
    return out;
}

std::vector<float> Instruments::Pluck(Synth& synth, float hz, float ring, float gain) {
    Synth::Tone body;
    body.wave = Waveform::kTriangle;
    body.pitch = Breakpoints::Constant(hz);
    body.envelope = Envelope(0.004f, ring, 0.0f, 0.03f);
    body.held = ring;
    body.gain = gain * 0.7f;
    std::vector<float> out = synth.Render(body);
    // The octave dies in about a third of the time, so the note starts bright and ends plain. It
    // is shorter than the body and fits in its buffer; the gains add up to 0.95.
    synth.AddTone(out, 0.0f, Partial(hz * 2.0f, ring * 0.35f, gain * 0.25f));
    return out;
}

std::vector<float> Instruments::Brass(Synth& synth, float hz, float held, float gain) {
    const float release = 0.18f;
    const Envelope envelope(0.04f, 0.3f, 0.75f, release);
    const std::size_t frames = std::max<std::size_t>(1, synth.Frames(envelope.Length(held)));
    // The two voices, 7 cents either side of the note, share one pitch curve (a little scoop
    // up into the note, as a player lipping onto it), one vibrato and one envelope: the curve
    // is made once and each voice reads it scaled by its detune.
    std::vector<float> pitch = synth.Curve(Breakpoints{{0.0f, hz * 0.97f}, {0.05f, hz}}, frames, true);
    std::vector<float> vibrato(frames, 0.0f);
    Oscillator(Waveform::kSine, synth.rate()).Add(vibrato, 5.0f, 0.003f);
    for (std::size_t i = 0; i < frames; ++i) pitch[i] *= 1.0f + vibrato[i];
    std::vector<float> out(frames, 0.0f);
    std::vector<float>& voiceHz = vibrato;  // spent: reused for each voice's pitch
    for (float cents : {-7.0f, 7.0f}) {
        // Cents to a frequency ratio: 7 cents is about 1.004, so a 440 Hz note sounds at roughly
        // 438.2 and 441.8 Hz and the pair beats about 3.6 times a second.
        const float detune = std::exp2(cents / 1200.0f);
        for (std::size_t i = 0; i < frames; ++i) voiceHz[i] = pitch[i] * detune;
        Oscillator(Waveform::kSaw, synth.rate()).Add(out, voiceHz, 0.5f);
    }
    envelope.Apply(out, synth.rate(), held);
    // Eight times the note up to 625 Hz, then capped at 5000 Hz. A 220 Hz note opens from 330 to
    // 1760 Hz in 60 ms, eases to 968 Hz and closes to 330 Hz again. The filter's times are in
    // order only if `held` is above 0.17 s.
    const float open = std::min(hz * 8.0f, 5000.0f);
    synth.Filter(out, FilterType::kLowPass,
                 Breakpoints{{0.0f, hz * 1.5f}, {0.06f, open}, {0.35f, open * 0.55f}, {held + release, hz * 1.5f}}, 0.9f);
    for (float& v : out) v *= gain;
    return out;
}

std::vector<float> Instruments::Flute(Synth& synth, float hz, float held, float gain) {
    const float release = 0.35f;
    Synth::Tone tone;
    tone.wave = Waveform::kTriangle;  // a soft, nearly sine body with weak odd harmonics
    tone.pitch = Breakpoints::Constant(hz);
    tone.vibratoHz = 4.8f;
    tone.vibratoDepth = 0.006f;
    tone.envelope = Envelope(0.12f, 0.4f, 0.8f, release);
    tone.held = held;
    tone.gain = gain * 0.8f;
    std::vector<float> out = synth.Render(tone);
    std::vector<float> breath = synth.Noise(tone.envelope.Length(held), NoiseColour::kWhite, gain * 0.25f);
    // Matches the breath to the tone's frame count, whatever each call made of the length.
    breath.resize(out.size(), 0.0f);
    Biquad(FilterType::kBandPass, synth.rate(), hz * 2.0f, 1.5f).Process(breath);
    // The breath takes the tone's own envelope so that both swell and end together. Applied after
    // the filter, it also silences the filter's ringing at the end.
    tone.envelope.Apply(breath, synth.rate(), held);
    Synth::Mix(out, breath, 0, 1.0f);
    return out;
}

std::vector<float> Instruments::Pad(const Synth& synth, Waveform wave, float hz, float held, float attack, float release,
                                    float gain) {
    Synth::Tone tone;
    tone.wave = wave;
    tone.pitch = Breakpoints::Constant(hz);
    // After the attack the level eases from 1 to 0.85 over about a second and then holds.
    tone.envelope = Envelope(attack, 1.0f, 0.85f, release);
    tone.held = held;
    tone.gain = gain;
    return synth.Render(tone);
}

std::vector<float> Instruments::Kick(Synth& synth, float gain) {
    Synth::Tone body;
    body.pitch = Breakpoints{{0.0f, 150.0f}, {0.03f, 85.0f}, {0.12f, 48.0f}};
    body.envelope = Envelope(0.001f, 0.35f, 0.0f, 0.02f);
    body.held = 0.35f;
    body.gain = gain;
    std::vector<float> out = synth.Render(body);
    std::vector<float> click = synth.Noise(0.006f, NoiseColour::kWhite, gain * 0.3f);
    // No fade-in and a fade-out over the full 6 ms, so the click is sharpest at its very first
    // sample.
    Synth::FadeEdges(click, synth.rate(), 0.0f, 0.006f);
    Synth::Mix(out, click, 0, 1.0f);
    return out;
}

std::vector<float> Instruments::Snare(Synth& synth, float gain) {
    std::vector<float> out = synth.Noise(0.2f, NoiseColour::kWhite, gain * 0.8f);
    Biquad(FilterType::kBandPass, synth.rate(), 1900.0f, 0.8f).Process(out);
    // The envelope is over at 0.18 s, inside the 0.2 s of noise. The tone is added afterwards
    // because it brings its own envelope.
    Envelope(0.001f, 0.15f, 0.0f, 0.02f).Apply(out, synth.rate(), 0.16f);
    Synth::Tone tone = Synth::Tone::Slide(240.0f, 185.0f, 0.05f, 0.08f, gain * 0.5f, 0.001f, 0.02f);
    tone.wave = Waveform::kTriangle;
    synth.AddTone(out, 0.0f, tone);
    return out;
}

std::vector<float> Instruments::HiHat(Synth& synth, float ring, float gain) {
    std::vector<float> out = synth.Noise(ring + 0.02f, NoiseColour::kWhite, gain);
    Biquad(FilterType::kHighPass, synth.rate(), 7000.0f, 0.7f).Process(out);
    Envelope(0.0005f, ring, 0.0f, 0.01f).Apply(out, synth.rate(), ring);
    return out;
}

std::vector<float> Instruments::Tom(Synth& synth, float hz, float gain) {
    // Starts at 1.6 times the settled pitch and drops within 80 ms: a 100 Hz tom begins at 160 Hz.
    std::vector<float> out = synth.Render(Synth::Tone::Slide(hz * 1.6f, hz, 0.08f, 0.45f, gain, 0.001f, 0.03f));
    std::vector<float> skin = synth.Noise(0.08f, NoiseColour::kPink, gain * 0.4f);
    Biquad(FilterType::kLowPass, synth.rate(), hz * 6.0f, 0.7f).Process(skin);
    Envelope(0.001f, 0.07f, 0.0f, 0.01f).Apply(skin, synth.rate(), 0.07f);
    Synth::Mix(out, skin, 0, 1.0f);
    return out;
}

std::vector<float> Instruments::Sparkle(Synth& synth, float seconds, float lowHz, float highHz, int glints, bool rising,
                                        float gain) {
    const float ring = 0.25f;
    // Room for a glint that starts at the very end: up to 0.25 s of ring plus Partial's 0.02 s
    // release.
    std::vector<float> out(synth.Frames(seconds + ring + 0.05f), 0.0f);
    glints = std::max(1, glints);
    for (int g = 0; g < glints; ++g) {
        // A single glint takes position 0, which avoids dividing by zero.
        const float u = glints > 1 ? static_cast<float>(g) / static_cast<float>(glints - 1) : 0.0f;
        const float at = seconds * (rising ? u : synth.Range(0.0f, 1.0f));
        // Rising sparkles climb through the range with a little scatter; others scatter freely.
        const float pos = rising ? std::clamp(u + synth.Range(-0.15f, 0.15f), 0.0f, 1.0f) : synth.Range(0.0f, 1.0f);
        // Interpolates by ratio, so equal steps in `pos` are equal musical intervals: halfway from
        // 1000 to 4000 Hz is 2000 Hz. Both limits must be above 0.
        const float hz = lowHz * std::pow(highHz / lowHz, pos);
        synth.AddTone(out, at, Partial(hz, synth.Range(0.08f, ring), gain * synth.Range(0.5f, 1.0f)));
    }
    return out;
}

}  // namespace velmora
