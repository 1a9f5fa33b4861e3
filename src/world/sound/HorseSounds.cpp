/*
 * Builds clips by layering sung voice, filtered noise and short sliding tones in new sample
 * buffers. Voiced clips fill a Vocal::Settings, often through Whinny, and hand it to Sing; the
 * others place events, timed in seconds, in a buffer of the full clip length. One-shot clips leave
 * through Finish, which fades both ends. The loops skip it and let late sounds wrap onto the start
 * instead. Nothing is kept between calls except what the caller's Synth holds, and it supplies the
 * noise and the random variation.
 */
#include "world/sound/HorseSounds.h"

#include <algorithm>
#include <cmath>

#include "world/sound/Echo.h"
#include "world/sound/Oscillator.h"
#include "world/sound/OnePole.h"
#include "world/sound/Vocal.h"

namespace velmora {

namespace {

// A whinny's shape: a quick climb to a squeal, then a long fall whose vibrato widens.
Vocal::Settings Whinny(float seconds, float start, float top, float fall, float end, float vibratoHz,
                       float maxVibrato) {
    // Pitch times are fractions of the length, so the same contour fits any duration: for 1.35 s
    // the top comes at about 0.12 s and the fall point at about 0.84 s.
    Vocal::Settings v;
    v.seconds = seconds;
    v.pitch = Breakpoints{{0.0f, start},
                          {0.09f * seconds, top},
                          {0.27f * seconds, top * 0.92f},
                          {0.62f * seconds, fall},
                          {seconds, end}};
    // Depth reaches 60 % of maxVibrato halfway through. It keeps widening only if maxVibrato is
    // above about 0.033, since 0.6 times that must exceed the 0.02 set at a quarter; the smallest
    // used here, 0.04, gives 0.024.
    v.vibrato = Breakpoints{{0.0f, 0.01f}, {0.25f * seconds, 0.02f}, {0.5f * seconds, 0.6f * maxVibrato},
                            {seconds, maxVibrato}};
    v.vibratoHz = vibratoHz;
    // The 0.04 s rise is absolute, so short calls start as sharply as long ones. The next point
    // lies at 0.3 of the length, which keeps the times in order for anything longer than about
    // 0.13 s; the shortest call here is 0.35 s.
    v.loudness = Breakpoints{{0.0f, 0.0f}, {0.04f, 1.0f}, {0.3f * seconds, 0.9f}, {0.75f * seconds, 0.6f},
                             {seconds, 0.0f}};
    return v;
}

// Filtered noise under a gain curve, mixed in at `at` seconds.
void AddNoise(Synth& synth, std::span<float> out, float at, float seconds, NoiseColour colour, FilterType type,
              const Breakpoints& hz, float q, const Breakpoints& gain, bool wrap = false) {
    // The noise gets its own buffer, so the times in `hz` and `gain` count from the start of this
    // burst and not from the start of `out`. Filtering and shaping it there also leaves what is
    // already in `out` untouched.
    std::vector<float> noise = synth.Noise(seconds, colour);
    synth.Filter(noise, type, hz, q);
    synth.Shape(noise, gain);
    Synth::Mix(out, noise, static_cast<long>(at * static_cast<float>(synth.rate())), 1.0f, wrap);
}

// Fades 2 ms in and 20 ms out so that a one-shot clip neither starts nor stops with a click. Not
// for loops: the fades would leave a dip at the seam on every pass.
std::vector<float> Finish(std::vector<float> out, int rate) {
    Synth::FadeEdges(out, rate, 0.002f, 0.02f);
    return out;
}

}  // namespace

// One random factor scales all four pitches of the whinny, so its intervals stay the same while
// the whole call moves up or down by at most 4 %: the classic top of 1250 Hz lands between 1200
// and 1300 Hz. An index other than 1 or 2 gives the classic whinny.
std::vector<float> HorseSounds::Greeting(Synth& synth, int index) {
    const float k = synth.Range(0.96f, 1.04f);  // this horse's own pitch
    Vocal::Settings v;
    switch (index) {
        case 1:  // bright and eager
            v = Whinny(1.0f, 800.0f * k, 1450.0f * k, 900.0f * k, 520.0f * k, 13.0f, 0.07f);
            // Whinny returns a complete Settings that replaces `v`, so extra fields such as this
            // one have to be set after the call.
            v.formantScale = 1.1f;
            break;
        case 2:  // long and deep, a rolling tail
            v = Whinny(1.7f, 520.0f * k, 1050.0f * k, 480.0f * k, 300.0f * k, 9.0f, 0.1f);
            v.formantScale = 0.92f;
            v.breath = 0.18f;
            v.roughness = 1.3f;
            break;
        default:  // the classic whinny
            v = Whinny(1.35f, 650.0f * k, 1250.0f * k, 620.0f * k, 400.0f * k, 11.0f, 0.08f);
            break;
    }
    return Finish(Vocal::Sing(synth, v), synth.rate());
}

std::vector<float> HorseSounds::Snort(Synth& synth) {
    const float seconds = 0.6f;
    std::vector<float> out = synth.Noise(seconds, NoiseColour::kPink);
    // The lips flap in the air stream: a fast, uneven flutter.
    std::vector<float> flap(out.size(), 0.0f);
    Oscillator(Waveform::kSine, synth.rate()).Add(flap, synth.Range(24.0f, 32.0f), 1.0f);
    // Squaring the sine makes two pulses per cycle, so 24 to 32 Hz flutters 48 to 64 times a
    // second. The gain moves between 0.35 and 1, so the breath never stops fully between flaps.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= 0.35f + 0.65f * flap[i] * flap[i];
    Biquad(FilterType::kBandPass, synth.rate(), synth.Range(650.0f, 800.0f), 1.1f).Process(out);
    // The hiss joins after the band-pass, which would otherwise remove much of what lies above
    // 2500 Hz, and after the flutter, so it stays steady. The Shape below then fades both layers
    // together.
    AddNoise(synth, out, 0.0f, seconds, NoiseColour::kWhite, FilterType::kHighPass, Breakpoints::Constant(2500.0f), 0.7f,
             Breakpoints{{0.0f, 0.0f}, {0.05f, 0.12f}, {0.5f, 0.0f}});
    synth.Shape(out, Breakpoints{{0.0f, 0.0f}, {0.03f, 1.0f}, {0.2f, 0.8f}, {seconds, 0.0f}});
    return Finish(std::move(out), synth.rate());
}

std::vector<float> HorseSounds::Nicker(Synth& synth) {
    Vocal::Settings v;
    v.seconds = 0.9f;
    v.pitch = Breakpoints{{0.0f, 150.0f}, {0.9f, 118.0f}};
    v.vibrato = Breakpoints::Constant(0.01f);
    v.vibratoHz = 6.0f;
    v.loudness = Breakpoints{{0.0f, 0.0f}, {0.04f, 1.0f}, {0.6f, 0.7f}, {0.9f, 0.0f}};
    v.formantScale = 0.6f;
    v.breath = 0.25f;
    std::vector<float> out = Vocal::Sing(synth, v);
    // The chuckle: the voice comes in pulses, nine a second.
    std::vector<float> pulse(out.size(), 0.0f);
    // Starting three quarters into the cycle puts the sine at -1, where the pulse gain is 0, so
    // the first chuckle swells up from silence.
    Oscillator(Waveform::kSine, synth.rate(), 0.75f).Add(pulse, 9.0f, 1.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Maps the sine from -1..1 to 0..1; squaring it then narrows the pulses and lengthens the
        // gaps, as a halfway value of 0.5 becomes a gain of 0.25.
        const float p = 0.5f + 0.5f * pulse[i];
        out[i] *= p * p;
    }
    return Finish(std::move(out), synth.rate());
}

// A whinny cut to 0.7 s, with its top at about 0.06 s and shallow vibrato. The shared factor
// varies the pitch by up to 3 % from one rendering to another.
std::vector<float> HorseSounds::ShortNeigh(Synth& synth) {
    const float k = synth.Range(0.97f, 1.03f);
    Vocal::Settings v = Whinny(0.7f, 700.0f * k, 1150.0f * k, 800.0f * k, 600.0f * k, 12.0f, 0.05f);
    return Finish(Vocal::Sing(synth, v), synth.rate());
}

std::vector<float> HorseSounds::Call(Synth& synth) {
    Vocal::Settings v = Whinny(1.5f, 700.0f, 1350.0f, 700.0f, 480.0f, 11.0f, 0.07f);
    std::vector<float> voice = Vocal::Sing(synth, v);
    // The 1.5 s voice leaves 0.9 s for echoes. Repeats start 0.3 s apart, so the third one ends
    // exactly at 2.4 s; anything later is cut where it is already faint, each repeat having 35 %
    // of the level before it.
    std::vector<float> out(synth.Frames(2.4f), 0.0f);
    Synth::Mix(out, voice, 0, 1.0f);
    // Echo adds only the repeats, which is why the dry voice is mixed in first. It reads from
    // `voice` rather than `out`, so the two buffers must stay separate.
    Echo(synth.rate(), 0.3f, 0.35f, 3000.0f).Add(voice, out, 0.5f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> HorseSounds::Death(Synth& synth) {
    Vocal::Settings v;
    v.seconds = 2.2f;
    v.pitch = Breakpoints{{0.0f, 950.0f}, {0.1f, 1100.0f}, {0.5f, 800.0f}, {1.2f, 420.0f}, {1.9f, 200.0f}, {2.2f, 150.0f}};
    v.vibrato = Breakpoints{{0.0f, 0.02f}, {1.0f, 0.08f}, {2.2f, 0.12f}};
    v.vibratoHz = 7.0f;
    v.loudness = Breakpoints{{0.0f, 0.0f}, {0.05f, 1.0f}, {1.0f, 0.8f}, {1.8f, 0.4f}, {2.2f, 0.0f}};
    v.breath = 0.2f;
    v.roughness = 1.6f;
    // Longer than the 2.2 s voice because the thud starts at 1.95 s and its noise runs on to 2.45
    // s.
    std::vector<float> out(synth.Frames(2.8f), 0.0f);
    Synth::Mix(out, Vocal::Sing(synth, v), 0, 1.0f);
    // The body meets the ground.
    synth.AddTone(out, 1.95f, Synth::Tone::Slide(85.0f, 35.0f, 0.25f, 0.4f, 1.2f));
    // Shares its 1.95 s onset with the tone above; move both together or the impact splits in two.
    // The gain starts at 0.8 with no rise, giving a hard edge, while the voice is down to about a
    // quarter and still fading.
    AddNoise(synth, out, 1.95f, 0.5f, NoiseColour::kBrown, FilterType::kLowPass, Breakpoints::Constant(350.0f), 0.7f,
             Breakpoints{{0.0f, 0.8f}, {0.5f, 0.0f}});
    return Finish(std::move(out), synth.rate());
}

// Pitches are fixed here, without the random factor of Greeting, so each member keeps its own
// register. A number outside 2 to 4 gives the first mate.
std::vector<float> HorseSounds::Family(Synth& synth, int familyNumber) {
    Vocal::Settings v;
    switch (familyNumber) {
        case 2:  // the deeper mate, throaty
            v = Whinny(1.25f, 520.0f, 900.0f, 450.0f, 350.0f, 8.5f, 0.07f);
            v.formantScale = 0.95f;
            v.breath = 0.2f;
            v.roughness = 1.3f;
            break;
        case 3:  // a foal: small, squeaky
            v = Whinny(0.75f, 950.0f, 1600.0f, 1000.0f, 900.0f, 14.0f, 0.05f);
            v.formantScale = 1.4f;
            break;
        case 4: {  // the other foal calls twice, quickly
            v = Whinny(0.35f, 1000.0f, 1700.0f, 1300.0f, 1150.0f, 15.0f, 0.04f);
            v.formantScale = 1.35f;
            std::vector<float> out(synth.Frames(0.85f), 0.0f);
            Synth::Mix(out, Vocal::Sing(synth, v), 0, 1.0f);
            // The second call starts 0.07 s after the first has ended and is slightly quieter. It
            // is over by 0.77 s, within the 0.85 s buffer.
            Synth::Mix(out, Vocal::Sing(synth, v), static_cast<long>(synth.Frames(0.42f)), 0.85f);
            return Finish(std::move(out), synth.rate());
        }
        default:  // 1: the bright mate
            v = Whinny(1.1f, 700.0f, 1150.0f, 650.0f, 480.0f, 10.0f, 0.05f);
            v.formantScale = 1.08f;
            break;
    }
    return Finish(Vocal::Sing(synth, v), synth.rate());
}

std::vector<float> HorseSounds::Attack(Synth& synth, int index) {
    struct Swing {
        float peakHz;    // where the whoosh is brightest
        float hitAt;     // seconds
        float thumpHz;   // start of the impact's pitch drop
        float crack;     // level of the sharp top of the hit
    };
    static constexpr Swing kSwings[] = {{2200.0f, 0.28f, 140.0f, 0.5f},   // a swinging kick
                                        {3200.0f, 0.22f, 180.0f, 0.8f},   // a fast, sharp strike
                                        {1400.0f, 0.33f, 100.0f, 0.35f}}; // a heavy stomp
    // The clamp keeps the table lookup in range for an index outside 0..2.
    const Swing& s = kSwings[std::clamp(index, 0, 2)];
    std::vector<float> out(synth.Frames(0.8f), 0.0f);
    // The whoosh is timed from the hit: for the kick, which lands at 0.28 s, it is loudest at
    // about 0.17 s, brightest at about 0.18 s, down to 0.35 at the impact and gone by 0.40 s.
    AddNoise(synth, out, 0.0f, s.hitAt + 0.12f, NoiseColour::kPink, FilterType::kBandPass,
             Breakpoints{{0.0f, 300.0f}, {s.hitAt * 0.65f, s.peakHz}, {s.hitAt + 0.1f, 500.0f}}, 1.4f,
             Breakpoints{{0.0f, 0.0f}, {s.hitAt * 0.6f, 1.0f}, {s.hitAt, 0.35f}, {s.hitAt + 0.12f, 0.0f}});
    synth.AddTone(out, s.hitAt, Synth::Tone::Slide(s.thumpHz, s.thumpHz * 0.3f, 0.15f, index == 2 ? 0.35f : 0.22f, 1.1f));
    // The impact has three layers with one onset: the falling thump above, this 20 ms crack and
    // the 60 ms mid-range knock below.
    AddNoise(synth, out, s.hitAt, 0.02f, NoiseColour::kWhite, FilterType::kHighPass, Breakpoints::Constant(2000.0f), 0.7f,
             Breakpoints{{0.0f, s.crack}, {0.02f, 0.0f}});
    AddNoise(synth, out, s.hitAt, 0.06f, NoiseColour::kPink, FilterType::kBandPass, Breakpoints::Constant(500.0f), 1.0f,
             Breakpoints{{0.0f, 0.9f}, {0.06f, 0.0f}});
    if (index == 2) {  // the effort of the stomp: a short grunt
        Vocal::Settings grunt;
        grunt.seconds = 0.25f;
        grunt.pitch = Breakpoints{{0.0f, 180.0f}, {0.25f, 140.0f}};
        grunt.loudness = Breakpoints{{0.0f, 0.0f}, {0.03f, 0.5f}, {0.25f, 0.0f}};
        grunt.formantScale = 0.7f;
        grunt.breath = 0.4f;
        // Mixed in at the start, not at the hit: the grunt lasts 0.25 s and is over before the
        // stomp lands at 0.33 s.
        Synth::Mix(out, Vocal::Sing(synth, grunt), 0, 0.5f);
    }
    // The peak is levelled before saturating so that the drive of 1.5 bites equally on each swing,
    // however loud its layers add up to be.
    Synth::Normalise(out, 0.0f);
    Synth::Saturate(out, 1.5f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> HorseSounds::Gallop(Synth& synth) {
    constexpr float kStride = 0.42f;  // seconds per stride
    constexpr int kStrides = 4;
    static constexpr float kBeats[3][2] = {{0.0f, 0.8f}, {0.085f, 0.9f}, {0.17f, 1.0f}};  // time, level
    std::vector<float> out(synth.Frames(kStride * kStrides), 0.0f);
    for (int stride = 0; stride < kStrides; ++stride) {
        for (const auto& beat : kBeats) {
            // The jitter of 6 ms either way is small against the 85 ms between beats, so hooves
            // never swap order. The first beat can fall just before 0, hence the clamp on the
            // thump's position.
            const float at = kStride * static_cast<float>(stride) + beat[0] + synth.Range(-0.006f, 0.006f);
            const float level = beat[1] * synth.Range(0.85f, 1.0f);
            Synth::Tone hoof = Synth::Tone::Slide(synth.Range(110.0f, 140.0f), 55.0f, 0.05f, 0.07f, level);
            Synth::Mix(out, synth.Render(hoof), static_cast<long>(synth.Frames(std::max(0.0f, at))), 1.0f, true);
            AddNoise(synth, out, at, 0.06f, NoiseColour::kPink, FilterType::kBandPass,
                     Breakpoints::Constant(synth.Range(1200.0f, 2200.0f)), 1.0f,
                     Breakpoints{{0.0f, 0.5f * level}, {0.06f, 0.0f}}, true);
            AddNoise(synth, out, at, 0.004f, NoiseColour::kWhite, FilterType::kHighPass, Breakpoints::Constant(3000.0f),
                     0.7f, Breakpoints{{0.0f, 0.3f * level}, {0.004f, 0.0f}}, true);
        }
    }
    std::vector<float> scuff(out.size(), 0.0f);
    synth.noise().Add(scuff, NoiseColour::kBrown, 0.08f);
    // The final argument filters the buffer as a loop, so that the filter's start-up does not mark
    // the seam.
    synth.Filter(scuff, FilterType::kLowPass, Breakpoints::Constant(400.0f), 0.7f, true);
    Synth::Mix(out, scuff, 0, 1.0f);
    return out;
}

std::vector<float> HorseSounds::Wings(Synth& synth) {
    constexpr float kBeat = 0.45f;  // seconds per wing beat
    constexpr int kBeats = 4;
    std::vector<float> out(synth.Frames(kBeat * kBeats), 0.0f);
    for (int b = 0; b < kBeats; ++b) {
        // Within a beat the downstroke runs to 0.28 s, a low thump enters at 0.08 s, and the
        // upstroke swells from 0.25 s to 0.43 s, overlapping the downstroke's tail slightly. That
        // leaves 0.02 s before the next beat.
        const float at = kBeat * static_cast<float>(b);
        const float level = synth.Range(0.85f, 1.0f);
        // Downstroke: air pushed hard, brightening as the wing sweeps; then a soft upstroke.
        AddNoise(synth, out, at, 0.3f, NoiseColour::kPink, FilterType::kLowPass,
                 Breakpoints{{0.0f, 250.0f}, {0.12f, 1600.0f}, {0.28f, 350.0f}}, 0.9f,
                 Breakpoints{{0.0f, 0.0f}, {0.1f, level}, {0.28f, 0.0f}}, true);
        Synth::Mix(out, synth.Render(Synth::Tone::Slide(90.0f, 55.0f, 0.1f, 0.12f, 0.5f * level)),
                   static_cast<long>(synth.Frames(at + 0.08f)), 1.0f, true);
        AddNoise(synth, out, at + 0.25f, 0.18f, NoiseColour::kPink, FilterType::kBandPass, Breakpoints::Constant(900.0f),
                 0.8f, Breakpoints{{0.0f, 0.0f}, {0.08f, 0.35f * level}, {0.18f, 0.0f}}, true);
    }
    std::vector<float> wind(out.size(), 0.0f);
    synth.noise().Add(wind, NoiseColour::kBrown, 0.2f);
    synth.Filter(wind, FilterType::kBandPass, Breakpoints::Constant(500.0f), 0.5f, true);
    Synth::Mix(out, wind, 0, 1.0f);
    return out;
}

std::vector<float> HorseSounds::Drink(Synth& synth) {
    constexpr float kSeconds = 1.6f;  // two gulps; the lapping runs at 5 Hz, 8 laps a loop
    std::vector<float> out(synth.Frames(kSeconds), 0.0f);
    std::vector<float> water(out.size(), 0.0f);
    synth.noise().Add(water, NoiseColour::kPink, 0.5f);
    synth.Filter(water, FilterType::kBandPass, Breakpoints::Constant(1200.0f), 2.0f, true);
    std::vector<float> lap(out.size(), 0.0f);
    // 5 Hz over 1.6 s is exactly 8 cycles, so the lapping meets itself at the seam. A change to
    // either number must keep their product whole.
    Oscillator(Waveform::kSine, synth.rate()).Add(lap, 5.0f, 1.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float l = 0.5f + 0.5f * lap[i];
        water[i] *= l * l;
    }
    Synth::Mix(out, water, 0, 1.0f);
    // The gulps are 0.8 s apart, half the loop, so they stay evenly spaced across the seam too,
    // apart from the jitter of up to 0.03 s.
    for (float at : {0.3f, 1.1f}) {
        at += synth.Range(-0.03f, 0.03f);
        synth.AddTone(out, at, Synth::Tone::Slide(220.0f, 480.0f, 0.05f, 0.12f, 0.7f), true);   // the bubble rising
        synth.AddTone(out, at + 0.12f, Synth::Tone::Slide(300.0f, 150.0f, 0.1f, 0.1f, 0.6f), true);  // the swallow
    }
    return out;
}

std::vector<float> HorseSounds::Eat(Synth& synth) {
    std::vector<float> out(synth.Frames(0.8f), 0.0f);
    for (float at : {0.0f, 0.25f, 0.5f}) {
        std::vector<float> crunch = synth.Noise(0.14f, NoiseColour::kWhite);
        // Breaking fibres: the noise comes in tiny grains of random strength.
        const std::size_t grain = synth.Frames(0.003f);
        for (std::size_t g = 0; g < crunch.size(); g += grain) {
            // Squaring the random strength favours weak grains: half of them end up below a gain
            // of 0.25, so a few loud snaps stand out.
            const float r = synth.Range(0.0f, 1.0f);
            for (std::size_t i = g; i < std::min(crunch.size(), g + grain); ++i) crunch[i] *= r * r;
        }
        // Filtering after the grains are cut softens the steps between them, and a new centre
        // frequency for each munch keeps the three from sounding alike.
        Biquad(FilterType::kBandPass, synth.rate(), synth.Range(1500.0f, 3000.0f), 0.9f).Process(crunch);
        synth.Shape(crunch, Breakpoints{{0.0f, 0.0f}, {0.01f, 1.0f}, {0.14f, 0.0f}});
        Synth::Mix(out, crunch, static_cast<long>(synth.Frames(at)), 1.0f);
        synth.AddTone(out, at, Synth::Tone::Slide(180.0f, 110.0f, 0.05f, 0.06f, 0.4f));
    }
    return Finish(std::move(out), synth.rate());
}

}  // namespace velmora
