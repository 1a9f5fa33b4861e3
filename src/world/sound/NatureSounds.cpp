/*
 * Builds looping beds and one-off effects by layering shaped noise, short sine pings and filtered
 * noise bursts into one buffer of set length per sound. The loops pass a final true where an event
 * may run past the end, so that it carries on at the beginning, and they steer their slow changes
 * with curves that end where they began. The one-off sounds leave that out and finish with a fade
 * at both edges. Random choices are drawn from the Synth passed in, so adding, removing or
 * reordering calls on it changes what the later ones receive.
 */
#include "world/sound/NatureSounds.h"

#include <algorithm>
#include <cmath>

#include "world/sound/Oscillator.h"
#include "world/sound/OnePole.h"

namespace velmora {

namespace {

// A curve through `count` random values in [low, high], evenly spaced over `seconds`, whose
// last value repeats the first: it can run round a loop without a step.
Breakpoints Wander(Synth& synth, float seconds, int count, float low, float high) {
    std::vector<Breakpoints::Point> points;
    // Drawn before the loop and kept, since it serves as both end points. Over 16 s with a count
    // of 4 the points fall at 0, 4, 8, 12 and 16 s, and the one at 16 repeats the one at 0.
    const float first = synth.Range(low, high);
    for (int i = 0; i < count; ++i)
        points.push_back({seconds * static_cast<float>(i) / static_cast<float>(count), i == 0 ? first : synth.Range(low, high)});
    points.push_back({seconds, first});
    return Breakpoints(std::move(points));
}

// A chirp, click or hoot: a sliding sine with a softer onset than a thump's.
Synth::Tone Ping(float fromHz, float toHz, float slide, float decay, float gain) {
    return Synth::Tone::Slide(fromHz, toHz, slide, decay, gain, 0.004f);
}

// A burst of filtered noise with a fast attack and exponential decay.
std::vector<float> Burst(Synth& synth, float decay, FilterType type, float hz, float q, float gain) {
    // The 10 ms beyond the decay leave room for the envelope's 5 ms release, so the tail is not
    // cut off.
    std::vector<float> out = synth.Noise(decay + 0.01f, NoiseColour::kWhite, gain);
    Biquad(type, synth.rate(), hz, q).Process(out);
    Envelope(0.0005f, decay, 0.0f, 0.005f).Apply(out, synth.rate(), decay);
    return out;
}

// The seconds must match the length of out, or the curves would not close at the loop point. Band
// centre and loudness turn at different intervals, every 4 s and about every 2.7 s in a 16 s loop,
// which keeps the gusts from sounding regular.
void Wind(Synth& synth, std::vector<float>& out, float seconds, float lowHz, float highHz, float gain) {
    std::vector<float> wind(out.size(), 0.0f);
    synth.noise().Add(wind, NoiseColour::kBrown, 1.0f);
    synth.noise().Add(wind, NoiseColour::kPink, 0.3f);
    synth.Filter(wind, FilterType::kBandPass, Wander(synth, seconds, 4, lowHz, highHz), 0.8f, true);
    synth.Shape(wind, Wander(synth, seconds, 6, 0.4f, 1.0f));
    Synth::Mix(out, wind, 0, gain);
}

void Bird(Synth& synth, std::vector<float>& out, float at) {
    const float f = synth.Range(2600.0f, 3900.0f);
    const float gain = synth.Range(0.08f, 0.2f);
    switch (synth.Range(0, 3)) {
        case 0: {  // chirp-chirp
            const int chirps = synth.Range(2, 5);
            for (int c = 0; c < chirps; ++c)
                synth.AddTone(out, at + 0.12f * static_cast<float>(c), Ping(f, f * 1.35f, 0.05f, 0.06f, gain), true);
            break;
        }
        case 1: {  // a quick trill
            const int notes = synth.Range(8, 13);
            // Even notes rise and odd notes fall to the same pitch: with f at 3000 Hz they start
            // at 3000 and 3360 Hz, and both slide to 3150 Hz.
            for (int n = 0; n < notes; ++n)
                synth.AddTone(out, at + 0.04f * static_cast<float>(n),
                              Ping(n % 2 == 0 ? f : f * 1.12f, f * 1.05f, 0.02f, 0.03f, gain * 0.8f), true);
            break;
        }
        default: {  // a two-note whistle
            Synth::Tone a = Ping(f, f * 0.8f, 0.25f, 0.25f, gain);
            a.envelope = Envelope(0.03f, 0.25f, 0.5f, 0.05f);
            a.vibratoHz = 30.0f;
            a.vibratoDepth = 0.01f;
            // Copied after the envelope and vibrato are set so that the second note shares them;
            // its pitch is then replaced and rises from 0.9 to 1.1 of f, where the first note
            // falls to 0.8.
            Synth::Tone b = a;
            b.pitch = Breakpoints{{0.0f, f * 0.9f}, {0.3f, f * 1.1f}};
            synth.AddTone(out, at, a, true);
            synth.AddTone(out, at + 0.35f, b, true);
            break;
        }
    }
}

}  // namespace

std::vector<float> NatureSounds::DayAmbience(Synth& synth) {
    constexpr float kSeconds = 16.0f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    Wind(synth, out, kSeconds, 300.0f, 700.0f, 0.5f);
    const int phrases = synth.Range(6, 11);
    for (int p = 0; p < phrases; ++p) Bird(synth, out, synth.Range(0.0f, kSeconds));
    return out;
}

std::vector<float> NatureSounds::NightAmbience(Synth& synth) {
    constexpr float kSeconds = 16.0f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    Wind(synth, out, kSeconds, 200.0f, 400.0f, 0.25f);
    // Crickets: each repeats one chirp (a few quick pulses of a high tone) a whole number
    // of times per loop, so the pattern closes on itself.
    for (int c = 0; c < 3; ++c) {
        const float f = synth.Range(4200.0f, 5200.0f);
        const int pulses = synth.Range(3, 5);
        std::vector<float> chirp(synth.Frames(0.03f * static_cast<float>(pulses) + 0.02f), 0.0f);
        for (int p = 0; p < pulses; ++p) {
            Synth::Tone pulse = Ping(f, f, 0.0f, 0.012f, 1.0f);
            pulse.envelope = Envelope(0.002f, 0.012f, 0.0f, 0.004f);
            synth.AddTone(chirp, 0.03f * static_cast<float>(p), pulse);
        }
        const int chirps = synth.Range(18, 29);
        const float offset = synth.Range(0.0f, kSeconds);
        const float gain = synth.Range(0.05f, 0.12f);
        for (int k = 0; k < chirps; ++k) {
            // Equal spacing makes the gap across the loop point match the others. Times may pass
            // the end: with an offset of 15 s and 20 chirps the last falls at 30.2 s, which the
            // wrapping Mix brings round to 14.2 s.
            const float at = offset + kSeconds * static_cast<float>(k) / static_cast<float>(chirps);
            Synth::Mix(out, chirp, static_cast<long>(synth.Frames(at)), gain * synth.Range(0.7f, 1.0f), true);
        }
    }
    // One owl: hoo ... hoooo.
    const float owlAt = synth.Range(0.0f, kSeconds);
    const float owl = synth.Range(360.0f, 420.0f);
    for (int h = 0; h < 2; ++h) {
        Synth::Tone hoot = Ping(owl, owl * 0.94f, 0.4f, 0.3f, 0.15f);
        hoot.envelope = Envelope(0.06f, 0.3f, 0.7f, 0.15f);
        // The first hoot ends after 0.4 s, 0.25 held plus 0.15 of release, which leaves a 0.15 s
        // pause before the longer second one at 0.55 s.
        hoot.held = h == 0 ? 0.25f : 0.45f;
        synth.AddTone(out, owlAt + 0.55f * static_cast<float>(h), hoot, true);
    }
    return out;
}

std::vector<float> NatureSounds::Rain(Synth& synth) {
    constexpr float kSeconds = 12.0f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    std::vector<float> hiss(out.size(), 0.0f);
    synth.noise().Add(hiss, NoiseColour::kPink, 1.0f);
    synth.Filter(hiss, FilterType::kHighPass, Breakpoints::Constant(500.0f), 0.7f, true);
    synth.Filter(hiss, FilterType::kLowPass, Breakpoints::Constant(7000.0f), 0.7f, true);
    synth.Shape(hiss, Wander(synth, kSeconds, 6, 0.75f, 1.0f));
    Synth::Mix(out, hiss, 0, 0.6f);
    std::vector<float> wash(out.size(), 0.0f);
    synth.noise().Add(wash, NoiseColour::kBrown, 1.0f);
    synth.Filter(wash, FilterType::kLowPass, Breakpoints::Constant(250.0f), 0.7f, true);
    Synth::Mix(out, wash, 0, 0.4f);
    // Drops on leaves and ground: tiny ticks and the odd ringing plip.
    const int drops = static_cast<int>(kSeconds * 60.0f);
    for (int d = 0; d < drops; ++d) {
        const long at = static_cast<long>(synth.Frames(synth.Range(0.0f, kSeconds)));
        // Of the 720 drops, 103 take this branch. The choice goes by index, yet no rhythm results
        // because the times are drawn at random.
        if (d % 7 == 0) {
            const float f = synth.Range(2000.0f, 4500.0f);
            Synth::Mix(out, synth.Render(Ping(f, f * 1.2f, 0.01f, 0.012f, synth.Range(0.05f, 0.15f))), at, 1.0f, true);
        } else {
            Synth::Mix(out, Burst(synth, synth.Range(0.002f, 0.006f), FilterType::kBandPass, synth.Range(1500.0f, 6000.0f), 1.5f,
                                  synth.Range(0.1f, 0.4f)),
                       at, 1.0f, true);
        }
    }
    return out;
}

std::vector<float> NatureSounds::Thunder(Synth& synth) {
    constexpr float kSeconds = 4.5f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    // The crack, and a few smaller tears of it.
    Synth::Mix(out, Burst(synth, 0.12f, FilterType::kHighPass, 1500.0f, 0.7f, 1.0f), static_cast<long>(synth.Frames(0.02f)), 1.0f);
    for (int k = 0; k < 3; ++k)
        Synth::Mix(out, Burst(synth, synth.Range(0.04f, 0.1f), FilterType::kHighPass, 1200.0f, 0.7f, synth.Range(0.3f, 0.6f)),
                   static_cast<long>(synth.Frames(synth.Range(0.06f, 0.35f))), 1.0f);
    // The rumble: deep noise rolling in uneven waves and dying away.
    std::vector<float> rumble(out.size(), 0.0f);
    synth.noise().Add(rumble, NoiseColour::kBrown, 1.0f);
    synth.Filter(rumble, FilterType::kLowPass, Breakpoints{{0.0f, 900.0f}, {0.6f, 180.0f}, {kSeconds, 120.0f}}, 0.9f);
    std::vector<Breakpoints::Point> roll{{0.0f, 0.0f}, {0.08f, 1.0f}};
    // Swells come at irregular gaps under a ceiling that falls with time: at 2.25 s, halfway, fade
    // is 0.5 to the power 1.5, about 0.35. Stopping before kSeconds keeps the base of pow positive
    // and leaves the closing zero as the last point in time.
    for (float t = 0.3f; t < kSeconds; t += synth.Range(0.2f, 0.4f)) {
        const float fade = std::pow(1.0f - t / kSeconds, 1.5f);
        roll.push_back({t, fade * synth.Range(0.35f, 1.0f)});
    }
    roll.push_back({kSeconds, 0.0f});
    synth.Shape(rumble, Breakpoints(std::move(roll)));
    Synth::Mix(out, rumble, 0, 1.6f);
    // The level is set first so that the saturation acts equally hard whatever the random layers
    // add up to. The fades follow both, so they shape the final waveform.
    Synth::Normalise(out, 0.0f);
    Synth::Saturate(out, 1.2f);
    Synth::FadeEdges(out, synth.rate(), 0.001f, 0.2f);
    return out;
}

std::vector<float> NatureSounds::FireCrackle(Synth& synth) {
    constexpr float kSeconds = 1.6f;
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    std::vector<float> flame = synth.Noise(kSeconds, NoiseColour::kBrown, 1.0f);
    synth.noise().Add(flame, NoiseColour::kPink, 0.3f);
    synth.Filter(flame, FilterType::kBandPass, Breakpoints{{0.0f, 300.0f}, {0.3f, 900.0f}, {kSeconds, 400.0f}}, 0.7f);
    synth.Shape(flame, Breakpoints{{0.0f, 0.0f}, {0.15f, 0.8f}, {1.0f, 0.5f}, {kSeconds, 0.0f}});
    Synth::Mix(out, flame, 0, 1.0f);
    const int pops = synth.Range(18, 31);
    for (int p = 0; p < pops; ++p) {
        // The latest pop starts at 1.5 s and its burst is at most 14 ms long, so it is over before
        // the closing 50 ms fade begins at 1.55 s.
        const long at = static_cast<long>(synth.Frames(synth.Range(0.02f, kSeconds - 0.1f)));
        const bool ringing = synth.Range(0, 3) == 0;
        // A ringing pop goes through a narrow band (q of 8) that lets little of the noise through,
        // hence the threefold gain.
        Synth::Mix(out, Burst(synth, synth.Range(0.001f, 0.004f), ringing ? FilterType::kBandPass : FilterType::kHighPass,
                              ringing ? synth.Range(2500.0f, 4000.0f) : 1500.0f, ringing ? 8.0f : 0.7f,
                              synth.Range(0.3f, 1.0f) * (ringing ? 3.0f : 1.0f)),
                   at, 1.0f);
    }
    Synth::FadeEdges(out, synth.rate(), 0.002f, 0.05f);
    return out;
}

std::vector<float> NatureSounds::LogKnock(Synth& synth) {
    std::vector<float> out(synth.Frames(0.6f), 0.0f);
    static constexpr float kModes[4][3] = {{190.0f, 0.08f, 1.0f}, {420.0f, 0.05f, 0.6f}, {880.0f, 0.03f, 0.35f},
                                           {1450.0f, 0.02f, 0.2f}};  // Hz, decay, level
    for (float at : {0.0f, 0.16f}) {
        // One factor scales all four modes, which keeps their ratios, and so the character of the
        // wood, while the two knocks differ a little in pitch: at 1.05 the lowest mode moves from
        // 190 to 199.5 Hz.
        const float k = synth.Range(0.95f, 1.05f);
        for (const auto& mode : kModes) {
            Synth::Tone tone = Ping(mode[0] * k, mode[0] * k, 0.0f, mode[1], mode[2]);
            tone.envelope = Envelope(0.0005f, mode[1], 0.0f, 0.01f);
            synth.AddTone(out, at, tone);
        }
        Synth::Mix(out, Burst(synth, 0.005f, FilterType::kBandPass, 2000.0f, 1.0f, 0.6f), static_cast<long>(synth.Frames(at)), 1.0f);
    }
    Synth::FadeEdges(out, synth.rate(), 0.0005f, 0.05f);
    return out;
}

}  // namespace velmora
