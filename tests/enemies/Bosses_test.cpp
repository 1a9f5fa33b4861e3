// Bosses, rival clans and super bosses on the real gameplay scene: what each run shows from the
// records, what a kill records, announces and opens after the delay, the boss music, the last
// clan and the won game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateReport.h"
#include "audio/SoundManager.h"
#include "data/OrvPlayerPrefs.h"
#include "enemies/BossFixture.h"
#include "enemies/EnemyClanMatIndex.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"
#include "world/models/ModelKit.h"

namespace {

using BossType = Constants::EnemyBossType;

// One chain: the horse boss opens clan 1, which opens the horse and elemental super bosses.
StoryLayout OneChain() {
    // After the offset, Boss takes the clan it opens and then its task, so the horse boss opens
    // clan 1 and shows task 7. Clan 1 carries task 8. The super bosses pass 0 as their clan, and
    // beating one leaves no opening pending.
    StoryLayout story;
    story.bosses = {BossFixture::Boss(BossType::kBossHorse, {-70.0f, -60.0f}, 1, 7)};
    story.clans = {BossFixture::Clan(1, {80.0f, -70.0f}, {BossType::kBossHorse, BossType::kBossElemental}, 8)};
    story.superBosses = {BossFixture::Boss(BossType::kBossHorse, {-90.0f, 80.0f}, 0),
                         BossFixture::Boss(BossType::kBossElemental, {90.0f, 90.0f}, 0)};
    story.tasks = {BossFixture::HiddenTask(7, {-40.0f, -90.0f}), BossFixture::HiddenTask(8, {40.0f, -90.0f})};
    return story;
}

// SetUp only fills `story`; StartRun copies it into the scene, so a test can still change the
// layout or write records in between. The accessors read `groups`, which is filled by StartRun and
// NextRun, so they must not be used earlier.
class BossesTest : public BossFixture {
public:
    void SetUp() override {
        BossFixture::SetUp();
        story = OneChain();
    }
    EnemyBoss* boss() { return groups.bosses.at(0); }
    EnemyClanBoss* clan() { return groups.clans.at(0); }
    // Index 0 is the horse super boss and 1 the elemental one: groups are collected in creation
    // order, which the tests take to follow the layout's order.
    EnemyBoss* superBoss(std::size_t i) { return groups.superBosses.at(i); }
    DependentUnlocker& unlocker() { return *groups.unlocker; }
};

// --- starting states ---------------------------------------------------------------------------

struct RecordCase {
    bool boss, clan, superBoss;  // beaten in earlier runs (the horse super boss; the elemental one is not)
};

class StartingStatesTest : public BossesTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(StartingStatesTest, EachRunShowsWhatTheRecordsLeaveOpen) {
    const RecordCase c = GetParam();
    // The records are written before StartRun because they stand for earlier runs: the scene must
    // find them when it starts, with no kill happening in this run.
    if (c.boss) Controller::KillBoss(BossType::kBossHorse);
    if (c.clan) Controller::KillEnemyClan(1);
    if (c.superBoss) Controller::KillSuperBoss(BossType::kBossHorse);
    StartRun();

