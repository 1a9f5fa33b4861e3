#include "world/sound/MusicRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/sound/Echo.h"
#include "world/sound/Instruments.h"
#include "world/sound/Oscillator.h"
#include "world/sound/OnePole.h"
#include "world/sound/Reverb.h"

namespace velmora {

namespace {

struct Chord {
    int root;    // semitones above the key's tonic
    bool minor;  // minor or major triad
};

// Left and right buses of one loop (planar), interleaved at the end.
struct Stereo {
    std::vector<float> left, right;
    // Room for both sides is kept in `left`, so that Interleaved() needs no new buffer.
    explicit Stereo(std::size_t frames) : right(frames, 0.0f) {
        left.reserve(2 * frames);
        left.resize(frames, 0.0f);
    }
    void Add(std::span<const float> mono, long at, float gainLeft, float gainRight) {
        if (gainLeft != 0.0f) Synth::Mix(left, mono, at, gainLeft, true);
        if (gainRight != 0.0f) Synth::Mix(right, mono, at, gainRight, true);
    }
    // Repeats a shorter cycle (a few bars) over this whole loop.
    void AddTiled(std::span<const float> cycleLeft, std::span<const float> cycleRight, float gain) {
        for (std::size_t at = 0; at < left.size(); at += cycleLeft.size()) {
            Synth::Mix(left, cycleLeft, static_cast<long>(at), gain);
            Synth::Mix(right, cycleRight, static_cast<long>(at), gain);
        }
    }
    // Interleaves in place, from the back: frame i lands at 2i and 2i + 1, never on a left
    // sample not yet moved. The bus is spent afterwards.
    std::vector<float> Interleaved() && {
        const std::size_t n = left.size();
        left.resize(2 * n);
        for (std::size_t i = n; i-- > 0;) {
            left[2 * i + 1] = right[i];
            left[2 * i] = left[i];
        }
        right = {};
        return std::move(left);
    }
};

// A stereo cycle made at rate / factor, brought up to the full rate and added round and
// round the loop (the loop holds a whole number of cycles); a gentle low-pass at `cleanHz`
// takes off what the interpolation mirrors above the slow rate's Nyquist frequency
// (0: none; at half the rate the interpolation alone keeps those mirrors faint). One
// scratch side at a time: long loops are mostly memory.
void AddUpsampled(Stereo& loop, const Stereo& slow, int factor, int rate, float cleanHz) {
    const std::size_t frames = slow.left.size() * static_cast<std::size_t>(factor);
    for (int side = 0; side < 2; ++side) {
        std::vector<float> up = Synth::Upsample(side == 0 ? slow.left : slow.right, factor, frames, true);
        if (cleanHz > 0.0f) OnePole(FilterType::kLowPass, rate, cleanHz).ProcessLoop(up);
        std::vector<float>& bus = side == 0 ? loop.left : loop.right;
        for (std::size_t at = 0; at < bus.size(); at += frames) Synth::Mix(bus, up, static_cast<long>(at), 1.0f);
    }
}

// Every other frame of a loop, each the mean of a pair: half the rate, for the wet paths.
std::vector<float> Halved(std::span<const float> full) {
    std::vector<float> half(full.size() / 2);
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * (full[2 * i] + full[2 * i + 1]);
    return half;
}

// A reverb's wet sound holds little above a few kilohertz and its tail is most of its cost,
// so it runs at half the rate on a half-rate send, and its two sides are brought up and
// added to the loop.
// `slow` may already hold other half-rate wet sound (echoes) to come up with it.
void AddReverbLoop(Stereo& loop, Stereo slow, std::span<const float> halfSend, int rate, float decay, float damping,
                   float size, float wet) {
    Reverb(rate / 2, decay, damping, size).AddLoop(halfSend, slow.left, slow.right, wet);
    AddUpsampled(loop, slow, 2, rate, 0.0f);
}
void AddReverbLoop(Stereo& loop, std::span<const float> halfSend, int rate, float decay, float damping, float size,
                   float wet) {
    AddReverbLoop(loop, Stereo(halfSend.size()), halfSend, rate, decay, damping, size, wet);
}

// The chord's tones as MIDI notes folded into [low, low + 12).
std::array<int, 3> Voicing(int tonic, const Chord& chord, int low) {
    const int intervals[3] = {0, chord.minor ? 3 : 4, 7};
    std::array<int, 3> notes{};
    for (int i = 0; i < 3; ++i) {
        const int pitchClass = (((tonic + chord.root + intervals[i] - low) % 12) + 12) % 12;
        notes[static_cast<std::size_t>(i)] = low + pitchClass;
    }
    return notes;
}

int FoldInto(int note, int low) { return low + (((note - low) % 12) + 12) % 12; }

// How a chord's pads sound: every note is a pair of voices tuned `flat` and `sharp` of it,
// the flat one on the left and the sharp one on the right, each leaking `bleed` of itself
// to the other side.
struct PadSound {
    Waveform wave;
    float flat, sharp;            // pitch factors of the pair
    float held, attack, release;  // seconds
    float gain;
    float bleed;
};

void AddPadPairs(Stereo& bus, const Synth& synth, const PadSound& pad, const std::array<int, 3>& notes, long at) {
    for (int note : notes) {
        const float hz = Synth::MidiHz(static_cast<float>(note));
        auto voice = [&](float factor) {
            return Instruments::Pad(synth, pad.wave, hz * factor, pad.held, pad.attack, pad.release, pad.gain);
        };
        bus.Add(voice(pad.flat), at, 1.0f, pad.bleed);
        bus.Add(voice(pad.sharp), at, pad.bleed, 1.0f);
    }
}

// A melody walking over a pentatonic scale, in scale steps (mostly small ones).
struct Walker {
    const int* scale;  // 5 semitone offsets
    int base;          // MIDI note of step 0
    int low, high;     // allowed steps
    int at;            // current step
    int Note() const { return base + 12 * (at / 5) + scale[at % 5]; }
    void Step(Synth& synth) {
        static constexpr int kMoves[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
        at = std::clamp(at + kMoves[synth.Range(0, 9)], low, high);
    }
};

constexpr int kMajorPentatonic[5] = {0, 2, 4, 7, 9};
constexpr int kMinorPentatonic[5] = {0, 3, 5, 7, 10};

}  // namespace

std::vector<float> MusicRecipes::Day(Synth& synth) {
    const int rate = synth.rate();
    constexpr int kBpm = 100;
    constexpr int kBars = 8;
    constexpr int kCycleBars = 4;  // the chord progression's length
    const std::size_t beat = static_cast<std::size_t>(rate) * 60 / kBpm;
    const std::size_t bar = 4 * beat;
    const float beatSec = 60.0f / kBpm;
    const float barSec = 4.0f * beatSec;

    static constexpr int kTonics[] = {60, 62, 65, 67};  // C, D, F or G major
    const int tonic = kTonics[synth.Range(0, 4)];
    static constexpr Chord I{0, false}, IV{5, false}, V{7, false}, vi{9, true}, ii{2, true};
    static constexpr std::array<std::array<Chord, kCycleBars>, 5> kProgressions{{
        {I, V, vi, IV}, {I, vi, IV, V}, {vi, IV, I, V}, {I, IV, vi, V}, {I, ii, IV, V}}};
    const auto& progression = kProgressions[static_cast<std::size_t>(synth.Range(0, 5))];

    // Pads and bass for one pass of the progression, then tiled over the loop. They hold
    // nothing above a few kilohertz, so they are made at a quarter of the rate.
    constexpr int kSlow = 4;
    Synth slow = synth.Slower(kSlow);
    const std::size_t slowBar = bar / kSlow;
    Stereo slowCycle(slowBar * kCycleBars);
    for (int b = 0; b < kCycleBars; ++b) {
        const Chord& chord = progression[static_cast<std::size_t>(b)];
        const long at = static_cast<long>(slowBar) * b;
        AddPadPairs(slowCycle, slow, {Waveform::kSaw, 0.9965f, 1.0035f, barSec - 0.1f, 0.35f, 0.9f, 0.2f, 0.0f},
                    Voicing(tonic, chord, 55), at);
        const int bass = FoldInto(tonic + chord.root, 36);
        const float bassHz = Synth::MidiHz(static_cast<float>(bass));
        const float fifthHz = Synth::MidiHz(static_cast<float>(bass + 7));
        const long slowBeat = static_cast<long>(beat / kSlow);
        slowCycle.Add(Instruments::Pluck(slow, bassHz, 0.9f, 0.55f), at, 1.0f, 1.0f);
        slowCycle.Add(Instruments::Pluck(slow, bassHz, 0.5f, 0.45f), at + 2 * slowBeat, 1.0f, 1.0f);
        slowCycle.Add(Instruments::Pluck(slow, fifthHz, 0.4f, 0.35f), at + 3 * slowBeat + slowBeat / 2, 1.0f, 1.0f);
    }
    for (auto* side : {&slowCycle.left, &slowCycle.right}) {
        OnePole(FilterType::kLowPass, slow.rate(), 1500.0f).ProcessLoop(*side);
        Biquad(FilterType::kLowPass, slow.rate(), 2400.0f, 0.7f).ProcessLoop(*side);
    }

    // One bar of light beat: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
    std::vector<float> drums(bar, 0.0f);
    const std::vector<float> kick = Instruments::Kick(synth, 0.55f);
    const std::vector<float> snare = Instruments::Snare(synth, 0.25f);
    Synth::Mix(drums, kick, 0, 1.0f, true);
    Synth::Mix(drums, kick, static_cast<long>(2 * beat), 1.0f, true);
    if (synth.Range(0, 2) == 1) Synth::Mix(drums, kick, static_cast<long>(2 * beat + beat / 2), 0.6f, true);
    Synth::Mix(drums, snare, static_cast<long>(beat), 1.0f, true);
    Synth::Mix(drums, snare, static_cast<long>(3 * beat), 1.0f, true);
    for (int e = 0; e < 8; ++e)
        Synth::Mix(drums, Instruments::HiHat(synth, e % 2 == 1 ? 0.06f : 0.035f, e % 2 == 1 ? 0.14f : 0.09f),
                   static_cast<long>(e * beat / 2), 1.0f, true);

    Stereo loop(bar * kBars);
    AddUpsampled(loop, slowCycle, kSlow, rate, 3000.0f);
    loop.AddTiled(drums, drums, 1.0f);

    // The melody runs over all eight bars: a rhythm per bar, a walk over the scale, and the
    // last note back on the tonic so the loop closes where it began.
    static constexpr std::array<std::uint8_t, 6> kRhythms{
        0b10101010, 0b10110110, 0b10001010, 0b11010100, 0b10100011, 0b10010010};
    Walker walk{kMajorPentatonic, tonic + 12, 0, 9, synth.Range(2, 6)};
    std::vector<float> melody(loop.left.size(), 0.0f);
    const float eighth = beatSec / 2.0f;
    for (int b = 0; b < kBars; ++b) {
        std::uint8_t rhythm = kRhythms[static_cast<std::size_t>(synth.Range(0, 6))];
        if (b == kBars - 1) rhythm = 0b10100000;  // a short closing figure
        for (int slot = 0; slot < 8; ++slot) {
            if (!(rhythm & (0x80 >> slot))) continue;
            int length = 1;
            while (slot + length < 8 && !(rhythm & (0x80 >> (slot + length)))) ++length;
            walk.Step(synth);
            if (b == kBars - 1 && slot > 0) walk.at = 5;  // the tonic, an octave up
            const float hz = Synth::MidiHz(static_cast<float>(walk.Note()));
            const float ring = std::min(0.25f + eighth * static_cast<float>(length), 1.1f);
            const long at = static_cast<long>(bar) * b + static_cast<long>(slot * beat / 2);
            Synth::Mix(melody, Instruments::Pluck(synth, hz, ring, 0.5f), at, 1.0f, true);
            if (slot % 4 == 0) Synth::Mix(melody, Instruments::Bell(synth, hz * 2.0f, 0.5f, 0.12f), at, 1.0f, true);
        }
    }
    loop.Add(melody, 0, 0.8f, 1.0f);

    std::vector<float> send = melody;
    Synth::Mix(send, loop.left, 0, 0.12f);
    AddReverbLoop(loop, Halved(send), rate, 1.8f, 0.4f, 1.0f, 0.35f);
    return std::move(loop).Interleaved();
}

std::vector<float> MusicRecipes::Night(Synth& synth) {
    const int rate = synth.rate();
    constexpr int kBpm = 60;
    constexpr int kBars = 6;
    constexpr int kCycleBars = 3;
    const std::size_t beat = static_cast<std::size_t>(rate) * 60 / kBpm;
    const std::size_t bar = 4 * beat;
    const float beatSec = 60.0f / kBpm;
    const float barSec = 4.0f * beatSec;

    static constexpr int kTonics[] = {57, 62, 64};  // A, D or E minor
    const int tonic = kTonics[synth.Range(0, 3)];
    static constexpr Chord i{0, true}, iv{5, true}, v{7, true}, III{3, false}, VI{8, false}, VII{10, false};
    static constexpr std::array<std::array<Chord, kCycleBars>, 4> kProgressions{
        {{i, VI, VII}, {i, iv, v}, {i, VI, iv}, {i, III, VII}}};
    const auto& progression = kProgressions[static_cast<std::size_t>(synth.Range(0, 4))];

    // Pads and bass, soft and dark: made at a quarter of the rate.
    constexpr int kSlow = 4;
    Synth slow = synth.Slower(kSlow);
    const std::size_t slowBar = bar / kSlow;
    Stereo slowCycle(slowBar * kCycleBars);
    for (int b = 0; b < kCycleBars; ++b) {
        const Chord& chord = progression[static_cast<std::size_t>(b)];
        const long at = static_cast<long>(slowBar) * b;
        AddPadPairs(slowCycle, slow, {Waveform::kTriangle, 0.997f, 1.003f, barSec - 0.3f, 1.4f, 2.2f, 0.22f, 0.3f},
                    Voicing(tonic, chord, 52), at);
        const float bassHz = Synth::MidiHz(static_cast<float>(FoldInto(tonic + chord.root, 33)));
        slowCycle.Add(Instruments::Pad(slow, Waveform::kSine, bassHz, barSec - 0.4f, 0.5f, 1.2f, 0.45f), at, 1.0f, 1.0f);
    }
    for (auto* side : {&slowCycle.left, &slowCycle.right})
        Biquad(FilterType::kLowPass, slow.rate(), 1100.0f, 0.7f).ProcessLoop(*side);
    Stereo loop(bar * kBars);
    AddUpsampled(loop, slowCycle, kSlow, rate, 2500.0f);

    // Air: soft band-passed noise swelling once a bar (one cycle of it, repeated).
    std::vector<float> air(bar * kCycleBars, 0.0f);
    synth.noise().Add(air, NoiseColour::kPink, 0.08f);
    synth.Filter(air, FilterType::kBandPass, Breakpoints::Constant(2600.0f), 0.6f, true);
    std::vector<Breakpoints::Point> swell;
    for (int b = 0; b <= kCycleBars; ++b) {
        swell.push_back({barSec * static_cast<float>(b), 0.3f});
        if (b < kCycleBars) swell.push_back({barSec * (static_cast<float>(b) + 0.6f), 1.0f});
    }
    synth.Shape(air, Breakpoints(std::move(swell)));
    std::vector<float> airLate(air.size(), 0.0f);
    Synth::Mix(airLate, air, static_cast<long>(bar / 2), 1.0f, true);
    Stereo airCycle(air.size());
    airCycle.Add(air, 0, 1.0f, 0.7f);
    airCycle.Add(airLate, 0, 0.7f, 1.0f);
    loop.AddTiled(airCycle.left, airCycle.right, 1.0f);

    // A slow flute line, a few long notes a bar; a faint chime every other bar. Nothing in
    // it needs more than half the rate.
    constexpr int kHalf = 2;
    Synth half = synth.Slower(kHalf);
    const std::size_t halfBeat = beat / kHalf;
    static constexpr std::array<std::array<float, 3>, 4> kRhythms{
        {{0.0f, 2.0f, -1.0f}, {0.0f, 1.5f, 3.0f}, {1.0f, 3.0f, -1.0f}, {0.0f, -1.0f, -1.0f}}};
    Walker walk{kMinorPentatonic, tonic + 12, 0, 8, synth.Range(2, 5)};
    std::vector<float> slowMelody(loop.left.size() / kHalf, 0.0f);
    for (int b = 0; b < kBars; ++b) {
        const long barAt = static_cast<long>(halfBeat) * 4 * b;
        const auto& rhythm = kRhythms[static_cast<std::size_t>(b == kBars - 1 ? 3 : synth.Range(0, 3))];
        for (std::size_t k = 0; k < rhythm.size() && rhythm[k] >= 0.0f; ++k) {
            const float next = k + 1 < rhythm.size() && rhythm[k + 1] >= 0.0f ? rhythm[k + 1] : 4.0f;
            walk.Step(synth);
            if (b == kBars - 1) walk.at = 5;
            const float hz = Synth::MidiHz(static_cast<float>(walk.Note()));
            const float held = (next - rhythm[k]) * beatSec * 0.8f;
            const long at = barAt + static_cast<long>(rhythm[k] * static_cast<float>(halfBeat));
            Synth::Mix(slowMelody, Instruments::Flute(half, hz, held, 0.45f), at, 1.0f, true);
        }
        if (b % 2 == 1) {
            const int top = Voicing(tonic, progression[static_cast<std::size_t>(b % kCycleBars)], 76)[2];
            Synth::Mix(slowMelody, Instruments::Bell(half, Synth::MidiHz(static_cast<float>(top)), 2.5f, 0.1f),
                       barAt + static_cast<long>(halfBeat * 2), 1.0f, true);
        }
    }
    // The flute comes up to the full rate together with the hall that hears it and, softer,
    // the pads (one cycle of them, brought to half rate).
    Stereo upper(slowMelody.size());
    upper.Add(slowMelody, 0, 1.0f, 0.75f);
    std::vector<float> send = slowMelody;
    const std::vector<float> pads = Synth::Upsample(slowCycle.left, kSlow / kHalf, bar * kCycleBars / kHalf, true);
    for (std::size_t at = 0; at < send.size(); at += pads.size()) Synth::Mix(send, pads, static_cast<long>(at), 0.3f);
    AddReverbLoop(loop, std::move(upper), send, rate, 3.8f, 0.45f, 1.3f, 0.55f);
    return std::move(loop).Interleaved();
}

std::vector<float> MusicRecipes::Cave(Synth& synth) {
    const int rate = synth.rate();
    constexpr float kSeconds = 24.0f;
    constexpr float kPeriod = 12.0f;  // the drone repeats twice a loop; the drips do not
    const std::size_t frames = static_cast<std::size_t>(kSeconds) * static_cast<std::size_t>(rate);
    const std::size_t period = static_cast<std::size_t>(kPeriod) * static_cast<std::size_t>(rate);

    // Every steady partial fits a whole number of cycles into the drone's period (an even
    // count, so the sub-octave and the fifth do too): the drone comes back to its start exactly.
    static constexpr float kRoots[] = {41.2f, 43.65f, 49.0f, 55.0f};  // E1, F1, G1, A1
    const int cycles = 2 * static_cast<int>(std::lround(kRoots[synth.Range(0, 4)] * kPeriod / 2.0f));
    auto hz = [&](int n) { return static_cast<float>(n) / kPeriod; };

    // The drone holds nothing above a few hundred hertz: made at an eighth of the rate.
    constexpr int kSlowDrone = 8;
    Synth slow = synth.Slower(kSlowDrone);
    const int slowRate = slow.rate();
    Stereo slowDrone(period / kSlowDrone);
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& bus = side == 0 ? slowDrone.left : slowDrone.right;
        // Two saws a cycle or two apart beat slowly against each other; each side differently.
        Oscillator(Waveform::kSaw, slowRate, synth.Range(0.0f, 1.0f)).Add(bus, hz(cycles), 0.35f);
        Oscillator(Waveform::kSaw, slowRate, synth.Range(0.0f, 1.0f)).Add(bus, hz(cycles + 1 + side), 0.3f);
        Oscillator(Waveform::kSine, slowRate).Add(bus, hz(cycles * 3 / 2), 0.12f);
        // The filter breathes open and shut once a period.
        const float s = static_cast<float>(side);
        slow.Filter(bus, FilterType::kLowPass,
                    Breakpoints{{0.0f, 170.0f}, {3.0f + s, 460.0f}, {6.0f, 190.0f}, {9.0f - s, 400.0f}, {kPeriod, 170.0f}},
                    2.2f, true);
        Oscillator(Waveform::kSine, slowRate).Add(bus, hz(cycles / 2), 0.4f);
        slow.Shape(bus, Breakpoints{{0.0f, 0.8f}, {4.0f, 1.0f}, {8.0f, 0.75f}, {kPeriod, 0.8f}});
    }
    // Rumble: deep noise in the drone's slow bus, round its period like the rest.
    std::vector<float> rumble(slowDrone.left.size(), 0.0f);
    slow.noise().Add(rumble, NoiseColour::kBrown, 0.35f);
    Biquad(FilterType::kLowPass, slowRate, 90.0f, 0.7f).ProcessLoop(rumble);
    Synth::Mix(slowDrone.left, rumble, 0, 1.0f);
    Synth::Mix(slowDrone.right, rumble, 0, 1.0f);
    Stereo loop(frames);
    AddUpsampled(loop, slowDrone, kSlowDrone, rate, 1200.0f);

