/*
 * Checks the sounds that SoundKit generates by measuring their samples and comparing clips with
 * one another, without playing anything. Most tests take a kit for a seed from a cache shared by
 * the whole program, walk the catalogue or a list of names, and look each clip up by its string
 * name. Small helpers unpack a clip into float samples, per channel or interleaved, so that
 * loudness, peaks, seams and stereo width can be computed from them. Because the cached kits are
 * shared, they are handed out as const and the tests depend on no running order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "world/sound/SoundKit.h"
#include "world/sound/Synth.h"

using namespace velmora;

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

// Kits are built once per seed for the whole program: a debug build takes a while.
const SoundKit& KitFor(std::uint64_t seed) {
    static std::map<std::uint64_t, std::unique_ptr<SoundKit>> kits;
    // The first request for a seed inserts an empty pointer here, which the next line fills; later
    // requests find it set. Adding seed 2 does not move the kit of seed 1, so a test may hold
    // references to both.
    auto& kit = kits[seed];
    if (!kit) kit = std::make_unique<SoundKit>(seed);
    return *kit;
}

std::vector<float> Channel(const engine::AudioClip& clip, int channel) {
    std::vector<float> out(static_cast<std::size_t>(clip.samples()));
    for (int i = 0; i < clip.samples(); ++i) out[static_cast<std::size_t>(i)] = clip.Sample(i, channel);
    return out;
}

// Samples come out frame by frame, so a stereo clip gives left 0, right 0, left 1, right 1. The
// channel count has to travel with the result, as LoudnessDb does when it passes both on.
std::vector<float> Interleaved(const engine::AudioClip& clip) {
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(clip.samples() * clip.channels()));
    for (int i = 0; i < clip.samples(); ++i)
        for (int c = 0; c < clip.channels(); ++c) out.push_back(clip.Sample(i, c));
    return out;
}

// The floor keeps silence finite: an input of 0 gives -180 dB instead of minus infinity.
float Db(float linear) { return 20.0f * std::log10(std::max(linear, 1e-9f)); }

float LoudnessDb(const engine::AudioClip& clip) {
    return Db(Synth::Loudness(Interleaved(clip), clip.channels(), clip.frequency()));
}

// The sizes are compared first, so memcmp never reads past the shorter clip. Channels and rate
// count too, since the same bytes would sound different in another format.
bool SamePcm(const engine::AudioClip& a, const engine::AudioClip& b) {
    return a.byteSize() == b.byteSize() && a.channels() == b.channels() && a.frequency() == b.frequency() &&
           std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

// Returns pointers to the catalogue's entries rather than copies, in catalogue order.
std::vector<const SoundKit::Entry*> Entries(bool loops) {
    std::vector<const SoundKit::Entry*> out;
    for (const SoundKit::Entry& e : SoundKit::Catalogue())
        if (e.loop == loops) out.push_back(&e);
    return out;
}

}  // namespace

TEST(SoundKit, EveryCatalogueEntryHasItsClipInTheRightFormat) {
    const SoundKit& kit = KitFor(1);
    std::set<std::string> names;
    for (const SoundKit::Entry& e : SoundKit::Catalogue()) {
        SCOPED_TRACE(e.name);
        // The set holds std::string, so two entries with equal text collide even if their pointers
        // differ.
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice";
        ASSERT_TRUE(kit.Has(e.name));
        const Clip clip = kit.Find(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.2f);
        EXPECT_LT(clip->length(), 30.0f);
        EXPECT_EQ(clip->channels(), e.music ? 2 : 1);
        EXPECT_EQ(clip->frequency(), e.music ? SoundKit::kMusicRate : SoundKit::kEffectRate);
        EXPECT_FALSE(clip->isFloat());
        if (e.sameAs) {
            // This compares pointers: a shared entry must hand out the very same clip object, not
            // just equal samples.
            EXPECT_EQ(clip, kit.Find(e.sameAs)) << "shares the clip of " << e.sameAs;
        }
    }
    EXPECT_EQ(kit.Names().size(), SoundKit::Catalogue().size());
    EXPECT_EQ(kit.Names().front(), SoundKit::Catalogue().front().name) << "catalogue order";
}

TEST(SoundKit, TheGameFindsTheClipsItAsksForByFieldName) {
    const SoundKit& kit = KitFor(1);
    for (const char* name :
         {"SoundManager.dayBackgroundClip", "SoundManager.nightBackgroundClip", "SoundManager.caveClip",
          "SoundManager.levelUpClip", "SoundManager.gameOverClip", "SoundManager.drinkClip", "SoundManager.wiseClip",
          "OrvPlayer.startingClip[2]", "OrvPlayer.randomClips[0]", "OrvPlayer.attackingClip[1]",
          "OrvPlayer.runningClip", "OrvPlayer.flyingClip", "OrvPlayer.deathClip", "Enemy.attackSource",
          "Enemy.deathSource", "Enemy.attackBeginClip", "FamilyMember.speakSource[4]", "Task.taskClip",
          "Book.collectionClip", "EffectsHandler.rainEffects", "EffectsHandler.thunderAndLightening",
          "UIController.upgradeSource"}) {
        EXPECT_NE(kit.Find(name), nullptr) << name;
    }
}

TEST(SoundKit, AnUnknownNameGivesNoClip) {
    const SoundKit& kit = KitFor(1);
    // The near misses matter most: one differs from a real name only in the case of a letter,
    // another is one index past startingClip[2], which exists.
    for (const char* name : {"", "SoundManager.levelupClip", "OrvPlayer.startingClip[3]", "FamilyMember.speakSource[0]"}) {
        EXPECT_FALSE(kit.Has(name)) << name;
        EXPECT_EQ(kit.Find(name), nullptr) << name;
        // Building a single clip must refuse the same names as the lookup in a finished kit.
        EXPECT_EQ(SoundKit::Build(name, 1), nullptr) << name;
    }
}

TEST(SoundKit, EveryClipIsAudibleAtItsLevelAndNeverClips) {
    const SoundKit& kit = KitFor(1);
    // Turns decibels into a linear peak, as -6 dB would become about 0.501, and adds one 16-bit
    // step so that rounding to PCM cannot fail the test.
    const float ceiling = std::pow(10.0f, SoundKit::kPeakCeilingDb / 20.0f) + 1.0f / 32768.0f;
    for (const SoundKit::Entry& e : SoundKit::Catalogue()) {
        SCOPED_TRACE(e.name);
        const Clip clip = kit.Find(e.name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float> samples = Interleaved(*clip);
        EXPECT_LE(Synth::Peak(samples), ceiling) << "a saturated sample means the gain was clamped";
        const float loudness = LoudnessDb(*clip);
        // With a level of -20 dB, for example, this and the check below accept loudness from -30
        // to -19.5 dB.
        EXPECT_LE(loudness, e.levelDb + 0.5f);
        // Only the peak ceiling may hold a clip below its level, and never by much: a clip
        // far under it is all spike and no body, and would be lost in the game.
        EXPECT_GE(loudness, e.levelDb - 10.0f);
    }
}

TEST(SoundKit, AmbienceSitsUnderTheMusic) {
    const SoundKit& kit = KitFor(1);
    const float music = LoudnessDb(*kit.Find("SoundManager.dayBackgroundClip"));
    // A gap of 6 dB means the ambience has at most about half the music's linear loudness.
    EXPECT_LT(LoudnessDb(*kit.Find("SoundManager.extraBackgroundSources.day")), music - 6.0f);
    EXPECT_LT(LoudnessDb(*kit.Find("SoundManager.extraBackgroundSources.night")), music - 6.0f);
}

TEST(SoundKit, OneShotsStartAndEndInSilence) {
    const SoundKit& kit = KitFor(1);
    for (const SoundKit::Entry* e : Entries(false)) {
        SCOPED_TRACE(e->name);
        const Clip clip = kit.Find(e->name);
        for (int c = 0; c < clip->channels(); ++c) {
            // The limit of 0.01 is -40 dB against full scale.
            EXPECT_LT(std::abs(clip->Sample(0, c)), 0.01f) << "clicks on";
            EXPECT_LT(std::abs(clip->Sample(clip->samples() - 1, c)), 0.01f) << "cut off at the end";
        }
    }
}

TEST(SoundKit, LoopsRunRoundWithoutAClickOrADip) {
    const SoundKit& kit = KitFor(1);
    const auto loops = Entries(true);
    // Keeps the test from passing with few or no loops to look at.
    ASSERT_GE(loops.size(), 8u);
    for (const SoundKit::Entry* e : loops) {
        SCOPED_TRACE(e->name);
        const Clip clip = kit.Find(e->name);
        for (int c = 0; c < clip->channels(); ++c) {
            const std::vector<float> x = Channel(*clip, c);
            const std::size_t n = x.size();
            // The step across the seam, against the largest step close to it on either side:
            // a note cut at the end or a filter started cold stands out as a lone jump.
            float nearby = 0.0f;
            // Takes 47 steps at each end and leaves out the seam itself, so a jump there cannot
            // raise its own limit.
            for (std::size_t i = 1; i < 48; ++i) {
                nearby = std::max(nearby, std::abs(x[i] - x[i - 1]));
                nearby = std::max(nearby, std::abs(x[n - i] - x[n - i - 1]));
            }
            // The fixed 0.004 serves clips with nearly flat ends: a nearby step of 0.001 would
            // allow only 0.0015, while one of 0.01 allows 0.015.
            EXPECT_LE(std::abs(x[0] - x[n - 1]), std::max(0.004f, 1.5f * nearby));
            // A tail that was not folded round leaves the start thinner than the end.
            const std::size_t quarter = static_cast<std::size_t>(clip->frequency() / 4);
            // Compares a quarter of a second at each end, so the channel must be at least that
            // long.
            const float head = Synth::Rms(std::span<const float>(x).first(quarter));
            const float tail = Synth::Rms(std::span<const float>(x).last(quarter));
            // Together the two checks keep either end within five times the other, about 14 dB.
            // Being strict, they also fail when both ends are silent.
            EXPECT_GT(head, 0.2f * tail);
            EXPECT_GT(tail, 0.2f * head);
        }
    }
}

TEST(SoundKit, TheSameSeedGivesTheSameSamplesClipByClip) {
    // Built afresh on purpose: KitFor(1) would return the cached kit, and the clips would be
    // compared with themselves.
    const SoundKit again(1);
    const SoundKit& kit = KitFor(1);
    for (const SoundKit::Entry& e : SoundKit::Catalogue()) {
        EXPECT_TRUE(SamePcm(*kit.Find(e.name), *again.Find(e.name))) << e.name;
    }
    // A clip built alone is the kit's clip: nothing leaks from one clip into the next.
    for (const char* name : {"SoundManager.nightBackgroundClip", "Enemy.deathSource", "Task.taskClip"}) {
        EXPECT_TRUE(SamePcm(*kit.Find(name), *SoundKit::Build(name, 1))) << name;
    }
}

TEST(SoundKit, AnotherSeedGivesOtherMusicAndVoices) {
    const SoundKit& a = KitFor(1);
    const SoundKit& b = KitFor(2);
    int differ = 0, total = 0;
    for (const SoundKit::Entry& e : SoundKit::Catalogue()) {
        ++total;
        if (!SamePcm(*a.Find(e.name), *b.Find(e.name))) ++differ;
    }
    // Some clips may come out alike for both seeds, but fewer than about a quarter. The arithmetic
    // is in whole numbers: of 50 clips, 150 / 4 gives 37, so at least 38 must differ.
    EXPECT_GT(differ, total * 3 / 4);
    for (const char* name : {"SoundManager.dayBackgroundClip", "SoundManager.nightBackgroundClip", "SoundManager.caveClip",
                             "OrvPlayer.startingClip[0]", "EffectsHandler.rainEffects"}) {
        EXPECT_FALSE(SamePcm(*a.Find(name), *b.Find(name))) << name;
    }
}

TEST(SoundKit, ClipsThatAreNotSharedAreAllDifferent) {
    const SoundKit& kit = KitFor(1);
    const auto& catalogue = SoundKit::Catalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        for (std::size_t j = i + 1; j < catalogue.size(); ++j) {
            const SoundKit::Entry& a = catalogue[i];
            const SoundKit::Entry& b = catalogue[j];
            // Either entry may name the other, because a shared entry can stand before or after
            // its source in the catalogue.
            const bool shared = (a.sameAs && std::strcmp(a.sameAs, b.name) == 0) ||
                                (b.sameAs && std::strcmp(b.sameAs, a.name) == 0);
            if (shared) continue;
            EXPECT_FALSE(SamePcm(*kit.Find(a.name), *kit.Find(b.name))) << a.name << " and " << b.name;
        }
    }
}

TEST(SoundKit, MusicIsTrulyStereo) {
    const SoundKit& kit = KitFor(1);
    for (const char* name : {"SoundManager.dayBackgroundClip", "SoundManager.nightBackgroundClip", "SoundManager.caveClip"}) {
        const Clip clip = kit.Find(name);
        const std::vector<float> left = Channel(*clip, 0), right = Channel(*clip, 1);
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (std::size_t i = 0; i < left.size(); ++i) {
            lr += static_cast<double>(left[i]) * right[i];
            ll += static_cast<double>(left[i]) * left[i];
            rr += static_cast<double>(right[i]) * right[i];
        }
        // Identical sides give 1, and so does one side at half the level of the other: 0.5 /
        // sqrt(1 × 0.25) = 1. A mere difference in volume therefore does not pass as stereo.
        // Unrelated sides come out near 0, and a silent side gives 0 / 0, which is not a number
        // and fails both checks.
        const double correlation = lr / std::sqrt(ll * rr);
        EXPECT_LT(correlation, 0.98) << name << ": the two sides are one mono signal";
        EXPECT_GT(correlation, 0.2) << name << ": the two sides have nothing in common";
    }
}
