/*
 * Renders short musical cues into mono float buffers, one static method per cue. Each method
 * allocates a silent buffer of fixed length in seconds, mixes notes into it at times counted from
 * its start, and returns it through Finish. Cues that want space pass the whole mix through Room
 * first; that has to precede Finish, or the reverb would put sound back onto the faded edges. The
 * Synth carries the sample rate and the random draws, so adding or reordering draws changes what
 * later ones yield for the same seed.
 */
#include "world/sound/JingleSounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/sound/Instruments.h"
#include "world/sound/OnePole.h"
#include "world/sound/Oscillator.h"
#include "world/sound/Reverb.h"

namespace velmora {

namespace {

// Takes fractional note numbers so that a key plus an offset can be passed straight in; adding 12
// doubles the frequency.
float Hz(float midi) { return Synth::MidiHz(midi); }

// Adds the note on top of what is already in the buffer, so overlapping notes and layers simply
// sum. The start time is in seconds and becomes a frame index at the Synth's own rate.
void Put(Synth& synth, std::vector<float>& out, float at, const std::vector<float>& note, float gain = 1.0f) {
    Synth::Mix(out, note, static_cast<long>(synth.Frames(at)), gain);
}

// A little room so the cues do not sound dry; the tail fits in the buffer.
void Room(Synth& synth, std::vector<float>& out, float decay, float wet) {
    // The reverb reads this copy while it writes to the mix; reading the mix itself would feed it
    // its own output. The empty span stands for the second side, which a mono cue does not have.
    const std::vector<float> dry = out;
    Reverb(synth.rate(), decay, 0.4f).Add(dry, out, {}, wet);
}

std::vector<float> Finish(std::vector<float> out, int rate) {
    // A 1 ms fade-in keeps the attack of the first note, while the 50 ms fade-out brings a still
    // ringing tail down to zero without a click.
    Synth::FadeEdges(out, rate, 0.001f, 0.05f);
    return out;
}

// A softened square lead note: bright enough for a beep, no buzz.
std::vector<float> Beep(Synth& synth, float hz, float held) {
    Synth::Tone tone;
    tone.wave = Waveform::kSquare;
    tone.pitch = Breakpoints::Constant(hz);
    tone.envelope = Envelope(0.004f, 0.05f, 0.8f, 0.03f);
    tone.held = held;
    tone.gain = 0.6f;
    std::vector<float> out = synth.Render(tone);
    // A square wave holds odd harmonics only. For an 880 Hz beep the third, 2640 Hz, stays under
    // the cut-off, while the fifth, 4400 Hz, and those above are softened.
    OnePole(FilterType::kLowPass, synth.rate(), 3000.0f).Process(out);
    return out;
}

// A timpani-like roll: `hits` tom strokes accelerating over `seconds`.
void Roll(Synth& synth, std::vector<float>& out, float at, float seconds, int hits, float hz, float gain) {
    for (int h = 0; h < hits; ++h) {
        // Runs from 0 at the first stroke to 1 at the last. The max keeps a single-stroke roll
        // from dividing by zero; that stroke then lands at the start with 60% of the gain.
        const float u = static_cast<float>(h) / static_cast<float>(std::max(1, hits - 1));
        // The square root crowds the strokes towards the end: 6 hits over 0.5 s fall at about 0,
        // 0.22, 0.32, 0.39, 0.45 and 0.5 s. The last one lands exactly at the end of the span, so
        // callers can aim it at the next downbeat.
        Put(synth, out, at + seconds * std::sqrt(u), Instruments::Tom(synth, hz, gain * (0.6f + 0.4f * u)));
    }
}

// Brass chord: one Brass note per pitch.
void Chord(Synth& synth, std::vector<float>& out, float at, std::initializer_list<float> midis, float held, float gain) {
    // The gain is per note and the notes sum, so a chord with more pitches is louder at the same
    // gain.
    for (float m : midis) Put(synth, out, at, Instruments::Brass(synth, Hz(m), held, gain));
}

}  // namespace

std::vector<float> JingleSounds::LevelUp(Synth& synth) {
    // The integer Range leaves out its upper bound, so the draw is -2 to 2 and the key 70 to 74.
    const float key = 72.0f + static_cast<float>(synth.Range(-2, 3));  // around C5
    static constexpr float kSteps[] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f, 19.0f};
    std::vector<float> out(synth.Frames(1.6f), 0.0f);
    float at = 0.0f;
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        // The closing note rings about three times as long as the others, so the run ends on a
        // held tone.
        const bool last = i + 1 == std::size(kSteps);
        const float hz = Hz(key + kSteps[i]);
        Put(synth, out, at, Instruments::Pluck(synth, hz, last ? 0.9f : 0.3f, 0.6f));
        Put(synth, out, at, Instruments::Bell(synth, hz, last ? 1.0f : 0.35f, 0.5f));
        at += 0.075f;
    }
    // Starts one step after the last note, which falls at 5 * 0.075 = 0.375 s, and glitters
    // between two and three octaves above the key.
    Put(synth, out, 0.45f, Instruments::Sparkle(synth, 0.5f, Hz(key + 24.0f), Hz(key + 36.0f), 8, true, 0.25f));
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::GameOver(Synth& synth) {
    const float key = 67.0f + static_cast<float>(synth.Range(-2, 2));  // around G4
    // From G4 these give G4, E flat 4, C4 and G3, the notes of a C minor triad.
    static constexpr float kSteps[] = {0.0f, -4.0f, -7.0f, -12.0f};  // down a minor arpeggio
    std::vector<float> out(synth.Frames(2.3f), 0.0f);
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        const bool last = i + 1 == std::size(kSteps);
        const float hz = Hz(key + kSteps[i]);
        Synth::Tone tone;
        tone.wave = Waveform::kTriangle;
        // Each tone sags a little; the last one sags a semitone and wavers.
        tone.pitch = last ? Breakpoints{{0.0f, hz}, {0.5f, hz}, {1.1f, hz * 0.944f}}
                          : Breakpoints{{0.0f, hz}, {0.3f, hz * 0.985f}};
        tone.vibratoHz = last ? 5.0f : 0.0f;
        tone.vibratoDepth = last ? 0.01f : 0.0f;
        tone.envelope = Envelope(0.01f, 0.3f, 0.7f, last ? 0.4f : 0.1f);
        // With notes 0.36 s apart, 0.27 s held plus 0.1 s of release just bridges the gap. The
        // last starts at 1.08 s and, after 0.8 s held and 0.4 s of release, ends at 2.28 s, inside
        // the 2.3 s buffer.
        tone.held = last ? 0.8f : 0.27f;
        tone.gain = 0.7f;
        std::vector<float> note = synth.Render(tone);
        // Copied after the pitch, vibrato and envelope are set, so that the quiet square layer
        // bends and fades exactly with the triangle.
        Synth::Tone body = tone;
        body.wave = Waveform::kSquare;
        body.gain = 0.15f;
        // Joined before the low-pass, so that one filter rounds off both layers.
        Synth::Mix(note, synth.Render(body), 0, 1.0f);
        OnePole(FilterType::kLowPass, synth.rate(), 2200.0f).Process(note);
        Put(synth, out, 0.36f * static_cast<float>(i), note);
    }
    Room(synth, out, 1.2f, 0.15f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::HomeComplete(Synth& synth) {
    const float key = 67.0f + static_cast<float>(synth.Range(-2, 3));
    static constexpr float kSteps[] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f};
    std::vector<float> out(synth.Frames(2.6f), 0.0f);
    for (std::size_t i = 0; i < std::size(kSteps); ++i)
        Put(synth, out, 0.1f * static_cast<float>(i), Instruments::Pluck(synth, Hz(key + kSteps[i]), 1.2f, 0.5f));
    // The chord enters one step after the last pluck at 0.4 s and gathers the arpeggio into a
    // major triad, with its root doubled an octave below.
    for (float step : {-12.0f, 0.0f, 4.0f, 7.0f})
        Put(synth, out, 0.5f, Instruments::Pad(synth, Waveform::kTriangle, Hz(key + step), 1.0f, 0.08f, 0.8f, 0.3f));
    Put(synth, out, 0.5f, Instruments::Bell(synth, Hz(key + 24.0f), 1.6f, 0.35f));
    Put(synth, out, 0.6f, Instruments::Sparkle(synth, 0.8f, Hz(key + 24.0f), Hz(key + 36.0f), 10, false, 0.2f));
    Room(synth, out, 1.5f, 0.25f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::Sparkle(Synth& synth) {
    std::vector<float> out(synth.Frames(1.2f), 0.0f);
    Put(synth, out, 0.0f, Instruments::Bell(synth, Hz(84.0f + static_cast<float>(synth.Range(0, 3))), 0.6f, 0.5f));
    // The class name is needed: a bare Sparkle here would find this very method. The frequencies
    // are fixed and do not follow the bell's drawn pitch.
    Put(synth, out, 0.05f, Instruments::Sparkle(synth, 0.6f, 1500.0f, 6000.0f, 12, true, 0.6f));
    Room(synth, out, 0.8f, 0.2f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::BookChime(Synth& synth) {
    const float key = 88.0f + static_cast<float>(synth.Range(-2, 2));  // around E6
    std::vector<float> out(synth.Frames(2.2f), 0.0f);
    Put(synth, out, 0.0f, Instruments::Bell(synth, Hz(key), 1.5f, 0.7f));
    // Near E6, about 1319 Hz, the factor 1.004 puts the two bells some 5 Hz apart, so they beat
    // about five times a second. The second is quieter, so the dips never reach silence.
    Put(synth, out, 0.0f, Instruments::Bell(synth, Hz(key) * 1.004f, 1.5f, 0.3f));  // a slow shimmer
    // The second chime is a fifth above the first, with a softer bell an octave below the key to
    // give it depth.
    Put(synth, out, 0.28f, Instruments::Bell(synth, Hz(key + 7.0f), 1.6f, 0.6f));
    Put(synth, out, 0.28f, Instruments::Bell(synth, Hz(key - 12.0f), 1.6f, 0.35f));
    Room(synth, out, 1.4f, 0.3f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::Upgrade(Synth& synth) {
    std::vector<float> out(synth.Frames(0.55f), 0.0f);
    Put(synth, out, 0.0f, Beep(synth, Hz(83.0f), 0.06f));   // B5
    Synth::Tone ring;
    ring.wave = Waveform::kSquare;
    ring.pitch = Breakpoints::Constant(Hz(88.0f));  // E6
    // The sustain is zero and the decay as long as the held time, so the note dies away like
    // struck metal instead of holding level and stopping.
    ring.envelope = Envelope(0.003f, 0.35f, 0.0f, 0.03f);
    ring.held = 0.35f;
    ring.gain = 0.6f;
    std::vector<float> note = synth.Render(ring);
    OnePole(FilterType::kLowPass, synth.rate(), 3500.0f).Process(note);
    Put(synth, out, 0.07f, note);
    Put(synth, out, 0.1f, Instruments::Sparkle(synth, 0.2f, 3000.0f, 6500.0f, 4, true, 0.2f));
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::Mushroom(Synth& synth) {
    std::vector<float> out(synth.Frames(0.9f), 0.0f);
    Synth::Tone boing;
    boing.wave = Waveform::kTriangle;
    // The glide lasts as long as the note is held, so the pitch is still climbing until the
    // release begins.
    boing.pitch = Breakpoints{{0.0f, 200.0f}, {0.35f, 900.0f}};
    boing.vibratoHz = 18.0f;  // the spring still wobbling
    boing.vibratoDepth = 0.06f;
    boing.envelope = Envelope(0.005f, 0.4f, 0.2f, 0.15f);
    boing.held = 0.35f;
    boing.gain = 0.8f;
    Put(synth, out, 0.0f, synth.Render(boing));
    Put(synth, out, 0.3f, Instruments::Sparkle(synth, 0.3f, 2500.0f, 6000.0f, 6, true, 0.35f));
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::LowEnergy(Synth& synth) {
    std::vector<float> out(synth.Frames(0.95f), 0.0f);
    // The passes are 0.45 s apart and the lower beep follows 0.16 s after the higher, a fourth
    // down (880 to 660 Hz). No key is drawn, so the alert keeps its pitch from one seed to the
    // next.
    for (float at : {0.0f, 0.45f}) {
        Put(synth, out, at, Beep(synth, 880.0f, 0.11f));
        Put(synth, out, at + 0.16f, Beep(synth, 660.0f, 0.13f));
    }
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::Wise(Synth& synth) {
    const float hz = synth.Range(300.0f, 360.0f);
    std::vector<float> out(synth.Frames(2.6f), 0.0f);
    // A bowl's modes, each a close pair that beats slowly: the singing wobble.
    static constexpr float kModes[3][2] = {{1.0f, 1.0f}, {2.71f, 0.5f}, {5.12f, 0.22f}};
    for (const auto& mode : kModes) {
        for (float detune : {-0.8f, 0.8f}) {
            Synth::Tone tone;
            // The offset grows with the mode, so higher pairs beat faster: they lie 1.6 Hz, about
            // 4.3 Hz and about 8.2 Hz apart.
            tone.pitch = Breakpoints::Constant(hz * mode[0] + detune * mode[0]);
            // Dividing by the mode's ratio lets high partials fade first, as in struck metal:
            // decays of 2.3, about 0.85 and about 0.45 s.
            tone.envelope = Envelope(0.04f, 2.3f / mode[0], 0.0f, 0.05f);
            tone.held = 2.3f;
            tone.gain = 0.5f * mode[1];
            synth.AddTone(out, 0.0f, tone);
        }
    }
    std::vector<float> air = synth.Noise(1.2f, NoiseColour::kPink, 0.05f);
    // Centred at five times the fundamental, close to the top mode at 5.12, so the breath blends
    // with the bowl rather than sitting apart as hiss.
    synth.Filter(air, FilterType::kBandPass, Breakpoints::Constant(hz * 5.0f), 1.2f);
    // Shaped after filtering, so that the noise starts and ends at zero whatever the filter leaves
    // at its edges.
    synth.Shape(air, Breakpoints{{0.0f, 0.0f}, {0.4f, 1.0f}, {1.2f, 0.0f}});
    Put(synth, out, 0.0f, air);
    Room(synth, out, 1.8f, 0.3f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::FamilyFound(Synth& synth) {
    const float key = 65.0f + static_cast<float>(synth.Range(-2, 3));
    static constexpr float kPentatonic[] = {0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
    std::vector<float> out(synth.Frames(2.0f), 0.0f);
    for (int i = 0; i < 11; ++i) {
        // The remainder picks the scale degree and the quotient the octave: note 7 is 4 + 12 = 16
        // semitones up, and the last, note 10, is 0 + 24, two octaves above the key.
        const float step = kPentatonic[i % 5] + 12.0f * static_cast<float>(i / 5);
        Put(synth, out, 0.04f * static_cast<float>(i), Instruments::Pluck(synth, Hz(key + step), 0.8f, 0.35f));
    }
    // The major triad an octave above the key enters 0.1 s after the last pluck, which falls at
    // 0.4 s.
    for (float step : {12.0f, 16.0f, 19.0f}) Put(synth, out, 0.5f, Instruments::Bell(synth, Hz(key + step), 1.3f, 0.4f));
    Room(synth, out, 1.4f, 0.25f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::MemberJoined(Synth& synth) {
    const float key = 72.0f + static_cast<float>(synth.Range(-2, 3));
    std::vector<float> out(synth.Frames(1.6f), 0.0f);
    float at = 0.0f;
    for (float step : {0.0f, 4.0f, 7.0f, 12.0f}) {
        // Each bell rings far longer than the 0.06 s between entries, so the four pile up into one
        // chord.
        Put(synth, out, at, Instruments::Bell(synth, Hz(key + step), 1.1f, 0.45f));
        at += 0.06f;
    }
    Put(synth, out, 0.25f, Instruments::Sparkle(synth, 0.5f, 2500.0f, 7000.0f, 7, false, 0.2f));
    Room(synth, out, 1.0f, 0.2f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::BossDefeated(Synth& synth) {
    const float key = 60.0f + static_cast<float>(synth.Range(-2, 3));  // around C4
    std::vector<float> out(synth.Frames(2.0f), 0.0f);
    // A short open fifth on the dominant that leads into the tonic: with the key at C4 it is G4
    // and D5, answered by C4, C5, E5 and G5.
    Chord(synth, out, 0.0f, {key + 7.0f, key + 14.0f}, 0.12f, 0.45f);
    Chord(synth, out, 0.2f, {key, key + 12.0f, key + 16.0f, key + 19.0f}, 0.9f, 0.4f);
    Put(synth, out, 0.2f, Instruments::Tom(synth, 70.0f, 0.9f));
    Put(synth, out, 0.2f, Instruments::Kick(synth, 0.6f));
    Room(synth, out, 1.3f, 0.25f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::ClanDefeated(Synth& synth) {
    const float key = 57.0f + static_cast<float>(synth.Range(-2, 3));  // around A3
    std::vector<float> out(synth.Frames(2.3f), 0.0f);
    // The last stroke lands at 0.5 s, just ahead of the first chord.
    Roll(synth, out, 0.0f, 0.5f, 6, 90.0f, 0.7f);
    Chord(synth, out, 0.55f, {key, key + 3.0f, key + 7.0f}, 0.25f, 0.35f);           // minor ...
    // This is the relative major: from A3, the A minor triad gives way to C4, E4, G4 and C5.
    Chord(synth, out, 0.85f, {key + 3.0f, key + 7.0f, key + 10.0f, key + 15.0f}, 0.9f, 0.35f);  // ... to major
    Put(synth, out, 0.85f, Instruments::Tom(synth, 65.0f, 1.0f));
    Room(synth, out, 1.4f, 0.25f);
    return Finish(std::move(out), synth.rate());
}

namespace {

// The fanfare figure the three finales share: a quick rising call, then the held chord.
void Fanfare(Synth& synth, std::vector<float>& out, float at, float key, float held, float gain) {
    // Starts a fourth below the key, then climbs its major triad.
    static constexpr float kCall[] = {-5.0f, 0.0f, 4.0f, 7.0f};
    for (std::size_t i = 0; i < std::size(kCall); ++i)
        Chord(synth, out, at + 0.13f * static_cast<float>(i), {key + kCall[i]}, 0.1f, gain);
    // Lands 0.55 s after the start, a little later than the even 0.13 s steps would give, with
    // kick and tom on the same instant. The gain is cut to 80% because five notes sum here where
    // the call has one at a time.
    Chord(synth, out, at + 0.55f, {key - 12.0f, key, key + 4.0f, key + 7.0f, key + 12.0f}, held, gain * 0.8f);
    Put(synth, out, at + 0.55f, Instruments::Kick(synth, 0.8f));
    Put(synth, out, at + 0.55f, Instruments::Tom(synth, 75.0f, 0.8f));
}

}  // namespace

std::vector<float> JingleSounds::AllBossesDefeated(Synth& synth) {
    const float key = 67.0f + static_cast<float>(synth.Range(-2, 2));
    std::vector<float> out(synth.Frames(3.2f), 0.0f);
    Fanfare(synth, out, 0.0f, key, 1.4f, 0.4f);
    // Enters just after the held chord, which lands at 0.55 s.
    Put(synth, out, 0.6f, Instruments::Sparkle(synth, 1.2f, Hz(key + 24.0f), Hz(key + 36.0f), 14, false, 0.15f));
    Room(synth, out, 1.8f, 0.3f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::AllSuperBossesDefeated(Synth& synth) {
    const float key = 72.0f + static_cast<float>(synth.Range(-2, 2));
    std::vector<float> out(synth.Frames(3.8f), 0.0f);
    // The final stroke falls at 0.6 s, exactly on the first note of the fanfare; change the two
    // times together.
    Roll(synth, out, 0.0f, 0.6f, 8, 80.0f, 0.6f);
    Fanfare(synth, out, 0.6f, key, 1.6f, 0.4f);
    // Rumbles from 1.2 to 2.0 s underneath the held chord, which begins at 0.6 + 0.55 = 1.15 s.
    Roll(synth, out, 1.2f, 0.8f, 10, 65.0f, 0.5f);
    Put(synth, out, 1.2f, Instruments::Sparkle(synth, 1.4f, Hz(key + 19.0f), Hz(key + 36.0f), 18, false, 0.15f));
    Room(synth, out, 2.0f, 0.3f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::GameWon(Synth& synth) {
    const float key = 67.0f + static_cast<float>(synth.Range(-1, 2));
    std::vector<float> out(synth.Frames(5.2f), 0.0f);
    // The chord sounds from 0.55 s and is held to 1.1 s, leaving a short breath before the next
    // call at 1.3 s.
    Fanfare(synth, out, 0.0f, key, 0.55f, 0.4f);
    // The answer: a second call a fourth higher, then the last, longest chord an octave up.
    Fanfare(synth, out, 1.3f, key + 5.0f, 0.55f, 0.4f);
    // The roll, chord, drums and sparkle below are all timed from this point, so the ending moves
    // as one. It must stay clear of the second fanfare's chord, held from 1.85 to 2.4 s.
    const float end = 2.6f;
    Roll(synth, out, end - 0.5f, 0.5f, 8, 85.0f, 0.5f);
    // Back in the home key after the excursion a fourth up, with the roll's last stroke on the
    // same instant.
    Chord(synth, out, end, {key - 12.0f, key, key + 4.0f, key + 7.0f, key + 12.0f, key + 16.0f}, 1.4f, 0.35f);
    Put(synth, out, end, Instruments::Kick(synth, 1.0f));
    Put(synth, out, end, Instruments::Snare(synth, 0.6f));
    Put(synth, out, end, Instruments::Sparkle(synth, 1.6f, Hz(key + 24.0f), Hz(key + 36.0f), 20, false, 0.15f));
    Room(synth, out, 2.0f, 0.3f);
    return Finish(std::move(out), synth.rate());
}

std::vector<float> JingleSounds::BossMusic(Synth& synth) {
    constexpr float kBeat = 60.0f / 140.0f;  // 140 beats per minute
    constexpr int kBars = 4;
    const float key = 45.0f + static_cast<float>(synth.Range(-2, 2));  // around A2
    // Semitones above the key, one root per bar: from A these are A, F, G and E.
    static constexpr float kRoots[kBars] = {0.0f, 8.0f, 10.0f, 7.0f};  // i, VI, VII, V
    // Four bars of four beats last about 6.86 s; the extra 1.5 s holds the closing hit and its
    // tail.
    std::vector<float> out(synth.Frames(kBeat * 4.0f * kBars + 1.5f), 0.0f);
    // The bass gets a buffer of its own so that its low-pass does not dull the drums and brass.
    std::vector<float> bass(out.size(), 0.0f);
    for (int b = 0; b < kBars; ++b) {
        const float barAt = kBeat * 4.0f * static_cast<float>(b);
        const float root = key + kRoots[b];
        // Driving eighths on the root, jumping an octave on the off-beats.
        for (int e = 0; e < 8; ++e) {
            Synth::Tone note;
            note.wave = Waveform::kSaw;
            // In the first bar, with the key at A2, this alternates A1 and A2, 55 and 110 Hz.
            note.pitch = Breakpoints::Constant(Hz(root - 12.0f + (e % 2 == 1 ? 12.0f : 0.0f)));
            note.envelope = Envelope(0.005f, 0.15f, 0.5f, 0.05f);
            note.held = kBeat * 0.4f;
            note.gain = 0.5f;
            synth.AddTone(bass, barAt + kBeat * 0.5f * static_cast<float>(e), note);
        }
        for (int q = 0; q < 4; ++q) {
            // Low toms on beats 1 and 3, higher ones on 2 and 4, where the snare joins them.
            Put(synth, out, barAt + kBeat * static_cast<float>(q), Instruments::Tom(synth, q % 2 == 0 ? 60.0f : 90.0f, 0.7f));
            if (q % 2 == 1) Put(synth, out, barAt + kBeat * static_cast<float>(q), Instruments::Snare(synth, 0.3f));
        }
        // Only the tonic bar is minor. The dominant takes a major third, from A an E chord with G
        // sharp, whose pull leads back to the tonic.
        const float third = b == 3 ? 4.0f : (kRoots[b] == 0.0f ? 3.0f : 4.0f);
        Chord(synth, out, barAt, {root + 12.0f, root + 12.0f + third, root + 19.0f}, kBeat * 1.5f, 0.25f);
        // The second stab comes on the off-beat after beat 3 and leaves out the third, so it is a
        // bare fifth.
        Chord(synth, out, barAt + kBeat * 2.5f, {root + 12.0f, root + 19.0f}, kBeat * 0.8f, 0.2f);
    }
    // Runs once over the finished line, after the bars are written, so the filter's state carries
    // from note to note.
    Biquad(FilterType::kLowPass, synth.rate(), 700.0f, 1.2f).Process(bass);
    Synth::Mix(out, bass, 0, 1.0f);
    const float endAt = kBeat * 4.0f * kBars;
    Put(synth, out, endAt, Instruments::Tom(synth, 55.0f, 1.0f));
    // Closes on the downbeat after the fourth bar with root, fifth and octave; without a third the
    // ending is neither major nor minor.
    Chord(synth, out, endAt, {key, key + 7.0f, key + 12.0f}, 0.6f, 0.3f);
    Room(synth, out, 1.4f, 0.2f);
    return Finish(std::move(out), synth.rate());
}

}  // namespace velmora
