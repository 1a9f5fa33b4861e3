// World-progress records: family, clans, bosses, the won game, eggs, logs, books and tasks.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "RecordingAnnouncer.h"
#include "StoreFixture.h"
#include "data/Controller.h"
#include "data/OrvPlayerPrefs.h"

using namespace velmora;

namespace {

using Boss = Constants::EnemyBossType;
using Book = Constants::BookType;
using Owner = Constants::LogOwner;

// The six real bosses, without kBossNone. kBossDarkLord must stay last: several tests kill all but
// the final entry and then use the Dark Lord as the completing kill.
constexpr Boss kAllBosses[] = {Boss::kBossHorse,         Boss::kBossElemental, Boss::kBossPlantMonster,
                               Boss::kBossFlyingMonster, Boss::kBossCerebus,   Boss::kBossDarkLord};

// These tips are written as RecordingAnnouncer logs them, with the display time in front, so they
// can be compared directly with its events.
const std::string kAllBossesTip = "tip 3s: All Bosses have been Defeated!";
const std::string kAllSuperBossesTip = "tip 3s: All Super Bosses have been Defeated!";
const std::string kHomeTip = "tip 3s: Your Home Base is Complete!";

class ControllerRecordsTest : public StoreFixture {
protected:
    // Makes this test's recorder the current announcer. Tests that leave it out run the Controller
    // with none, where kills and logs are recorded silently.
    void Announce() { ProgressAnnouncer::SetCurrent(&announcer); }

    // Touches the twenty logs of the home base, 4 of the player and 4 for each of 4 family
    // members, except the one named. Player logs take -1 as their family, so skipFamily plays no
    // part when a player log is skipped. Passing kOwnerNone skips nothing.
    void TouchAllLogsBut(Owner skipOwner, std::int32_t skipLog, std::int32_t skipFamily) {
        for (std::int32_t log = 1; log <= 4; ++log) {
            if (!(skipOwner == Owner::kOwnerPlayer && skipLog == log)) Controller::TouchLog(Owner::kOwnerPlayer, log, -1);
            for (std::int32_t family = 1; family <= 4; ++family) {
                if (skipOwner == Owner::kOwnerPlayerMate && skipLog == log && skipFamily == family) continue;
                Controller::TouchLog(Owner::kOwnerPlayerMate, log, family);
            }
        }
    }

