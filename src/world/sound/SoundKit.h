#pragma once
// Every sound the game plays, synthesized at start-up from one seed: no sound files ship.
//
// One way to get a clip: Find(name), where the name is the field that holds the clip in the
// game, written "Component.field" (an array entry as "Component.field[i]"):
//
//   Music (stereo loops)  SoundManager.dayBackgroundClip, .nightBackgroundClip, .caveClip
//   Ambience (loops)      SoundManager.extraBackgroundSources.day, .extraBackgroundSources.night,
//                         EffectsHandler.rainEffects (loop); EffectsHandler.thunderAndLightening
//   One-shots             SoundManager.gameOverClip, .familyClip, .bossClip, .levelUpClip,
//                         .clanBossDefeatClip, .allBossesDefeatClip, .allSuperBossesDefeatClip,
//                         .homeCompleteClip, .gameWonClip
//   Dedicated sources     SoundManager.eatClip, .lowEnergyClip, .taskClip, .fireClip,
//                         .logTouchClip, .drinkClip (loop), .bossAttackClip, .mushroomClip,
//                         .invincibilityClip, .healthRechargeClip, .callClip, .clanFoundClip,
//                         .wiseClip
//   The horse             OrvPlayer.startingClip[0..2], .randomClips[0..2],
//                         .attackingClip[0..2], .runningClip (loop), .flyingClip (loop),
//                         .deathClip, .fireballTemplate, .greenFireballTemplate;
//                         Fireball.explosionEffect
//   Creatures             Enemy.attackSource (bite), Enemy.deathSource (death cry),
//                         Enemy.attackBeginClip; SpecialEffectEnemy.specialEffectClip
//   Family voices         FamilyMember.speakSource[1..4], by familyNumber
//   Tasks, books, effects Task.taskClip (the same clip as SoundManager.taskClip),
//                         Book.collectionClip, EffectsHandler.thunderboltEffect,
//                         EffectsHandler.floorEffect, EffectsHandler.heartEffect
//   Interface             UIController.upgradeSource (also right for the menu's buy sound)
//
// Catalogue() lists them all, in this order, with what each sounds like.
// Effects are 22,050 Hz mono, music 32,000 Hz stereo, all 16-bit. Levels are set by how loud
// a clip sounds (Synth::Loudness), not by its peak, so a crackle and a
// beep sit at the same loudness; no sample ever passes kPeakCeilingDb. The same seed gives
// the same samples, clip by clip: each clip draws from its own random stream, seeded from the
// kit's seed and the clip's name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace velmora {

class Synth;

class SoundKit {
public:
    static constexpr int kEffectRate = 22050;        // Hz, mono
    static constexpr int kMusicRate = 32000;         // Hz, stereo
    static constexpr float kPeakCeilingDb = -1.0f;   // dBFS: the highest any sample reaches

    // One line of the catalogue.
    struct Entry {
        const char* name;    // registry name, e.g. "SoundManager.levelUpClip"
        const char* sound;   // what it sounds like
        bool loop;           // made to be played looped: the end runs seamlessly into the start
        bool music;          // stereo at kMusicRate; otherwise mono at kEffectRate
        float levelDb;       // loudness (Synth::Loudness) in dB below full scale; the peak
                             // ceiling may hold a spiky clip below it
        std::vector<float> (*recipe)(Synth&);  // renders the samples (interleaved when stereo)
        const char* sameAs;  // the entry whose clip this one shares, or nullptr
    };

    // --- Lifecycle ---------------------------------------------------------------------
    // Builds every clip of the catalogue (about 0.2 s of CPU in a release build).
    explicit SoundKit(std::uint64_t seed);

    // --- Operations --------------------------------------------------------------------
    // The clip registered under `name`; nullptr, with a logged warning, when there is none.
    std::shared_ptr<const engine::AudioClip> Find(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;  // in catalogue order
    std::uint64_t seed() const { return seed_; }
    std::size_t byteSize() const;  // PCM held by all distinct clips

    static const std::vector<Entry>& Catalogue();
    // One clip alone, exactly as a kit with that seed holds it (for tools and benchmarks);
    // nullptr, with a logged error, for a name that is not in the catalogue.
    static std::shared_ptr<const engine::AudioClip> Build(std::string_view name, std::uint64_t seed);

private:
    struct Slot {
        std::string name;
        std::shared_ptr<const engine::AudioClip> clip;
    };
    static const Entry* Lookup(std::string_view name);
    static std::shared_ptr<const engine::AudioClip> Make(const Entry& entry, std::uint64_t seed);

    std::uint64_t seed_;
    std::vector<Slot> clips_;  // catalogue order
};

}  // namespace velmora
