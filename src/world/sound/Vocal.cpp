/*
 * Builds a voice in stages: a saw follows the pitch curve, white noise joins it as breath,
 * parallel band-passes colour that source, and gain curves shape their sum. One vibrato sine bends
 * both pitch and loudness, so the two move together. Breath noise is drawn from the Synth before
 * flutter noise, and switching flutter on shifts what the Synth draws afterwards.
 */
#include "world/sound/Vocal.h"

#include <algorithm>
#include <cmath>

#include "world/sound/OnePole.h"
#include "world/sound/Oscillator.h"

namespace velmora {

std::vector<float> Vocal::Sing(Synth& synth, const Settings& settings) {
    const std::size_t n = std::max<std::size_t>(1, synth.Frames(settings.seconds));
    const int rate = synth.rate();

    std::vector<float> hz = synth.Curve(settings.pitch, n, true);
    const std::vector<float> depth = synth.Curve(settings.vibrato, n, false);
    std::vector<float> lfo(n, 0.0f);
    Oscillator(Waveform::kSine, rate).Add(lfo, settings.vibratoHz, 1.0f);
    for (std::size_t i = 0; i < n; ++i) hz[i] *= 1.0f + depth[i] * lfo[i];

    std::vector<float> source(n, 0.0f);
    Oscillator(Waveform::kSaw, rate).Add(source, hz, 1.0f);
    synth.noise().Add(source, NoiseColour::kWhite, settings.breath);

    std::vector<float> out(n, 0.0f);
    std::vector<float> band(n);
    for (const Formant& f : settings.formants) {
        // Filtering works in place, so each formant needs a fresh copy; otherwise the bands would
        // be chained instead of parallel.
        std::copy(source.begin(), source.end(), band.begin());
        Biquad(FilterType::kBandPass, rate, f.hz * settings.formantScale, f.q).Process(band);
        Synth::Mix(out, band, 0, f.gain);
    }

    // The throat pulses with the vibrato: the "he-he-he" of a whinny's tail.
    for (std::size_t i = 0; i < n; ++i) out[i] *= std::max(0.0f, 1.0f + 4.0f * depth[i] * lfo[i]);
    if (settings.flutter > 0.0f) {
        std::vector<float> rattle(n, 0.0f);
        synth.noise().Add(rattle, NoiseColour::kWhite, 1.0f);
        OnePole(FilterType::kLowPass, rate, settings.flutterHz).Process(rattle);
        OnePole(FilterType::kLowPass, rate, settings.flutterHz).Process(rattle);
        // Smoothed noise is weak, so it is scaled by its own peak; the floor avoids dividing by 0.
        // A flutter of 0.4 then gives gains from 0.2 to 1.
        const float peak = std::max(Synth::Peak(rattle), 1e-6f);
        for (std::size_t i = 0; i < n; ++i)
            out[i] *= std::max(0.0f, 1.0f - settings.flutter + settings.flutter * rattle[i] / peak);
    }
    synth.Shape(out, settings.loudness);
    if (settings.roughness > 0.0f) {
        // Brought to full scale first, so a given roughness bites equally hard whatever the
        // formant gains and loudness were.
        Synth::Normalise(out, 0.0f);
        Synth::Saturate(out, settings.roughness);
    }
    Synth::FadeEdges(out, rate, 0.005f, 0.03f);
    return out;
}

}  // namespace velmora