    // The test framework builds a new fixture for each test, so the events start empty; tests that
    // loop over cases clear them by hand.
    RecordingAnnouncer announcer;
};

// Each case writes through the Controller and reads the raw entry back, so a changed key or value
// format fails here even if writing and reading still agree with each other. Such a change would
// lose the progress players have stored.
TEST_F(ControllerRecordsTest, RecordsAreStoredUnderTheirKnownKeysAndValues) {
    const struct {
        const char* what;
        // Kept as a callable so that each record is made inside the loop, under its own trace.
        std::function<void()> record;
        std::string physicalKey;
        std::string physicalValue;
    } cases[] = {
        {"family member 1 found", [] { Controller::UnlockFamilyMember(1); }, "993201337FLKasdpwpwoeop-78538119211",
         "-1$-1"},
        {"family member 1 lost", [] { Controller::KillFamilyMember(1); }, "-1446265085fDDLKSalsdalsk177727017711",
         "-1$-1"},
        {"family member 4 lost", [] { Controller::KillFamilyMember(4); }, "-1042980561fDDLKSalsdalsk177727017744",
         "-1$-1"},
        {"clan 1", [] { Controller::KillEnemyClan(1); }, "-831565709ECLdklasdklakalsdklasdkasldkl-113724486111",
         "-1$-1"},
        {"clan 3", [] { Controller::KillEnemyClan(3); }, "331233707ECLdklasdklakalsdklasdkasldkl-113724486133",
         "-1$-1"},
        {"boss kBossHorse", [] { Controller::KillBoss(Boss::kBossHorse); },
         "2135583476BKDLKas2oepweqwe@@!#@!#_kBossHorse557268019", "-1$-1"},
        {"super boss kBossDarkLord", [] { Controller::KillSuperBoss(Boss::kBossDarkLord); },
         "-95752596SBKDLKao2pe12op21pwqoeqqWEQWOpoppo_kBossDarkLord1915054726", "-1$-1"},
        {"player log 1", [] { Controller::TouchLog(Owner::kOwnerPlayer, 1, -1); },
         "Lkalskd2oewqoeiqwoeiwoqei_kOwnerPlayer_$1_@-1", "alsd;sa"},
        {"mate log 3 of family 2", [] { Controller::TouchLog(Owner::kOwnerPlayerMate, 3, 2); },
         "Lkalskd2oewqoeiqwoeiwoqei_kOwnerPlayerMate_$3_@2", "alsd;sa"},
        {"book kBookLightning", [] { Controller::BookPicked(Book::kBookLightning); },
         "BKlfkslkdapodpoeqpwewoikBookLightning", "saldslak"},
        {"egg 1 laid", [] { Controller::SetEggLayTime(1, 0); }, "-735729349E!3pdf4oplekr1", "1700000000$1700000000"},
        {"egg 1 hatch time", [] { Controller::SetEggLayTime(1, 0); }, "-656996913k2EHLSKdas;ld;l1",
         "1700000360$1700000360"},
        {"egg 1 hatched", [] { Controller::SetEggHatched(1); }, "-1233435616EHLSKdas;ld;l1", "1345$1345"},
        {"task 5", [] { Controller::CompleteTask(5); }, "2041097715TKldkaskdlskeowqpop-0-5", "1234$1234"},
        {"mini-task 2 of task 5", [] { Controller::CompleteMiniTask(5, 2); }, "-173855102MTKldkaskdlskeowqpop-0-52",
         "1234$1234"},
    };
    // The cases share one store and run in order. Both entries for laying egg 1 come from the same
    // SetEggLayTime call: the lay time is the fixture's clock, 1700000000, and the hatch time is
    // 360 s later.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.record();
        EXPECT_EQ(RawString(c.physicalKey), c.physicalValue);
    }
}

// Records one item of each kind, then asks about it and a near neighbour, so that a key missing
// its number, owner or family would show up as a false positive.
TEST_F(ControllerRecordsTest, RecordsReadBackOnlyForWhatWasRecorded) {
    Controller::UnlockFamilyMember(2);
    Controller::KillFamilyMember(3);
    Controller::KillEnemyClan(4);
    Controller::KillBoss(Boss::kBossCerebus);
    Controller::KillSuperBoss(Boss::kBossElemental);
    Controller::TouchLog(Owner::kOwnerPlayerMate, 1, 1);
    Controller::BookPicked(Book::kBookNature);
    Controller::CompleteTask(3);

    EXPECT_TRUE(Controller::IsFamilyMemberUnlocked(2));
    // Found and lost are separate records: member 3 was lost without ever being found, and member
    // 2 the other way round.
    EXPECT_FALSE(Controller::IsFamilyMemberUnlocked(3));
    EXPECT_FALSE(Controller::IsFamilyMemberKilled(2));
    EXPECT_TRUE(Controller::IsFamilyMemberKilled(3));
    EXPECT_TRUE(Controller::IsEnemyClanKilled(4));
    EXPECT_FALSE(Controller::IsEnemyClanKilled(1));
    EXPECT_TRUE(Controller::IsBossKilled(Boss::kBossCerebus));
    EXPECT_FALSE(Controller::IsSuperBossKilled(Boss::kBossCerebus)) << "bosses and super bosses are separate";
    EXPECT_TRUE(Controller::IsSuperBossKilled(Boss::kBossElemental));
    EXPECT_FALSE(Controller::IsBossKilled(Boss::kBossElemental));
    EXPECT_TRUE(Controller::IsLogTouched(Owner::kOwnerPlayerMate, 1, 1));
    EXPECT_FALSE(Controller::IsLogTouched(Owner::kOwnerPlayer, 1, -1));
    EXPECT_FALSE(Controller::IsLogTouched(Owner::kOwnerPlayerMate, 1, 2));
    EXPECT_TRUE(Controller::IsBookPicked(Book::kBookNature));
    EXPECT_FALSE(Controller::IsBookPicked(Book::kBookEarth));
    EXPECT_TRUE(Controller::IsTaskCompleted(3));
    // 30 begins with the same digit as the recorded task 3, so a match on part of the number would
    // fail here.
    EXPECT_FALSE(Controller::IsTaskCompleted(30));
}

