/*
 * Holds the table of the game's sounds and renders each row into a 16-bit clip. The constructor
 * walks the table in order, and for each row either reuses a clip built earlier or has Make run
 * the row's recipe, level the result and convert it. Find, Has, Names and byteSize then only read
 * the finished slots, while Build takes the same path through Make for a single name without a
 * kit. A clip depends on its own row and the seed, not on its neighbours, so rows can be added
 * without changing the other sounds.
 */
#include "world/sound/SoundKit.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "world/sound/CreatureSounds.h"
#include "world/sound/HeapReuse.h"
#include "world/sound/HorseSounds.h"
#include "world/sound/JingleSounds.h"
#include "world/sound/MusicRecipes.h"
#include "world/sound/NatureSounds.h"
#include "world/sound/PowerSounds.h"
#include "world/sound/Synth.h"

namespace velmora {

namespace {

using Samples = std::vector<float>;

// splitmix64 of the kit's seed and the FNV-1a hash of the clip's name: neighbouring seeds
// and similar names still give unrelated streams.
// Decaying feedback (reverb, echoes, filters ringing into silence) sinks into denormal
// floats, which the CPU handles a hundred times slower. Flushing them to zero while a clip
// is rendered costs nothing audible; the caller's setting comes back afterwards.
class FlushDenormals {
public:
#if defined(__SSE2__)
    // Setting the two bits with OR leaves the rounding mode and exception masks as they were. The
    // register belongs to the thread, so the object must live on the thread that renders. Without
    // SSE2 the class is empty and has no effect.
    FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // FTZ | DAZ
    // Writes back the whole saved register, so exception flags raised during rendering are dropped
    // as well.
    ~FlushDenormals() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

// A catalogue row stores a plain function pointer that takes only a Synth, so there is no place to
// pass a variant number. Making the number a template argument gives each variant a function of
// its own with the right signature.
template <int I>
Samples Greeting(Synth& s) { return HorseSounds::Greeting(s, I); }
template <int I>
Samples Attack(Synth& s) { return HorseSounds::Attack(s, I); }
// N is the number in the clip's name, counted from 1, unlike the greetings and attacks above,
// which count from 0.
template <int N>
Samples Family(Synth& s) { return HorseSounds::Family(s, N); }

}  // namespace

// The table is built on the first call and is constant from then on. Pointers and references to
// its rows therefore stay valid, which Lookup and Make depend on.
const std::vector<SoundKit::Entry>& SoundKit::Catalogue() {
    // A row's name also feeds its random stream, so renaming a row changes how it sounds. The
    // music flag must match the recipe: true means interleaved stereo samples at the music rate. A
    // row with a sameAs must name an existing row, because Make dereferences the lookup unchecked,
    // and should stand after that row so that the constructor finds the clip already built. Such a
    // row's own recipe and level are not used.
    static const std::vector<Entry> catalogue{
        // Background music and ambience.
        {"SoundManager.dayBackgroundClip", "day music: bright pentatonic melody, soft pads, light beat", true, true, -18.0f, MusicRecipes::Day, nullptr},
        {"SoundManager.nightBackgroundClip", "night music: slow minor flute over airy pads", true, true, -18.0f, MusicRecipes::Night, nullptr},
        {"SoundManager.caveClip", "cave music: dark filtered drone with echoing drips", true, true, -18.0f, MusicRecipes::Cave, nullptr},
        {"SoundManager.extraBackgroundSources.day", "ambience: gusting wind and birdsong", true, false, -28.0f, NatureSounds::DayAmbience, nullptr},
        {"SoundManager.extraBackgroundSources.night", "ambience: crickets, a breeze and an owl", true, false, -28.0f, NatureSounds::NightAmbience, nullptr},
        {"EffectsHandler.rainEffects", "rain: hiss, low wash and drops", true, false, -23.0f, NatureSounds::Rain, nullptr},
        {"EffectsHandler.thunderAndLightening", "thunder: a crack and a long rolling rumble", false, false, -14.0f, NatureSounds::Thunder, nullptr},
        // The sound manager's one-shot effects.
        {"SoundManager.gameOverClip", "game over: four falling tones, the last one sagging", false, false, -15.0f, JingleSounds::GameOver, nullptr},
        {"SoundManager.familyClip", "family member found: harp sweep and bell chord", false, false, -15.0f, JingleSounds::FamilyFound, nullptr},
        {"SoundManager.bossClip", "boss defeated: brass da-daa with a drum", false, false, -15.0f, JingleSounds::BossDefeated, nullptr},
        {"SoundManager.levelUpClip", "level up: rising arpeggio and sparkle", false, false, -15.0f, JingleSounds::LevelUp, nullptr},
        {"SoundManager.clanBossDefeatClip", "clan defeated: tom roll into a minor-to-major brass chord", false, false, -15.0f, JingleSounds::ClanDefeated, nullptr},
        {"SoundManager.allBossesDefeatClip", "all bosses (or clans) defeated: fanfare", false, false, -15.0f, JingleSounds::AllBossesDefeated, nullptr},
        {"SoundManager.allSuperBossesDefeatClip", "all super bosses defeated: bigger fanfare with timpani", false, false, -15.0f, JingleSounds::AllSuperBossesDefeated, nullptr},
        {"SoundManager.homeCompleteClip", "home base complete: warm arpeggio, chord and chime", false, false, -15.0f, JingleSounds::HomeComplete, nullptr},
        {"SoundManager.gameWonClip", "game won: the long two-part fanfare", false, false, -15.0f, JingleSounds::GameWon, nullptr},
        // The sound manager's dedicated-source effects.
        {"SoundManager.eatClip", "eating: three crunchy munches", false, false, -16.0f, HorseSounds::Eat, nullptr},
        {"SoundManager.lowEnergyClip", "low energy: two falling double beeps", false, false, -15.0f, JingleSounds::LowEnergy, nullptr},
        {"SoundManager.taskClip", "task done: a rising sparkle", false, false, -15.0f, JingleSounds::Sparkle, nullptr},
        {"SoundManager.fireClip", "bonfire touched: a flare of crackling flame", false, false, -16.0f, NatureSounds::FireCrackle, nullptr},
        {"SoundManager.logTouchClip", "log touched: two hollow wooden knocks", false, false, -16.0f, NatureSounds::LogKnock, nullptr},
        {"SoundManager.drinkClip", "drinking: lapping water and gulps", true, false, -18.0f, HorseSounds::Drink, nullptr},
        {"SoundManager.bossAttackClip", "boss music: tense minor ostinato with drums and brass", false, false, -16.0f, JingleSounds::BossMusic, nullptr},
        {"SoundManager.mushroomClip", "mushroom eaten: springy boing and glints", false, false, -15.0f, JingleSounds::Mushroom, nullptr},
        {"SoundManager.invincibilityClip", "invincibility power: swelling chord climbing an octave", false, false, -15.0f, PowerSounds::Invincibility, nullptr},
        {"SoundManager.healthRechargeClip", "energy refilled (heal): soft upward glide and chimes", false, false, -15.0f, PowerSounds::HealthRecharge, nullptr},
        {"SoundManager.callClip", "family called: a ringing, echoing whinny", false, false, -15.0f, HorseSounds::Call, nullptr},
        {"SoundManager.clanFoundClip", "family member joins: bright staggered bell chord", false, false, -15.0f, JingleSounds::MemberJoined, nullptr},
        {"SoundManager.wiseClip", "wise guide tip: a singing bowl", false, false, -16.0f, JingleSounds::Wise, nullptr},
        // The horse.
        {"OrvPlayer.startingClip[0]", "greeting: the classic whinny", false, false, -14.0f, Greeting<0>, nullptr},
        {"OrvPlayer.startingClip[1]", "greeting: a bright, eager whinny", false, false, -14.0f, Greeting<1>, nullptr},
        {"OrvPlayer.startingClip[2]", "greeting: a long, deep whinny with a rolling tail", false, false, -14.0f, Greeting<2>, nullptr},
        {"OrvPlayer.randomClips[0]", "idle call: a lip-fluttering snort", false, false, -16.0f, HorseSounds::Snort, nullptr},
        {"OrvPlayer.randomClips[1]", "idle call: a low pulsing nicker", false, false, -16.0f, HorseSounds::Nicker, nullptr},
        {"OrvPlayer.randomClips[2]", "idle call: a short neigh", false, false, -16.0f, HorseSounds::ShortNeigh, nullptr},
        {"OrvPlayer.attackingClip[0]", "attack: a swinging kick, whoosh and thud", false, false, -14.0f, Attack<0>, nullptr},
        {"OrvPlayer.attackingClip[1]", "attack: a fast, sharp strike", false, false, -14.0f, Attack<1>, nullptr},
        {"OrvPlayer.attackingClip[2]", "attack: a heavy stomp with a grunt", false, false, -14.0f, Attack<2>, nullptr},
        {"OrvPlayer.runningClip", "running: galloping hooves", true, false, -18.0f, HorseSounds::Gallop, nullptr},
        {"OrvPlayer.flyingClip", "flying: beating wings in the wind", true, false, -18.0f, HorseSounds::Wings, nullptr},
        {"OrvPlayer.deathClip", "death: a falling whinny and a thud", false, false, -14.0f, HorseSounds::Death, nullptr},
        {"OrvPlayer.fireballTemplate", "fireball power: a roaring, crackling flame thrown", false, false, -14.0f, PowerSounds::Fireball, nullptr},
        {"OrvPlayer.greenFireballTemplate", "healing power: an airy whoosh with rising chimes", false, false, -15.0f, PowerSounds::HealingBall, nullptr},
        {"Fireball.explosionEffect", "explosion: boom, blast and debris", false, false, -12.0f, PowerSounds::Explosion, nullptr},
        // Creatures and family.
        {"Enemy.attackSource", "creature bite: two jaw snaps over a snarl", false, false, -15.0f, CreatureSounds::Bite, nullptr},
        {"Enemy.deathSource", "creature death cry: a yelp that breaks and falls", false, false, -15.0f, CreatureSounds::DeathCry, nullptr},
        {"Enemy.attackBeginClip", "creature provoked: a low rattling growl", false, false, -15.0f, CreatureSounds::Growl, nullptr},
        {"SpecialEffectEnemy.specialEffectClip", "a caster's spell: a warbling charge released in a whoosh", false, false, -15.0f, CreatureSounds::Spell, nullptr},
        {"FamilyMember.speakSource[1]", "family voice: the bright mate", false, false, -15.0f, Family<1>, nullptr},
        {"FamilyMember.speakSource[2]", "family voice: the deeper, throaty mate", false, false, -15.0f, Family<2>, nullptr},
        {"FamilyMember.speakSource[3]", "family voice: a squeaky foal", false, false, -15.0f, Family<3>, nullptr},
        {"FamilyMember.speakSource[4]", "family voice: a foal calling twice", false, false, -15.0f, Family<4>, nullptr},
        // Tasks, books, weather effects and the shop.
        {"Task.taskClip", "task done: the sound manager's sparkle", false, false, -15.0f, JingleSounds::Sparkle, "SoundManager.taskClip"},
        {"Book.collectionClip", "book found: two glassy chimes", false, false, -15.0f, JingleSounds::BookChime, nullptr},
        {"EffectsHandler.thunderboltEffect", "lightning power: electric buzz, crack and rumble", false, false, -14.0f, PowerSounds::Lightning, nullptr},
        {"EffectsHandler.floorEffect", "invincibility glow: a shimmering hum", false, false, -17.0f, PowerSounds::InvincibilityGlow, nullptr},
        {"EffectsHandler.heartEffect", "heart effect: a heartbeat and a warm chime", false, false, -16.0f, PowerSounds::Heart, nullptr},
        {"UIController.upgradeSource", "upgrade bought: a two-note coin blip", false, false, -16.0f, JingleSounds::Upgrade, nullptr},
    };
    return catalogue;
}

// A linear search that compares text, not pointers, and returns the first match. The result points
// into the static table, so callers need not copy it; an unknown name gives nullptr.
const SoundKit::Entry* SoundKit::Lookup(std::string_view name) {
    for (const Entry& entry : Catalogue())
        if (name == entry.name) return &entry;
    return nullptr;
}

// Renders one row from start to finish: pick the format, run the recipe, trim, silence bad
// samples, measure, convert. The measuring has to come after the silencing, and the gain after
// both. Only one step of sharing is followed, so a sameAs should name a row that has a recipe of
// its own.
std::shared_ptr<const engine::AudioClip> SoundKit::Make(const Entry& entry, std::uint64_t seed) {
    // A shared clip is built from the entry it shares, under that entry's name.
    const Entry& source = entry.sameAs ? *Lookup(entry.sameAs) : entry;
    const int rate = source.music ? kMusicRate : kEffectRate;
    const int channels = source.music ? 2 : 1;
    // Lives until the function returns, so the measuring and the conversion run with denormals
    // flushed too, not just the recipe.
    const FlushDenormals flush;
    // Seeded by the source's name, so a row that shares a clip gets the very same samples even
    // when it is built alone.
    Synth synth(rate, engine::Random::Derive(seed, source.name));
    std::vector<float> samples = source.recipe(synth);
    // Drops an incomplete last frame: 7 stereo samples become 6. With one channel the remainder is
    // 0 and nothing is cut.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    // Brought to the entry's loudness in the conversion itself, unless that would push the
    // peak past the ceiling. A non-finite sample (a recipe bug) would make the gain
    // meaningless, so it is reported and silenced first.
    float peak = Synth::Peak(samples);
    if (!std::isfinite(peak)) {
        spdlog::error("sound kit: '{}' rendered non-finite samples; they are silenced", source.name);
        for (float& v : samples)
            if (!std::isfinite(v)) v = 0.0f;
        // The first peak was not finite and cannot be used for the ceiling, so it is measured
        // again on the repaired samples.
        peak = Synth::Peak(samples);
    }
    const float loudness = Synth::Loudness(samples, channels, rate);
    // A silent or empty clip keeps this gain, since dividing by its zero peak or loudness would be
    // meaningless.
    float gain = 1.0f;
    // The smaller of two gains wins: the one that reaches the target level and the one that puts
    // the peak on the ceiling. For a target of -15 dB (0.178) and a loudness of 0.05 the first is
    // 3.56. With a peak of 0.5 the ceiling (0.891) allows only 1.78, so the clip ends at about -21
    // dB; with a peak of 0.2 it would allow 4.46 and the target is met.
    if (peak > 0.0f && loudness > 0.0f)
        gain = std::min(std::pow(10.0f, source.levelDb / 20.0f) / loudness, std::pow(10.0f, kPeakCeilingDb / 20.0f) / peak);
    // The clip carries the source's name, so building "Task.taskClip" yields a clip called
    // "SoundManager.taskClip".
    return engine::AudioClip::FromPcm16(source.name, Synth::ToPcm16(samples, gain), channels, rate);
}

// Goes through the same Make as the constructor, with the seed passed straight on, which is what
// makes the result match a kit's clip.
std::shared_ptr<const engine::AudioClip> SoundKit::Build(std::string_view name, std::uint64_t seed) {
    const Entry* entry = Lookup(name);
    if (!entry) {
        spdlog::error("sound kit: no clip named '{}'", name);
        return nullptr;
    }
    return Make(*entry, seed);
}

// Clips are rendered one after another on the calling thread, and the kit does not change
// afterwards.
SoundKit::SoundKit(std::uint64_t seed) : seed_(seed) {
    const HeapReuse reuse;
    const auto& catalogue = Catalogue();
    clips_.reserve(catalogue.size());
    for (const Entry& entry : catalogue) {
        std::shared_ptr<const engine::AudioClip> clip;
        if (entry.sameAs) {
            // Searches only the slots filled so far, so sharing works for a source that stands
            // earlier in the table.
            const auto shared = std::find_if(clips_.begin(), clips_.end(), [&](const Slot& s) { return s.name == entry.sameAs; });
            if (shared != clips_.end()) clip = shared->clip;
        }
        // Also the fallback for a sharing row whose source is not built yet. Make follows sameAs
        // itself, so the samples come out the same and only the memory is spent twice.
        if (!clip) clip = Make(entry, seed);
        // The slot is registered under the row's own name even when the clip inside carries
        // another, so both names can be found.
        clips_.push_back({entry.name, std::move(clip)});
    }
}

// Returns a shared owner, so a clip can outlive the kit. The search is linear and compares
// strings, so callers that play a sound often do better to keep the pointer.
std::shared_ptr<const engine::AudioClip> SoundKit::Find(std::string_view name) const {
    for (const Slot& slot : clips_)
        if (slot.name == name) return slot.clip;
    spdlog::warn("sound kit: no clip named '{}'", name);
    return nullptr;
}

// Unlike Find, it logs nothing on a miss, which suits a name that may be absent. A slot without a
// clip counts as missing.
bool SoundKit::Has(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const Slot& s) { return s.name == name && s.clip; });
}

// Lists sharing rows as well, so there can be more names than distinct clips.
std::vector<std::string> SoundKit::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const Slot& slot : clips_) names.push_back(slot.name);
    return names;
}

// Counts by clip address: "Task.taskClip" and "SoundManager.taskClip" hold the same pointer, the
// second insert reports false, and the bytes are added once. The null test comes first because the
// size is read through the pointer.
std::size_t SoundKit::byteSize() const {
    std::unordered_set<const engine::AudioClip*> seen;
    std::size_t bytes = 0;
    for (const Slot& slot : clips_)
        if (slot.clip && seen.insert(slot.clip.get()).second) bytes += slot.clip->byteSize();
    return bytes;
}

}  // namespace velmora
