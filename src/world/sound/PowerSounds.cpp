/*
 * Layers noise, sine or saw sweeps and bell or sparkle notes into a buffer of set length for each
 * effect. AddNoise and Crackle mix their layers straight in, Sweep only describes a tone that must
 * still be added or rendered, and Finish fades the edges as the last step. The heavier sounds are
 * normalised and then saturated just before Finish, so the drive does not depend on how loud the
 * layers add up and the fades act on the final waveform.
 */
#include "world/sound/PowerSounds.h"

#include <algorithm>
#include <cmath>

#include "world/sound/Instruments.h"
#include "world/sound/OnePole.h"
#include "world/sound/Oscillator.h"

namespace velmora {

namespace {

std::vector<float> Finish(std::vector<float> out, int rate, float fadeOut = 0.05f) {
    Synth::FadeEdges(out, rate, 0.002f, fadeOut);
    return out;
}

// Both curves run in seconds from the start of this layer, not of the whole sound, since filter
// and gain are applied before the mix. A gain point at 0.05 s in a layer placed at 0.38 s is
// reached at 0.43 s.
void AddNoise(Synth& synth, std::vector<float>& out, float at, float seconds, NoiseColour colour, FilterType type,
              const Breakpoints& hz, float q, const Breakpoints& gain) {
    std::vector<float> noise = synth.Noise(seconds, colour);
    synth.Filter(noise, type, hz, q);
    synth.Shape(noise, gain);
    Synth::Mix(out, noise, static_cast<long>(synth.Frames(at)), 1.0f);
}

// Sparse crackle: `count` tiny high clicks scattered over [from, to) seconds.
void Crackle(Synth& synth, std::vector<float>& out, float from, float to, int count, float gain) {
    for (int c = 0; c < count; ++c) {
        std::vector<float> click = synth.Noise(0.004f, NoiseColour::kWhite, gain * synth.Range(0.3f, 1.0f));
        Biquad(FilterType::kHighPass, synth.rate(), 1800.0f, 0.7f).Process(click);
        // 3 ms held and 1 ms of release fill the 4 ms click exactly, so it ends in silence rather
        // than on a step.
        Envelope(0.0003f, 0.003f, 0.0f, 0.001f).Apply(click, synth.rate(), 0.003f);
        Synth::Mix(out, click, static_cast<long>(synth.Frames(synth.Range(from, to))), 1.0f);
    }
}

// The tone lasts held plus release, and that sum has to fit the buffer it goes into: the one in
// Fireball takes 0.8 + 0.4 = 1.2 s of 1.4 s.
Synth::Tone Sweep(Waveform wave, Breakpoints pitch, float held, float attack, float release, float gain) {
    Synth::Tone tone;
    tone.wave = wave;
    tone.pitch = std::move(pitch);
    tone.envelope = Envelope(attack, 0.3f, 0.8f, release);
    tone.held = held;
    tone.gain = gain;
    return tone;
}

}  // namespace

std::vector<float> PowerSounds::Fireball(Synth& synth) {
    constexpr float kSeconds = 1.4f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    AddNoise(synth, out, 0.0f, kSeconds, NoiseColour::kBrown, FilterType::kBandPass,
             Breakpoints{{0.0f, 300.0f}, {0.3f, 1400.0f}, {kSeconds, 450.0f}}, 0.8f,
             Breakpoints{{0.0f, 0.0f}, {0.2f, 1.0f}, {0.7f, 0.7f}, {kSeconds, 0.0f}});
    AddNoise(synth, out, 0.0f, 0.6f, NoiseColour::kPink, FilterType::kBandPass,
             Breakpoints{{0.0f, 600.0f}, {0.25f, 3000.0f}, {0.6f, 900.0f}}, 1.2f,
             Breakpoints{{0.0f, 0.0f}, {0.2f, 0.6f}, {0.6f, 0.0f}});
    synth.AddTone(out, 0.0f, Sweep(Waveform::kSine, Breakpoints{{0.0f, 70.0f}, {1.0f, 48.0f}}, 0.8f, 0.15f, 0.4f, 0.6f));
    Crackle(synth, out, 0.1f, kSeconds - 0.1f, 40, 0.5f);
    Synth::Normalise(out, 0.0f);
    Synth::Saturate(out, 1.4f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> PowerSounds::HealingBall(Synth& synth) {
    constexpr float kSeconds = 1.5f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    AddNoise(synth, out, 0.0f, 1.0f, NoiseColour::kPink, FilterType::kBandPass,
             Breakpoints{{0.0f, 800.0f}, {0.35f, 3000.0f}, {1.0f, 1200.0f}}, 1.5f,
             Breakpoints{{0.0f, 0.0f}, {0.3f, 0.7f}, {1.0f, 0.0f}});
    // Semitones above the key: a major pentatonic run closed by the octave, with no half steps
    // between neighbours. The six bells start 0.09 s apart, from 0.08 to 0.53 s.
    static constexpr float kSteps[] = {0.0f, 2.0f, 4.0f, 7.0f, 9.0f, 12.0f};
    const float key = 76.0f + static_cast<float>(synth.Range(-2, 3));
    for (std::size_t i = 0; i < std::size(kSteps); ++i)
        Synth::Mix(out, Instruments::Bell(synth, Synth::MidiHz(key + kSteps[i]), 0.6f, 0.35f),
                   static_cast<long>(synth.Frames(0.08f + 0.09f * static_cast<float>(i))), 1.0f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> PowerSounds::Explosion(Synth& synth) {
    constexpr float kSeconds = 2.4f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    Synth::Tone boom = Sweep(Waveform::kSine, Breakpoints{{0.0f, 90.0f}, {0.4f, 30.0f}}, 0.05f, 0.002f, 0.9f, 1.3f);
    // Replaces Sweep's envelope, which settles at 0.8, with one that decays to nothing over 0.9 s.
    // The held time is raised from 0.05 s to match, or the release would cut the boom short.
    boom.envelope = Envelope(0.002f, 0.9f, 0.0f, 0.05f);
    boom.held = 0.9f;
    synth.AddTone(out, 0.0f, boom);
    std::vector<float> blast = synth.Noise(kSeconds, NoiseColour::kWhite, 0.6f);
    // Added before filtering so that both noises darken together as the cutoff falls from 6000 to
    // 200 Hz.
    synth.noise().Add(blast, NoiseColour::kBrown, 1.0f);
    synth.Filter(blast, FilterType::kLowPass, Breakpoints{{0.0f, 6000.0f}, {0.3f, 1200.0f}, {2.0f, 200.0f}}, 0.8f);
    synth.Shape(blast, Breakpoints{{0.0f, 0.0f}, {0.003f, 1.0f}, {0.2f, 0.6f}, {kSeconds, 0.0f}});
    Synth::Mix(out, blast, 0, 1.0f);
    Crackle(synth, out, 0.2f, 1.8f, 35, 0.35f);
    Synth::Normalise(out, 0.0f);
    Synth::Saturate(out, 2.0f);
    return Finish(std::move(out), synth.rate(), 0.2f);
}

std::vector<float> PowerSounds::Lightning(Synth& synth) {
    constexpr float kSeconds = 2.6f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    // The charge: a buzzing saw whose pitch jumps about every 20 ms.
    std::vector<Breakpoints::Point> jitter;
    // The points reach to about 0.5 s, the full length of the buzz below (0.45 s held plus 0.05 s
    // of release).
    for (float t = 0.0f; t <= 0.5f; t += 0.02f) jitter.push_back({t, synth.Range(80.0f, 400.0f)});
    Synth::Tone buzz = Sweep(Waveform::kSaw, Breakpoints(std::move(jitter)), 0.45f, 0.02f, 0.05f, 0.5f);
    std::vector<float> zap = synth.Render(buzz);
    // Added to the rendered buzz rather than to out, so the hiss lasts as long as the buzz and
    // passes through the same filter.
    synth.noise().Add(zap, NoiseColour::kWhite, 0.3f);
    Biquad(FilterType::kBandPass, synth.rate(), 3000.0f, 0.7f).Process(zap);
    Synth::Mix(out, zap, 0, 1.0f);
    Crackle(synth, out, 0.0f, 0.5f, 30, 0.6f);
    // The strike.
    AddNoise(synth, out, 0.38f, 0.15f, NoiseColour::kWhite, FilterType::kHighPass, Breakpoints::Constant(1200.0f), 0.7f,
             Breakpoints{{0.0f, 1.0f}, {0.15f, 0.0f}});
    // Starts with the crack at 0.38 s, while the buzz is still sounding; its 2.2 s end at 2.58 s,
    // just inside the buffer.
    AddNoise(synth, out, 0.38f, kSeconds - 0.4f, NoiseColour::kBrown, FilterType::kLowPass,
             Breakpoints{{0.0f, 700.0f}, {0.5f, 180.0f}}, 0.9f,
             Breakpoints{{0.0f, 0.0f}, {0.05f, 1.2f}, {0.6f, 0.6f}, {1.2f, 0.45f}, {kSeconds - 0.4f, 0.0f}});
    Synth::Normalise(out, 0.0f);
    Synth::Saturate(out, 1.3f);
    return Finish(std::move(out), synth.rate(), 0.15f);
}

std::vector<float> PowerSounds::Invincibility(Synth& synth) {
    constexpr float kSeconds = 2.0f;
    const float root = synth.Range(200.0f, 240.0f);
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    for (float ratio : {1.0f, 1.5f, 2.0f}) {
        for (float cents : {-8.0f, 8.0f}) {
            // 8 cents is a factor of about 1.0046: at 200 Hz the pair sits near 200.9 and 199.1 Hz
            // and beats a little under twice a second, then twice as fast once the pitch has risen
            // an octave.
            const float f = root * ratio * std::exp2(cents / 1200.0f);
            synth.AddTone(out, 0.0f,
                          Sweep(Waveform::kSaw, Breakpoints{{0.0f, f}, {1.2f, 2.0f * f}}, 1.3f, 0.3f, 0.6f, 0.25f));
        }
    }
    // This filters all that is in out so far, so the sparkle is mixed in afterwards to keep its
    // high notes from being dulled.
    synth.Filter(out, FilterType::kLowPass, Breakpoints{{0.0f, 400.0f}, {1.2f, 5000.0f}, {kSeconds, 2500.0f}}, 1.2f);
    Synth::Mix(out, Instruments::Sparkle(synth, 0.8f, 2000.0f, 7000.0f, 12, true, 0.4f),
               static_cast<long>(synth.Frames(0.7f)), 1.0f);
    return Finish(std::move(out), synth.rate(), 0.1f);
}

std::vector<float> PowerSounds::InvincibilityGlow(Synth& synth) {
    constexpr float kSeconds = 3.6f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    const float key = 57.0f + static_cast<float>(synth.Range(-2, 3));  // around A3
    int voice = 0;
    for (float step : {0.0f, 7.0f, 12.0f, 16.0f}) {
        std::vector<float> tone(out.size(), 0.0f);
        Oscillator(Waveform::kSine, synth.rate(), synth.Range(0.0f, 1.0f)).Add(tone, Synth::MidiHz(key + step), 0.3f);
        if (voice++ % 2 == 1) {  // every other voice trembles
            std::vector<float> lfo(tone.size(), 0.0f);
            // An amplitude of 0.5 around 1 swings the gain between 0.5 and 1.5, so the voice
            // trembles without dropping out.
            Oscillator(Waveform::kSine, synth.rate()).Add(lfo, synth.Range(5.0f, 7.0f), 0.5f);
            for (std::size_t i = 0; i < tone.size(); ++i) tone[i] *= 1.0f + lfo[i];
        }
        Synth::Mix(out, tone, 0, 1.0f);
    }
    AddNoise(synth, out, 0.0f, kSeconds, NoiseColour::kWhite, FilterType::kBandPass, Breakpoints::Constant(6000.0f), 2.0f,
             Breakpoints::Constant(0.12f));
    // Applied to the whole mix, so tones and noise swell over 0.5 s and die away over the last
    // second together.
    synth.Shape(out, Breakpoints{{0.0f, 0.0f}, {0.5f, 1.0f}, {kSeconds - 1.0f, 0.9f}, {kSeconds, 0.0f}});
    return Finish(std::move(out), synth.rate());
}

std::vector<float> PowerSounds::HealthRecharge(Synth& synth) {
    constexpr float kSeconds = 1.0f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    synth.AddTone(out, 0.0f, Sweep(Waveform::kSine, Breakpoints{{0.0f, 500.0f}, {0.5f, 1200.0f}}, 0.45f, 0.05f, 0.2f, 0.4f));
    const float key = 79.0f + static_cast<float>(synth.Range(-2, 3));
    int i = 0;
    for (float step : {0.0f, 4.0f, 7.0f}) {
        Synth::Mix(out, Instruments::Bell(synth, Synth::MidiHz(key + step), 0.45f, 0.4f),
                   static_cast<long>(synth.Frames(0.12f * static_cast<float>(i++))), 1.0f);
    }
    return Finish(std::move(out), synth.rate());
}

std::vector<float> PowerSounds::Heart(Synth& synth) {
    constexpr float kSeconds = 1.8f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    for (float at : {0.0f, 0.22f}) {  // lub-dub
        Synth::Tone beat = Sweep(Waveform::kSine, Breakpoints{{0.0f, 75.0f}, {0.1f, 50.0f}}, 0.01f, 0.003f, 0.12f, 1.0f);
        // As in Explosion, the envelope and held time given to Sweep are replaced. Each beat ends
        // after 0.14 s, before the next at 0.22 s, and the second is over before the chord at 0.45
        // s.
        beat.envelope = Envelope(0.003f, 0.12f, 0.0f, 0.02f);
        beat.held = 0.12f;
        synth.AddTone(out, at, beat);
    }
    const float key = 69.0f + static_cast<float>(synth.Range(-2, 3));
    for (float step : {0.0f, 4.0f, 7.0f})
        Synth::Mix(out, Instruments::Bell(synth, Synth::MidiHz(key + step), 1.2f, 0.3f), static_cast<long>(synth.Frames(0.45f)), 1.0f);
    Synth::Mix(out, Instruments::Sparkle(synth, 0.5f, 2500.0f, 6000.0f, 6, false, 0.2f), static_cast<long>(synth.Frames(0.5f)), 1.0f);
    return Finish(std::move(out), synth.rate());
}

}  // namespace velmora
