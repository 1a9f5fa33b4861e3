/*
 * Builds four creature voices as mono sample buffers by layering sung tones, filtered noise and
 * pitch slides from a shared Synth. Three of them mix their layers into a silent buffer at set
 * times, while the growl is a single sung voice. Three also draw one random factor for their
 * pitches, so repeated calls vary.
 */
#include "world/sound/CreatureSounds.h"

#include "world/sound/Oscillator.h"
#include "world/sound/Vocal.h"

namespace velmora {

namespace {

// Every voice passes through here last, so the edges are faded on the finished mix and not on its
// separate layers.
std::vector<float> Finish(std::vector<float> out, int rate) {
    Synth::FadeEdges(out, rate, 0.002f, 0.02f);
    return out;
}

}  // namespace

std::vector<float> CreatureSounds::Bite(Synth& synth) {
    std::vector<float> out(synth.Frames(0.42f), 0.0f);
    Vocal::Settings snarl;
    snarl.seconds = 0.3f;
    // The last point of the pitch and loudness curves sits at snarl.seconds; change the three
    // together, or the snarl is cut off before it reaches silence.
    snarl.pitch = Breakpoints{{0.0f, 170.0f}, {0.3f, 150.0f}};
    snarl.loudness = Breakpoints{{0.0f, 0.0f}, {0.03f, 1.0f}, {0.3f, 0.0f}};
    snarl.formants = Vocal::kBeast;
    snarl.breath = 0.4f;
    snarl.roughness = 3.0f;
    snarl.flutter = 0.6f;
    Synth::Mix(out, Vocal::Sing(synth, snarl), 0, 0.35f);
    for (float at : {0.0f, 0.11f}) {
        std::vector<float> teeth = synth.Noise(0.02f, NoiseColour::kWhite, 0.9f);
        // Each snap gets a new filter, so nothing of the first one rings on into the second.
        // Keeping only the highs leaves the low range to the jaw's slide.
        Biquad(FilterType::kHighPass, synth.rate(), 2500.0f, 0.7f).Process(teeth);
        Envelope(0.0005f, 0.015f, 0.0f, 0.004f).Apply(teeth, synth.rate(), 0.015f);
        Synth::Mix(out, teeth, static_cast<long>(synth.Frames(at)), 1.0f);
        synth.AddTone(out, at, Synth::Tone::Slide(200.0f, 90.0f, 0.05f, 0.06f, 0.6f));  // the jaw
    }
    return Finish(std::move(out), synth.rate());
}

std::vector<float> CreatureSounds::DeathCry(Synth& synth) {
    // One factor scales every pitch point, so the glide keeps its shape: the 900 Hz peak lands
    // between 837 and 963 Hz. The formants stay put.
    const float k = synth.Range(0.93f, 1.07f);
    Vocal::Settings v;
    v.seconds = 1.1f;
    v.pitch = Breakpoints{{0.0f, 600.0f * k}, {0.08f, 900.0f * k}, {0.5f, 600.0f * k}, {1.1f, 220.0f * k}};
    v.vibrato = Breakpoints{{0.0f, 0.01f}, {1.1f, 0.05f}};
    v.vibratoHz = 6.0f;
    v.loudness = Breakpoints{{0.0f, 0.0f}, {0.04f, 1.0f}, {0.5f, 0.8f}, {1.1f, 0.0f}};
    v.formants = {{{900.0f, 2.5f, 1.0f}, {1800.0f, 3.0f, 0.6f}, {3200.0f, 4.0f, 0.3f}, {4500.0f, 5.0f, 0.1f}}};
    v.breath = 0.25f;
    v.roughness = 2.0f;
    std::vector<float> out(synth.Frames(1.3f), 0.0f);
    Synth::Mix(out, Vocal::Sing(synth, v), 0, 1.0f);
    // The last breath going out.
    std::vector<float> breath = synth.Noise(0.4f, NoiseColour::kPink, 0.25f);
    synth.Filter(breath, FilterType::kBandPass, Breakpoints{{0.0f, 1200.0f}, {0.4f, 500.0f}}, 1.0f);
    // Shaping comes after filtering, so the breath starts and ends at exactly zero whatever the
    // filter does. It begins at 0.85 s, under the fading cry, and ends at 1.25 s, inside the 1.3 s
    // buffer.
    synth.Shape(breath, Breakpoints{{0.0f, 0.0f}, {0.1f, 1.0f}, {0.4f, 0.0f}});
    Synth::Mix(out, breath, static_cast<long>(synth.Frames(0.85f)), 1.0f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> CreatureSounds::Growl(Synth& synth) {
    const float k = synth.Range(0.9f, 1.1f);
    Vocal::Settings v;
    v.seconds = 1.4f;
    v.pitch = Breakpoints{{0.0f, 80.0f * k}, {0.5f, 95.0f * k}, {1.4f, 82.0f * k}};
    v.vibrato = Breakpoints::Constant(0.01f);
    v.vibratoHz = 4.0f;
    v.loudness = Breakpoints{{0.0f, 0.0f}, {0.35f, 1.0f}, {1.0f, 0.9f}, {1.4f, 0.0f}};
    v.formants = Vocal::kBeast;
    v.breath = 0.35f;
    v.roughness = 3.0f;
    v.flutter = 0.45f;
    v.flutterHz = 35.0f;
    return Finish(Vocal::Sing(synth, v), synth.rate());
}

std::vector<float> CreatureSounds::Spell(Synth& synth) {
    constexpr float kSeconds = 1.3f;
    constexpr float kRelease = 0.55f;  // seconds: the charge lets go here
    const float k = synth.Range(0.9f, 1.1f);
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    // The charge: a detuned pair of triangles climbing, wobbling faster as it builds.
    for (float detune : {0.995f, 1.005f}) {
        Synth::Tone charge;
        charge.wave = Waveform::kTriangle;
        charge.pitch = Breakpoints{{0.0f, 220.0f * k * detune}, {kRelease, 660.0f * k * detune}, {kRelease + 0.3f, 500.0f * k}};
        charge.vibratoHz = 9.0f;
        charge.vibratoDepth = 0.04f;
        charge.envelope = Envelope(0.25f, 0.3f, 0.7f, 0.3f);
        // Held for as long as the charge lasts, so the tones let go at the moment the whoosh and
        // the thump come in.
        charge.held = kRelease;
        charge.gain = 0.35f;
        synth.AddTone(out, 0.0f, charge);
    }
    std::vector<float> tremolo(out.size(), 0.0f);
    Oscillator(Waveform::kSine, synth.rate()).Add(tremolo, 13.0f, 0.35f);
    // The sine swings the gain between about 0.65 and 1.35. This must run before the release is
    // mixed in, so that only the charge trembles.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= 1.0f + tremolo[i];
    // The release: a burst of air sweeping down, and a soft low thump under it.
    std::vector<float> whoosh = synth.Noise(kSeconds - kRelease, NoiseColour::kPink);
    synth.Filter(whoosh, FilterType::kBandPass, Breakpoints{{0.0f, 3500.0f}, {0.2f, 1800.0f}, {kSeconds - kRelease, 500.0f}}, 1.3f);
    synth.Shape(whoosh, Breakpoints{{0.0f, 0.0f}, {0.03f, 1.2f}, {0.25f, 0.5f}, {kSeconds - kRelease, 0.0f}});
    Synth::Mix(out, whoosh, static_cast<long>(synth.Frames(kRelease)), 1.0f);
    synth.AddTone(out, kRelease, Synth::Tone::Slide(120.0f, 55.0f, 0.15f, 0.2f, 0.5f, 0.002f, 0.02f));
    return Finish(std::move(out), synth.rate());
}

}  // namespace velmora