    const bool bossShown = !c.boss;
    // Each group depends on its own record and on the one before it in the chain, not on the whole
    // chain. With only the clan recorded, the boss still stands, the clan is hidden and both super
    // bosses show. With the boss and the horse super boss recorded, only the clan shows.
    const bool clanShown = c.boss && !c.clan;
    const bool horseSuperShown = c.clan && !c.superBoss;
    // No case records the elemental super boss as beaten, so the clan's record alone decides it.
    const bool elementalSuperShown = c.clan;
    EXPECT_EQ(Shown(GroupOf(boss())), bossShown);
    EXPECT_EQ(OnMap(boss()), bossShown);
    EXPECT_EQ(Shown(GroupOf(clan())), clanShown);
    EXPECT_EQ(OnMap(clan()), clanShown);
    EXPECT_EQ(Shown(GroupOf(superBoss(0))), horseSuperShown);
    EXPECT_EQ(OnMap(superBoss(0)), horseSuperShown);
    EXPECT_EQ(Shown(GroupOf(superBoss(1))), elementalSuperShown);
    EXPECT_EQ(OnMap(superBoss(1)), elementalSuperShown);
    EXPECT_EQ(unlocker().PendingOpenings(), 0) << "nothing waits: earlier kills show at once";
}

// Every combination of the three records, including those play cannot reach (a clan beaten
// while its boss is not): the stored entries are independent.
INSTANTIATE_TEST_SUITE_P(Records, StartingStatesTest,
                         ::testing::Values(RecordCase{false, false, false}, RecordCase{true, false, false},
                                           RecordCase{true, true, false}, RecordCase{true, true, true},
                                           RecordCase{false, true, false}, RecordCase{false, false, true},
                                           RecordCase{true, false, true}, RecordCase{false, true, true}),
                         [](const auto& info) {
                             // The three flags spell a different name for each combination, such
                             // as BossNoClanSuper, as gtest needs unique names within a suite.
                             const RecordCase& c = info.param;
                             return std::string(c.boss ? "Boss" : "NoBoss") + (c.clan ? "Clan" : "NoClan") +
                                    (c.superBoss ? "Super" : "NoSuper");
                         });

// --- kills and the delay -------------------------------------------------------------------------

TEST_F(BossesTest, ABeatenBossIsRecordedAndItsClanShowsOnlyAfterTheDelay) {
    // The immediate effects of the kill (record, message, task, map icon) are checked before any
    // time passes; the clan's appearance is the only part that waits.
    StartRun();
    ASSERT_FALSE(Shown(GroupOf(clan())));
    EXPECT_FLOAT_EQ(unlocker().DelaySeconds(), 600.0f) << "the layout's default: ten minutes";
    Beat(boss());
    EXPECT_TRUE(Controller::IsBossKilled(BossType::kBossHorse));
    EXPECT_FALSE(Controller::IsSuperBossKilled(BossType::kBossHorse)) << "the super boss of the type is apart";
    EXPECT_EQ(MessageText(), "Boss Defeated");
    EXPECT_TRUE(TaskShown(7)) << "the boss's task";
    EXPECT_FALSE(TaskShown(8)) << "the clan's, until the clan falls";
    EXPECT_FALSE(OnMap(boss()));
    EXPECT_EQ(unlocker().PendingOpenings(), 1);

    // The run stops at 599 s and then goes on to 600.5 s, so the two checks enclose the 600 s
    // delay. The coarse quarter-second step keeps ten simulated minutes to about 2400 frames.
    Run(599.0, 0.25);
    EXPECT_FALSE(Shown(GroupOf(clan()))) << "a second short of ten minutes";
    EXPECT_FALSE(OnMap(clan()));
    Run(1.5, 0.25);
    EXPECT_TRUE(Shown(GroupOf(clan())));
    EXPECT_TRUE(OnMap(clan()));
    EXPECT_EQ(CreatureOf(clan()).State(), Constants::EnemyState::kEnemyIdle) << "the camp wakes when shown";
    EXPECT_EQ(unlocker().PendingOpenings(), 0);
}

// The waiting opening is lost with the scene, but the kill is already recorded. The next run
// therefore shows the clan from the record at once, though only about 60 of the 600 seconds had
// passed, and leaves nothing pending.
TEST_F(BossesTest, LeavingBeforeTheDelayShowsTheClanAtTheStartOfTheNextRun) {
    StartRun();
    Beat(boss());
    Run(60.0, 0.25);
    ASSERT_FALSE(Shown(GroupOf(clan())));
    NextRun();
    EXPECT_FALSE(Shown(GroupOf(boss())));
    EXPECT_TRUE(Shown(GroupOf(clan())));
    EXPECT_TRUE(OnMap(clan()));
    EXPECT_EQ(unlocker().PendingOpenings(), 0);
}

TEST_F(BossesTest, AShorterDelayFromTheLayoutIsKept) {
    // Half a minute is 30 s, which the checks at 29 s and 30.5 s enclose. It has to be set before
    // StartRun, which copies the layout.
    story.unlockDelayMinutes = 0.5f;
    // With the boss already recorded, the clan stands from the start and can be beaten without
    // waiting for an opening first.
    Controller::KillBoss(BossType::kBossHorse);
    StartRun();
    ASSERT_TRUE(Shown(GroupOf(clan())));
    Beat(clan());
    EXPECT_TRUE(TaskShown(8));
    EXPECT_EQ(unlocker().PendingOpenings(), 2) << "one opening per super boss of the clan";
    Run(29.0, 0.25);
    EXPECT_FALSE(Shown(GroupOf(superBoss(0))));
    Run(1.5, 0.25);
    EXPECT_TRUE(Shown(GroupOf(superBoss(0))));
    EXPECT_TRUE(Shown(GroupOf(superBoss(1))));
}

TEST_F(BossesTest, ABeatenSuperBossOpensNothingAndItsClanStaysHidden) {
    // The normal horse boss and clan 1 are recorded, so the horse super boss stands at once. Its
    // type equals that of the beaten normal boss, which is why its own record is checked
    // separately.
    Controller::KillBoss(BossType::kBossHorse);
    Controller::KillEnemyClan(1);
    StartRun();
    ASSERT_TRUE(Shown(GroupOf(superBoss(0))));
    Beat(superBoss(0));
    EXPECT_TRUE(Controller::IsSuperBossKilled(BossType::kBossHorse));
    EXPECT_EQ(MessageText(), "Super Boss Defeated");
    EXPECT_EQ(unlocker().PendingOpenings(), 0);
    // One second past the default delay, so an opening queued by mistake would have had time to
    // show the clan.
    Run(601.0, 0.25);
    EXPECT_FALSE(Shown(GroupOf(clan()))) << "the beaten clan does not come back";
}

TEST_F(BossesTest, ACreatureLeftBehindFarAwayReportsNoKill) {
    StartRun();
    // Unlike Beat, which goes through ApplyDamage, Die(false) removes the creature without a kill,
    // so there must be no record, no task and no queued opening.
    CreatureOf(boss()).Die(false);
    EXPECT_FALSE(Controller::IsBossKilled(BossType::kBossHorse));
    EXPECT_FALSE(TaskShown(7));
    EXPECT_EQ(unlocker().PendingOpenings(), 0);
}

// --- the boss music --------------------------------------------------------------------------

TEST_F(BossFixture, TheBossMusicPlaysOnceAtTheFirstProvocationOfANormalBoss) {
    // Replaces the usual chain with one normal boss and one super boss, neither opening a clan, so
    // both stand from the start.
    story.bosses = {Boss(BossType::kBossElemental, {-70.0f, -60.0f}, 0)};
    story.superBosses = {Boss(BossType::kBossHorse, {-90.0f, 80.0f}, 0)};
    StartRun();
    engine::AudioSource& music = *sounds().bossAttackSource;
    // The super boss is provoked first, while the music has not played yet; after the normal boss,
    // silence could also come from the once-per-run rule.
    CreatureOf(groups.superBosses.at(0)).Provoked(false);
    EXPECT_FALSE(music.isPlaying()) << "super bosses never play it";
    Enemy& creature = CreatureOf(groups.bosses.at(0));
    creature.Provoked(false);
    EXPECT_TRUE(music.isPlaying());
    // The music is stopped by hand so that a second start would be noticed. BecomeSafe brings the
    // creature back to idle, which makes the next provocation a real one; the running state
    // checked below confirms that it took effect.
    music.Stop();
    creature.BecomeSafe();
    ASSERT_TRUE(creature.IsIdle());
    creature.Provoked(false);
    EXPECT_EQ(creature.State(), Constants::EnemyState::kEnemyRunning);
    EXPECT_FALSE(music.isPlaying()) << "once per run";
}

// --- clans -------------------------------------------------------------------------------------

struct ClanCase {
    const char* name;
    std::vector<int> beatenBefore;  // other clans beaten in earlier runs
    bool last;                      // clan 2 is the last of the four
};

// Only clan 2 is placed in the scene. The other clans exist just as records, so whether clan 2 is
// the last is decided by the records and not by what stands in the world.
class LastClanTest : public BossFixture, public ::testing::WithParamInterface<ClanCase> {};

TEST_P(LastClanTest, OnlyTheLastOfTheFourClansBringsTheAllClansSoundAndTip) {
    const ClanCase& c = GetParam();
    story.clans = {Clan(2, {80.0f, -70.0f}, {BossType::kBossCerebus}, 5)};
    story.superBosses = {Boss(BossType::kBossCerebus, {-90.0f, 80.0f}, 0)};
    story.tasks = {HiddenTask(5, {0.0f, -90.0f})};
    // With 1 and 3 recorded, clan 4 is still open when clan 2 falls, so the ordinary message is
    // due; with 1, 3 and 4 recorded, clan 2 completes the four.
    for (int n : c.beatenBefore) Controller::KillEnemyClan(n);
    StartRun();
    ASSERT_TRUE(Shown(GroupOf(groups.clans.at(0)))) << "a clan no boss opens stands from the start";
    // Both counts are taken before the kill, so the checks measure only what the kill adds. The
    // clan alert is due in every case, the all-clans sound on top of it only for the last clan.
    const int finales = OneShotsOf(sounds().allBossesDefeatClip);
    const int alerts = OneShotsOf(sounds().bossClip);
    Beat(groups.clans.at(0));
    EXPECT_TRUE(Controller::IsEnemyClanKilled(2));
    EXPECT_TRUE(TaskShown(5));
    EXPECT_EQ(OneShotsOf(sounds().bossClip), alerts + 1) << "the clan alert";
    EXPECT_EQ(OneShotsOf(sounds().allBossesDefeatClip), finales + (c.last ? 1 : 0));
    EXPECT_EQ(MessageText(), c.last ? "All Enemy Clans have been Defeated!" : "Enemy Clan Defeated");
    // The Cerebus super boss is the one group this clan opens, and it waits even when the clan was
    // the last.
    EXPECT_EQ(groups.unlocker->PendingOpenings(), 1);
    EXPECT_FALSE(OnMap(groups.clans.at(0)));
}

INSTANTIATE_TEST_SUITE_P(Clans, LastClanTest,
                         ::testing::Values(ClanCase{"ThreeLeft", {}, false}, ClanCase{"OneMoreLeft", {1, 3}, false},
                                           ClanCase{"TheLast", {1, 3, 4}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the won game ------------------------------------------------------------------------------

struct WonCase {
    const char* name;
    bool clansDone;  // all four clans beaten before the last super boss falls
    bool won;
};

// Each case leaves the Dark Lord super boss as the last one to fall in the scene and varies only
// whether all clans were beaten before it.
class WonGameTest : public BossFixture, public ::testing::WithParamInterface<WonCase> {};

TEST_P(WonGameTest, TheGameIsWonOnceWhenTheLastOfEverythingFalls) {
    const WonCase& c = GetParam();
    story.superBosses = {Boss(BossType::kBossDarkLord, {-90.0f, 80.0f}, 0)};
    // Records all six normal bosses but only five super bosses; the Dark Lord's super boss is left
    // out so that it stands and can be beaten below.
    for (BossType t : {BossType::kBossHorse, BossType::kBossElemental, BossType::kBossPlantMonster,
                       BossType::kBossFlyingMonster, BossType::kBossCerebus, BossType::kBossDarkLord}) {
        Controller::KillBoss(t);
        if (t != BossType::kBossDarkLord) Controller::KillSuperBoss(t);
    }
    // Stopping at 3 leaves clan 4 unbeaten, which alone must keep the game from being won.
    for (int n = 1; n <= (c.clansDone ? 4 : 3); ++n) Controller::KillEnemyClan(n);
    StartRun();
    Beat(groups.superBosses.at(0));
    // The super-boss message comes first in both cases. A won game replaces it within the next 1.2
    // seconds; otherwise it is still the current message.
    EXPECT_EQ(MessageText(), "All Super Bosses have been Defeated!");
    Run(1.2);
    EXPECT_EQ(OneShotsOf(sounds().gameWonClip), c.won ? 1 : 0);
    EXPECT_EQ(MessageText(), c.won ? "You Won The Game!!!!" : "All Super Bosses have been Defeated!");
    EXPECT_EQ(OrvPlayerPrefs::GetInt(Controller::gameWonKey) != 0, c.won);
    // The rest applies to a won game only: the stored win must survive into the next run without
    // being announced again.
    if (!c.won) return;
    Run(12.0);
    NextRun();
    Run(3.0);
    EXPECT_NE(MessageText(), "You Won The Game!!!!") << "announced once, not at every run after";
    EXPECT_EQ(OneShotsOf(sounds().gameWonClip), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, WonGameTest,
                         ::testing::Values(WonCase{"AClanStillStands", false, false},
                                           WonCase{"EverythingElseBeaten", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- the state line ----------------------------------------------------------------------------

namespace {

TEST_F(BossesTest, TheStateLineListsEveryGroupWithItsRecordAndWhetherItStands) {
    // One record gives a mixed picture: the boss is beaten and hidden yet still listed, clan 1
    // stands, and the super bosses stay hidden behind the clan.
    Controller::KillBoss(BossType::kBossHorse);
    StartRun();
    const nlohmann::json s = nlohmann::json::parse(StateReport(engine));
    ASSERT_EQ(s["bosses"].size(), 1u);
    EXPECT_EQ(s["bosses"][0]["kind"], "kBossHorse");
    EXPECT_EQ(s["bosses"][0]["beaten"], true);
    EXPECT_EQ(s["bosses"][0]["shown"], false);
    // A hidden group keeps its transform, so its position can still be compared. Only x and z, the
    // ground coordinates, are checked, with a tolerance of 0.01.
    const glm::vec3 at = GroupOf(boss())->transform().position();
    EXPECT_NEAR(s["bosses"][0]["position"][0].get<double>(), at.x, 1e-2);
    EXPECT_NEAR(s["bosses"][0]["position"][2].get<double>(), at.z, 1e-2);
    ASSERT_EQ(s["clans"].size(), 1u);
    // Bosses are identified by their enumerator's name, clans by their number.
    EXPECT_EQ(s["clans"][0]["kind"], 1);
    EXPECT_EQ(s["clans"][0]["beaten"], false);
    EXPECT_EQ(s["clans"][0]["shown"], true);
    ASSERT_EQ(s["superBosses"].size(), 2u);
    EXPECT_EQ(s["superBosses"][1]["kind"], "kBossElemental");
    EXPECT_EQ(s["superBosses"][1]["shown"], false);
    EXPECT_EQ(s["won"], false);
}

// --- clan colours ------------------------------------------------------------------------------

class ClanColoursTest : public EngineFixture {};

TEST_F(ClanColoursTest, AClanHorseWearsItsSchemeAndAnIndexOutsideTheSchemesChangesNothing) {
    ModelKit& models = GameplayScene::Models();
    const auto& skins = models.skins();
    // Index 2 is used below as a valid scheme, so at least three are needed.
    ASSERT_GE(skins.size(), 3u);
    struct Case {
        int index;
        bool dressed;
    };
    // Covers both ends of the valid range and the first index beyond each: size - 1 is dressed,
    // while size and -1 leave the model as built.
    const Case cases[] = {{0, true}, {2, true}, {static_cast<int>(skins.size()) - 1, true},
                          {static_cast<int>(skins.size()), false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine::GameObject& model = models.Build(engine, ModelId::ClanHorse3);
        const RendererCollection renderers = ModelKit::Renderers(model);
        ASSERT_TRUE(renderers.mainRenderer);
        ASSERT_TRUE(renderers.wingsRenderer);
        // These are copies taken before the component is added, so the undressed cases compare
        // against the model's own materials.
        const auto body = renderers.mainRenderer->materials();
        const auto wings = renderers.wingsRenderer->materials();
        auto& colours = model.AddComponent<EnemyClanMatIndex>();
        colours.matIndex = c.index;
        colours.myRenderer = renderers;
        colours.mats = skins;
        Frame();
        if (c.dressed) {
            // The cast is reached only for dressed cases, whose index is never negative. The two
            // renderers take the same pair in opposite order: body then wings on the main one,
            // wings then body on the wings.
            const MaterialCollection& m = skins[static_cast<std::size_t>(c.index)];
            EXPECT_EQ(renderers.mainRenderer->material(0), m.bodyMat);
            EXPECT_EQ(renderers.mainRenderer->material(1), m.wingsMat);
            EXPECT_EQ(renderers.wingsRenderer->material(0), m.wingsMat);
            EXPECT_EQ(renderers.wingsRenderer->material(1), m.bodyMat);
        } else {
            EXPECT_EQ(renderers.mainRenderer->materials(), body);
            EXPECT_EQ(renderers.wingsRenderer->materials(), wings);
        }
        engine.DestroyImmediate(model);
    }
}

TEST_F(BossesTest, ClanHorsesInTheSceneWearTheirClansScheme) {
    // Clan 1 stands only once its boss is recorded as beaten.
    Controller::KillBoss(BossType::kBossHorse);
    StartRun();
    int dressed = 0;
    for (EnemyClanMatIndex* colours : engine.FindObjectsOfType<EnemyClanMatIndex>()) {
        // The fixture's Clan helper sets matIndex to the clan number, so clan 1 wears scheme 1.
        EXPECT_EQ(colours->matIndex, 1);
        ASSERT_TRUE(colours->myRenderer.mainRenderer);
        EXPECT_EQ(colours->myRenderer.mainRenderer->material(0), GameplayScene::Models().skins()[1].bodyMat);
        ++dressed;
    }
    // The helper gives a clan two members, and the leader makes three. The count also keeps the
    // test from passing when the loop finds no horses at all.
    EXPECT_EQ(dressed, 3) << "the leader and its two horses";
}

}  // namespace