TEST_F(ControllerRecordsTest, AnyNonZeroOrNonEmptyStoredValueCountsAsSet) {
    // Written raw to show how the reader treats odd values. The part after the $ decides: "0$5"
    // counts as set and "x$0" does not. Books are stored as plain text, so any non-empty value
    // will do.
    PutRaw("993201337FLKasdpwpwoeop-78538119211", "0$5");
    PutRaw("2041097715TKldkaskdlskeowqpop-0-5", "x$0");
    PutRaw("BKlfkslkdapodpoeqpwewoikBookEarth", "anything");
    EXPECT_TRUE(Controller::IsFamilyMemberUnlocked(1));
    EXPECT_FALSE(Controller::IsTaskCompleted(5));
    EXPECT_TRUE(Controller::IsBookPicked(Book::kBookEarth));
}

TEST_F(ControllerRecordsTest, MiniTaskKeysOfOneTwelveAndElevenTwoAreTheSameEntry) {
    // The key joins task and mini-task numbers with nothing between them: 1 and 12 give 112, and
    // so do 11 and 2. The stored key format fixes this, so mini-task numbers must be chosen with
    // the overlap in mind.
    Controller::CompleteMiniTask(1, 12);
    EXPECT_TRUE(Controller::IsMiniTaskCompleted(11, 2));
    EXPECT_EQ(RawString("-1829446839MTKldkaskdlskeowqpop-0-112"), "1234$1234");
    EXPECT_FALSE(Controller::IsMiniTaskCompleted(1, 1));
}

TEST_F(ControllerRecordsTest, FindingTheLastFamilyMemberReportsAllFoundAndWritesOnce) {
    // UnlockFamilyMember returns whether all four are now found, not whether this call found a new
    // one. The fourth find gives true, and so does repeating it later.
    for (std::int32_t n : {1, 3, 4}) EXPECT_FALSE(Controller::UnlockFamilyMember(n));
    EXPECT_FALSE(Controller::AreAllMatesFound());
    EXPECT_TRUE(Controller::UnlockFamilyMember(2));
    EXPECT_TRUE(Controller::AreAllMatesFound());

    // A found entry is never rewritten: a stored marker of another build stays as it is.
    const std::string key = OrvPlayerPrefs::GetKey("FLKasdpwpwoeop-78538119222");
    // Replacing the value behind the Controller's back makes a rewrite visible: had the second
    // unlock written again, "5$5" would be gone.
    PutRaw(key, "5$5");
    EXPECT_TRUE(Controller::UnlockFamilyMember(2));
    EXPECT_EQ(RawString(key), "5$5");

    // The same check for a lost member. The first call creates the entry, and the second must
    // leave the planted "9$9" alone.
    Controller::KillFamilyMember(2);
    const std::string lost = "119818855fDDLKSalsdalsk177727017722";
    PutRaw(lost, "9$9");
    Controller::KillFamilyMember(2);
    EXPECT_EQ(RawString(lost), "9$9");
}