    // Drips: a tiny upward pitch flick each, panned about, answered by echoes and the hall,
    // which hear them at half the rate (their ring is all under 5 kHz).
    Synth half = synth.Slower(2);
    std::vector<float> halfDrips(frames / 2, 0.0f);
    const int count = synth.Range(14, 23);
    for (int d = 0; d < count; ++d) {
        const float at = synth.Range(0.0f, kSeconds);
        const float f = synth.Range(900.0f, 2400.0f);
        const Synth::Tone drip = Synth::Tone::Slide(f, f * 1.7f, 0.025f, 0.09f, synth.Range(0.15f, 0.35f));
        const float pan = synth.Range(0.0f, 1.0f);
        loop.Add(synth.Render(drip), static_cast<long>(at * static_cast<float>(rate)), 1.0f - 0.6f * pan, 0.4f + 0.6f * pan);
        Synth::Mix(halfDrips, half.Render(drip), static_cast<long>(at * static_cast<float>(half.rate())), 1.0f, true);
    }
    Stereo wet(halfDrips.size());
    std::vector<float> echoes(halfDrips.size(), 0.0f);
    Echo(half.rate(), 0.41f, 0.5f, 2500.0f).AddLoop(halfDrips, echoes, 0.6f);
    wet.Add(echoes, 0, 0.6f, 1.0f);
    Synth::Mix(halfDrips, echoes, 0, 0.5f);
    AddReverbLoop(loop, std::move(wet), halfDrips, rate, 4.5f, 0.5f, 1.8f, 0.6f);
    return std::move(loop).Interleaved();
}

}  // namespace velmora