TEST_F(ControllerRecordsTest, TheFourthClanCompletesTheClans) {
    std::vector<bool> allDefeated;
    // Clan 1 is killed twice, so the fourth call has only three different clans behind it and
    // returns false. The fifth call brings the missing clan 3.
    for (std::int32_t n : {2, 4, 1, 1, 3}) allDefeated.push_back(Controller::KillEnemyClan(n));
    EXPECT_EQ(allDefeated, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(Controller::AreAllEnemyClansDefeated());
}

TEST_F(ControllerRecordsTest, AllBossesMeansTypesOneToSixWithoutBossNone) {
    for (std::size_t i = 0; i + 1 < std::size(kAllBosses); ++i) Controller::KillBoss(kAllBosses[i]);
    // Brings the number of KillBoss calls to six while one real boss is still alive, so a check
    // that merely counted kills would fail.
    Controller::KillBoss(Boss::kBossNone);
    EXPECT_FALSE(Controller::AreAllBossesDefeated());
    Controller::KillBoss(Boss::kBossDarkLord);
    EXPECT_TRUE(Controller::AreAllBossesDefeated());
    EXPECT_FALSE(Controller::AreAllSuperBossesDefeated());

    // All bosses are dead by now but no clan is, and that is not enough. Super bosses open up once
    // the four clans are defeated as well.
    EXPECT_FALSE(Controller::CanShowSuperBosses());
    for (std::int32_t n = 1; n <= 4; ++n) Controller::KillEnemyClan(n);
    EXPECT_TRUE(Controller::CanShowSuperBosses());
}

TEST_F(ControllerRecordsTest, ABossKilledTwiceIsAnnouncedOnlyTheFirstTime) {
    // The first five fall before the announcer is installed, so only the completing kill can add
    // events. Repeating that kill or an earlier one adds none.
    for (std::size_t i = 0; i + 1 < std::size(kAllBosses); ++i) Controller::KillBoss(kAllBosses[i]);
    Announce();
    Controller::KillBoss(Boss::kBossDarkLord);
    EXPECT_EQ(announcer.events, (std::vector<std::string>{"bosses sound", kAllBossesTip}));
    Controller::KillBoss(Boss::kBossDarkLord);
    Controller::KillBoss(Boss::kBossHorse);
    EXPECT_EQ(announcer.events.size(), 2u);
}

TEST_F(ControllerRecordsTest, TheGameIsWonOnceWhenTheLastBossFalls) {
    // Each order ends in a boss or super-boss kill, which is what checks for the win.
    const struct {
        const char* order;
        // The last group has to be 'b' or 's', because beforeLast is captured only in the boss
        // loop. With 'c' last it would stay empty and the comparison would take in every event.
        std::vector<char> groups;  // 'c' clans, 'b' bosses, 's' super bosses
        std::vector<std::string> lastKillEvents;
    } cases[] = {
        {"clans, bosses, super bosses", {'c', 'b', 's'}, {"bosses sound", kAllSuperBossesTip, "won alert"}},
        {"super bosses, clans, bosses", {'s', 'c', 'b'}, {"bosses sound", kAllBossesTip, "won alert"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Both cases run inside one test, so the program run, the stored entries and the recorded
        // events are all started over before each. The announcer is installed again after that.
        StartNewProgramRun();
        OrvPlayerPrefs::Reset();
        announcer.events.clear();
        Announce();
        std::vector<std::string> beforeLast;
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            const bool lastGroup = g + 1 == c.groups.size();
            if (c.groups[g] == 'c') {
                for (std::int32_t n = 1; n <= 4; ++n) Controller::KillEnemyClan(n);
                continue;
            }
            for (Boss type : kAllBosses) {
                // A copy of the events just before the final kill. Everything past its length was
                // caused by that one kill and is compared with lastKillEvents.
                if (lastGroup && type == Boss::kBossDarkLord) beforeLast = announcer.events;
                if (c.groups[g] == 'b') Controller::KillBoss(type);
                else Controller::KillSuperBoss(type);
            }
        }
        EXPECT_EQ(announcer.Count("won alert"), 1);
        EXPECT_EQ(std::vector<std::string>(announcer.events.begin() + static_cast<long>(beforeLast.size()),
                                           announcer.events.end()),
                  c.lastKillEvents);
        // The group finished earlier has had its own tip already, and the winning kill must not
        // repeat it.
        EXPECT_EQ(announcer.Count(kAllBossesTip), 1);
        EXPECT_EQ(announcer.Count(kAllSuperBossesTip), 1);
        // This entry shows that the win has been handled: it reads 123 after the alert and 0 in
        // the tests where no alert was given. IsGameWon then returns false although everything is
        // defeated.
        EXPECT_EQ(OrvPlayerPrefs::GetInt("GEWLEKW"), 123);
        EXPECT_FALSE(Controller::IsGameWon());

        // Neither another kill nor a direct check may bring the alert a second time.
        Controller::KillSuperBoss(Boss::kBossHorse);
        Controller::CheckForWonGame(Constants::BossCategory::kBossNormal);
        EXPECT_EQ(announcer.Count("won alert"), 1);
    }
}

TEST_F(ControllerRecordsTest, ALastClanDoesNotCheckForTheWin) {
    Announce();
    for (Boss type : kAllBosses) Controller::KillBoss(type);
    for (Boss type : kAllBosses) Controller::KillSuperBoss(type);
    // With the clans last, everything is defeated but no check has run, so the win is still
    // waiting to be reported.
    for (std::int32_t n = 1; n <= 4; ++n) Controller::KillEnemyClan(n);
    EXPECT_EQ(announcer.Count("won alert"), 0);
    EXPECT_EQ(OrvPlayerPrefs::GetInt("GEWLEKW"), 0);
    // IsGameWon is not a plain read: the first call reports the waiting win and the second returns
    // false. A caller that needs the answer twice must keep it.
    EXPECT_TRUE(Controller::IsGameWon());
    EXPECT_FALSE(Controller::IsGameWon());
}

TEST_F(ControllerRecordsTest, WithoutAnAnnouncerKillsAreOnlyRecorded) {
    // The Dark Lord kill at the end completes everything, yet with no announcer the win must not
    // be marked as handled, or the player would never see it.
    for (std::int32_t n = 1; n <= 4; ++n) Controller::KillEnemyClan(n);
    for (Boss type : kAllBosses) Controller::KillSuperBoss(type);
    for (Boss type : kAllBosses) Controller::KillBoss(type);
    EXPECT_TRUE(Controller::AreAllBossesDefeated());
    EXPECT_EQ(OrvPlayerPrefs::GetInt("GEWLEKW"), 0) << "the win is left for a scene that can announce it";
    Announce();
    // The category chooses the tip that comes before the alert: kBossSuper gives the super-boss
    // tip, even though the last kill was a normal boss.
    Controller::CheckForWonGame(Constants::BossCategory::kBossSuper);
    EXPECT_EQ(announcer.events, (std::vector<std::string>{"bosses sound", kAllSuperBossesTip, "won alert"}));
}

// The second argument of SetEggLayTime is added to the current time, so a negative one places the
// laying in the past. Eggs 1 to 4 take 360, 2700, 1800 and 5400 s; 5 and 0 have no duration and
// hatch at once. Egg 4 is laid at t - 7200 and due at t - 1800, so it is already overdue when
// recorded.
TEST_F(ControllerRecordsTest, EggClocksRunFromTheLayTime) {
    const std::int32_t t = 1'700'000'000;
    now = t;
    const struct {
        std::int32_t egg, deduct, lay, hatch;
    } cases[] = {
        {1, 0, t, t + 360},
        {2, -50, t - 50, t - 50 + 2700},
        {3, 0, t, t + 1800},
        {4, -7200, t - 7200, t - 7200 + 5400},
        {5, 0, t, t},
        {0, 10, t + 10, t + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.egg);
        // An egg that was never laid reads 0 for both times.
        EXPECT_EQ(Controller::GetEggLayTime(c.egg), 0);
        EXPECT_EQ(Controller::GetEggHatchTime(c.egg), 0);
        Controller::SetEggLayTime(c.egg, c.deduct);
        EXPECT_EQ(Controller::GetEggLayTime(c.egg), c.lay);
        EXPECT_EQ(Controller::GetEggHatchTime(c.egg), c.hatch);
        // Reaching the hatch time does not mark an egg as hatched, even for egg 4, which is
        // overdue. Only SetEggHatched does that.
        EXPECT_FALSE(Controller::GetEggHatched(c.egg));
        Controller::SetEggHatched(c.egg);
        EXPECT_TRUE(Controller::GetEggHatched(c.egg));
    }
    // A hatch time can also be set directly and replaces the computed one.
    Controller::SetEggHatchTime(5, 1234);
    EXPECT_EQ(Controller::GetEggHatchTime(5), 1234);
}

// Only the low 32 bits of the clock are kept, read as signed: one second past INT32_MAX becomes
// INT32_MIN, and 2^32 becomes 0.
TEST_F(ControllerRecordsTest, CurrentTimeIsWholeUtcSecondsInThirtyTwoBits) {
    const struct {
        std::int64_t clock;
        std::int32_t seen;
    } cases[] = {{0, 0}, {1'700'000'000, 1'700'000'000}, {INT32_MAX, INT32_MAX},
                 {std::int64_t{INT32_MAX} + 1, INT32_MIN}, {std::int64_t{1} << 32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        now = c.clock;
        EXPECT_EQ(Controller::GetCurrentTime(), c.seen);
    }
    // The hatch time wraps in the same way. INT32_MAX - 100 + 5400 lies 5300 past the maximum, and
    // the first of those steps lands on INT32_MIN, which leaves INT32_MIN + 5299.
    now = INT32_MAX - 100;
    Controller::SetEggLayTime(4, 0);
    EXPECT_EQ(Controller::GetEggHatchTime(4), INT32_MIN + 5400 - 101);
}

// The cases leave out a player log, the first mate log and the last one in turn, so a completeness
// check that stops short at either end would announce too early.
TEST_F(ControllerRecordsTest, TheLogThatCompletesTheHomeBaseIsAnnouncedAndSoIsEveryLaterOne) {
    const struct {
        const char* last;
        Owner owner;
        std::int32_t log, family;
    } cases[] = {
        {"player log 4", Owner::kOwnerPlayer, 4, -1},
        {"mate log 1 of family 1", Owner::kOwnerPlayerMate, 1, 1},
        {"mate log 4 of family 4", Owner::kOwnerPlayerMate, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        StartNewProgramRun();
        OrvPlayerPrefs::Reset();
        announcer.events.clear();
        Announce();
        TouchAllLogsBut(c.owner, c.log, c.family);
        // Nineteen of the twenty logs are touched here and nothing may have been said yet.
        EXPECT_TRUE(announcer.events.empty());
        EXPECT_FALSE(Controller::AreAllLogsTouched());
        Controller::TouchLog(c.owner, c.log, c.family);
        EXPECT_TRUE(Controller::AreAllLogsTouched());
        EXPECT_EQ(announcer.events, (std::vector<std::string>{kHomeTip, "home sound"}));
        // This log was touched before, yet the tip and sound come again. Logs differ from bosses
        // here, where a repeated kill stays silent.
        Controller::TouchLog(Owner::kOwnerPlayer, 2, -1);
        EXPECT_EQ(announcer.Count(kHomeTip), 2);
        EXPECT_EQ(announcer.Count("home sound"), 2);
    }
}

TEST_F(ControllerRecordsTest, LogsOutsideTheTwentyDoNotCompleteTheHomeBase) {
    Announce();
    TouchAllLogsBut(Owner::kOwnerPlayerMate, 2, 3);
    // One log is still missing, and four near misses follow: a mate log without a family, a player
    // log with one, a log number of 5, and no owner. None may stand in for the missing mate log 2
    // of family 3.
    Controller::TouchLog(Owner::kOwnerPlayerMate, 2, -1);
    Controller::TouchLog(Owner::kOwnerPlayer, 2, 3);
    Controller::TouchLog(Owner::kOwnerPlayerMate, 5, 3);
    Controller::TouchLog(Owner::kOwnerNone, 2, 3);
    EXPECT_FALSE(Controller::AreAllLogsTouched());
    EXPECT_TRUE(announcer.events.empty());
}

TEST_F(ControllerRecordsTest, TouchingLogsWithoutAnAnnouncerOnlyRecords) {
    // kOwnerNone matches neither skip test, so all twenty logs are touched.
    TouchAllLogsBut(Owner::kOwnerNone, 0, 0);
    EXPECT_TRUE(Controller::AreAllLogsTouched());
    // The recorder was never installed, so it stays empty although the home base is complete.
    EXPECT_TRUE(announcer.events.empty());
}

TEST_F(ControllerRecordsTest, TheFourthBookCompletesTheLibrary) {
    std::vector<bool> allFound;
    // kBookLight is picked twice, so the fourth call still has only three different books and
    // returns false; the lightning book completes the set.
    for (Book type : {Book::kBookEarth, Book::kBookLight, Book::kBookLight, Book::kBookNature, Book::kBookLightning})
        allFound.push_back(Controller::BookPicked(type));
    EXPECT_EQ(allFound, (std::vector<bool>{false, false, false, false, true}));
}

}  // namespace
